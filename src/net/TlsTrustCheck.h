#pragma once

// The chain check of every TLS connection the library opens with a trust evaluator (the pinned
// ones), for the .cpp files of the TLS code; never include from a header.
#include <openssl/types.h>

#include <memory>
#include <string>

#include "net/ServerTrust.h"

namespace halvoran::net {

// What the handshake of one connection learnt: whether the trust evaluator refused the chain, and
// the chain and host to repair the pinned set with.
struct HandshakeNote {
  bool refused = false;
  bool recoveryWanted = false;
  ServerTrust trust;
  std::string host;
};

// Makes every handshake of `context` judge the server's chain with `evaluator` for `host` (in
// place of OpenSSL's own check), writing its verdict into `note`; a chain the evaluator leaves to
// the system is judged by `systemRoots` for `host`. The context keeps what it needs and frees it
// when it goes.
void installTrustCheck(SSL_CTX* context, std::shared_ptr<TrustEvaluator> evaluator,
                       std::shared_ptr<const SystemRoots> systemRoots,
                       std::shared_ptr<HandshakeNote> note, std::string host);

}  // namespace halvoran::net
