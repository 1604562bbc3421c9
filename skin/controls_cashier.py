"""Pictures of the cashier window: its backdrop (a dark title band over the
dialogs' dark felt), the overlay, the payment-method tiles of the deposit and
withdrawal tabs and the support tile below them, the method logos of an open
form, the card's security-code picture and the age mark. The tiles are bare:
the window writes their words on them in the player's language, and its
heading is a text too."""

W, H = 800, 648


def text(x, y, s, size, colour, weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="Liberation Sans, Arial, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="{anchor}">{s}</text>')


def backdrop():
    return ('<defs><linearGradient id="band" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#1d4a36"/><stop offset="1" stop-color="#0f2a1f"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="#163a2b"/>'
            f'<rect width="{W}" height="82" fill="url(#band)"/>'
            f'<rect y="82" width="{W}" height="2" fill="#c9a94a"/>')


def tile(colour):
    w, h = 170, 84
    return (f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="8" fill="#ffffff" stroke="{colour}" '
            f'stroke-width="2"/>')


def logo(label, colour):
    w, h = 150, 56
    return (f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="6" fill="{colour}"/>' +
            text(w / 2, 36, label, 18, "#ffffff"))


def PICTURES(svg):
    # The colours of the tiles' frames are those of their labels' styles (cashier_tile_*).
    tiles = [("pp_card.png", "#1a4f8b"), ("pp_mb.png", "#7a1f5c"), ("pp_neteller.png", "#2f7d32"), ("pp_c2p.png", "#b8561b")]
    out = [
        ("cashierback.jpg", svg(W, H, backdrop()), W, H),
        ("cashier_t.png", svg(W, H, ''), W, H),
        ("support.png", svg(320, 56, '<rect x="1" y="1" width="318" height="54" rx="6" fill="#fffaf0" stroke="#c9a94a"/>'),
         320, 56),
        ("cvv.png", svg(120, 60, '<rect x="1" y="1" width="118" height="58" rx="5" fill="#dfe3e8" stroke="#8a9099"/>'
                        '<rect x="1" y="10" width="118" height="12" fill="#33363b"/>'
                        '<rect x="10" y="32" width="70" height="14" fill="#ffffff"/>' +
                        text(98, 44, "123", 12, "#b00020")), 120, 60),
        ("18+.png", svg(40, 40, '<circle cx="20" cy="20" r="18" fill="#ffffff" stroke="#b00020" stroke-width="3"/>' +
                        text(20, 26, "18+", 14, "#b00020")), 40, 40),
    ]
    for name, colour in tiles:
        out.append((name, svg(170, 84, tile(colour)), 170, 84))
    for name, label, colour in [("logo_neteller.png", "NETELLER", "#2f7d32"), ("logo_mb.png", "Moneybookers", "#7a1f5c"),
                                ("logo_click2pay.png", "Click2Pay", "#b8561b"), ("logo_cc.png", "VISA", "#1a4f8b")]:
        out.append((name, svg(150, 56, logo(label, colour)), 150, 56))
    return out
