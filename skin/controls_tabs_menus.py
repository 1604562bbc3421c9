"""Pictures of the tab strip and the drop-down menus.

tabctrl.png is nine-sliced with the insets 4, 4, 4, 1 (its height is the
tab's height); menu.png with 0, 0, 5, 5: the right and bottom five pixels
are the panel's edge line and a soft shadow in its alpha channel.
menu_check.png is the mark left of a checked item, menu_sub.png the arrow
right of a submenu item.
"""


def tab_svg():
    # A raised tab: rounded top, open at the bottom where it meets its page.
    return ('<defs><linearGradient id="tab" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#3f7a5a"/><stop offset="1" stop-color="#1f4d36"/></linearGradient></defs>'
            '<path d="M0.5,22 L0.5,4.5 Q0.5,0.5 4.5,0.5 L27.5,0.5 Q31.5,0.5 31.5,4.5 L31.5,22 Z" '
            'fill="url(#tab)" stroke="#c9a227" stroke-width="1"/>')


def menu_svg():
    # The drop-down's panel, dark so that the white highlight bar shows, with
    # a shadow to the right and below. The panel's right and bottom edge lines
    # lie in the first column and row of the 5-pixel border, which is copied,
    # not stretched: a menu of any size keeps all four edges (an edge in the
    # stretched middle is lost when a short menu shrinks it). The left and top
    # edges are the middle's first column and row, which every stretch keeps.
    return ('<defs><filter id="s" x="-0.2" y="-0.2" width="1.4" height="1.4">'
            '<feGaussianBlur stdDeviation="1.2"/></filter></defs>'
            '<rect x="2" y="2" width="61" height="61" fill="#000000" fill-opacity="0.5" filter="url(#s)"/>'
            '<rect x="0" y="0" width="60" height="60" fill="#262a33"/>'
            '<rect x="0.5" y="0.5" width="59" height="59" fill="none" stroke="#c9a227" stroke-width="1"/>')


def check_svg():
    return ('<path d="M1.2,4.6 L3.3,6.8 L6.8,1.6" fill="none" stroke="#fbbf24" stroke-width="1.6" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def sub_svg():
    return '<path d="M1.5,1 L6,4.5 L1.5,8 Z" fill="#e5e7eb"/>'


def PICTURES(svg):
    return [
        ("tabctrl.png", svg(32, 22, tab_svg()), 32, 22),
        ("menu.png", svg(64, 64, menu_svg()), 64, 64),
        ("menu_check.png", svg(8, 8, check_svg()), 8, 8),
        ("menu_sub.png", svg(7, 9, sub_svg()), 7, 9),
    ]
