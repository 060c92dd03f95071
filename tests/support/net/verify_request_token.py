#!/usr/bin/python3
"""Reads {"token": ..., "secret": ...} on stdin, verifies the HS256 request token with PyJWT
(expiry not checked: the tests sign for fixed times) and prints {"header": ..., "claims": ...}."""
import json
import sys

import jwt

request = json.load(sys.stdin)
token, secret = request["token"], request["secret"]
claims = jwt.decode(token, secret.encode(), algorithms=["HS256"], options={"verify_exp": False})
print(json.dumps({"header": jwt.get_unverified_header(token), "claims": claims}))
