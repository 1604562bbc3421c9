"""Pictures of the lobby window and the login dialog: the lobby's background
(felt and header band) and its overlay (brand, the frames of the money
panel, lists, player panel, news boxes and button well, the rim), and the
login dialog's backdrop. The positions match the
[lobby] section of ini/lobby.ini."""

W, H = 1000, 700


def panel(x, y, w, h, fill="#0e2219", opacity="0.72", rim="#c9a227", rim_opacity="0.55", rx=8):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" fill-opacity="{opacity}" '
            f'stroke="{rim}" stroke-opacity="{rim_opacity}" stroke-width="1.5"/>')


def lobby_back():
    """The background (lobbyback.jpg): felt, the menu bar's strip and the
    header band with its gold rules."""
    return (
        '<defs><radialGradient id="felt" cx="45%" cy="40%" r="80%">'
        '<stop offset="0" stop-color="#2f6b4c"/><stop offset="0.55" stop-color="#1d4a34"/>'
        '<stop offset="1" stop-color="#0f261b"/></radialGradient>'
        '<linearGradient id="band" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#2a2f38"/><stop offset="1" stop-color="#12151a"/></linearGradient>'
        '<linearGradient id="gold" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#8a6d17"/><stop offset="0.5" stop-color="#f1d36b"/>'
        '<stop offset="1" stop-color="#8a6d17"/></linearGradient></defs>'
        f'<rect width="{W}" height="{H}" fill="url(#felt)"/>'
        # the menu bar's strip (its titles sit on black) across the window,
        # with the language labels at its right end
        f'<rect width="{W}" height="18" fill="#000000"/>'
        # header band under the menu bar: brand, jackpot, money panel
        f'<rect y="18" width="{W}" height="120" fill="url(#band)"/>'
        f'<rect y="18" width="{W}" height="1" fill="#c9a227" fill-opacity="0.45"/>'
        f'<rect y="137" width="{W}" height="2" fill="url(#gold)"/>'
    )


def lobby_frame():
    """The overlay (lobby_t.png), drawn over the background with its
    transparency: the brand, the panels' frames and the window's rim. A skin
    frames the lobby here without redrawing its background."""
    return (
        '<text x="24" y="78" font-family="DejaVu Serif, serif" font-size="30" font-weight="bold" '
        'fill="#f1d36b">Morvask</text>'
        '<text x="26" y="104" font-family="DejaVu Sans, sans-serif" font-size="15" letter-spacing="6" '
        'fill="#cfd8d3">HOLD\u2019EM</text>'
        # four suit pips beside the brand
        '<g font-family="DejaVu Sans, sans-serif" font-size="18">'
        '<text x="168" y="78" fill="#e9e9e9">\u2660</text><text x="188" y="78" fill="#e04848">\u2665</text>'
        '<text x="208" y="78" fill="#e04848">\u2666</text><text x="228" y="78" fill="#e9e9e9">\u2663</text></g>'
        + panel(330, 36, 380, 94, fill="#07120d", opacity="0.6")  # jackpot
        + panel(770, 36, 216, 94, fill="#07120d", opacity="0.6")  # money panel
        # the lists and the filters
        + panel(10, 146, 652, 398)
        + panel(666, 146, 324, 282)  # player panel
        + panel(666, 434, 324, 110, opacity="0.45")  # totals and clock
        # news boxes and the button well
        + panel(10, 552, 318, 136, opacity="0.55")
        + panel(336, 552, 326, 136, opacity="0.55")
        + panel(666, 552, 324, 136, opacity="0.45")
        + f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" fill="none" stroke="#0a1812" stroke-width="2"/>'
    )


def login_back(w, h):
    # The lobby's felt under a dark band with the gold rule, like every dialog.
    return (
        '<defs><linearGradient id="lg" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1b4432"/><stop offset="1" stop-color="#122d21"/></linearGradient></defs>'
        f'<rect width="{w}" height="{h}" fill="url(#lg)"/>'
        f'<rect width="{w}" height="6" fill="#0f261b"/><rect y="6" width="{w}" height="2" fill="#c9a227"/>'
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#0a1812"/>'
    )


def PICTURES(svg):
    return [
        # PNG data under the name the lobby reads; the format is detected from the content.
        ("lobbyback.jpg", svg(W, H, lobby_back()), W, H),
        ("lobby_t.png", svg(W, H, lobby_frame()), W, H),
        ("login.png", svg(400, 250, login_back(400, 250)), 400, 250),
    ]
