"""Pictures of the combo box: its drop button, a strip of five 18 x 18
frames (normal, pressed, disabled, hover, focus mark) with a down arrow."""


def _frame(i, w, h):
    if i == 4:  # focus mark: an inner ring only
        return (f'<rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" rx="2" fill="none" '
                'stroke="#1d4ed8" stroke-width="1" stroke-dasharray="2,1.5"/>')
    top, bottom, rim = [("#f3f5f9", "#c8d0dc", "#4b5a70"), ("#aab6c6", "#d6dde7", "#36445a"),
                        ("#e4e4e4", "#d6d6d6", "#a8a8a8"), ("#ffffff", "#d7e3f3", "#1d4ed8")][i]
    arrow = "#a8a8a8" if i == 2 else "#1f2937"
    dy = 1 if i == 1 else 0
    return (f'<defs><linearGradient id="cb{i}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="3" fill="url(#cb{i})" '
            f'stroke="{rim}" stroke-width="1"/>'
            f'<path d="M{w * 0.27},{h * 0.38 + dy} L{w * 0.73},{h * 0.38 + dy} L{w / 2},{h * 0.68 + dy} Z" '
            f'fill="{arrow}"/>')


def PICTURES(svg):
    w, h = 18, 18
    body = "".join(f'<g transform="translate({w * i},0)">{_frame(i, w, h)}</g>' for i in range(5))
    return [("combo_button.png", svg(5 * w, h, body), 5 * w, h)]
