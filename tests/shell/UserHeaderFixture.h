#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/view/Window.h"
#include "shell/header/UserHeaderViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell::user_header_fixture {

using core::App::State;

// Applies the test's edits after the library's reducers, one edit per userChangedSystemFont
// action (which itself changes nothing the header watches), so that one state can change several
// fields at once.
class StateEdits final : public core::Reducer<State> {
 public:
  using Edit = std::function<void(State&)>;
  void push(Edit edit) {
    const std::lock_guard lock(mutex_);
    edits_.push_back(std::move(edit));
  }
  State handle(const core::Action& action, State state) const override {
    const auto* app = action.as<core::App::Action>();
    if (!app || !app->is<core::App::Action::UserChangedSystemFont>()) return state;
    const std::lock_guard lock(mutex_);
    if (edits_.empty()) return state;
    edits_.front()(state);
    edits_.pop_front();
    return state;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::deque<Edit> edits_;
};

// The header, counting its refreshes.
class CountingHeader final : public UserHeaderViewController {
 public:
  CountingHeader(UserHeaderScreenMakers makers, std::shared_ptr<core::AnalyticsSender> analytics)
      : UserHeaderViewController(Tag{}, std::move(makers), std::move(analytics)) {}
  void updateHeader(const State& state) override {
    ++refreshes;
    UserHeaderViewController::updateHeader(state);
  }
  int refreshes = 0;
};

struct RecordingAnalytics final : core::AnalyticsSender {
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// What the header asked its makers for.
struct MadeScreens {
  std::vector<std::shared_ptr<uikit::StyledTableView>> pickerTables;
  std::vector<ui::ViewControllerPtr> pickers;
  std::vector<ui::ViewControllerPtr> settings;
  std::vector<std::int64_t> centrePatients;
  std::vector<ui::ViewControllerPtr> centres;
};

inline std::shared_ptr<model::Patient> vavDaz(
    std::vector<std::shared_ptr<const model::Dependent>> dependents = {}) {
  auto patient =
      std::const_pointer_cast<model::Patient>(test_support::makePatient(1, std::move(dependents)));
  patient->firstName = "Raradu";
  patient->displayFirstName = "Vav";
  patient->lastName = "Daz";
  patient->initials = "rd";
  patient->profileImageUrl = "https://img.example.test/vav.png";
  return patient;
}

inline std::shared_ptr<model::Dependent> timDaz() {
  auto dependent = std::make_shared<model::Dependent>();
  dependent->id = 202;
  dependent->firstName = "Timothy";
  dependent->lastName = "Daz";
  dependent->name = "Tim Daz";
  dependent->initials = "td";
  dependent->profileImageUrl = "https://img.example.test/tim.png";
  return dependent;
}

inline std::shared_ptr<const model::Customer> customer(bool notifications, bool linking = false) {
  auto made = std::make_shared<model::Customer>();
  made->id = 77;
  made->inAppNotificationsEnabled = notifications;
  made->isDependentLinkingEnabled = linking;
  return made;
}

inline std::shared_ptr<const HalvoranConfig> config(bool settings, bool dependents) {
  HalvoranConfig::Values values;
  values.enableSettings = settings;
  values.enableDependents = dependents;
  return std::make_shared<const HalvoranConfig>(std::move(values));
}

// Vav Daz signed in, the organisation with notifications on, settings and dependents enabled,
// three unread for the patient and five for the dependent.
inline State signedInState(std::shared_ptr<const model::Patient> patient,
                           std::shared_ptr<const model::Dependent> dependent = nullptr) {
  auto state = test_support::signedIn(std::move(patient), std::move(dependent));
  state.customer = core::Version<State::CustomerPtr>(customer(true));
  state.config = core::Version<State::ConfigPtr>(config(true, true));
  state.notificationCounts =
      std::make_shared<const core::UnreadCounts>(core::UnreadCounts{{"1", 3}, {"202", 5}});
  return state;
}

// A store with the library's reducers and the test's edits, in the container the UI kit reads;
// the header as the home screen holds it, a child whose view lies in the home screen's view.
class UserHeaderTest : public ::testing::Test {
 protected:
  UserHeaderTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    uikit::ThemeConfiguration::useContainer(container_.get());
  }
  ~UserHeaderTest() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    uikit::setHostNavigationProvider({});
    platform::ResourceBundle::setPath(std::nullopt);
  }

  void dispatch(core::Action action) {
    store_->dispatch(std::move(action));
    ui::test_support::pump();
  }
  // One new state, changed by `edit`.
  void edit(StateEdits::Edit change) {
    edits_->push(std::move(change));
    dispatch(core::App::Action::userChangedSystemFont());
  }
  // Replaces the whole state with `state` (every field a version the header has not seen).
  void replaceState(State state) {
    edit([state = std::move(state)](State& s) { s = state; });
  }

  UserHeaderScreenMakers makers() {
    UserHeaderScreenMakers made;
    made.familyPicker = [this](const std::shared_ptr<uikit::StyledTableView>& table) {
      made_.pickerTables.push_back(table);
      made_.pickers.push_back(std::make_shared<ui::ViewController>());
      return made_.pickers.back();
    };
    made.settings = [this] {
      made_.settings.push_back(std::make_shared<ui::ViewController>());
      return made_.settings.back();
    };
    made.notificationCentre = [this](std::int64_t patientId) {
      made_.centrePatients.push_back(patientId);
      made_.centres.push_back(std::make_shared<ui::ViewController>());
      return made_.centres.back();
    };
    return made;
  }

  // The header, made now, as the home screen holds it; `place` puts the home screen where it
  // shows and returns the window's root (the home screen itself when not given).
  using Placement = std::function<ui::ViewControllerPtr(const ui::ViewControllerPtr& home)>;
  std::shared_ptr<CountingHeader> showHeader(const Placement& place = {}) {
    header_ = std::make_shared<CountingHeader>(makers(), analytics_);
    home_ = std::make_shared<ui::ViewController>();
    home_->addChild(header_);
    home_->view()->addSubview(header_->view());
    header_->didMove(home_);
    window_ = ui::test_support::makeKeyWindow(place ? place(home_) : home_);
    ui::test_support::pump();
    return header_;
  }

  ui::test_support::UiEnvironment env_;
  ui::test_support::ScopedFakeImageLoader loader_;
  std::shared_ptr<StateEdits> edits_ = std::make_shared<StateEdits>();
  std::shared_ptr<core::AppStore> store_ = std::make_shared<core::AppStore>(
      std::make_shared<const core::CombinedReducer<State>>(std::vector<core::ReducerPtr>{
          core::makeMainReducers(env_.runtime()->dateProvider()), edits_}),
      State::initial(*env_.runtime()->dateProvider()), "header.state",
      std::vector<core::MiddlewarePtr>{}, false, env_.runtime());
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env_.runtime(), store_, nullptr);
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  MadeScreens made_;
  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<CountingHeader> header_;
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::shell::user_header_fixture
