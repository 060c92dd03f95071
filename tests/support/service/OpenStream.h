#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "facade/Facade.h"
#include "model/MembershipStream.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/LocalService.h"

namespace halvoran::testing_service {

// Configures `facade` with the local service's token, waits for the patient's cards, then opens
// `streamId` in `store` and waits until it is the open stream. Fails the test on the way.
inline void signInAndOpen(Facade& facade, const LocalService& service, AppStore& store,
                          test_support::StateWaiter& waiter, const std::string& streamId) {
  using namespace std::chrono_literals;
  std::promise<HalvoranResult> heard;
  facade.configureWithToken(service.token(), service.secret(),
                            [&heard](HalvoranResult r) { heard.set_value(r); });
  auto result = heard.get_future();
  ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
  ASSERT_EQ(result.get(), HalvoranResult::success);
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
  store.dispatch(EventStream::Action::setActiveStream(streamId));
  ASSERT_TRUE(waiter.waitFor([&streamId](const App::State& s) {
    const auto& open = s.activeStream->stream.value();
    return open && open->id == streamId;
  }));
}

}  // namespace halvoran::testing_service
