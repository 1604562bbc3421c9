"""Picture of the buy-in dialog (buyin.jpg, the dialog's size): light paper
with a green table-felt rim and a gold rule above the buttons; the dark
label texts of the default skin read well on it."""

W, H = 420, 300


def backdrop():
    return (
        '<defs><linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fbf8f0"/><stop offset="1" stop-color="#e9e2cf"/></linearGradient></defs>'
        f'<rect width="{W}" height="{H}" fill="#1d5a3c"/>'
        f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="4" fill="url(#paper)"/>'
        f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="4" fill="none" stroke="#c9a227" stroke-width="1.5"/>'
        '<rect x="16" y="240" width="388" height="1" fill="#b89b4a" fill-opacity="0.7"/>'
    )


def PICTURES(svg):
    return [("buyin.jpg", svg(W, H, backdrop()), W, H)]
