#pragma once

// OpenSSL certificate handles for the .cpp files of the TLS code; never include from a header.
#include <openssl/crypto.h>
#include <openssl/x509.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace halvoran::net {

struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// One DER certificate and nothing after it; null otherwise.
inline X509Ptr parseCertificate(const std::vector<std::uint8_t>& der) {
  const unsigned char* cursor = der.data();
  X509Ptr cert(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  if (cert && cursor != der.data() + der.size()) cert.reset();
  return cert;
}

inline std::vector<std::uint8_t> derOf(X509* cert) {
  unsigned char* out = nullptr;
  const int size = i2d_X509(cert, &out);
  if (size <= 0) return {};
  std::vector<std::uint8_t> der(out, out + size);
  OPENSSL_free(out);
  return der;
}

}  // namespace halvoran::net
