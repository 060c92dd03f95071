#!/usr/bin/env python3
"""Seed inputs for each fuzz program, made from the test fixtures, in one folder per program under
the given folder; json.dict there lists the keys the record decoders read."""
import base64
import glob
import hashlib
import json
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ANSWER_KINDS = 18  # the number of decoders in FuzzAnswers.cpp
RAW_STRING = re.compile(r'R"\((.*?)\)"', re.S)


def write(out, target, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def raw_strings(patterns):
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(ROOT, pattern))):
            with open(path, encoding="utf-8") as f:
                yield from RAW_STRING.findall(f.read())


def answers(out):
    texts = [t for t in raw_strings(["tests/support/model/*.h", "tests/model/*.cpp",
                                     "tests/net/*.cpp", "tests/core/*.cpp"])
             if t.lstrip()[:1] in ("{", "[")]
    for text in texts:
        for kind in range(ANSWER_KINDS):
            write(out, "answers", bytes([kind]) + text.encode())
    # Past the reader's bounds: nesting deeper than it reads, a long string and a long array
    # (the runs' largest input is far below the longest text read).
    for text in ('{"data":' + "[" * 2000 + "]" * 2000 + "}",
                 '{"data":[{"name":"' + "x" * 200000 + '"}]}',
                 '{"data":[' + ",".join(["{}"] * 60000) + "]}"):
        for kind in range(ANSWER_KINDS):
            write(out, "answers", bytes([kind]) + text.encode())


def credential(out):
    with open(os.path.join(ROOT, "tests/support/net/fixtures/tokens.json"), encoding="utf-8") as f:
        fixtures = json.load(f)
    certificates = fixtures["certificates"]
    for name in ("signer", "other", "ec", "not a certificate"):
        secret = json.dumps({"shared_secret": fixtures["shared_secret"],
                             "x509_cert_der": certificates[name]})
        encoded = base64.b64encode(secret.encode()).decode()
        for token in fixtures["tokens"]:
            if name == "signer" or token["name"] == "good":
                write(out, "credential", encoded + "\n" + token["token"])
    # A good token whose header carries a member past the longest token read, or nested deeper
    # than the JSON reader reads.
    good = next(t["token"] for t in fixtures["tokens"] if t["name"] == "good")
    head, rest = good.split(".", 1)
    header = json.loads(base64.urlsafe_b64decode(head + "=" * (-len(head) % 4)))
    secret = json.dumps({"shared_secret": fixtures["shared_secret"],
                         "x509_cert_der": certificates["signer"]})
    header["x"] = None
    for extra in ('"' + "a" * 70000 + '"', "[" * 1500 + "]" * 1500):
        text = json.dumps(header).replace('"x": null', '"x": ' + extra)
        encoded = base64.urlsafe_b64encode(text.encode()).decode().rstrip("=")
        write(out, "credential", base64.b64encode(secret.encode()).decode() + "\n" + encoded + "." + rest)
    for token in fixtures["rooted_tokens"].values():
        secret = json.dumps({"shared_secret": "k", "x509_cert_der": certificates["signer"]})
        write(out, "credential", base64.b64encode(secret.encode()).decode() + "\n" + token)


def stored_file(out):
    for value in (b"", b"\x00", b"token-value", bytes(range(256)), b"x" * 4096):
        write(out, "stored_file", b"HLVA\x01" + struct.pack(">I", len(value)) + value)
    write(out, "stored_file", b"HLVA\x01\xff\xff\xff\xffshort")


def html_text(out):
    texts = [t for t in raw_strings(["tests/model/*.cpp", "tests/uikit/**/*.cpp"]) if "<" in t]
    texts += ["<p>Hello&nbsp;<b>there</b></p><br>next", "<ul><li>one</li><li>two</li></ul>",
              "<script>x()</script><style>p{}</style>text", "&amp;&lt;&#x1F600;&#65;",
              '<!DOCTYPE html SYSTEM "http://example.test/x.dtd"><img src="http://example.test/">',
              "<table><tr><td>a</td><td>b</td></tr></table>"]
    for text in texts:
        write(out, "html_text", text)


def markdown(out):
    texts = [t for t in raw_strings(["tests/forms/FormMarkdown*.cpp"]) if t.strip()]
    texts += ["# Title\n\nSome *emphasis* and **strong** text, `code` and [a link](https://x.org).",
              "> quoted\n\n- one\n- two\n  1. nested\n\n```\ncode block\n```",
              "*a* _b_ " * 40, "[x](javascript:alert(1)) ![alt](data:text/html,x) <b>raw</b>"]
    for text in texts:
        write(out, "markdown", text)


def form_texts(out):
    for text in ["Signature of the patient (Patient Signature)", "((a)", "(one\ntwo) (three)",
                 "a" + " " * 64 + "b", "Ana Ruiz \t\n\u2028", "name@example.org",
                 "a.b+c@sub.example.co", "(" * 64, "\u00a0x\u3000"]:
        write(out, "form-texts", text)


def request_url(out):
    for selector in range(16):
        write(out, "request_url", bytes([selector]) + b"e-1\nname\npage=2\nq=a b&c\nn=#7")
    write(out, "request_url", b"\x01../x\n.\n")
    write(out, "request_url", b"\x03a/b;c?d#e\n%2F\nkey=caf\xc3\xa9")


def picture(out):
    # The pictures the image-loading tests serve (a PNG, a truncated one, one with a huge header,
    # a text), and a small baseline JPEG.
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(ROOT, "tests/support/ui/make_test_pictures.py"),
                        folder], check=True)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                write(out, "picture", f.read())
    jpeg = base64.b64decode(
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIs"
        "IxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/wAALCAABAAEBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAACf/EABQQAQAA"
        "AAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AKp//2Q==")
    write(out, "picture", jpeg)
    # The same JPEG turned a quarter by an Exif block, in both byte orders.
    for tiff in (b"MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01"
                 b"\x00\x06\x00\x00\x00\x00\x00\x00",
                 b"II\x2a\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00"
                 b"\x06\x00\x00\x00\x00\x00\x00\x00"):
        block = b"Exif\x00\x00" + tiff
        app1 = b"\xff\xe1" + (len(block) + 2).to_bytes(2, "big") + block
        write(out, "picture", jpeg[:2] + app1 + jpeg[2:])


def pdf(out):
    # The test document, its header alone, a page tree without pages, and an error page.
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(ROOT, "tests/support/records/make_test_pdf.py"),
                        folder], check=True)
        with open(os.path.join(folder, "one-page.pdf"), "rb") as f:
            document = f.read()
    write(out, "pdf", document)
    write(out, "pdf", b"%PDF-1.4\n")
    write(out, "pdf", b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                      b"2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                      b"trailer\n<< /Root 1 0 R >>\n%%EOF\n")
    write(out, "pdf", b"<html><body>Not Found</body></html>")


def push(out):
    texts = [t for t in raw_strings(["tests/realtime/RemoteNotificationHandlerTest.cpp"])
             if t.lstrip()[:1] in ("{", "[")]
    texts += ['{"aps":{"alert":"New message"},"data":{"event":"%s","stream_id":"s1"}}' % event
              for event in ("message:new", "video:now", "labs:new", "in_app_notification")]
    texts += ['{"data":{"event":"message:new","stream_id":7}}', '{"data":{"event":"labs:new"}}',
              '{"data":{"event":"v\\u00e9","stream_id":"\\ud83d\\ude00"}}', "{}",
              '{"pad":"' + "x" * 17000 + '","data":{"event":"message:new"}}',
              '{"data":' + "[" * 2000 + "]" * 2000 + "}"]
    for text in texts:
        write(out, "push", text)


def frame(out):
    # The frames of the real-time tests, and a few broken ones.
    for text in raw_strings(["tests/realtime/*.cpp"]):
        if text.startswith("{"):
            write(out, "frame", text)
    channel = '"channel":"halvoran:pubsub:stream:s1"'
    for event, data in (("message:added", '{"message_id":42}'),
                        ("encounter:updated", '{"encounter_id":"e1","meta":{"action":"provider delete message","message_id":7}}'),
                        ("encounter:destroyed", '{"encounter_id":"e1"}'),
                        ("message:typing", '{"name":"Dr A","status":true}'),
                        ("video:now", '{}'), ("benefits:updated", '{}'),
                        ("benefits:rte-failure", '{"message":"m"}'), ("plan:started", '{}'),
                        ("in_app_notification", '{"counts":{"1":2}}')):
        write(out, "frame", '{%s,"event":"%s","data":%s}' % (channel, event, data))
    for broken in ('{"channel":1}', '[]', '{"event":"message:added","data":[]}', '\xff{'):
        write(out, "frame", broken)


def links(out):
    # The texts of the link tests, and long ones: no space at all, and a great many links.
    with open(os.path.join(ROOT, "tests/platform/ui/LinkDetectionTest.cpp"), encoding="utf-8") as f:
        texts = [t for t in re.findall(r'\{"((?:[^"\\]|\\.)*)",', f.read()) if " " in t]
    texts += ["https://example.org/a?b=1.", "www.example.org", "care@example.org",
              "+1 (555) 123-4567", "\U0001F642 see HTTPS://EXAMPLE.ORG/(x)!",
              "https://" + "a/" * 60000, "1-" * 60000, "a.b@" * 30000, "a@" + "b1." * 40000,
              " ".join("https://example.org/%d care%d@example.org 555-1%04d" % (i, i, i)
                       for i in range(3000))]
    for text in texts:
        write(out, "links", text)


def dictionary(out):
    keys = set()
    for pattern in ("src/model/*.cpp", "src/net/*.cpp", "src/realtime/*.cpp",
                    "src/realtime/push/*.cpp"):
        for path in glob.glob(os.path.join(ROOT, pattern)):
            with open(path, encoding="utf-8") as f:
                keys.update(re.findall(r'"([a-z][a-z0-9_]*)"', f.read()))
    with open(os.path.join(out, "json.dict"), "w", encoding="utf-8") as f:
        for key in sorted(keys):
            f.write('"\\"%s\\":"\n' % key)
        for token in ("{", "}", "[", "]", ",", ":", "null", "true", "false", "-0", "1e309",
                      "\\u0000", "\\ud800", "\"2024-03-05T14:07:00Z\""):
            f.write("%s\n" % json.dumps(token))


def main():
    out = sys.argv[1]
    for make in (answers, credential, stored_file, html_text, request_url, picture, pdf, push,
                 frame, links, markdown, form_texts, dictionary):
        make(out)


if __name__ == "__main__":
    main()
