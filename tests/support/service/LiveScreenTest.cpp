/*
 * Provides the gtest fixture's life cycle around a LibraryOnService. start() builds the library,
 * copies pointers to its parts, installs the facade's effect ports and creates the HUD and the
 * state waiter. TearDown() releases these in reverse.
 */
#include "support/service/LiveScreenTest.h"

#include <utility>

#include "core/state/models/Models.h"
#include "support/net/PythonPeer.h"
#include "uikit/helpers/InstalledEffectPorts.h"

namespace halvoran::testing_service {

void LiveScreenTest::start(LocalService::Options options, LibraryOnService::Socket socket) {
  // ASSERT_TRUE only returns from start, so a missing Python leaves `library_` empty, and TearDown
  // then skips all of its cleanup.
  ASSERT_TRUE(testing_net::pythonAvailable());
  library_.emplace(std::move(options), socket);
  service_ = &library_->service();
  container_ = &library_->container();
  facade_ = library_->facade();
  runtime_ = library_->runtime();
  previousPorts_ = uikit::installEffectPorts(facade_->effectPorts());
  hud_.emplace();
  waiter_.emplace(store());
}

void LiveScreenTest::TearDown() {
  if (!library_) return;
  // The window and HUD are released on the main thread, where the screens run.
  onMain([this] {
    window_.reset();
    hud_.reset();
  });
  waiter_.reset();
  // The effect ports that were installed before start are put back before the library and its
  // facade go away.
  uikit::installEffectPorts(previousPorts_);
  // The fixture's own references to the facade and runtime are dropped before the library itself
  // is destroyed.
  facade_.reset();
  runtime_.reset();
  library_.reset();
}

void LiveScreenTest::signIn() {
  ASSERT_EQ(library_->signIn(), HalvoranResult::success);
  ASSERT_TRUE(waiter_->waitFor(
      [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
}

void LiveScreenTest::onMain(const std::function<void()>& work) {
  ASSERT_TRUE(library_->onMain(work));
}

bool LiveScreenTest::eventually(const std::function<bool()>& check) {
  return library_->eventually(check);
}

}  // namespace halvoran::testing_service
