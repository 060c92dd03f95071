#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkURLSession.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran::testing_net {

// A session that answers from a script, one entry per send, on the runtime's global queue (so the
// answer never arrives on the caller's stack). Records every request it was given and the virtual
// time it was given at. An exhausted script answers "not connected".
class FakeURLSession final : public net::NetworkURLSession {
 public:
  explicit FakeURLSession(std::shared_ptr<platform::Runtime> runtime)
      : runtime_(std::move(runtime)) {}

  void script(net::DataResult answer) {
    const std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }
  void data(const URLRequest& request, net::DataCompletion completion) override;
  // While held, the answers of the requests sent wait, in order, until release() delivers them
  // (as usual, on the global queue); a test sees a request that is still running. Given `which`,
  // only the answers of the requests it picks wait.
  void hold(std::function<bool(const URLRequest&)> which = {});
  void release();

  std::vector<URLRequest> requests() const;
  std::vector<platform::Duration> sendTimes() const;

 private:
  void deliver(net::DataCompletion completion, net::DataResult answer) const;

  std::shared_ptr<platform::Runtime> runtime_;
  mutable std::mutex mutex_;
  std::deque<net::DataResult> answers_;
  std::vector<URLRequest> requests_;
  std::vector<platform::Duration> times_;
  bool held_ = false;
  std::function<bool(const URLRequest&)> heldWhich_;
  std::vector<std::pair<net::DataCompletion, net::DataResult>> waiting_;
};

// An HTTP answer with `status` and the body text.
net::DataResult httpAnswer(std::int64_t status, const std::string& body = {});
// A connection failure of the URL error domain (negative code).
net::DataResult connectionFailure(std::int64_t code = -1009);

}  // namespace halvoran::testing_net
