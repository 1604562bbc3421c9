"""The table window's resize grip (resize.png): three diagonal ridges in the
bottom-right corner, light over a dark shadow, on a transparent ground. The
window draws it unscaled, so it keeps its size at any table size."""

SIZE = 16


def PICTURES(svg):
    ridges = []
    for d in (4, 8, 12):
        # A dark line under a light one reads as a ridge on any felt.
        ridges.append(f'<line x1="{SIZE - d}" y1="{SIZE - 1}" x2="{SIZE - 1}" y2="{SIZE - d}" '
                      'stroke="#000000" stroke-opacity="0.55" stroke-width="1.6" stroke-linecap="round"/>')
        ridges.append(f'<line x1="{SIZE - d - 1}" y1="{SIZE - 2}" x2="{SIZE - 2}" y2="{SIZE - d - 1}" '
                      'stroke="#e8d9a8" stroke-opacity="0.9" stroke-width="1.2" stroke-linecap="round"/>')
    return [("resize.png", svg(SIZE, SIZE, "".join(ridges)), SIZE, SIZE)]
