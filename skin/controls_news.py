"""Pictures of the lobby's news boxes: the arrows that page through the
items (gold chevrons on a dark round plate, like the lobby's panels)."""


def arrow(points):
    return ('<circle cx="8" cy="8" r="7.25" fill="#07120d" fill-opacity="0.85" stroke="#c9a227" '
            'stroke-opacity="0.8" stroke-width="1.2"/>'
            f'<polyline points="{points}" fill="none" stroke="#f1d36b" stroke-width="2" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def PICTURES(svg):
    return [
        ("newsnext.png", svg(16, 16, arrow("6.5,4.5 10,8 6.5,11.5")), 16, 16),
        ("newsprev.png", svg(16, 16, arrow("9.5,4.5 6,8 9.5,11.5")), 16, 16),
    ]
