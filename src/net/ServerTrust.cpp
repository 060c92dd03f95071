/*
 * Checks a server's certificate chain with OpenSSL, either against anchors the caller gives or
 * against the system's roots, which each SystemRoots loads once. Both paths build an X509 store.
 * evaluateIn then parses the presented chain, sets the purpose and host name on the verification
 * parameters and runs X509_verify_cert, putting OpenSSL's reason into error on failure. Pinned
 * anchors allow a partial chain; system roots do not.
 */
#include "net/ServerTrust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>
#include <optional>

#include "net/X509Handles.h"

namespace halvoran::net {
namespace {

struct StackFree {
  void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
struct StoreFree {
  void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct StoreCtxFree {
  void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
X509Ptr parse(const std::vector<std::uint8_t>& der) {
  return parseCertificate(der);
}

bool isIPAddress(const std::string& host) {
  auto* parsed = a2i_IPADDRESS(host.c_str());
  const bool ip = parsed != nullptr;
  ASN1_OCTET_STRING_free(parsed);
  return ip;
}

bool setHost(X509_VERIFY_PARAM* param, const std::string& host) {
  // IP literals are matched against the certificate's IP address entries and names against its DNS
  // names. Partial wildcards such as "w*.example.com" are refused.
  if (isIPAddress(host)) return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

// The leaf and the rest of the chain as OpenSSL holds them; none when the leaf does not parse.
struct Chain {
  X509Ptr leaf;
  std::unique_ptr<STACK_OF(X509), StackFree> untrusted{sk_X509_new_null()};
};

std::optional<Chain> chainOf(const ServerTrust& trust, std::string& error) {
  if (trust.chain.empty()) {
    error = "no server certificate";
    return std::nullopt;
  }
  Chain chain;
  chain.leaf = parse(trust.chain.front());
  // A leaf that does not parse fails the whole check, while an intermediate that does not parse is
  // just left out below.
  if (!chain.leaf || !chain.untrusted) {
    error = "unreadable server certificate";
    return std::nullopt;
  }
  for (std::size_t i = 1; i < trust.chain.size(); ++i) {
    if (auto cert = parse(trust.chain[i]);
        cert && sk_X509_push(chain.untrusted.get(), cert.get()) > 0) {
      // The stack now owns the certificate and frees it along with itself; if the push failed, the
      // handle frees it instead.
      cert.release();
    }
  }
  return chain;
}

// Chain, dates, TLS server use and host name of `trust` against the roots in `store`.
bool evaluateIn(X509_STORE* store, const ServerTrust& trust, const std::string& host,
                bool partialChain, std::string& error) {
  auto chain = chainOf(trust, error);
  if (!chain) return false;
  std::unique_ptr<X509_STORE_CTX, StoreCtxFree> context(X509_STORE_CTX_new());
  if (!context ||
      X509_STORE_CTX_init(context.get(), store, chain->leaf.get(), chain->untrusted.get()) != 1) {
    error = "cannot evaluate the server certificate";
    return false;
  }
  auto* param = X509_STORE_CTX_get0_param(context.get());
  // With the partial-chain flag, a chain may end at any certificate in the store, not only at a
  // self-signed root.
  if (partialChain) X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  if (!setHost(param, host)) {
    error = "unusable host name";
    return false;
  }
  if (X509_verify_cert(context.get()) == 1) return true;
  error = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get()));
  return false;
}

}  // namespace

bool evaluateTrust(const ServerTrust& trust, const std::vector<std::vector<std::uint8_t>>& anchors,
                   const std::string& host, std::string& error) {
  std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
  if (!store) {
    error = "cannot evaluate the server certificate";
    return false;
  }
  for (const auto& der : anchors) {
    // Anchors that do not parse are skipped without error; the store keeps its own reference to
    // each one added.
    if (auto cert = parse(der)) X509_STORE_add_cert(store.get(), cert.get());
  }
  return evaluateIn(store.get(), trust, host, true, error);
}

struct SystemRoots::Impl {
  std::once_flag once;
  std::unique_ptr<X509_STORE, StoreFree> store;
};

SystemRoots::SystemRoots() : impl_(std::make_unique<Impl>()) {}
SystemRoots::~SystemRoots() = default;

bool SystemRoots::evaluate(const ServerTrust& trust, const std::string& host,
                           std::string& error) const {
  // Loaded once even under concurrent calls. If the store cannot be created it stays null, and
  // every call from then on fails.
  std::call_once(impl_->once, [this] {
    impl_->store.reset(X509_STORE_new());
    // The system's bundle and folder, or those that SSL_CERT_FILE and SSL_CERT_DIR name.
    if (impl_->store) X509_STORE_set_default_paths(impl_->store.get());
  });
  if (!impl_->store) {
    error = "cannot read the system's trusted roots";
    return false;
  }
  return evaluateIn(impl_->store.get(), trust, host, false, error);
}

}  // namespace halvoran::net
