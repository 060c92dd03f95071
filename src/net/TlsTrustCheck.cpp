#include "net/TlsTrustCheck.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "net/X509Handles.h"

namespace halvoran::net {
namespace {

// Handed to OpenSSL's chain check; owned by the SSL_CTX it is installed in.
struct VerifyData {
  std::shared_ptr<TrustEvaluator> evaluator;
  std::shared_ptr<const SystemRoots> systemRoots;
  std::shared_ptr<HandshakeNote> note;
  std::string host;
};

int verifyDataIndex() {
  static const int index = SSL_CTX_get_ex_new_index(
      0, nullptr, nullptr, nullptr, [](void*, void* data, CRYPTO_EX_DATA*, int, long, void*) {
        delete static_cast<VerifyData*>(data);  // NOLINT: owned by the SSL_CTX
      });
  return index;
}

ServerTrust chainOf(X509_STORE_CTX* context) {
  ServerTrust trust;
  X509* leaf = X509_STORE_CTX_get0_cert(context);
  if (leaf != nullptr) trust.chain.push_back(derOf(leaf));
  STACK_OF(X509)* untrusted = X509_STORE_CTX_get0_untrusted(context);
  for (int i = 0; untrusted != nullptr && i < sk_X509_num(untrusted); ++i) {
    X509* cert = sk_X509_value(untrusted, i);
    if (cert != leaf) trust.chain.push_back(derOf(cert));
  }
  return trust;
}

// The system's verdict on a chain: refused as untrusted, not as a refusal of pinning.
int bySystemRoots(const VerifyData& data, const ServerTrust& trust, X509_STORE_CTX* context) {
  std::string error;
  if (data.systemRoots && data.systemRoots->evaluate(trust, data.host, error)) return 1;
  X509_STORE_CTX_set_error(context, X509_V_ERR_CERT_UNTRUSTED);
  return 0;
}

int verifyChain(X509_STORE_CTX* context, void* arg) {
  auto* data = static_cast<VerifyData*>(arg);
  auto trust = chainOf(context);
  switch (data->evaluator->screen(trust, data->host)) {
    case TrustScreening::accept:
      return 1;
    case TrustScreening::systemDefault:
      return bySystemRoots(*data, trust, context);
    case TrustScreening::recover:
      data->note->recoveryWanted = true;
      data->note->trust = std::move(trust);
      data->note->host = data->host;
      break;
    case TrustScreening::reject:
      break;
  }
  data->note->refused = true;
  X509_STORE_CTX_set_error(context, X509_V_ERR_CERT_UNTRUSTED);
  return 0;
}

}  // namespace

void installTrustCheck(SSL_CTX* context, std::shared_ptr<TrustEvaluator> evaluator,
                       std::shared_ptr<const SystemRoots> systemRoots,
                       std::shared_ptr<HandshakeNote> note, std::string host) {
  // A context set up twice frees what the first set-up left.
  delete static_cast<VerifyData*>(SSL_CTX_get_ex_data(context, verifyDataIndex()));  // NOLINT
  auto* data =  // NOLINT: the context owns it from here
      new VerifyData{std::move(evaluator), std::move(systemRoots), std::move(note),
                     std::move(host)};
  SSL_CTX_set_ex_data(context, verifyDataIndex(), data);
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(context, &verifyChain, data);
}

}  // namespace halvoran::net
