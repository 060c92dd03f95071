#!/usr/bin/python3
"""Writes the test documents into the folder named by the first argument.

"one-page.pdf": a one-page PDF 1.4 file written object by object (catalog, page tree, one page
with a line of text in a standard font), with a cross-reference table whose offsets are counted
here, so that any reader opens it. "empty.pdf": no bytes at all.
"""
import os
import sys

TEXT = b"BT /F1 18 Tf 72 720 Td (Halvoran test document) Tj ET"

OBJECTS = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
    b"/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Length %d >>\nstream\n%s\nendstream" % (len(TEXT), TEXT),
]


def one_page_pdf():
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(OBJECTS, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(OBJECTS) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(OBJECTS) + 1, xref)
    return bytes(out)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "one-page.pdf"), "wb") as f:
        f.write(one_page_pdf())
    open(os.path.join(folder, "empty.pdf"), "wb").close()


if __name__ == "__main__":
    main(sys.argv[1])
