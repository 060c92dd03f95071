#!/usr/bin/python3
"""Writes fixtures/tokens.json: SDK tokens and secrets made with PyJWT and `cryptography`.

The C++ token tests read the file and verify every case with the clock fixed at NOW, so the
fixtures do not age. Run again to make fresh keys: /usr/bin/python3 make_token_fixtures.py
"""
import base64
import datetime
import json
import os
import sys

import jwt
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, rsa
from cryptography.x509.oid import NameOID

NOW = 1_700_000_000
SHARED_SECRET = "s3cr3t-\u00e9t\u00e9"
CLAIMS = {
    "sdk_id": "sdk-123",
    "api_root_url": "https://api.example.test/",
    "websocket_root_url": "wss://ws.example.test/cable",
    "exp": 2_000_000_000,
}


def certificate(key, name):
    subject = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, name)])
    start = datetime.datetime(2023, 1, 1)
    return (x509.CertificateBuilder().subject_name(subject).issuer_name(subject)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(start).not_valid_after(start + datetime.timedelta(days=3650))
            .sign(key, hashes.SHA256()))


def der_b64(cert):
    return base64.b64encode(cert.public_bytes(serialization.Encoding.DER)).decode()


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def secret_of(members):
    return base64.b64encode(json.dumps(members).encode()).decode()


def padded_secret(cert_b64):
    """A good secret whose Base64 ends in padding."""
    for n in range(3):
        secret = secret_of({"shared_secret": SHARED_SECRET + "x" * n, "x509_cert_der": cert_b64})
        if secret.endswith("="):
            return secret
    raise RuntimeError("no padded secret")


def url_alphabet_secret(cert_b64):
    """A good secret written with the URL-safe alphabet, which the strict decoder refuses."""
    for n in range(64):
        secret = secret_of({"shared_secret": "?" * n + ">", "x509_cert_der": cert_b64})
        if "+" in secret or "/" in secret:
            return secret.replace("+", "-").replace("/", "_")
    raise RuntimeError("no secret with '+' or '/'")


def claims(**changes):
    out = dict(CLAIMS)
    for key, value in changes.items():
        if value is ...:
            out.pop(key, None)
        else:
            out[key] = value
    return out


def with_header(token, header):
    """The token with its header part replaced (the signature no longer matches)."""
    parts = token.split(".")
    return ".".join([b64url(json.dumps(header).encode()), parts[1], parts[2]])


def main():
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    other = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    ec_key = ec.generate_private_key(ec.SECP256R1())
    cert = certificate(key, "sdk token signer")
    cert_b64 = der_b64(cert)
    cert_der = cert.public_bytes(serialization.Encoding.DER)
    wrapped = "\n".join(cert_b64[i:i + 64] for i in range(0, len(cert_b64), 64))

    def rs256(payload, headers=None):
        return jwt.encode(payload, key, algorithm="RS256", headers=headers)

    good = rs256(claims())
    accepted, rejected = True, False
    tokens = [
        # name, token, accepted, logged when rejected
        ("good", good, accepted, False),
        ("typ lower case", rs256(claims(), {"typ": "jwt"}), accepted, False),
        ("no typ", jwt.encode(claims(), key, algorithm="RS256", headers={"typ": None}), accepted, False),
        ("exp exactly now", rs256(claims(exp=NOW)), accepted, False),
        ("exp one second ahead", rs256(claims(exp=NOW + 1)), accepted, False),
        ("exp a quarter second ahead", rs256(claims(exp=NOW + 0.25)), accepted, False),
        ("extra claims ignored", rs256(claims(nbf=NOW + 999, iat=NOW + 999, other="x")), accepted, False),
        ("exp one second past", rs256(claims(exp=NOW - 1)), rejected, False),
        ("exp a quarter second past", rs256(claims(exp=NOW - 0.25)), rejected, False),
        ("exp as text", rs256(claims(exp=str(2_000_000_000))), rejected, False),
        ("exp missing", rs256(claims(exp=...)), rejected, False),
        ("exp null", rs256(claims(exp=None)), rejected, False),
        ("sdk_id null", rs256(claims(sdk_id=None)), rejected, False),
        ("sdk_id a number", rs256(claims(sdk_id=7)), rejected, False),
        ("api_root_url missing", rs256(claims(api_root_url=...)), rejected, False),
        ("api_root_url null", rs256(claims(api_root_url=None)), rejected, False),
        ("api_root_url empty", rs256(claims(api_root_url="")), rejected, False),
        ("api_root_url with a blank", rs256(claims(api_root_url="https://exa mple.test/")), rejected, False),
        ("websocket_root_url bad", rs256(claims(websocket_root_url="wss://[bad")), rejected, False),
        ("websocket_root_url null", rs256(claims(websocket_root_url=None)), rejected, False),
        ("signed by another key", jwt.encode(claims(), other, algorithm="RS256"), rejected, False),
        ("RS512 with the right key", jwt.encode(claims(), key, algorithm="RS512"), rejected, False),
        ("PS256 with the right key", jwt.encode(claims(), key, algorithm="PS256"), rejected, False),
        ("HS256 keyed with the certificate", jwt.encode(claims(), cert_der, algorithm="HS256"), rejected, False),
        ("ES256 by another key", jwt.encode(claims(), ec_key, algorithm="ES256"), rejected, False),
        ("alg none", jwt.encode(claims(), None, algorithm="none"), rejected, False),
        ("typ JWS", rs256(claims(), {"typ": "JWS"}), rejected, True),
        ("typ at+jwt", rs256(claims(), {"typ": "at+jwt"}), rejected, True),
        ("alg unknown", with_header(good, {"alg": "XX256", "typ": "JWT"}), rejected, True),
        ("alg missing", with_header(good, {"typ": "JWT"}), rejected, True),
        ("alg a number", with_header(good, {"alg": 256, "typ": "JWT"}), rejected, True),
        ("header an array", ".".join([b64url(b"[1]")] + good.split(".")[1:]), rejected, True),
        ("payload not JSON", ".".join([good.split(".")[0], b64url(b"{nope"), good.split(".")[2]]), rejected, True),
        ("two parts", ".".join(good.split(".")[:2]), rejected, True),
        ("four parts", good + ".x", rejected, True),
        ("padded Base64url", good + "==", rejected, True),
        ("empty", "", rejected, True),
    ]

    other_cert = certificate(other, "someone else")
    ec_cert = certificate(ec_key, "ec signer")
    good_secret_members = {"shared_secret": SHARED_SECRET, "x509_cert_der": cert_b64}
    good_secret = secret_of(good_secret_members)
    secrets = [
        # name, secret, parses
        ("good", good_secret, True),
        ("line-wrapped certificate", secret_of({"shared_secret": SHARED_SECRET, "x509_cert_der": wrapped}), True),
        ("other text members ignored", secret_of(dict(good_secret_members, note="x")), True),
        ("number member", secret_of(dict(good_secret_members, version=2)), False),
        ("null member", secret_of(dict(good_secret_members, note=None)), False),
        ("shared_secret missing", secret_of({"x509_cert_der": cert_b64}), False),
        ("x509_cert_der missing", secret_of({"shared_secret": SHARED_SECRET}), False),
        ("shared_secret a number", secret_of({"shared_secret": 5, "x509_cert_der": cert_b64}), False),
        ("array", base64.b64encode(b'["a"]').decode(), False),
        ("not JSON", base64.b64encode(b"shared_secret=x").decode(), False),
        ("outer line break", good_secret[:64] + "\n" + good_secret[64:], False),
        ("outer padding dropped", padded_secret(cert_b64).rstrip("="), False),
        ("outer URL alphabet", url_alphabet_secret(cert_b64), False),
        ("empty", "", False),
    ]
    certificates = {
        "signer": cert_b64,
        "signer wrapped": wrapped,
        "other": der_b64(other_cert),
        "ec": der_b64(ec_cert),
        "not a certificate": base64.b64encode(b"hello world, no DER here").decode(),
        "certificate with trailing bytes": base64.b64encode(cert_der + b"\0").decode(),
    }
    roots = ["https://api.example.test/", "https://api.example.test", "https://api.example.test/base",
             "https://api.example.test/base/"]
    out = {
        "now": NOW,
        "rooted_tokens": {root: rs256(claims(api_root_url=root)) for root in roots},
        "shared_secret": SHARED_SECRET,
        "claims": CLAIMS,
        "certificates": certificates,
        "tokens": [dict(name=n, token=t, accepted=a, logged=l) for n, t, a, l in tokens],
        "secrets": [dict(name=n, secret=s, parses=p) for n, s, p in secrets],
    }
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "tokens.json")
    with open(path, "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    print("wrote", path, file=sys.stderr)


if __name__ == "__main__":
    main()
