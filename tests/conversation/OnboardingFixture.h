#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "conversation/onboarding/LocationSelectionSave.h"
#include "conversation/onboarding/PreEncounterActionMessageView.h"
#include "conversation/onboarding/StateSelectionView.h"
#include "conversation/onboarding/StreamInfoViewDelegate.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "model/Patient.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/RecordingHud.h"

namespace halvoran::conversation::test_support {

// The conversation screen as the onboarding cards see it.
class FakeStreamScreen final : public StreamInfoViewDelegate {
 public:
  bool currentLocationSet() const override { return locationSet; }
  void setCurrentLocationSet(bool set) override { locationSet = set; }
  std::optional<std::string> streamId() const override { return id; }
  std::shared_ptr<ui::ViewController> presentingController() override { return controller; }
  void showSubscriberIDCapture(bool isDependent) override { captures.push_back(isDependent); }

  bool locationSet = false;
  std::optional<std::string> id = "stream-1";
  std::shared_ptr<ui::ViewController> controller = std::make_shared<ui::ViewController>();
  std::vector<bool> captures;
};

// The queue status panel as the cards use it: it saves the chosen state for its screen and
// leads the pre-encounter card to that screen.
struct FakeQueuePanel : StateSelectionViewDelegate, PreEncounterActionMessageViewDelegate {
  void stateSelectionDidSubmit(const std::string& code, std::function<void()> done) override {
    saveLocationSelection(code, screen, std::move(done));
  }
  std::shared_ptr<StreamInfoViewDelegate> streamInfoDelegate() const override {
    return screen.lock();
  }
  std::weak_ptr<StreamInfoViewDelegate> screen;
};

// Every analytics event it was given, as JSON objects.
class RecordingAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// The real main store with a patient signed in and "stream-1" open, the REST client over a
// scripted session, the container the screens read, installed effect ports and a recording HUD,
// and a key window whose root is the fake conversation screen.
class OnboardingTest : public ConversationCellsTest {
 protected:
  OnboardingTest();
  ~OnboardingTest() override;

  // A new store whose signed-in patient (id 101, "Ada") is first changed by `edit` (when given);
  // no user at all unless `signedIn`, and no open stream unless `streamOpen`.
  void restart(const std::function<void(model::Patient&)>& edit, bool signedIn = true,
               bool streamOpen = true);
  const model::Patient* currentUser() const;
  // Each request sent so far as "METHOD path body", the path under the API root.
  std::vector<std::string> sent() const;
  // The profile as the service answers a PUT, with `location` as its current location.
  static std::string profileAnswer(const std::string& location);

  const ui::test_support::InstalledRecordingHud hud_;
  std::shared_ptr<testing_net::FakeURLSession> session_;
  std::shared_ptr<core::AppStore> store_;
  std::unique_ptr<core::DI> container_;
  core::EffectPorts previousPorts_;
  const std::shared_ptr<FakeStreamScreen> screen_ = std::make_shared<FakeStreamScreen>();
  const std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::conversation::test_support
