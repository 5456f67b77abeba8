#!/usr/bin/env python3
"""Draws the pictures of calcul K306 and writes them beside this script.

  icon16.png, icon32.png, icon48.png  the window and program icon: the face of a
                                      recorder with a sine trace on its screen and
                                      a memory gauge below it; one 16-colour palette
  icon.svg                            the same artwork, scalable
  icon.ico                            the Windows programs' icon: 16 and 32
                                      pixels in those 16 colours, 48 and 256
                                      pixels drawn smooth in true colour
  logo.png                            the brand picture of the window, 213 x 66,
                                      at most 256 colours

The PNG files are indexed (colour type 3) and written by hand with zlib and
struct, so the script needs nothing beyond Python 3's standard library. The
output is byte-for-byte reproducible.

  python3 make_pictures.py           write the pictures
  python3 make_pictures.py --check   exit 1 if a written picture differs from
                                     what this script draws now
"""

import math
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


# --------------------------------------------------------------------------
# Indexed PNG writer

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def indexed_png(pixels, palette, transparent_index=None):
    """PNG bytes of a picture given as rows of palette indices.

    A palette of up to 16 entries is stored at 4 bits per pixel, a larger one
    (up to 256) at 8 bits. The entry transparent_index, if any, is made fully
    transparent through a tRNS chunk.
    """
    if not 0 < len(palette) <= 256:
        raise ValueError(f"a palette holds 1 to 256 colours, not {len(palette)}")
    height, width = len(pixels), len(pixels[0])
    depth = 4 if len(palette) <= 16 else 8
    raw = bytearray()
    for row in pixels:
        if len(row) != width or max(row) >= len(palette):
            raise ValueError("ragged row or index outside the palette")
        raw.append(0)  # filter type None
        if depth == 8:
            raw += bytes(row)
        else:
            padded = list(row) + [0] * (width % 2)
            raw += bytes(padded[i] << 4 | padded[i + 1] for i in range(0, width, 2))
    chunks = [
        png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)),
        png_chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)),
    ]
    if transparent_index is not None:
        alpha = bytes(0 if i == transparent_index else 255 for i in range(transparent_index + 1))
        chunks.append(png_chunk(b"tRNS", alpha))
    chunks.append(png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
    chunks.append(png_chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def rgb(hex_text):
    return tuple(int(hex_text[i:i + 2], 16) for i in (1, 3, 5))


# --------------------------------------------------------------------------
# The icon: one 16-colour palette for every size

ICON_COLOURS = {
    "clear":       "#000000",  # transparent surroundings
    "outline":     "#131b25",
    "body_shadow": "#25405c",
    "body":        "#386189",
    "body_light":  "#6e9cc6",
    "shine":       "#d8e6f2",
    "screen":      "#0b2621",
    "grid":        "#1c4e43",
    "trace_glow":  "#2f8f5a",
    "trace":       "#9dff8a",
    "fill_dark":   "#c76f0c",
    "fill":        "#f29d1f",
    "fill_light":  "#ffd37a",
    "empty":       "#3b4a59",
    "led":         "#ff4a3d",
    "key":         "#9fb0c0",
}
ICON_PALETTE = [rgb(c) for c in ICON_COLOURS.values()]
INDEX = {name: i for i, name in enumerate(ICON_COLOURS)}

# Where the parts of the face lie at each size, as inclusive pixel boxes
# (left, top, right, bottom). The small sizes are tuned by hand so that
# the trace and the gauge stay readable; 48 is also the scalable artwork.
ICON_LAYOUTS = {
    16: dict(body=(0, 1, 15, 14), radius=2.0, screen=(2, 3, 13, 9),
             amplitude=2.0, glow=False, grid=False, gauge=(2, 11, 13, 13),
             segment=2, filled=0.6, shading=True, led=None, keys=()),
    32: dict(body=(0, 0, 31, 31), radius=4.0, screen=(3, 3, 28, 17),
             amplitude=5.0, glow=True, grid=True, gauge=(3, 20, 28, 24),
             segment=4, filled=0.6, shading=True, led=(5, 26, 6, 27),
             keys=((19, 26, 22, 28), (24, 26, 27, 28))),
    48: dict(body=(2, 2, 45, 45), radius=6.0, screen=(6, 6, 41, 26),
             amplitude=5.6, glow=True, grid=True, gauge=(6, 30, 41, 36),
             segment=4, filled=0.6, shading=True, led=(8, 39, 10, 41),
             keys=((28, 39, 31, 41), (35, 39, 38, 41))),
}


def inside_rounded(x, y, box, radius):
    """Whether the point (x, y) lies in the box with rounded corners; the box
    covers its pixels from their left/top edge to their right/bottom edge."""
    left, top, right, bottom = box[0], box[1], box[2] + 1, box[3] + 1
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def trace_height(t, amplitude):
    """Height of the sine trace above the screen's middle line, t from 0 to 1
    running over one full period."""
    return amplitude * math.sin(2 * math.pi * t)


def draw_icon(size):
    layout = ICON_LAYOUTS[size]
    grid = [[INDEX["clear"]] * size for _ in range(size)]

    def put(x, y, name):
        grid[y][x] = INDEX[name]

    def box(area, name):
        for y in range(area[1], area[3] + 1):
            for x in range(area[0], area[2] + 1):
                put(x, y, name)

    # Body: a rounded slab with a one-pixel outline, lit from the top left.
    body, radius = layout["body"], layout["radius"]
    inside = [[inside_rounded(x + 0.5, y + 0.5, body, radius) for x in range(size)]
              for y in range(size)]

    def is_in(x, y):
        return 0 <= x < size and 0 <= y < size and inside[y][x]

    for y in range(size):
        for x in range(size):
            if not inside[y][x]:
                continue
            if not all(is_in(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                put(x, y, "outline")
            elif layout["shading"] and not (is_in(x - 2, y) and is_in(x, y - 2)):
                put(x, y, "body_light")
            elif layout["shading"] and not (is_in(x + 2, y) and is_in(x, y + 2)):
                put(x, y, "body_shadow")
            else:
                put(x, y, "body")
    if layout["shading"]:
        put(body[0] + 2, body[1] + 2, "shine")

    # Screen: outlined, a dotted middle line, one period of a sine trace.
    screen = layout["screen"]
    box(screen, "outline")
    inner = (screen[0] + 1, screen[1] + 1, screen[2] - 1, screen[3] - 1)
    box(inner, "screen")
    middle = (inner[1] + inner[3]) // 2
    if layout["grid"]:
        for x in range(inner[0], inner[2] + 1, 2):
            put(x, middle, "grid")
    width = inner[2] + 1 - inner[0]
    points = []
    for x in range(inner[0], inner[2] + 1):
        t = (x - inner[0]) / width
        points.append((x, middle + round(-trace_height(t, layout["amplitude"]))))
    trace = set()
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        trace.add((x0, y0))
        # Fill the vertical gap between neighbouring columns so that the
        # trace stays connected where it is steep.
        step = 1 if y1 > y0 else -1
        for y in range(y0 + step, y1, step):
            trace.add((x0 if abs(y - y0) <= abs(y - y1) else x1, y))
    trace.add(points[-1])
    if layout["glow"]:
        for x, y in trace:
            for dy in (-1, 1):
                if inner[1] <= y + dy <= inner[3] and (x, y + dy) not in trace:
                    put(x, y + dy, "trace_glow")
    for x, y in trace:
        put(x, y, "trace")

    # Memory gauge: an outlined bar of segments, the first ones filled.
    box(layout["gauge"], "outline")
    for left, top, right, bottom, full in gauge_segments(layout):
        box((left, top, right, bottom), "fill" if full else "empty")
        if full and bottom > top:
            box((left, top, right, top), "fill_light")
        if full and bottom - top >= 2:
            box((left, bottom, right, bottom), "fill_dark")

    # A recording lamp and two keys below the gauge.
    if layout["led"]:
        box(layout["led"], "led")
    for key in layout["keys"]:
        box(key, "outline")
        box((key[0], key[1], key[2], key[3] - 1), "key")
    return grid


def gauge_segments(layout):
    """The gauge's segments as inclusive pixel boxes with a flag telling
    whether the segment is filled. A one-row gauge is a plain bar split in a
    filled and an empty part."""
    left, top, right, bottom = layout["gauge"]
    left, top, right, bottom = left + 1, top + 1, right - 1, bottom - 1
    width = right + 1 - left
    if top == bottom:
        split = left + round(width * layout["filled"])
        return [(left, top, split - 1, bottom, True), (split, top, right, bottom, False)]
    pitch = layout["segment"] + 1
    count, rest = divmod(width + 1, pitch)
    if rest:
        raise ValueError(f"a gauge {width} pixels wide does not split in segments of {pitch - 1}")
    full = round(count * layout["filled"])
    return [(left + k * pitch, top, left + k * pitch + pitch - 2, bottom, k < full)
            for k in range(count)]


def icon_svg():
    """The 48-pixel layout as vector artwork in a 48-unit view box, drawn with
    plain fills and strokes only so that every renderer shows it alike."""
    layout = ICON_LAYOUTS[48]
    c = ICON_COLOURS

    def rect(area, fill, inset=0.0, extra=""):
        x, y = area[0] + inset, area[1] + inset
        w, h = area[2] + 1 - area[0] - 2 * inset, area[3] + 1 - area[1] - 2 * inset
        return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" fill="{fill}"{extra}/>'

    def stroke(colour, width=1.0):
        return f' stroke="{colour}" stroke-width="{width:g}"'

    body, screen, r = layout["body"], layout["screen"], layout["radius"]
    # Light along the top and left edges, shade along the bottom and right.
    lit = (body[0] + 2, body[1] + 2, body[2] - 1, body[3] - 1)
    x0, y0, x1, y1 = lit[0] - 0.5, lit[1] - 0.5, lit[2] + 0.5, lit[3] + 0.5
    q = r - 2.5
    top_left = f"M{x0:g},{y1 - q:g} V{y0 + q:g} Q{x0:g},{y0:g} {x0 + q:g},{y0:g} H{x1 - q:g}"
    bottom_right = f"M{x1:g},{y0 + q:g} V{y1 - q:g} Q{x1:g},{y1:g} {x1 - q:g},{y1:g} H{x0 + q:g}"
    inner = (screen[0] + 1, screen[1] + 1, screen[2] - 1, screen[3] - 1)
    middle = (inner[1] + inner[3]) // 2 + 0.5
    left, span = inner[0] + 0.5, inner[2] + 1 - inner[0]
    trace = " ".join(
        f"{left + span * i / 60:.2f},{middle - trace_height(i / 60, layout['amplitude']):.2f}"
        for i in range(61))
    round_line = ' fill="none" stroke-linejoin="round" stroke-linecap="round"'
    segments = [rect(seg[:4], c["fill"] if seg[4] else c["empty"]) for seg in gauge_segments(layout)]
    led = layout["led"]
    keys = [rect(k, c["key"], 0.5, f'{stroke(c["outline"])} rx="0.8"') for k in layout["keys"]]
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">',
        '<title>calcul K306</title>',
        rect(body, c["body"], 0.5, f' rx="{r - 0.5:g}"{stroke(c["outline"])}'),
        f'<path d="{bottom_right}"{round_line}{stroke(c["body_shadow"], 2)}/>',
        f'<path d="{top_left}"{round_line}{stroke(c["body_light"], 2)}/>',
        rect(screen, c["screen"], 0.5, stroke(c["outline"])),
        f'<path d="M{inner[0]},{middle:g} H{inner[2] + 1}"{stroke(c["grid"])} stroke-dasharray="1 1"/>',
        f'<polyline points="{trace}"{round_line}{stroke(c["trace_glow"], 3)}/>',
        f'<polyline points="{trace}"{round_line}{stroke(c["trace"], 1.3)}/>',
        rect(layout["gauge"], c["outline"]),
        *segments,
        f'<circle cx="{(led[0] + led[2] + 1) / 2:g}" cy="{(led[1] + led[3] + 1) / 2:g}" '
        f'r="{(led[2] + 1 - led[0]) / 2:g}" fill="{c["led"]}"/>',
        *keys,
        '</svg>',
    ]
    return ("\n".join(lines) + "\n").encode("utf-8")


# --------------------------------------------------------------------------
# The logo: pixel lettering and anti-aliased artwork, 213 x 66

# A small proportional pixel font: 7 rows above the baseline, 2 below for
# descenders. Only the letters the logo uses.
FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "0": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "3": [".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "a": ["....", "....", ".##.", "...#", ".###", "#..#", ".###"],
    "c": ["....", "....", ".###", "#...", "#...", "#...", ".###"],
    "d": ["...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"],
    "e": ["....", "....", ".##.", "#..#", "####", "#...", ".###"],
    "g": ["....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "l": ["#.", "#.", "#.", "#.", "#.", "#.", ".#"],
    "n": ["....", "....", "###.", "#..#", "#..#", "#..#", "#..#"],
    "o": ["....", "....", ".##.", "#..#", "#..#", "#..#", ".##."],
    "p": ["....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."],
    "r": ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
    "t": ["...", ".#.", "###", ".#.", ".#.", ".#.", "..#"],
    "v": [".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "y": ["....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "...#", ".##."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}


def text_width(text, scale):
    columns = sum(len(FONT[ch][0]) for ch in text) + len(text) - 1
    return columns * scale


def text_cells(text, left, top, scale, bold=False):
    """The pixel boxes (left, top, right, bottom), right and bottom exclusive,
    of the text's lit font cells; bold widens every cell by one pixel."""
    cells = []
    x = left
    for ch in text:
        glyph = FONT[ch]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "#":
                    cx, cy = x + col * scale, top + row * scale
                    cells.append((cx, cy, cx + scale + bold, cy + scale))
        x += (len(glyph[0]) + 1) * scale
    return cells


LOGO_WIDTH, LOGO_HEIGHT = 213, 66
LOGO_COLOURS = {
    "paper":   "#eeece6",
    "edge":    "#a7a396",
    "light":   "#fbfaf7",
    "ink":     "#1f3a56",
    "shade":   "#cfcabd",
    "accent":  "#c9650c",
    "phase1":  "#2a6fb0",
    "phase2":  "#d9452b",
    "phase3":  "#e8a019",
    "caption": "#5a6470",
}


def box(x0, y0, x1, y1, radius=0.0):
    """The shape of a box, its corners rounded by `radius`."""
    return lambda x, y: inside_rounded(x, y, (x0, y0, x1 - 1, y1 - 1), radius)


def wave(x0, x1, middle, amplitude, periods, phase, thickness):
    """The shape of a sine trace `thickness` wide from x0 to x1."""
    k = 2 * math.pi * periods / (x1 - x0)

    def shape(x, y):
        if not x0 <= x <= x1:
            return False
        a = k * (x - x0) + phase
        slope = -amplitude * k * math.cos(a)
        distance = abs(y - (middle - amplitude * math.sin(a))) / math.sqrt(1 + slope * slope)
        return distance <= thickness / 2
    return shape


def emblem_layers(ex, ey, size, shade=None):
    """The icon's recorder face drawn smooth, `size` pixels wide from (ex, ey),
    as painted layers; with a drop shadow of colour `shade` if given."""
    i = {name: rgb(value) for name, value in ICON_COLOURS.items()}
    s = size / 48
    lay = ICON_LAYOUTS[48]

    def at(area, grow=0.0):
        return (ex + (area[0] - grow) * s, ey + (area[1] - grow) * s,
                ex + (area[2] + 1 + grow) * s, ey + (area[3] + 1 + grow) * s)

    body = at(lay["body"])
    layers = []
    if shade is not None:
        layers.append((shade, box(body[0] + 1.5, body[1] + 1.5, body[2] + 1.5, body[3] + 1.5,
                                  lay["radius"] * s)))
    layers += [
        (i["outline"], box(*body, lay["radius"] * s)),
        (i["body_light"], box(*at(lay["body"], -1), (lay["radius"] - 1) * s)),
        (i["body"], box(body[0] + 2.2 * s, body[1] + 2.2 * s, body[2] - 1.0 * s, body[3] - 1.0 * s,
                        (lay["radius"] - 1.5) * s)),
    ]
    screen = at(lay["screen"])
    inner = at(lay["screen"], -1)
    middle = (inner[1] + inner[3]) / 2
    amplitude = lay["amplitude"] * s
    layers += [
        (i["outline"], box(*screen, 1.0)),
        (i["screen"], box(*inner)),
        (i["grid"], lambda x, y: abs(y - middle) < 0.5 and int(x) % 2 == 0
         and inner[0] <= x < inner[2]),
        (i["trace_glow"], wave(inner[0] + 0.5, inner[2] - 0.5, middle, amplitude, 1, 0, 3.2)),
        (i["trace"], wave(inner[0] + 0.5, inner[2] - 0.5, middle, amplitude, 1, 0, 1.4)),
    ]
    layers.append((i["outline"], box(*at(lay["gauge"]), 0.8)))
    for left, top, right, bottom, full in gauge_segments(lay):
        seg = at((left, top, right, bottom))
        layers.append((i["fill"] if full else i["empty"], box(*seg)))
        if full:
            layers.append((i["fill_light"], box(seg[0], seg[1], seg[2], seg[1] + 1.2)))
    led = at(lay["led"])
    lx, ly, lr = (led[0] + led[2]) / 2, (led[1] + led[3]) / 2, (led[2] - led[0]) / 2
    layers.append((i["led"], lambda x, y: (x - lx) ** 2 + (y - ly) ** 2 <= lr * lr))
    for key in lay["keys"]:
        k = at(key)
        layers += [(i["outline"], box(*k, 1.0)),
                   (i["key"], box(k[0] + 1, k[1] + 1, k[2] - 1, k[3] - 1.6, 0.5))]
    return layers


def logo_layers():
    """The logo as painted layers, back to front: (colour, shape), a shape
    telling whether a point of the picture lies in it."""
    c = {name: rgb(value) for name, value in LOGO_COLOURS.items()}
    W, H = LOGO_WIDTH, LOGO_HEIGHT

    def cells_shape(cells):
        lit = set()
        for x0, y0, x1, y1 in cells:
            lit.update((x, y) for x in range(x0, x1) for y in range(y0, y1))
        return lambda x, y: (int(x), int(y)) in lit

    # Paper with a raised one-pixel edge: light on the top and left, dark on
    # the bottom and right.
    layers = [
        (c["paper"], lambda x, y: True),
        (c["light"], lambda x, y: x < 1 or y < 1),
        (c["edge"], lambda x, y: x >= W - 1 or y >= H - 1),
    ]

    # Emblem: the icon's recorder face, drawn smooth at 52 pixels.
    layers += emblem_layers(7, 7, 52, shade=c["shade"])

    # Brand name with a soft shadow, a three-phase waveform, the type and
    # what the program tells.
    left = 70
    name = text_cells("Telvarine", left, 8, 3)
    layers.append((c["shade"], cells_shape([(a + 2, b + 2, d + 2, e + 2) for a, b, d, e in name])))
    layers.append((c["ink"], cells_shape(name)))
    for n, phase in enumerate(("phase1", "phase2", "phase3")):
        layers.append((c[phase], wave(left, W - 9, 39.5, 4.2, 2.5, -2 * math.pi * n / 3, 1.6)))
    layers.append((c["accent"], cells_shape(text_cells("K306", left, 48, 2, bold=True))))
    caption = "recording capacity"
    layers.append((c["caption"], cells_shape(
        text_cells(caption, W - 9 - text_width(caption, 1), 54, 1))))
    return layers


def draw_logo(samples=4, tolerance=6.0):
    """Renders the layers with samples x samples points per pixel and maps the
    averaged colours onto a palette built on the way: a colour closer than
    `tolerance` to one already met reuses its entry."""
    layers = logo_layers()
    palette, lookup, pixels = [], {}, []
    offsets = [(k + 0.5) / samples for k in range(samples)]
    for y in range(LOGO_HEIGHT):
        row = []
        for x in range(LOGO_WIDTH):
            total = [0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    px, py = x + ox, y + oy
                    colour = next(col for col, shape in reversed(layers) if shape(px, py))
                    for ch in range(3):
                        total[ch] += colour[ch]
            colour = tuple(round(v / samples ** 2) for v in total)
            if colour not in lookup:
                near = [n for n, p in enumerate(palette)
                        if math.dist(p, colour) <= tolerance]
                lookup[colour] = near[0] if near else len(palette)
                if not near:
                    palette.append(colour)
            row.append(lookup[colour])
        pixels.append(row)
    if len(palette) > 256:
        raise ValueError(f"the logo needs {len(palette)} colours; raise the tolerance")
    return pixels, palette


def draw_icon_smooth(size, samples=4):
    """The icon at `size` pixels in true colour: rows of (red, green, blue,
    alpha), each pixel the average of samples x samples points, transparent
    around the face."""
    layers = emblem_layers(0, 0, size)
    offsets = [(k + 0.5) / samples for k in range(samples)]
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            total, covered = [0.0, 0.0, 0.0], 0
            for oy in offsets:
                for ox in offsets:
                    colour = next((col for col, shape in reversed(layers)
                                   if shape(x + ox, y + oy)), None)
                    if colour is not None:
                        covered += 1
                        for ch in range(3):
                            total[ch] += colour[ch]
            if covered:
                row.append(tuple(round(v / covered) for v in total)
                           + (round(255 * covered / samples ** 2),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def rgba_png(pixels):
    """PNG bytes of a picture given as rows of (red, green, blue, alpha)."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        raw += bytes(channel for pixel in row for channel in pixel)
    return b"\x89PNG\r\n\x1a\n" + b"".join([
        png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)),
        png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)),
        png_chunk(b"IEND", b""),
    ])


# --------------------------------------------------------------------------
# Windows icon file

def icon_bitmap(pixels, palette, transparent_index):
    """One image of an .ico file: a 4-bit bottom-up device-independent bitmap
    (header of twice the height, 16-entry palette, colour rows) followed by
    the 1-bit mask, where 1 lets the background show through."""
    height, width = len(pixels), len(pixels[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, 0, 0, 0,
                         len(palette), 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    colours += bytes(4 * (16 - len(palette)))
    rows, mask = bytearray(), bytearray()
    for row in reversed(pixels):
        packed = bytearray((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                           for x in range(0, width, 2))
        rows += packed + bytes(-len(packed) % 4)
        bits = bytearray((width + 7) // 8)
        for x, index in enumerate(row):
            if index == transparent_index:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits + bytes(-len(bits) % 4)
    return header + colours + bytes(rows) + bytes(mask)


def true_colour_bitmap(pixels):
    """One image of an .ico file in true colour: a 32-bit bottom-up bitmap
    with its alpha, and an empty 1-bit mask (the alpha tells)."""
    height, width = len(pixels), len(pixels[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(bytes(channel for r, g, b, a in row for channel in (b, g, r, a))
                    for row in reversed(pixels))
    mask = bytes((((width + 7) // 8 + 3) // 4 * 4) * height)
    return header + rows + mask


def icon_file(images):
    """An .ico file holding the given (size, bits per pixel, data) images."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, depth, bitmap in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if depth == 4 else 0, 0,
                               1, depth, len(bitmap), offset + len(data))
        data += bitmap
    return directory + entries + data


# --------------------------------------------------------------------------

def pictures():
    files = {}
    for size in ICON_LAYOUTS:
        files[f"icon{size}.png"] = indexed_png(draw_icon(size), ICON_PALETTE, INDEX["clear"])
    files["icon.svg"] = icon_svg()
    # The 16 and 32 pixel images in 16 colours, as the window's icon has always been; 48 and
    # 256 pixels in true colour for large views (the 256 one PNG-compressed, as Windows reads it).
    files["icon.ico"] = icon_file(
        [(size, 4, icon_bitmap(draw_icon(size), ICON_PALETTE, INDEX["clear"])) for size in (16, 32)]
        + [(48, 32, true_colour_bitmap(draw_icon_smooth(48))),
           (256, 32, rgba_png(draw_icon_smooth(256)))])
    pixels, palette = draw_logo()
    files["logo.png"] = indexed_png(pixels, palette)
    return files


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    stale = []
    for name, data in pictures().items():
        path = HERE / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
            print(f"wrote {path.relative_to(HERE.parent)} ({len(data)} bytes)")
    for name in stale:
        print(f"{name} differs from what make_pictures.py draws", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
