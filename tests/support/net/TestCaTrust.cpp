/*
 * Test TLS trust. TestCaTrust accepts a server chain only when net::evaluateTrust ties it to the
 * one test CA for the host asked for. countedRequests asks a peer for its request count over a
 * fresh CurlSession and blocks until the answer comes.
 */
#include "support/net/TestCaTrust.h"

#include <fstream>
#include <future>
#include <iterator>
#include <variant>

#include "net/CurlSession.h"
#include "support/net/TlsPeer.h"

namespace halvoran::testing_net {

std::shared_ptr<TestCaTrust> TestCaTrust::fromFile(const std::filesystem::path& caDer) {
  std::ifstream in(caDer, std::ios::binary);
  // No check is made that the file opened; an unreadable file yields an empty CA.
  return std::make_shared<TestCaTrust>(
      std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

net::TrustScreening TestCaTrust::screen(const net::ServerTrust& trust, const std::string& host) {
  std::string error;
  return net::evaluateTrust(trust, {ca_}, host, error) ? net::TrustScreening::accept
                                                       : net::TrustScreening::reject;
}

int countedRequests(const HttpPeer& peer, std::shared_ptr<net::TrustEvaluator> trust) {
  const auto session = std::make_shared<net::CurlSession>(std::move(trust));
  net::URLRequest request;
  request.url = peer.url("count");
  std::promise<std::string> body;
  session->data(request, [&](net::DataResult result) {
    const auto* answer = std::get_if<net::DataAnswer>(&result);
    body.set_value(answer ? std::string(answer->body.begin(), answer->body.end()) : "");
  });
  // Blocks the calling thread until the session's completion sets the body; a result other than a
  // DataAnswer gives an empty body.
  const auto text = body.get_future().get();
  const auto digits = text.find_first_of("0123456789");
  // The first run of digits is the count: "count: 3" gives 3.
  return digits == std::string::npos ? -1 : std::stoi(text.substr(digits));
}

}  // namespace halvoran::testing_net
