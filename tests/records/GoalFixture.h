#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "model/MembershipStream.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/table/TableView.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/net/FakeURLSession.h"
#include "support/net/HeldURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records::goal_testing {

// True once `state` has `streamId` open with its events loaded.
inline bool openWithEvents(const App::State& state, const std::string& streamId) {
  const auto& stream = state.activeStream->stream.value();
  return stream && stream->id == streamId && !state.activeStream->events->empty();
}

// The patient-care events it was given, and their button types.
class RecordingCare final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override {
    buttons.emplace_back(event.at("metadata").at("button_type").as_string());
    events.push_back(event);
  }
  std::vector<std::string> buttons;
  std::vector<boost::json::object> events;
};

// The real main store with `user` signed in and the patient's streams "42" and "43" on the home
// cards, the REST client over a scripted session, and installed effect ports.
class GoalStoreTest : public ::testing::Test {
 protected:
  GoalStoreTest() {
    restart(test_support::makePatient(101));
    core::EffectPorts ports;
    ports.mainQueue = env_.runtime()->mainQueue();
    ports.animated = false;
    previousPorts_ = uikit::installEffectPorts(ports);
  }
  ~GoalStoreTest() override {
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  // Signs `user` in on a new store and container whose REST client sends through `session`
  // (the scripted session when none is given); `edit` changes the first state further.
  void restart(std::shared_ptr<const model::Patient> user,
               std::shared_ptr<net::NetworkURLSession> session = nullptr,
               const std::function<void(App::State&)>& edit = {}) {
    const auto& runtime = env_.runtime();
    auto state = test_support::signedIn(std::move(user));
    state.models.edit().streamViewModels = Version(Models::StreamViewModels{
        {101, {test_support::makeCard("42", 101), test_support::makeCard("43", 101)}}});
    if (edit) edit(state);
    auto made = test_support::makeStoreContainer(runtime, std::move(state),
                                                 session ? std::move(session) : session_);
    store_ = std::move(made.store);
    container_ = std::move(made.container);
    uikit::ThemeConfiguration::useContainer(container_.get());
  }
  std::string openStream() const {
    const auto& stream = store_->state()->activeStream->stream.value();
    return stream ? stream->id : "";
  }

  const ui::test_support::UiEnvironment env_;
  const ui::test_support::InstalledRecordingHud hud_;
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(env_.runtime());
  std::shared_ptr<AppStore> store_;
  std::unique_ptr<DI> container_;
  core::EffectPorts previousPorts_;
};

// A records list over that store whose requests wait for the test's answers, with the source
// tree's resource bundle and its pictures, and the patient-care events recorded.
class HeldListTest : public GoalStoreTest {
 protected:
  HeldListTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
  }
  ~HeldListTest() override {
    held_->drop();
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // Answers held request `index` and lets the answer reach the screen.
  void answer(std::size_t index, net::DataResult result) {
    held_->answer(index, std::move(result));
    ui::test_support::pump();
  }
  void answer(std::size_t index, const std::string& body) {
    answer(index, testing_net::httpAnswer(200, body));
  }
  // Pulls the list down; whether that started a refresh.
  static bool pull(ui::TableView& table) {
    const bool taken = ui::test_support::pullToRefresh(table);
    ui::test_support::pump();
    return taken;
  }
  // The last row of `section` is about to show, as a scroll to it would tell the table's delegate.
  static void lastRowShows(ui::TableView& table, std::size_t section) {
    const auto rows = table.numberOfRows(section);
    const auto delegate = table.delegate();
    ASSERT_GT(rows, 0U);
    ASSERT_NE(delegate, nullptr);
    ui::TableViewCell cell;
    delegate->willDisplay(table, cell, {section, rows - 1});
    ui::test_support::pump();
  }

  const std::shared_ptr<testing_net::HeldURLSession> held_ =
      std::make_shared<testing_net::HeldURLSession>(session_);
  const std::shared_ptr<RecordingCare> care_ = std::make_shared<RecordingCare>();
};

}  // namespace halvoran::records::goal_testing
