"""Writes the pictures the image-loading tests serve, into the folder named by the first argument.

picture.png: a 24 x 16 RGB picture made with Python's own zlib; truncated.png: its first two
thirds; huge.png: a valid PNG whose header claims 100000 x 100000 pixels; text.png: an HTML page.
"""
import os
import struct
import sys
import zlib

out = sys.argv[1]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rows):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


width, height = 24, 16
rows = b"".join(b"\x00" + b"".join(bytes((x * 10, y * 15, 128)) for x in range(width))
               for y in range(height))
picture = png(width, height, rows)
write("picture.png", picture)
write("truncated.png", picture[: len(picture) * 2 // 3])
write("huge.png", png(100000, 100000, b"\x00" * 301))
write("text.png", b"<html><body>Not a picture</body></html>")
