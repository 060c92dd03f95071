#!/usr/bin/python3
"""Reads {"content_type": ..., "body_hex": ...} on stdin, parses the body with Python's email
parser and prints the parts in order: [{"name", "filename", "content_type", "body_hex"}]."""
import email.parser
import email.policy
import json
import sys

request = json.load(sys.stdin)
body = bytes.fromhex(request["body_hex"])
head = ("Content-Type: " + request["content_type"] + "\r\nMIME-Version: 1.0\r\n\r\n").encode()
message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
if not message.is_multipart() or message.defects:
    print(json.dumps({"error": [str(d) for d in message.defects] or "not multipart"}))
    sys.exit(0)
parts = []
for part in message.iter_parts():
    parts.append({
        "name": part.get_param("name", header="content-disposition"),
        "filename": part.get_filename(),
        "content_type": part.get_content_type(),
        "body_hex": part.get_payload(decode=True).hex(),
    })
print(json.dumps({"parts": parts}))
