"""Pictures of the list control's header: the column background (placed at
each column's right end, not stretched, so it is wider than any column) and
the sort arrow strip (left half descending, right half ascending)."""

HEADER_W = 1200
HEADER_H = 26


def header_back(svg):
    w, h = HEADER_W, HEADER_H
    return svg(w, h,
               '<defs><linearGradient id="hg" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#3c4a5e"/><stop offset="0.55" stop-color="#2a3546"/>'
               '<stop offset="1" stop-color="#1c2431"/></linearGradient></defs>'
               f'<rect width="{w}" height="{h}" fill="url(#hg)"/>'
               f'<rect x="0" y="0" width="{w}" height="1" fill="#5b6b82"/>'
               f'<rect x="0" y="{h - 1}" width="{w}" height="1" fill="#0f141c"/>'
               # the divider at the column's right end
               f'<rect x="{w - 2}" y="4" width="1" height="{h - 8}" fill="#11161f"/>'
               f'<rect x="{w - 1}" y="4" width="1" height="{h - 8}" fill="#56667c"/>')


def sort_arrows(svg):
    # Two 10 x 8 halves: a triangle pointing down (descending), then up.
    return svg(20, 8,
               '<path d="M1.5,1.5 L8.5,1.5 L5,6.5 Z" fill="#f4c542" stroke="#b88a12" stroke-width="0.6"/>'
               '<path d="M11.5,6.5 L18.5,6.5 L15,1.5 Z" fill="#f4c542" stroke="#b88a12" stroke-width="0.6"/>')


def PICTURES(svg):
    return [
        ("hdrctrl.png", header_back(svg), HEADER_W, HEADER_H),
        ("sort.png", sort_arrows(svg), 20, 8),
    ]
