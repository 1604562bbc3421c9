"""Pictures of the account creation dialog: its backdrop, the dialogs' dark
felt under a darker title band (the dialog writes its heading there)."""

W, H = 560, 600


def backdrop():
    return ('<defs><linearGradient id="band" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#1d4a36"/><stop offset="1" stop-color="#0f2a1f"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="#163a2b"/>'
            f'<rect width="{W}" height="46" fill="url(#band)"/>'
            f'<rect y="46" width="{W}" height="2" fill="#c9a94a"/>')


def PICTURES(svg):
    return [("create_account.jpg", svg(W, H, backdrop()), W, H)]
