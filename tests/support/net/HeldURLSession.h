#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkURLSession.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::testing_net {

// Keeps every request until the test lets it through the scripted session, one at a time in any
// order or all at once, so the answers still come on the runtime's global queue and the test
// decides when. Main thread only.
class HeldURLSession final : public net::NetworkURLSession {
 public:
  explicit HeldURLSession(std::shared_ptr<FakeURLSession> inner) : inner_(std::move(inner)) {}
  void data(const URLRequest& request, net::DataCompletion completion) override;

  std::size_t held() const { return held_.size(); }
  // The query of held request `index` ("page=2&status=in_progress"); empty without one.
  std::string query(std::size_t index) const;
  // Answers held request `index` with `answer` and forgets it.
  void answer(std::size_t index, net::DataResult answer);
  // Lets every held request through, in order, to be answered from the scripted session's script.
  void answerAll();
  // Forgets the held requests unanswered (their completions hold the client).
  void drop() { held_.clear(); }

 private:
  std::shared_ptr<FakeURLSession> inner_;
  std::vector<std::pair<URLRequest, net::DataCompletion>> held_;
};

}  // namespace halvoran::testing_net
