"""Pictures of the table window: the table backgrounds, one per seat count
(table_N.jpg, PNG data under the name the window reads; the format is
detected from the content), and the pictures of its buttons."""

W, H = 800, 560


def _table(svg, seats):
    # Dark room, a wooden rail around green felt, a thin gold line on the felt.
    cx, cy, rx, ry = 400, 270, 340, 170
    body = ('<defs>'
            '<radialGradient id="room" cx="50%" cy="45%" r="75%">'
            '<stop offset="0" stop-color="#2a2d35"/><stop offset="1" stop-color="#0c0d11"/></radialGradient>'
            '<radialGradient id="felt" cx="50%" cy="42%" r="62%">'
            '<stop offset="0" stop-color="#2f8a57"/><stop offset="0.7" stop-color="#1d6340"/>'
            '<stop offset="1" stop-color="#134a2f"/></radialGradient>'
            '<linearGradient id="rail" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#7a4a26"/><stop offset="0.5" stop-color="#5a3318"/>'
            '<stop offset="1" stop-color="#3b200e"/></linearGradient>'
            '</defs>'
            f'<rect width="{W}" height="{H}" fill="url(#room)"/>'
            f'<ellipse cx="{cx}" cy="{cy + 6}" rx="{rx + 30}" ry="{ry + 30}" fill="#000000" fill-opacity="0.45"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx + 24}" ry="{ry + 24}" fill="url(#rail)" stroke="#24130a" stroke-width="2"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#felt)" stroke="#0e3a24" stroke-width="3"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 46}" ry="{ry - 40}" fill="none" stroke="#c9a227" '
            'stroke-opacity="0.35" stroke-width="2"/>'
            f'<text x="{cx}" y="{cy + 62}" text-anchor="middle" font-family="Liberation Sans, Arial, sans-serif" '
            'font-size="30" font-weight="bold" fill="#ffffff" fill-opacity="0.10">MORVASK</text>'
            f'<rect x="0" y="0" width="{W}" height="42" fill="#000000" fill-opacity="0.35"/>')
    return (f"table_{seats}.jpg", svg(W, H, body), W, H)


def _round_button(svg, name, glyph, colour):
    # Five 30 x 26 frames: normal, pressed, disabled, hover, focus ring.
    frames = []
    for i in range(5):
        if i == 4:
            frames.append('<rect x="2.5" y="2.5" width="25" height="21" rx="5" fill="none" stroke="#fde047" '
                          'stroke-width="1" stroke-dasharray="2,1.5"/>')
            continue
        fill = {0: colour, 1: "#1f2937", 2: "#6b7280", 3: "#4b5563"}[i]
        ink = "#9ca3af" if i == 2 else "#ffffff"
        frames.append(f'<rect x="1" y="1" width="28" height="24" rx="6" fill="{fill}" stroke="#c9a227" '
                      f'stroke-width="1.2"/><g fill="none" stroke="{ink}" stroke-width="2" '
                      f'stroke-linecap="round" stroke-linejoin="round">{glyph}</g>')
    body = "".join(f'<g transform="translate({30 * i},0)">{f}</g>' for i, f in enumerate(frames))
    return (name, svg(150, 26, body), 150, 26)


def _action_strip(svg):
    # Five 40 x 40 frames of the action buttons (stretched by their bounds).
    frames = []
    for i in range(5):
        if i == 4:
            frames.append('<rect x="3" y="3" width="34" height="34" rx="6" fill="none" stroke="#fde047" '
                          'stroke-width="1.2" stroke-dasharray="2,1.5"/>')
            continue
        top, bottom = [("#f6d365", "#c98a1b"), ("#b7791f", "#f6d365"), ("#9ca3af", "#6b7280"),
                       ("#fde68a", "#dba32a")][i]
        frames.append(f'<defs><linearGradient id="a{i}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                      f'stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
                      f'<rect x="1" y="1" width="38" height="38" rx="8" fill="url(#a{i})" stroke="#3b2300" '
                      'stroke-width="1.5"/>')
    body = "".join(f'<g transform="translate({40 * i},0)">{f}</g>' for i, f in enumerate(frames))
    return ("actionbuttons.png", svg(200, 40, body), 200, 40)


def _slider_back(svg):
    # The panel behind the raise controls: stretched with 1-pixel insets, so
    # only a straight rim and a vertical shade (no rounded corners).
    body = ('<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#1f2a24" stop-opacity="0.88"/>'
            '<stop offset="1" stop-color="#0a100d" stop-opacity="0.92"/></linearGradient></defs>'
            '<rect width="32" height="32" fill="url(#s)"/>'
            '<rect x="0.5" y="0.5" width="31" height="31" fill="none" stroke="#c9a227" stroke-opacity="0.7" '
            'stroke-width="1"/>')
    return ("slider_back.png", svg(32, 32, body), 32, 32)


def _slider_track(svg):
    # The raise slider's groove: a thin rail across the middle (stretched
    # with insets 6,8,6,8, so the rail keeps its thickness).
    body = ('<rect x="1" y="8" width="22" height="6" rx="3" fill="#05080a" stroke="#c9a227" '
            'stroke-opacity="0.6" stroke-width="1"/>')
    return ("slider_track.png", svg(24, 22, body), 24, 22)


def _slider_knob(svg):
    # Five 24 x 22 frames of the slider's knob: normal, dragged, disabled,
    # hover, focus.
    frames = []
    for i in range(5):
        if i == 4:
            frames.append("")
            continue
        top, bottom = [("#f6d365", "#c98a1b"), ("#fde68a", "#dba32a"), ("#9ca3af", "#6b7280"),
                       ("#fef3c7", "#e0b23a")][i]
        frames.append(f'<defs><linearGradient id="k{i}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                      f'stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
                      f'<rect x="3" y="1" width="18" height="20" rx="5" fill="url(#k{i})" stroke="#3b2300" '
                      'stroke-width="1.2"/><path d="M10,6 L10,16 M14,6 L14,16" stroke="#3b2300" '
                      'stroke-opacity="0.6" stroke-width="1.2"/>')
    body = "".join(f'<g transform="translate({24 * i},0)">{f}</g>' for i, f in enumerate(frames))
    return ("slider_knob.png", svg(120, 22, body), 120, 22)


def PICTURES(svg):
    out = [_table(svg, n) for n in range(2, 11)]
    out.append(_round_button(svg, "btn_qsmall.png", '<rect x="9" y="8" width="12" height="10" rx="1"/>', "#374151"))
    out.append(_round_button(svg, "btn_qexit.png", '<path d="M10,8 L20,18 M20,8 L10,18"/>', "#7f1d1d"))
    out.append(_round_button(svg, "btn_qlobby.png", '<path d="M8,13 L15,7 L22,13 M10,12 L10,19 L20,19 L20,12"/>',
                             "#1e3a8a"))
    out.append(_round_button(svg, "btn_qstats.png", '<path d="M9,19 L9,14 M15,19 L15,8 M21,19 L21,11"/>', "#374151"))
    out.append(_round_button(svg, "btn_qhistory.png", '<path d="M10,8 L20,8 M10,13 L20,13 M10,18 L17,18"/>',
                             "#374151"))
    out.append(_round_button(svg, "btn_qbuyin.png", '<path d="M15,7 L15,19 M9,13 L21,13"/>', "#166534"))
    out.append(_action_strip(svg))
    out.append(_slider_back(svg))
    out.append(_slider_track(svg))
    out.append(_slider_knob(svg))
    return out
