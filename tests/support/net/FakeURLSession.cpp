/*
 * A scripted network session for tests. data records each request with its virtual send time and
 * takes the next scripted answer. It then either delivers that answer through the global queue or
 * parks it while hold is in force, and release delivers the parked answers. One mutex guards the
 * script, the records and the hold state.
 */
#include "support/net/FakeURLSession.h"

#include "net/URLError.h"
#include "support/Layers.h"

namespace halvoran::testing_net {

void FakeURLSession::data(const URLRequest& request, net::DataCompletion completion) {
  net::DataResult answer = connectionFailure();
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
    times_.push_back(runtime_->scheduler()->uptime());
    // The answer is taken even for a held request, so scripted answers match requests in send
    // order whether or not they wait.
    if (!answers_.empty()) {
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
    if (held_ && (!heldWhich_ || heldWhich_(request))) {
      waiting_.emplace_back(std::move(completion), std::move(answer));
      return;
    }
  }
  // Delivery is queued only after the lock is released.
  deliver(std::move(completion), std::move(answer));
}

void FakeURLSession::deliver(net::DataCompletion completion, net::DataResult answer) const {
  runtime_->globalQueue()->async(
      [completion = std::move(completion), answer = std::move(answer)]() mutable {
        completion(std::move(answer));
      });
}

void FakeURLSession::hold(std::function<bool(const URLRequest&)> which) {
  const std::lock_guard lock(mutex_);
  held_ = true;
  heldWhich_ = std::move(which);
}

void FakeURLSession::release() {
  std::vector<std::pair<net::DataCompletion, net::DataResult>> waiting;
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
    // The swap empties waiting_ under the lock, and the completions are queued afterwards in the
    // order they arrived; heldWhich_ stays until the next hold replaces it.
    waiting.swap(waiting_);
  }
  for (auto& [completion, answer] : waiting) deliver(std::move(completion), std::move(answer));
}

std::vector<URLRequest> FakeURLSession::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<platform::Duration> FakeURLSession::sendTimes() const {
  const std::lock_guard lock(mutex_);
  return times_;
}

net::DataResult httpAnswer(std::int64_t status, const std::string& body) {
  return net::DataAnswer{net::Bytes(body.begin(), body.end()), net::URLResponse{status}};
}

net::DataResult connectionFailure(std::int64_t code) {
  return NSError{std::string(net::kURLErrorDomain), code, {"offline", std::nullopt}};
}

}  // namespace halvoran::testing_net
