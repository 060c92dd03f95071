"""Makes the certificates the TLS tests need, into the folder named by the first argument.

A test CA and an unrelated CA; server certificates for 127.0.0.1 and localhost (one valid, one
for another host, one expired, one from the unrelated CA); a verification certificate whose key
signs recovery certificates; and the recovery files: the test CA as DER with a good and a bad
signature, and as PEM.
"""
import datetime
import ipaddress
import os
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.x509.oid import NameOID

out = sys.argv[1]
now = datetime.datetime.now(datetime.timezone.utc)
day = datetime.timedelta(days=1)


def name(cn):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, cn)])


def write(file, data):
    with open(os.path.join(out, file), "wb") as f:
        f.write(data)


def make_ca(cn):
    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder().subject_name(name(cn)).issuer_name(name(cn))
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - day).not_valid_after(now + 30 * day)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .add_extension(x509.KeyUsage(False, False, False, False, False, True, True, False,
                                         False), critical=True)
            .sign(key, hashes.SHA256()))
    return key, cert


def make_server(file, ca_key, ca_cert, hosts, not_before, not_after):
    key = ec.generate_private_key(ec.SECP256R1())
    alt = []
    for h in hosts:
        try:
            alt.append(x509.IPAddress(ipaddress.ip_address(h)))
        except ValueError:
            alt.append(x509.DNSName(h))
    cert = (x509.CertificateBuilder().subject_name(name(hosts[0])).issuer_name(ca_cert.subject)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(not_before).not_valid_after(not_after)
            .add_extension(x509.SubjectAlternativeName(alt), critical=False)
            .add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]),
                           critical=False)
            .sign(ca_key, hashes.SHA256()))
    write(file + ".pem", cert.public_bytes(serialization.Encoding.PEM))
    write(file + ".key", key.private_bytes(serialization.Encoding.PEM,
                                           serialization.PrivateFormat.PKCS8,
                                           serialization.NoEncryption()))


ca_key, ca = make_ca("Halvoran Test Root")
other_key, other = make_ca("Unrelated Test Root")
write("ca.der", ca.public_bytes(serialization.Encoding.DER))
write("ca.pem", ca.public_bytes(serialization.Encoding.PEM))
write("other.der", other.public_bytes(serialization.Encoding.DER))
local = ["127.0.0.1", "localhost"]
make_server("server", ca_key, ca, local, now - day, now + 20 * day)
make_server("wronghost", ca_key, ca, ["other.test"], now - day, now + 20 * day)
make_server("expired", ca_key, ca, local, now - 10 * day, now - day)
make_server("untrusted", other_key, other, local, now - day, now + 20 * day)

signer = rsa.generate_private_key(public_exponent=65537, key_size=2048)
verification = (x509.CertificateBuilder().subject_name(name("Recovery Signer"))
                .issuer_name(name("Recovery Signer")).public_key(signer.public_key())
                .serial_number(x509.random_serial_number())
                .not_valid_before(now - day).not_valid_after(now + 30 * day)
                .sign(signer, hashes.SHA256()))
write("cert-verification_publickey.der", verification.public_bytes(serialization.Encoding.DER))


def sign(data):
    return signer.sign(data, padding.PKCS1v15(), hashes.SHA256())


ca_der = ca.public_bytes(serialization.Encoding.DER)
write("good.signature", sign(ca_der))
write("bad.signature", sign(ca_der + b"\n"))
write("pem.signature", sign(ca_der))  # signs the DER bytes, served beside the PEM text
