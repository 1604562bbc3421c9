"""Pictures of the text entry family: the text control's frame (nine-sliced
with 2 px insets to every control's size) and the spin control's arrow
buttons (five-frame strips: normal, pressed, disabled, hover, focus)."""


def _frame(svg):
    # A white field with a one-pixel rim and a soft inner shadow at the top
    # and the left; the 2 px corners keep their shape when stretched.
    return svg(24, 20,
               '<rect x="0" y="0" width="24" height="20" rx="2" fill="#6b7686"/>'
               '<rect x="1" y="1" width="22" height="18" rx="1" fill="#ffffff"/>'
               '<rect x="1" y="1" width="22" height="1" fill="#d5dbe3"/>'
               '<rect x="1" y="1" width="1" height="18" fill="#e4e8ee"/>')


def _arrow_frame(i, up, w, h):
    if i == 4:  # focus mark: nothing (the arrows never take the keyboard)
        return ""
    top, bottom, rim = [("#f3f5f9", "#c8d0dc", "#6b7686"), ("#aab6c6", "#d6dde7", "#36445a"),
                        ("#e4e4e4", "#d6d6d6", "#a8a8a8"), ("#ffffff", "#d7e3f3", "#1d4ed8")][i]
    gid = f'sp{"u" if up else "d"}{i}'
    arrow = "#a8a8a8" if i == 2 else "#1f2937"
    if up:
        tri = f'M{w / 2},{h * 0.25} L{w * 0.78},{h * 0.72} L{w * 0.22},{h * 0.72} Z'
    else:
        tri = f'M{w / 2},{h * 0.75} L{w * 0.78},{h * 0.28} L{w * 0.22},{h * 0.28} Z'
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="1.5" fill="url(#{gid})" '
            f'stroke="{rim}" stroke-width="1"/>'
            f'<path d="{tri}" fill="{arrow}"/>')


def _strip(svg, frames, w, h):
    return svg(5 * w, h, "".join(f'<g transform="translate({w * i},0)">{f}</g>' for i, f in enumerate(frames)))


def PICTURES(svg):
    return [
        ("textctrl.png", _frame(svg), 24, 20),
        ("spinup.png", _strip(svg, [_arrow_frame(i, True, 12, 8) for i in range(5)], 12, 8), 60, 8),
        ("spindown.png", _strip(svg, [_arrow_frame(i, False, 12, 8) for i in range(5)], 12, 8), 60, 8),
    ]
