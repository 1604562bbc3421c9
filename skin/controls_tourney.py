"""Pictures of the tournament window: its backdrop (tlobbyback.png: felt
under a title band, a faint trophy behind the panels), the overlay that
darkens its panels and puts the brand in the title band (tlobby.png, the
backdrop's size) and the gold push
button of its main and observe buttons (tlobbybuttons.png, five frames:
normal, pressed, disabled, hover, focus)."""

W, H = 800, 560

# (x, y, width, height) of the darkened panels; they match skin/ini/tourney.ini.
PANELS = [
    (12, 66, 404, 70), (12, 144, 404, 126), (12, 278, 404, 196), (12, 482, 404, 66),
    (424, 66, 364, 104), (646, 178, 142, 326), (424, 178, 214, 326),
]


def brand():
    """The room's brand in the title band, as the lobby's header shows it."""
    return (
        '<text x="20" y="33" font-family="DejaVu Serif, serif" font-size="24" font-weight="bold" '
        'fill="#f1d36b">Morvask</text>'
        '<g font-family="DejaVu Sans, sans-serif" font-size="14">'
        '<text x="136" y="33" fill="#e9e9e9">\u2660</text><text x="152" y="33" fill="#e04848">\u2665</text>'
        '<text x="168" y="33" fill="#e04848">\u2666</text><text x="184" y="33" fill="#e9e9e9">\u2663</text></g>'
        '<text x="22" y="50" font-family="DejaVu Sans, sans-serif" font-size="11" letter-spacing="5" '
        'fill="#cfd8d3">HOLD\u2019EM</text>'
    )


def overlay():
    body = "".join(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="#06120d" fill-opacity="0.72"/>'
                   for x, y, w, h in PANELS)
    body += brand()
    # A thin gold rule under the title bar.
    body += '<rect x="12" y="58" width="776" height="1" fill="#e8d48a" fill-opacity="0.6"/>'
    return body


def backdrop():
    return (
        '<defs><radialGradient id="felt" cx="50%" cy="45%" r="78%">'
        '<stop offset="0" stop-color="#2c6447"/><stop offset="0.6" stop-color="#1c4632"/>'
        '<stop offset="1" stop-color="#0e251a"/></radialGradient>'
        '<linearGradient id="band" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#2a2f38"/><stop offset="1" stop-color="#12151a"/></linearGradient></defs>'
        f'<rect width="{W}" height="{H}" fill="url(#felt)"/>'
        f'<rect width="{W}" height="58" fill="url(#band)"/>'
        # a trophy, faint, across the middle of the window
        '<g fill="#e8d48a" fill-opacity="0.07">'
        f'<path d="M{W / 2 - 90},150 h180 v40 a90,90 0 0 1 -70,88 v52 h40 v26 h-120 v-26 h40 v-52 '
        f'a90,90 0 0 1 -70,-88 z"/>'
        f'<path d="M{W / 2 - 90},168 h-34 a34,40 0 0 0 40,62 l6,-14 a22,26 0 0 1 -24,-32 h12 z"/>'
        f'<path d="M{W / 2 + 90},168 h34 a34,40 0 0 1 -40,62 l-6,-14 a22,26 0 0 0 24,-32 h-12 z"/></g>'
        f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" fill="none" stroke="#0a1812" stroke-width="2"/>'
    )


def gold_frame(i, w, h):
    if i == 4:  # focus mark: an inner ring only
        return (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="3" fill="none" '
                'stroke="#fff7d6" stroke-width="1.2" stroke-dasharray="2,1.5"/>')
    top, bottom, rim = [("#f1d77a", "#b88a1c", "#5c430b"), ("#b88a1c", "#e2c35e", "#4a3608"),
                        ("#8c8c8c", "#6c6c6c", "#4a4a4a"), ("#ffe89a", "#cf9f2a", "#6b4f0e")][i]
    return (f'<defs><linearGradient id="g{i}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="5" fill="url(#g{i})" '
            f'stroke="{rim}" stroke-width="1.5"/>')


def PICTURES(svg):
    fw, fh = 32, 28
    strip = "".join(f'<g transform="translate({fw * i},0)">{gold_frame(i, fw, fh)}</g>' for i in range(5))
    return [
        ("tlobbyback.png", svg(W, H, backdrop()), W, H),
        ("tlobby.png", svg(W, H, overlay()), W, H),
        ("tlobbybuttons.png", svg(5 * fw, fh, strip), 5 * fw, fh),
    ]
