#!/usr/bin/python3
"""Writes oriented-1.jpg ... oriented-8.jpg into the folder named by the first argument (by default
the fixtures folder beside this script), with Python's PIL (Debian's python3-pil).

Each file shows the same upright 32 x 24 picture once its Exif orientation (1 to 8) is applied:
the top-left quarter red, the top-right green, the bottom-left blue and the bottom-right white.
The stored pixels are turned the other way round, so a reader that ignores the orientation sees
them turned or mirrored. Each file is checked with PIL's own exif_transpose before it is kept.
"""
import os
import sys

from PIL import Image, ImageOps

WIDTH, HEIGHT = 32, 24
QUARTERS = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (255, 255, 255)}
# What turns the upright picture into the stored one: the inverse of what orientation N asks.
STORED = {1: None, 2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180,
          4: Image.Transpose.FLIP_TOP_BOTTOM, 5: Image.Transpose.TRANSPOSE,
          6: Image.Transpose.ROTATE_90, 7: Image.Transpose.TRANSVERSE,
          8: Image.Transpose.ROTATE_270}


def upright():
    picture = Image.new("RGB", (WIDTH, HEIGHT))
    for y in range(HEIGHT):
        for x in range(WIDTH):
            picture.putpixel((x, y), QUARTERS[(2 * x // WIDTH, 2 * y // HEIGHT)])
    return picture


def close(a, b):
    return all(abs(p - q) <= 40 for p, q in zip(a, b))


def check(path):
    shown = ImageOps.exif_transpose(Image.open(path)).convert("RGB")
    assert shown.size == (WIDTH, HEIGHT), (path, shown.size)
    for (qx, qy), colour in QUARTERS.items():
        x, y = 2 + qx * (WIDTH - 5), 2 + qy * (HEIGHT - 5)
        assert close(shown.getpixel((x, y)), colour), (path, (x, y), shown.getpixel((x, y)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    for orientation, turn in STORED.items():
        stored = upright() if turn is None else upright().transpose(turn)
        exif = Image.Exif()
        exif[0x0112] = orientation
        path = os.path.join(out, f"oriented-{orientation}.jpg")
        stored.save(path, "JPEG", quality=95, subsampling=0, exif=exif.tobytes())
        check(path)


if __name__ == "__main__":
    main()
