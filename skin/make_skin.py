#!/usr/bin/env python3
"""Builds the default skin: every picture is written here as SVG and
rendered to PNG (with alpha) by rsvg-convert, in the normal size and in the
small size (gfx/small/). Usage: make_skin.py OUTPUT_DIR SVG_DIR [RSVG_CONVERT]"""

import glob
import os
import runpy
import subprocess
import sys
import struct
import zlib
from concurrent.futures import ThreadPoolExecutor

SMALL = 0.75          # small skin: three quarters of the normal size
FONT = "Liberation Sans, Arial, sans-serif"


# ---------------------------------------------------------------- text metrics
# Label sizes are measured with the font the pictures are drawn in (Liberation
# Sans Bold, metric-compatible with Arial): advance widths from the font file.
class FontMetrics:
    def __init__(self, path):
        import struct
        data = open(path, "rb").read()
        u16 = lambda o: struct.unpack(">H", data[o:o + 2])[0]
        tables = {}
        for i in range(u16(4)):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = off
        self.upem = u16(tables["head"] + 18)
        n_metrics = u16(tables["hhea"] + 34)
        hmtx = tables["hmtx"]
        self.advance = [u16(hmtx + 4 * i) for i in range(n_metrics)]
        cmap = tables["cmap"]
        sub = None
        for i in range(u16(cmap + 2)):
            pid, eid, off = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if pid == 3 and eid == 1 and u16(cmap + off) == 4:
                sub = cmap + off
        if sub is None:
            raise ValueError("no Unicode BMP character map in " + path)
        seg = u16(sub + 6) // 2
        ends = [u16(sub + 14 + 2 * i) for i in range(seg)]
        starts = [u16(sub + 16 + 2 * seg + 2 * i) for i in range(seg)]
        deltas = [struct.unpack(">h", data[sub + 16 + 4 * seg + 2 * i:sub + 18 + 4 * seg + 2 * i])[0] for i in range(seg)]
        range_at = sub + 16 + 6 * seg
        self._map = (ends, starts, deltas, range_at, [u16(range_at + 2 * i) for i in range(seg)], data)

    def glyph(self, ch):
        import struct
        ends, starts, deltas, range_at, offsets, data = self._map
        c = ord(ch)
        for i, end in enumerate(ends):
            if c <= end:
                if c < starts[i]:
                    return 0
                if offsets[i] == 0:
                    return (c + deltas[i]) & 0xFFFF
                at = range_at + 2 * i + offsets[i] + 2 * (c - starts[i])
                g = struct.unpack(">H", data[at:at + 2])[0]
                return (g + deltas[i]) & 0xFFFF if g else 0
        return 0

    def width(self, text, size):
        """Advance width in pixels at `size` px (no kerning: never less than drawn)."""
        adv = self.advance
        return sum(adv[min(self.glyph(ch), len(adv) - 1)] for ch in text) * size / self.upem


def find_bold_font():
    try:
        path = subprocess.run(["fc-match", "-f", "%{file}", "Liberation Sans:bold"], capture_output=True,
                              text=True, check=True).stdout.strip()
        if path.endswith(".ttf"):
            return path
    except (OSError, subprocess.CalledProcessError):
        pass
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"


BOLD = FontMetrics(find_bold_font())


def fitted_text(cx, baseline, label, colour, max_width, largest, smallest):
    """A bold label centred on cx: the largest size from `largest` down to
    `smallest` (in steps of 0.25 px) whose measured width fits max_width;
    when even `smallest` does not fit, it is condensed to max_width. Returns
    (svg text, size, drawn width)."""
    size = largest
    while size > smallest and BOLD.width(label, size) > max_width:
        size -= 0.25
    size = max(size, smallest)
    width = BOLD.width(label, size)
    extra = ""
    if width > max_width:
        extra = f'textLength="{max_width:.2f}" lengthAdjust="spacingAndGlyphs"'
        width = max_width
    return text(cx, baseline(size), size, label, colour, extra=extra), size, width

RANKS = "23456789TJQKA"
SUITS = "cdhs"

# ---------------------------------------------------------------- suits
# Suit symbols in a 20 x 20 box.
SUIT_PATH = {
    "d": "M10,0.5 L18.5,10 L10,19.5 L1.5,10 Z",
    "h": "M10,18.5 C8,16 1,11.5 1,6 C1,2.6 3.6,0.6 6.2,0.6 C8.1,0.6 9.4,1.8 10,3.2 "
         "C10.6,1.8 11.9,0.6 13.8,0.6 C16.4,0.6 19,2.6 19,6 C19,11.5 12,16 10,18.5 Z",
    "s": "M10,0.8 C8,3.6 1,8 1,12.6 C1,15.4 3.2,17.2 5.7,17.2 C7.3,17.2 8.6,16.4 9.3,15.3 "
         "L8.2,19.6 L11.8,19.6 L10.7,15.3 C11.4,16.4 12.7,17.2 14.3,17.2 C16.8,17.2 19,15.4 19,12.6 "
         "C19,8 12,3.6 10,0.8 Z",
    "c": "M10,1 A4.6,4.6 0 0 1 13.9,8 A4.6,4.6 0 1 1 11.2,15 L12.2,19.6 L7.8,19.6 L8.8,15 "
         "A4.6,4.6 0 1 1 6.1,8 A4.6,4.6 0 0 1 10,1 Z",
}

TWO_COLOUR = {"c": "#111111", "d": "#c8102e", "h": "#c8102e", "s": "#111111"}
FOUR_COLOUR = {"c": "#15803d", "d": "#1d4ed8", "h": "#c8102e", "s": "#111111"}


def suit(s, x, y, size, colour, flip=False):
    k = size / 20.0
    t = f"translate({x:.2f},{y:.2f}) scale({k:.4f})"
    if flip:
        t = f"translate({x + size:.2f},{y + size:.2f}) rotate(180) scale({k:.4f})"
    return f'<path transform="{t}" d="{SUIT_PATH[s]}" fill="{colour}"/>'


def rank_text(r):
    return "10" if r == "T" else r


def text(x, y, size, content, colour, weight="bold", anchor="middle", extra=""):
    return (f'<text x="{x:.2f}" y="{y:.2f}" font-family="{FONT}" font-size="{size:.2f}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="{anchor}" {extra}>{content}</text>')


# ---------------------------------------------------------------- cards
# One card face in a 60 x 84 box.
PIPS = {  # pip centres for 2..10 in a 40 x 60 field
    2: [(20, 8), (20, 52)],
    3: [(20, 8), (20, 30), (20, 52)],
    4: [(8, 8), (32, 8), (8, 52), (32, 52)],
    5: [(8, 8), (32, 8), (20, 30), (8, 52), (32, 52)],
    6: [(8, 8), (32, 8), (8, 30), (32, 30), (8, 52), (32, 52)],
    7: [(8, 8), (32, 8), (20, 19), (8, 30), (32, 30), (8, 52), (32, 52)],
    8: [(8, 8), (32, 8), (20, 19), (8, 30), (32, 30), (20, 41), (8, 52), (32, 52)],
    9: [(8, 8), (32, 8), (8, 22.7), (32, 22.7), (20, 30), (8, 37.3), (32, 37.3), (8, 52), (32, 52)],
    10: [(8, 8), (32, 8), (20, 15.5), (8, 22.7), (32, 22.7), (8, 37.3), (32, 37.3), (20, 44.5), (8, 52), (32, 52)],
}


def card_face(code, colours, style="classic"):
    r, s = RANKS[code // 4], SUITS[code % 4]
    col = colours[s]
    out = ['<rect x="0.75" y="0.75" width="58.5" height="82.5" rx="5" fill="#fdfdfb" stroke="#8a8a8a" stroke-width="1.1"/>']
    if style == "jumbo":
        # Big index on a tinted face: readable at a glance on a busy table.
        out.append(f'<rect x="3" y="3" width="54" height="78" rx="3.5" fill="{col}" fill-opacity="0.10"/>')
        out.append(text(30, 44, 40, rank_text(r), col, extra='letter-spacing="-2"'))
        out.append(suit(s, 19, 52, 22, col))
        out.append(text(9, 14, 11, rank_text(r), col, extra='letter-spacing="-1"'))
        return "".join(out)
    if style == "index":
        # Small cards: rank and suit only, as large as they fit.
        out.append(text(30, 40, 36, rank_text(r), col, extra='letter-spacing="-2"'))
        out.append(suit(s, 17, 47, 26, col))
        return "".join(out)
    # Corner indexes, top left and (turned) bottom right: rank over suit in a
    # column 3..16 px wide, clear of the border and of the pips; a "10" is
    # condensed to the column's width.
    rank_svg, _, _ = fitted_text(9.5, lambda size: 18, rank_text(r), col, 13, 15, 12)
    idx = [rank_svg, suit(s, 4.5, 21, 10, col)]
    out += idx
    out.append('<g transform="rotate(180 30 42)">' + "".join(idx) + "</g>")
    v = RANKS.index(r) + 2
    if v <= 10:
        # Pips in the middle band, x 18..42, between the two index columns.
        for (px, py) in PIPS[v]:
            cx = 30 + (px - 20) * 0.6
            out.append(suit(s, cx - 4.75, 12 + py - 4.75, 9.5, col, flip=py > 31))
    elif v == 14:
        out.append(suit(s, 18, 30, 24, col))
    else:
        # Court cards: a framed panel with the letter and a crown band.
        out.append(f'<rect x="18.5" y="11" width="23" height="62" rx="2" fill="{col}" fill-opacity="0.08" '
                   f'stroke="{col}" stroke-width="1.2"/>')
        out.append(f'<path d="M21,22 L23,16 L26.5,20 L30,13 L33.5,20 L37,16 L39,22 Z" fill="#e0b43a" stroke="{col}" stroke-width="0.8"/>')
        out.append(text(30, 50, 22, r, col))
        out.append(suit(s, 25, 55, 10, col))
    return "".join(out)


def deck_svg(colours, style, card_w, card_h):
    parts = []
    for c in range(52):
        parts.append(f'<g transform="translate({c * 60},0)">{card_face(c, colours, style)}</g>')
    return svg(52 * 60, 84, "".join(parts)), 52 * card_w, card_h


def card_back(w=60, h=84):
    k = w / 60.0
    body = [f'<g transform="scale({k:.4f},{h / 84.0:.4f})">',
            '<rect x="0.75" y="0.75" width="58.5" height="82.5" rx="5" fill="#fdfdfb" stroke="#8a8a8a" stroke-width="1.1"/>',
            '<defs><pattern id="lat" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">'
            '<rect width="6" height="6" fill="#1f3f8f"/><rect width="3" height="6" fill="#2d56b3"/></pattern></defs>',
            '<rect x="4" y="4" width="52" height="76" rx="3" fill="url(#lat)"/>',
            '<rect x="4" y="4" width="52" height="76" rx="3" fill="none" stroke="#0f2257" stroke-width="1"/>',
            '<ellipse cx="30" cy="42" rx="13" ry="17" fill="#fdfdfb" stroke="#c9a227" stroke-width="2"/>',
            text(30, 49, 19, "M", "#1f3f8f"),
            '</g>']
    return "".join(body)


# Chat cards are 14 x 19 pixels: the rank is drawn from a 7-pixel-high pixel
# font (crisp at that size, and 6/8 and Q/10 differ in their shapes), the suit
# under it.
PIXEL_GLYPHS = {
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
    "0": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}


def pixel_text(label, x, y, colour):
    out = []
    for ch in label:
        rows = PIXEL_GLYPHS[ch]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "#":
                    out.append(f'<rect x="{x + i}" y="{y + j}" width="1" height="1" fill="{colour}"/>')
        x += len(rows[0]) + 1
    return "".join(out)


def pixel_width(label):
    return sum(len(PIXEL_GLYPHS[ch][0]) for ch in label) + len(label) - 1


def chat_card(code):
    r, s = RANKS[code // 4], SUITS[code % 4]
    col = FOUR_COLOUR[s]
    label = rank_text(r)
    return ('<rect x="0.5" y="0.5" width="13" height="18" rx="2" fill="#ffffff" stroke="#777" stroke-width="0.8"/>'
            f'<g shape-rendering="crispEdges">{pixel_text(label, (14 - pixel_width(label)) // 2, 2, col)}</g>'
            + suit(s, 3, 10.2, 8, col))


# ---------------------------------------------------------------- chips
# (file suffix, face colour, edge spot colour, label). Every two chips differ
# clearly in colour, so stacks side by side are told apart at a glance (the
# skin test measures it); cent chips are pastel, the smallest copper.
CHIPS = [
    ("5m", "#94a3b8", "#0f172a", "5M"), ("1m", "#0ea5e9", "#ffffff", "1M"),
    ("500k", "#1e3a8a", "#f5d142", "500K"), ("100k", "#db2777", "#ffffff", "100K"),
    ("25k", "#0d9488", "#ffffff", "25K"), ("5k", "#92400e", "#fde68a", "5K"),
    ("1k", "#facc15", "#1f2937", "1K"), ("500", "#a855f7", "#ffffff", "500"),
    ("100", "#1c1917", "#ffffff", "100"), ("25", "#16a34a", "#ffffff", "25"),
    ("5", "#dc2626", "#ffffff", "5"), ("1", "#f5f5f4", "#2563eb", "1"),
    ("c25", "#6ee7b7", "#065f46", "25c"), ("c5", "#f0abfc", "#86198f", "5c"), ("c1", "#d6a76c", "#5b3a12", "1c"),
]
CHIP_W, CHIP_H = 28, 23


def shade(hex_colour, f):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(v * f))) for v in (r, g, b))


def luminance(hex_colour):
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def chip_svg(face, spot, label, dealer=False):
    # A disc seen from above at an angle: a 5 px edge under an elliptic top.
    cx, cy, rx, ry, t = 14, 8.75, 13.25, 8.0, 5
    side = shade(face, 0.62)
    out = [f'<path d="M{cx - rx},{cy} L{cx - rx},{cy + t} A{rx},{ry} 0 0 0 {cx + rx},{cy + t} L{cx + rx},{cy} Z" '
           f'fill="{side}" stroke="{shade(face, 0.4)}" stroke-width="0.6"/>']
    if not dealer:
        for x0 in (3.2, 10.5, 17.5, 24.8):  # edge stripes on the visible side
            out.append(f'<rect x="{x0 - 1.2:.2f}" y="{cy + 1.2:.2f}" width="2.4" height="{t + 1.2:.2f}" fill="{spot}" opacity="0.9"/>')
    out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{face}" stroke="{shade(face, 0.45)}" stroke-width="0.7"/>')
    if not dealer:
        for i in range(8):  # edge spots around the top
            out.append(f'<path transform="translate({cx},{cy}) scale(1,{ry / rx:.4f}) rotate({i * 45 + 22.5})" '
                       f'd="M-2,-{rx - 0.4} L2,-{rx - 0.4} L1.4,-{rx - 3.2} L-1.4,-{rx - 3.2} Z" fill="{spot}"/>')
        # The value on a plain inlay as large as it fits (measured).
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="10.2" ry="6.2" fill="{shade(face, 1.12)}" stroke="{spot}" stroke-width="0.8" stroke-dasharray="1.6,1.1"/>')
        ink = "#111111" if luminance(face) > 0.45 else "#ffffff"
        svg_text, _, _ = fitted_text(cx, lambda size: cy + size * 0.36, label, ink, 17.5, 9, 7)
        out.append(svg_text)
    else:
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="9.5" ry="5.6" fill="none" stroke="#b0b0b0" stroke-width="0.8"/>')
        out.append(text(cx, cy + 3.6, 10, "D", "#111111"))
    return "".join(out)


# ---------------------------------------------------------------- state plates
STATE_NAMES = ["empty", "none", "ante", "sb", "sbbb", "bb", "waitbb", "bringin",
               "bet", "call", "check", "fold", "muck", "raise", "sitout", "reserved"]
STATE_TEXT = {
    "en": ["", "", "ANTE", "SMALL BLIND", "SB + BB", "BIG BLIND", "WAIT FOR BB", "BRING-IN",
           "BET", "CALL", "CHECK", "FOLD", "MUCK", "RAISE", "SITTING OUT", "RESERVED"],
    "ro": ["", "", "ANTE", "SMALL BLIND", "SB + BB", "BIG BLIND", "AȘTEAPTĂ BB", "BRING-IN",
           "PARIU", "PLĂTEȘTE", "CHECK", "PAS", "ARUNCĂ", "MĂREȘTE", "ABSENT", "REZERVAT"],
    "hu": ["", "", "ANTE", "KISVAK", "KIS + NAGYVAK", "NAGYVAK", "VÁR (NAGYVAK)", "BRING-IN",
           "TÉT", "MEGAD", "PASSZ", "DOB", "ELDOB", "EMEL", "SZÜNETEL", "FOGLALT"],
    "de": ["", "", "ANTE", "SMALL BLIND", "SB + BB", "BIG BLIND", "WARTET AUF BB", "BRING-IN",
           "SETZT", "GEHT MIT", "CHECKT", "PASST", "VERDECKT", "ERHÖHT", "PAUSIERT", "RESERVIERT"],
    "bg": ["", "", "АНТЕ", "МАЛЪК БЛАЙНД", "МБ + ГБ", "ГОЛЯМ БЛАЙНД", "ЧАКА ГБ", "ВНАСЯНЕ",
           "ЗАЛАГА", "ПЛАЩА", "ЧЕК", "ПАС", "СКРИВА", "ВДИГА", "ОТСЪСТВА", "РЕЗЕРВИРАНО"],
}
STATE_COLOUR = {  # plate colour by state
    "empty": "#2b2f36", "none": "#2b2f36", "ante": "#4b5563", "sb": "#1d4ed8", "sbbb": "#1d4ed8", "bb": "#1e40af",
    "waitbb": "#6b7280", "bringin": "#4b5563", "bet": "#b45309", "call": "#15803d", "check": "#0e7490",
    "fold": "#7f1d1d", "muck": "#57534e", "raise": "#c2410c", "sitout": "#52525b", "reserved": "#6d28d9",
}
PLATE_W, PLATE_H = 96, 20
PLATE_MIN_TEXT = 7 / SMALL  # px in the normal size
# The seat images (states "empty" and "none") and the state mask frame a
# player's picture on the name plate; the action plates have their own
# outline (their alpha).
PICT_W, PICT_H = 42, 42


def picture_frame(fill, stroke):
    return (f'<rect x="0.5" y="0.5" width="{PICT_W - 1}" height="{PICT_H - 1}" rx="7" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="1"/>')


def seat_image_svg(state):
    # "none": a taken seat without a picture, a grey silhouette.
    out = [picture_frame("#2b2f36", "#1b1e23")]
    out.append('<circle cx="21" cy="16" r="7.5" fill="#6b7280"/>'
               '<path d="M7,41 Q7,26 21,26 Q35,26 35,41 Z" fill="#6b7280"/>')
    return "".join(out)


# The free seat: an open place on the rail, a dashed outline with a plus and
# "open seat" in the language of the skin (centred where a name plate lies).
OPEN_W, OPEN_H = 112, 40
OPEN_TEXT = {"en": "OPEN SEAT", "ro": "LOC LIBER", "hu": "SZABAD HELY", "de": "FREIER PLATZ",
             "bg": "СВОБОДНО"}


def open_seat_svg(lang):
    out = [f'<rect x="1" y="1" width="{OPEN_W - 2}" height="{OPEN_H - 2}" rx="12" fill="#0b1f15" '
           'fill-opacity="0.55" stroke="#c9a227" stroke-opacity="0.8" stroke-width="1.5" stroke-dasharray="5,3"/>',
           '<circle cx="20" cy="20" r="10" fill="#c9a227" fill-opacity="0.9"/>'
           '<path d="M20,14 L20,26 M14,20 L26,20" stroke="#10281d" stroke-width="2.6" stroke-linecap="round"/>']
    svg_text, _, _ = fitted_text(72, lambda size: OPEN_H / 2 + size * 0.36, OPEN_TEXT[lang], "#f3e7b3",
                                 OPEN_W - 44, 11, PLATE_MIN_TEXT)
    out.append(svg_text)
    return "".join(out)


def plate_shape(fill, stroke):
    return (f'<rect x="0.5" y="0.5" width="{PLATE_W - 1}" height="{PLATE_H - 1}" rx="6" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="1"/>')


def plate_svg(state, label):
    c = STATE_COLOUR[state]
    out = ['<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{shade(c, 1.35)}"/><stop offset="1" stop-color="{shade(c, 0.8)}"/>'
           '</linearGradient></defs>', plate_shape("url(#g)", shade(c, 0.55))]
    if label:
        # Measured, not guessed: the largest size up to 11 px that leaves 6 px
        # each side; never below PLATE_MIN_TEXT, which keeps the small skin's
        # plates at 7 px or more (longer labels are condensed instead).
        svg_text, _, _ = fitted_text(PLATE_W / 2, lambda size: PLATE_H / 2 + size * 0.36, label, "#ffffff",
                                     PLATE_W - 12, 11, PLATE_MIN_TEXT)
        out.append(svg_text)
    return "".join(out)


# ---------------------------------------------------------------- small pictures
def smiley(kind):
    # 18 x 18 faces: :) :( ;) :D :P :O
    out = ['<circle cx="9" cy="9" r="8.2" fill="#fcd34d" stroke="#b45309" stroke-width="0.9"/>']
    left_eye = '<ellipse cx="6.2" cy="7" rx="1.1" ry="1.5" fill="#3b2300"/>'
    if kind == "wink":
        left_eye = '<path d="M4.8,7.2 L7.6,7.2" stroke="#3b2300" stroke-width="1.2" stroke-linecap="round"/>'
    out.append(left_eye)
    out.append('<ellipse cx="11.8" cy="7" rx="1.1" ry="1.5" fill="#3b2300"/>')
    mouth = {
        "smile": '<path d="M5,10.5 Q9,14.5 13,10.5" fill="none" stroke="#3b2300" stroke-width="1.2" stroke-linecap="round"/>',
        "sad": '<path d="M5.2,13.5 Q9,10 12.8,13.5" fill="none" stroke="#3b2300" stroke-width="1.2" stroke-linecap="round"/>',
        "wink": '<path d="M5,10.5 Q9,14.5 13,10.5" fill="none" stroke="#3b2300" stroke-width="1.2" stroke-linecap="round"/>',
        "grin": '<path d="M4.6,10 L13.4,10 Q9,16 4.6,10 Z" fill="#7c2d12" stroke="#3b2300" stroke-width="0.8"/>',
        "tongue": '<path d="M5,11 L13,11" stroke="#3b2300" stroke-width="1.2" stroke-linecap="round"/>'
                  '<path d="M8,11 L11,11 L11,13 Q9.5,15 8,13 Z" fill="#ef4444"/>',
        "wow": '<ellipse cx="9" cy="12" rx="2" ry="2.5" fill="#7c2d12"/>',
    }[kind]
    out.append(mouth)
    return "".join(out)


SMILEYS = [(":)", "smile"), (":(", "sad"), (";)", "wink"), (":D", "grin"), (":P", "tongue"), (":O", "wow")]


def lock_svg():
    return ('<path d="M3.5,7 L3.5,4.5 A3.5,3.5 0 0 1 10.5,4.5 L10.5,7" fill="none" stroke="#4b5563" stroke-width="1.8"/>'
            '<rect x="1.5" y="6.5" width="11" height="8" rx="1.5" fill="#d4a514" stroke="#57534e" stroke-width="0.8"/>'
            '<circle cx="7" cy="10" r="1.2" fill="#3f3f46"/><rect x="6.5" y="10" width="1" height="2.6" fill="#3f3f46"/>')


def seat_rect_svg():
    # The player's box: 120 x 52, dark glass with a thin gold rim.
    return ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#3b4250"/><stop offset="1" stop-color="#111318"/></linearGradient></defs>'
            '<rect x="1" y="1" width="118" height="50" rx="10" fill="url(#g)" fill-opacity="0.92" stroke="#c9a227" stroke-width="1.6"/>'
            '<rect x="3" y="3" width="114" height="22" rx="8" fill="#ffffff" fill-opacity="0.06"/>')


def flash_svg():
    # The glow around the box of the player to act.
    return ('<defs><filter id="b" x="-0.2" y="-0.4" width="1.4" height="1.8"><feGaussianBlur stdDeviation="2.2"/></filter></defs>'
            '<rect x="3" y="3" width="114" height="46" rx="10" fill="none" stroke="#fbbf24" stroke-width="5" filter="url(#b)"/>'
            '<rect x="1.5" y="1.5" width="117" height="49" rx="10" fill="none" stroke="#fde047" stroke-width="2"/>')


def note_svg():
    return ('<path d="M2,1.5 L11,1.5 L14.5,5 L14.5,14.5 L2,14.5 Z" fill="#fef08a" stroke="#a16207" stroke-width="0.9"/>'
            '<path d="M11,1.5 L11,5 L14.5,5" fill="#fde047" stroke="#a16207" stroke-width="0.9"/>'
            '<path d="M4.5,7.5 L12,7.5 M4.5,10 L12,10 M4.5,12.5 L9.5,12.5" stroke="#a16207" stroke-width="0.9"/>')


def state_circle_svg():
    return ('<circle cx="10" cy="10" r="9" fill="#15803d" stroke="#052e16" stroke-width="1"/>'
            '<circle cx="10" cy="10" r="5.5" fill="#86efac" fill-opacity="0.6"/>')


def arrow_svg(direction):
    angle = {"nw": -45, "ne": 45, "se": 135, "sw": -135}[direction]
    return (f'<g transform="rotate({angle} 12 12)"><path d="M12,2 L20,11 L15,11 L15,22 L9,22 L9,11 L4,11 Z" '
            'fill="#fde047" stroke="#713f12" stroke-width="1.2" stroke-linejoin="round"/></g>')


def banner_svg(w, h, top, bottom, rim):
    return ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="7" fill="url(#g)" stroke="{rim}" stroke-width="1.5"/>'
            f'<rect x="3" y="2.5" width="{w - 6}" height="{h / 2 - 2}" rx="5" fill="#ffffff" fill-opacity="0.08"/>')


# ---------------------------------------------------------------- controls
# Button strips hold five frames side by side: normal, pressed (or the
# checked mark), disabled, hover, focus mark.
def push_frame(i, w, h):
    if i == 4:  # focus mark: an inner ring only
        return (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="3" fill="none" '
                'stroke="#1d4ed8" stroke-width="1.2" stroke-dasharray="2,1.5"/>')
    top, bottom, rim = [("#f3f5f9", "#c8d0dc", "#4b5a70"), ("#aab6c6", "#d6dde7", "#36445a"),
                        ("#e4e4e4", "#d6d6d6", "#a8a8a8"), ("#ffffff", "#d7e3f3", "#1d4ed8")][i]
    return (f'<defs><linearGradient id="b{i}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="4" fill="url(#b{i})" '
            f'stroke="{rim}" stroke-width="1.5"/>')


def check_frame(i, radio):
    """A 24 x 16 frame: the box (or circle) at the left, the rest clear."""
    if radio:
        shape = lambda fill, stroke: f'<circle cx="8" cy="8" r="6.5" fill="{fill}" stroke="{stroke}" stroke-width="1.3"/>'
        mark = '<circle cx="8" cy="8" r="3.2" fill="#1d4ed8"/>'
        ring = '<circle cx="8" cy="8" r="7.6" fill="none" stroke="#1d4ed8" stroke-width="0.9" stroke-dasharray="1.5,1"/>'
    else:
        shape = lambda fill, stroke: (f'<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="{fill}" '
                                      f'stroke="{stroke}" stroke-width="1.3"/>')
        mark = ('<path d="M4.2,8.3 L7,11 L12,4.8" fill="none" stroke="#1d4ed8" stroke-width="2.2" '
                'stroke-linecap="round" stroke-linejoin="round"/>')
        ring = ('<rect x="0.5" y="0.5" width="15" height="15" rx="2.5" fill="none" stroke="#1d4ed8" '
                'stroke-width="0.9" stroke-dasharray="1.5,1"/>')
    return [shape("#ffffff", "#4b5a70"), mark, shape("#e4e4e4", "#a8a8a8"), shape("#eef4ff", "#1d4ed8"), ring][i]


def arrow_frame(i, direction, w, h):
    angle = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    back = push_frame(i, w, h).replace('id="b', f'id="a{direction}').replace('url(#b', f'url(#a{direction}')
    if i == 4:
        return back
    colour = "#a8a8a8" if i == 2 else "#1f2937"
    return (back + f'<g transform="rotate({angle} {w / 2} {h / 2})"><path d="M{w / 2},{h * 0.3} '
            f'L{w * 0.75},{h * 0.65} L{w * 0.25},{h * 0.65} Z" fill="{colour}"/></g>')


def thumb_frame(i, vertical, w, h):
    if i == 4:
        return ""
    top, bottom, rim = [("#c3ccd9", "#9eabbd", "#4b5a70"), ("#7f95b3", "#5d7699", "#1d4ed8"),
                        ("#dcdcdc", "#cfcfcf", "#b0b0b0"), ("#d5deeb", "#aebcd0", "#1d4ed8")][i]
    x2, y2 = ("1", "0") if vertical else ("0", "1")
    return (f'<defs><linearGradient id="t{i}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="3.5" fill="url(#t{i})" '
            f'stroke="{rim}" stroke-width="1.2"/>')


def strip(frames, w, h):
    return svg(5 * w, h, "".join(f'<g transform="translate({w * i},0)">{f}</g>' for i, f in enumerate(frames)))


def control_pictures():
    out = []
    out.append(("lobbybuttons.png", strip([push_frame(i, 24, 24) for i in range(5)], 24, 24), 120, 24))
    out.append(("checkbox.png", strip([check_frame(i, False) for i in range(5)], 24, 16), 120, 16))
    out.append(("radio.png", strip([check_frame(i, True) for i in range(5)], 24, 16), 120, 16))
    for d in ("up", "down", "left", "right"):
        out.append((f"scroll_{d}.png", strip([arrow_frame(i, d, 16, 16) for i in range(5)], 16, 16), 80, 16))
    out.append(("scrollthumb_v.png", strip([thumb_frame(i, True, 14, 24) for i in range(5)], 14, 24), 70, 24))
    out.append(("scrollthumb_h.png", strip([thumb_frame(i, False, 24, 14) for i in range(5)], 24, 14), 120, 14))
    out.append(("scrollback.png", svg(14, 24, '<rect x="0.5" y="0.5" width="13" height="23" rx="3" fill="#e9edf2" '
                                      'stroke="#b4bdc9" stroke-width="1"/>'), 14, 24))
    # PNG data under the name the message box reads; the format is detected from the content.
    # Every dialog and message box lies on it: the lobby's dark felt, so that
    # they read as parts of one program (their texts are light).
    out.append(("msg_back.jpg", svg(64, 64, '<rect width="64" height="64" fill="#163a2b"/>'
                                    '<path d="M0,16 H64 M0,48 H64" stroke="#19402f" stroke-width="1"/>'
                                    '<path d="M16,0 V64 M48,0 V64" stroke="#183e2e" stroke-width="1"/>'), 64, 64))
    out += [(name, svg(32, 32, body), 32, 32) for name, body in message_icons()]
    return out


def message_icons():
    """The message box's icons, one set: a badge with the same rim, shadow
    and white mark for information, question, warning and error."""
    def badge(shape, fill, mark):
        return ('<defs><filter id="d" x="-0.2" y="-0.2" width="1.4" height="1.4">'
                '<feGaussianBlur stdDeviation="0.8"/></filter></defs>'
                f'<g transform="translate(0.6,1)" opacity="0.45" filter="url(#d)">{shape.format(fill="#000000", rim="none")}</g>'
                + shape.format(fill=fill, rim="#f1d36b") + mark)
    circle = '<circle cx="16" cy="15.5" r="13.5" fill="{fill}" stroke="{rim}" stroke-width="1.5"/>'
    triangle = ('<path d="M16,2.5 L29.5,27.5 Q30,29 28.5,29 L3.5,29 Q2,29 2.5,27.5 Z" fill="{fill}" '
                'stroke="{rim}" stroke-width="1.5" stroke-linejoin="round"/>')
    white = 'fill="#ffffff"'
    info = f'<circle cx="16" cy="9.3" r="2.1" {white}/><rect x="14.2" y="13" width="3.6" height="10.5" rx="1.2" {white}/>'
    question = ('<path d="M11.4,11.8 Q11.6,7.3 16.2,7.2 Q20.8,7.3 20.9,11.2 Q20.9,13.8 18.2,15.2 Q16.9,16 16.9,17.6 '
                'L16.9,18.6" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linecap="round"/>'
                f'<circle cx="16.9" cy="23.2" r="2" {white}/>')
    warning = f'<rect x="14.3" y="10.5" width="3.4" height="10" rx="1.2" {white}/><circle cx="16" cy="24.5" r="2" {white}/>'
    error = ('<path d="M11,10.5 L21,20.5 M21,10.5 L11,20.5" stroke="#ffffff" stroke-width="3.4" '
             'stroke-linecap="round"/>')
    return [
        ("msg_info.png", badge(circle, "#1f5fae", info)),
        ("msg_question.png", badge(circle, "#1f7a4a", question)),
        ("msg_warning.png", badge(triangle, "#c77d0a", warning)),
        ("msg_error.png", badge(circle, "#b3261e", error)),
    ]


# ---------------------------------------------------------------- output
def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def lobby_back_svg(w, h):
    """The lobby window's backdrop: dark felt with a soft light and a rim."""
    return (f'<defs><radialGradient id="felt" cx="50%" cy="38%" r="75%">'
            f'<stop offset="0" stop-color="#2f6b4c"/><stop offset="0.6" stop-color="#1d4a34"/>'
            f'<stop offset="1" stop-color="#10281d"/></radialGradient>'
            f'<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#2a2f38"/><stop offset="1" stop-color="#14171c"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#felt)"/>'
            f'<rect width="{w}" height="56" fill="url(#bar)"/>'
            f'<rect y="55" width="{w}" height="2" fill="#c9a227"/>'
            f'<ellipse cx="{w / 2}" cy="{h * 0.55}" rx="{w * 0.36}" ry="{h * 0.26}" fill="none" '
            f'stroke="#c9a227" stroke-opacity="0.35" stroke-width="3"/>'
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" fill="none" stroke="#0a1812" stroke-width="2"/>')


def pictures():
    """(file, svg text, width, height) of every picture in the normal size."""
    out = []
    out.append(("lobby_back.png", svg(800, 560, lobby_back_svg(800, 560)), 800, 560))
    card_w, card_h = 60, 84
    for name, colours, style, w, h in [
            ("cards_normal.png", TWO_COLOUR, "classic", 60, 84),
            ("cards_4color.png", FOUR_COLOUR, "classic", 60, 84),
            ("cards_morvask.png", FOUR_COLOUR, "jumbo", 60, 84),
            ("cards_hhj.png", TWO_COLOUR, "classic", 40, 56),
            ("cards_small.png", FOUR_COLOUR, "index", 30, 42)]:
        body, sw, sh = deck_svg(colours, style, w, h)
        out.append((name, body, sw, sh))
    out.append(("cardback.png", svg(60, 84, card_back()), card_w, card_h))
    out.append(("cardsmall.png", svg(60, 84, card_back()), 30, 42))
    for suffix, face, spot, label in CHIPS:
        out.append((f"chip_{suffix}.png", svg(CHIP_W, CHIP_H, chip_svg(face, spot, label)), CHIP_W, CHIP_H))
    out.append(("chip_dealer.png", svg(CHIP_W, CHIP_H, chip_svg("#fafafa", "#111", "D", dealer=True)), CHIP_W, CHIP_H))
    for lang, labels in STATE_TEXT.items():
        for state, label in zip(STATE_NAMES, labels):
            if state == "empty":
                out.append((f"state_{lang}_{state}.png", svg(OPEN_W, OPEN_H, open_seat_svg(lang)), OPEN_W, OPEN_H))
            elif state == "none":
                out.append((f"state_{lang}_{state}.png", svg(PICT_W, PICT_H, seat_image_svg(state)), PICT_W, PICT_H))
            else:
                out.append((f"state_{lang}_{state}.png", svg(PLATE_W, PLATE_H, plate_svg(state, label)),
                            PLATE_W, PLATE_H))
    # The picture frame's mask: black (opaque) rounded square on white (transparent).
    out.append(("state_mask.png", svg(PICT_W, PICT_H, f'<rect width="{PICT_W}" height="{PICT_H}" fill="#ffffff"/>'
                                      + picture_frame("#000000", "#000000")), PICT_W, PICT_H))
    out.append(("state_circle.png", svg(20, 20, state_circle_svg()), 20, 20))
    out.append(("rect.png", svg(120, 52, seat_rect_svg()), 120, 52))
    out.append(("flash.png", svg(120, 52, flash_svg()), 120, 52))
    out.append(("note.png", svg(16, 16, note_svg()), 16, 16))
    out.append(("bannerback.png", svg(64, 28, banner_svg(64, 28, "#374151", "#111827", "#9ca3af")), 64, 28))
    out.append(("bannerback1.png", svg(64, 28, banner_svg(64, 28, "#1e3a8a", "#0b1437", "#c9a227")), 64, 28))
    # PNG data under the name the repository reads; the format is detected from the content.
    out.append(("chatbanner.bmp", svg(64, 28, banner_svg(64, 28, "#1f2937", "#0b0f17", "#4b5563")), 64, 28))
    for d in ("nw", "ne", "sw", "se"):
        out.append((f"arrow_{d}.bmp", svg(24, 24, arrow_svg(d)), 24, 24))
    out.extend(control_pictures())
    out.append(("smileys.png", svg(18 * len(SMILEYS), 18, "".join(
        f'<g transform="translate({18 * i},0)">{smiley(k)}</g>' for i, (_, k) in enumerate(SMILEYS))), 18 * len(SMILEYS), 18))
    out.append(("lock.png", svg(14, 16, lock_svg()), 14, 16))
    # An open table shows no padlock at all (an open one reads as a padlock
    # at list size): only locked tables carry one.
    out.append(("lockn.png", svg(14, 16, ''), 14, 16))
    out.append(("cards_chat.png", svg(14 * 52, 19, "".join(
        f'<g transform="translate({14 * c},0)">{chat_card(c)}</g>' for c in range(52))), 14 * 52, 19))
    return out


def icon_svg():
    """The program's icon: a gold spade on a green felt tile."""
    return ('<defs><radialGradient id="f" cx="50%" cy="40%" r="70%">'
            '<stop offset="0" stop-color="#3b8a60"/><stop offset="1" stop-color="#153a28"/></radialGradient></defs>'
            '<rect x="1" y="1" width="62" height="62" rx="12" fill="url(#f)" stroke="#c9a227" stroke-width="3"/>'
            '<path d="M32 9 C40 20 53 27 53 38 C53 46 46 50 39 47 C37 46 35 45 34 43 '
            'C35 49 37 53 41 56 L23 56 C27 53 29 49 30 43 C29 45 27 46 25 47 '
            'C18 50 11 46 11 38 C11 27 24 20 32 9 Z" fill="#f2c94c" stroke="#7a5c0e" stroke-width="1.5"/>')


ICON_SIZES = (16, 24, 32, 48, 64)


def read_png_rgba(path):
    """Pixels of an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes):
    (width, height, rows of bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                raise ValueError(path + ": not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride, rows, prev = w * 4, [], bytearray(w * 4)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def write_ico(path, pngs):
    """A Windows icon file of 32-bit images with alpha (one per PNG)."""
    images = []
    for png in pngs:
        w, h, rows = read_png_rgba(png)
        xor = b"".join(bytes(px for i in range(0, w * 4, 4) for px in (r[i + 2], r[i + 1], r[i], r[i + 3]))
                       for r in reversed(rows))
        mask_stride = ((w + 31) // 32) * 4
        mask = b""
        for r in reversed(rows):
            bits = bytearray(mask_stride)
            for x in range(w):
                if r[x * 4 + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((w, h, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, blob in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blob for _, _, blob in images))


def control_modules():
    """Each skin/controls_*.py adds the pictures of one family of controls:
    PICTURES(svg) returns (file, svg text, width, height) tuples; they are
    not drawn in the small skin, which holds the table's pictures only."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = []
    for path in sorted(glob.glob(os.path.join(here, "controls_*.py"))):
        out.extend(runpy.run_path(path)["PICTURES"](svg))
    return out


def small_size(name, w, h):
    """Size of a picture in the small skin: strips keep 52 (or the smiley
    count) equal frames, chips keep one size."""
    frames = 52 if name.startswith("cards_") else len(SMILEYS) if name == "smileys.png" else 1
    fw = max(1, round(w / frames * SMALL))
    return fw * frames, max(1, round(h * SMALL))


def render(rsvg, svg_path, png_path, w, h):
    subprocess.run([rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", png_path, svg_path], check=True)


def main():
    out_dir = sys.argv[1]
    src_dir = sys.argv[2]
    rsvg = sys.argv[3] if len(sys.argv) > 3 else "rsvg-convert"
    for d in (out_dir, os.path.join(out_dir, "small"), src_dir):
        os.makedirs(d, exist_ok=True)
    jobs = []
    extra = control_modules()
    extra_names = {name for name, _, _, _ in extra}
    for name, body, w, h in pictures() + extra:
        svg_path = os.path.join(src_dir, name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(body)
        jobs.append((svg_path, os.path.join(out_dir, name), w, h))
        # The small skin holds the pictures of the table: cards, chips, plates, seats.
        if name not in extra_names and not name.startswith(("lobby_back", "bannerback", "chatbanner", "arrow_", "smileys", "lock", "cards_chat", "state_circle",
                                    "lobbybuttons", "checkbox", "radio", "scroll", "msg_")):
            sw, sh = small_size(name, w, h)
            jobs.append((svg_path, os.path.join(out_dir, "small", name), sw, sh))
    # skin.ini: the base file, then every ini/*.ini (one per family of controls).
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(out_dir, "skin.ini"), "w", encoding="utf-8") as ini:
        for path in [os.path.join(here, "skin.ini")] + sorted(glob.glob(os.path.join(here, "ini", "*.ini"))):
            with open(path, encoding="utf-8") as part:
                text = part.read()
            ini.write(text if text.endswith("\n") else text + "\n")
    # The window icon, "morvask.ico": rendered in several sizes, then packed.
    icon_path = os.path.join(src_dir, "morvask_icon.svg")
    with open(icon_path, "w", encoding="utf-8") as f:
        f.write(svg(64, 64, icon_svg()))
    icon_pngs = [os.path.join(src_dir, f"morvask_icon_{n}.png") for n in ICON_SIZES]
    jobs.extend((icon_path, png, n, n) for png, n in zip(icon_pngs, ICON_SIZES))
    with ThreadPoolExecutor(max_workers=4) as pool:
        for f in [pool.submit(render, rsvg, *job) for job in jobs]:
            f.result()
    write_ico(os.path.join(out_dir, "morvask.ico"), icon_pngs)


if __name__ == "__main__":
    main()
