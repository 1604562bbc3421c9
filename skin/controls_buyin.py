"""Picture of the buy-in dialog (buyin.jpg, the dialog's size): the
dialogs' dark felt with a gold rim and a gold rule above the buttons; the
light label texts of the default skin read well on it."""

W, H = 420, 300


def backdrop():
    return (
        '<defs><linearGradient id="felt" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1b4432"/><stop offset="1" stop-color="#122d21"/></linearGradient></defs>'
        f'<rect width="{W}" height="{H}" fill="#0f261b"/>'
        f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="4" fill="url(#felt)"/>'
        f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="4" fill="none" stroke="#c9a227" stroke-width="1.5"/>'
        '<rect x="16" y="240" width="388" height="1" fill="#c9a227" fill-opacity="0.6"/>'
    )


def PICTURES(svg):
    return [("buyin.jpg", svg(W, H, backdrop()), W, H)]
