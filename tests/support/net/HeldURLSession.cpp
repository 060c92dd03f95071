/*
 * Parks each request with its completion and, when the test says so, replays it through the inner
 * FakeURLSession, which records it and delivers the answer.
 */
#include "support/net/HeldURLSession.h"

namespace halvoran::testing_net {

void HeldURLSession::data(const URLRequest& request, net::DataCompletion completion) {
  held_.emplace_back(request, std::move(completion));
}

std::string HeldURLSession::query(std::size_t index) const {
  const auto& url = held_.at(index).first.url;
  const auto mark = url.find('?');
  return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

void HeldURLSession::answer(std::size_t index, net::DataResult answer) {
  auto [request, completion] = std::move(held_.at(index));
  held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
  // The answer joins the back of the inner script, so it is the one used only when that script was
  // empty.
  inner_->script(std::move(answer));
  inner_->data(request, std::move(completion));
}

void HeldURLSession::answerAll() {
  auto held = std::move(held_);
  // A moved-from vector is only valid, not surely empty, so it is cleared.
  held_.clear();
  for (auto& [request, completion] : held) inner_->data(request, std::move(completion));
}

}  // namespace halvoran::testing_net
