#!/usr/bin/python3
"""Regenerates the bundle's pictures and icon font: images/*.png and fonts/Halvoran-Icon-Font.ttf.

The drawings are plain shapes: each asset a simple figure in its own colour (the dark-mode variant
in a lighter tone), each glyph of the icon font one outline of its own. Run it from anywhere; it
writes beside itself. The font needs Debian's python3-fonttools; "--images-only" redraws the pictures
alone.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_NAME = "Halvoran-Icon-Font"

# The code points of the icon font, in the order of the theme's icon table.
CODE_POINTS = [0xE913, 0xE930, 0xE979, 0xE978, 0xE90E, 0xE901, 0xE90D, 0xE903, 0xE94E, 0xE954,
               0xE921, 0xE928, 0xE961, 0xE91A, 0xE91D, 0xE90C, 0xE91C, 0xE99A, 0xE92C, 0xE90A,
               0xE91F, 0xE910, 0xE94A, 0xE906, 0xE92F, 0xE950, 0xE983, 0xE9AC, 0xE939, 0xE93B]

# name: (width and height in points, shape, light colour)
ASSETS = {
    "calendarIcon": ((24, 24), "frame", (0x33, 0x33, 0x33)),
    "thumbsDownEmpty": ((32, 32), "ring", (0x80, 0x80, 0x80)),
    "thumbsDownFilled": ((32, 32), "disc", (0xCC, 0x18, 0x00)),
    "thumbsUpEmpty": ((32, 32), "ring", (0x80, 0x80, 0x80)),
    "thumbsUpFilled": ((32, 32), "disc", (0x29, 0xA3, 0x9D)),
    "checkBoxUnselected": ((24, 24), "frame", (0x80, 0x80, 0x80)),
    "checkBoxSelected": ((24, 24), "square", (0x1F, 0x7A, 0x76)),
    "radioButtonEmpty": ((24, 24), "ring", (0x80, 0x80, 0x80)),
    "radioButtonFilled": ((24, 24), "disc", (0x1F, 0x7A, 0x76)),
}
PLAIN_ASSETS = {
    "closedCaption": ((24, 24), "frame", (0xFF, 0xFF, 0xFF)),
    "error": ((64, 64), "disc", (0xCC, 0x18, 0x00)),
    "loggedOut": ((64, 64), "ring", (0x4D, 0x4D, 0x4D)),
    "MainLogo": ((120, 40), "square", (0x1F, 0x7A, 0x76)),
    # The pictures the screens name; each is tinted or shown as it is by its screen.
    "speechBubble": ((24, 24), "ring", (0x33, 0x33, 0x33)),
    "downChevron": ((16, 16), "down", (0x33, 0x33, 0x33)),
    "rightChevronIcon": ((16, 16), "right", (0x33, 0x33, 0x33)),
    "paperclip": ((24, 24), "frame", (0x33, 0x33, 0x33)),
    "familyArrowIcon": ((24, 24), "down", (0x33, 0x33, 0x33)),
    "hlvCheckmark": ((24, 24), "disc", (0x29, 0xA3, 0x9D)),
    "chatBox": ((24, 24), "frame", (0x1F, 0x7A, 0x76)),
    "starEmpty": ((32, 32), "ring", (0xF2, 0xB7, 0x05)),
    "starFilled": ((32, 32), "disc", (0xF2, 0xB7, 0x05)),
    "findCareClipboardIcon": ((24, 24), "frame", (0x1F, 0x7A, 0x76)),
    "healthGoalsTarget": ((24, 24), "ring", (0xCC, 0x18, 0x00)),
    "medicalRecordsLabsIcon": ((24, 24), "square", (0x1F, 0x7A, 0x76)),
    "videoNowEndCall": ((48, 48), "disc", (0xCC, 0x18, 0x00)),
    "videoNowMuteMic": ((48, 48), "disc", (0x4D, 0x4D, 0x4D)),
    "videoNowUnmuteMic": ((48, 48), "ring", (0x4D, 0x4D, 0x4D)),
    "videoNowSwapCamera": ((48, 48), "right", (0x4D, 0x4D, 0x4D)),
    "videoNowCameraOn": ((48, 48), "frame", (0x4D, 0x4D, 0x4D)),
    "transcriptionMode": ((48, 48), "square", (0x4D, 0x4D, 0x4D)),
}
SCALE = 2


def inside(shape, x, y, w, h):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    edge = max(1, min(w, h) // 8)
    if shape == "disc":
        return d <= r
    if shape == "ring":
        return r - edge <= d <= r
    if shape == "frame":
        return x < edge or y < edge or x >= w - edge or y >= h - edge
    if shape == "down":  # a triangle pointing down
        return abs(x - cx) <= (h - 1 - y) / 2
    if shape == "right":  # a triangle pointing right
        return abs(y - cy) <= (w - 1 - x) / 2
    return True  # square


def png(width, height, shape, colour):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(colour + (255,) if inside(shape, x, y, width, height) else (0, 0, 0, 0))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def lighter(colour):
    return tuple(min(255, c + (255 - c) * 2 // 3) for c in colour)


def write_image(name, size, shape, colour):
    data = png(size[0] * SCALE, size[1] * SCALE, shape, colour)
    with open(os.path.join(HERE, "images", f"{name}@{SCALE}x.png"), "wb") as f:
        f.write(data)


def write_images():
    os.makedirs(os.path.join(HERE, "images"), exist_ok=True)
    for name, (size, shape, colour) in ASSETS.items():
        write_image(name, size, shape, colour)
        write_image(name + "DarkMode", size, shape, lighter(colour))
    for name, (size, shape, colour) in PLAIN_ASSETS.items():
        write_image(name, size, shape, colour)


def glyph_outline(index):
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    # A box whose height and notch differ per glyph, so that every code point has its own outline.
    pen = TTGlyphPen(None)
    top = 300 + index * 20
    notch = 100 + index * 10
    pen.moveTo((50, 0))
    pen.lineTo((50, top))
    pen.lineTo((notch, top))
    pen.lineTo((notch, top - 80))
    pen.lineTo((950, top - 80))
    pen.lineTo((950, 0))
    pen.closePath()
    return pen.glyph()


def write_font():
    # Imported here so that the pictures can be redrawn without the font tools.
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    names = [".notdef"] + [f"icon{cp:04X}" for cp in CODE_POINTS]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: f"icon{cp:04X}" for cp in CODE_POINTS})
    empty = TTGlyphPen(None).glyph()
    glyphs = {".notdef": empty}
    glyphs.update({f"icon{cp:04X}": glyph_outline(i) for i, cp in enumerate(CODE_POINTS)})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (1000, 0 if n == ".notdef" else 50) for n in names})
    fb.setupHorizontalHeader(ascent=900, descent=-100)
    fb.setupNameTable({"familyName": FONT_NAME, "styleName": "Regular", "psName": FONT_NAME})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-100, usWinAscent=900, usWinDescent=100)
    fb.setupPost()
    # Fixed dates keep the file the same on every run.
    fb.font["head"].created = fb.font["head"].modified = 0
    os.makedirs(os.path.join(HERE, "fonts"), exist_ok=True)
    fb.save(os.path.join(HERE, "fonts", FONT_NAME + ".ttf"))


if __name__ == "__main__":
    import sys

    write_images()
    if sys.argv[1:] != ["--images-only"]:
        write_font()
