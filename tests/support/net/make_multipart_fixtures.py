#!/usr/bin/python3
"""Writes the expected multipart bodies under fixtures/, spelled out part by part from the wire
format, for the byte-exact upload tests (which fix the boundary digits, UUIDs and image bytes)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BOUNDARY = b"halvoran.boundary.0000abcd12345678"
JPEG = b"\xff\xd8JPEG\r\n--not-a-boundary\r\n\xff\xd9"
UUIDS = [b"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", b"00000000-0000-4000-8000-000000000002"]


def image_part(name, filename, media, data):
    return (b'Content-Disposition: form-data; name="' + name + b'"; filename="' + filename + b'"\r\n'
            + b"Content-Type: " + media + b"\r\n\r\n" + data)


def text_part(name, value):
    return (b'Content-Disposition: form-data; name="' + name + b'"\r\n'
            + b"Content-Type: text/plain\r\n\r\n" + value)


def body(parts):
    out = b"--" + BOUNDARY + b"\r\n" + parts[0]
    for part in parts[1:]:
        out += b"\r\n--" + BOUNDARY + b"\r\n" + part
    return out + b"\r\n--" + BOUNDARY + b"--\r\n"


def write(name, data):
    with open(os.path.join(HERE, "fixtures", name), "wb") as f:
        f.write(data)


write("multipart-attachment.bin", body([
    image_part(b"message[attachment]", b"iOS-" + UUIDS[0] + b".jpg", b"image/jpeg", JPEG),
    text_part(b"message[body]", b""),
    text_part(b"message[message_type]", b"Message"),
]))
write("multipart-jpeg-alone.bin", body([
    image_part(b"profile_image", b"iOS-" + UUIDS[0] + b".jpg", b"image/jpeg", JPEG),
]))
write("multipart-signatures.bin", body([
    image_part(b"guardian_signature", b"iOS-" + UUIDS[0] + b".png", b"image/png", b"PNG-1"),
    image_part(b"signature", b"iOS-" + UUIDS[1] + b".png", b"image/png", b"PNG-2"),
    text_part(b"Zeta", b"z"),
    text_part(b"alpha", b"1"),
    text_part(b"consent[decision]", b"true"),
    text_part(b"\xc3\xa9t\xc3\xa9", b"summer"),
]))
