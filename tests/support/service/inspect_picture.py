#!/usr/bin/python3
"""Fetches a picture the local service serves and describes it with Python's PIL (python3-pil).

Reads one JSON object on stdin, {"url": the picture's https address, "ca_der": the path of the
test CA's DER file}, and prints one JSON line: {"format": PIL's name of the file format, "size":
[width, height] as stored, "orientation": the Exif orientation (1 without one), "corners": the
RGB colours 2 pixels in from the top-left, top-right, bottom-left and bottom-right corners}.
"""
import io
import json
import ssl
import sys
import urllib.request

from PIL import Image


def main():
    asked = json.load(sys.stdin)
    with open(asked["ca_der"], "rb") as f:
        context = ssl.create_default_context(cadata=f.read())
    with urllib.request.urlopen(asked["url"], context=context, timeout=20) as answer:
        data = answer.read()
    picture = Image.open(io.BytesIO(data))
    picture.load()
    width, height = picture.size
    rgb = picture.convert("RGB")
    corners = [list(rgb.getpixel((x, y)))
               for x, y in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3))]
    print(json.dumps({"format": picture.format, "size": [width, height],
                      "orientation": picture.getexif().get(0x0112, 1), "corners": corners}))


if __name__ == "__main__":
    main()
