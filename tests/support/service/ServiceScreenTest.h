#pragma once

#include <string>

#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/LiveScreenTest.h"
#include "support/service/LocalService.h"

namespace halvoran::testing_service {

// The live-screen rig started in SetUp with `serviceOptions()`, with the resource bundle of the
// source tree.
class ServiceScreenTest : public LiveScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual LocalService::Options serviceOptions() const { return {}; }

  // Signs the service's patient in and makes `streamId` the open conversation.
  void signInAndOpen(test_support::StateWaiter& waiter, const std::string& streamId);
};

}  // namespace halvoran::testing_service
