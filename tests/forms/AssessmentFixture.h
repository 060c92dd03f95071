#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormPageFixture.h"
#include "core/analytics/AnalyticsSender.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "platform/ui/control/PageControl.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"

namespace halvoran::forms::assessment_fixture {

namespace drive = ui::test_support;
using form_page_fixture::Field;
using form_page_fixture::Screen;
using form_page_fixture::Type;

// Keeps every analytics event the pager sends.
class RecordingEvents final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// Counts the reloads asked for after a submission, and whether the pager had gone by then.
class HeardRefresh final : public RefreshViewDelegate {
 public:
  void refreshView() override {
    ++refreshes;
    const auto presented = root ? root->presentedViewController() : nullptr;
    dismissedFirst = !presented || presented->isBeingDismissed();
  }
  int refreshes = 0;
  bool dismissedFirst = false;
  ui::ViewControllerPtr root;
};

// A screen holding one field of each of the given kinds.
inline std::shared_ptr<const Screen> screenOf(std::vector<Field> fields) {
  return form_page_fixture::screenOf(std::move(fields), {});
}

// A screen with one required text field `name`, prefilled when `prefill` is given.
inline std::shared_ptr<const Screen> requiredTextScreen(
    const std::string& name, std::optional<std::string> prefill = std::nullopt) {
  return screenOf({form_page_fixture::field(Type::text, name, true, std::move(prefill))});
}

// The assessment "intake" of the given screens.
inline model::ActionMessages assessmentOf(std::vector<std::shared_ptr<const Screen>> screens,
                                          std::optional<std::string> name = "intake") {
  model::ActionMessages form;
  form.name = std::move(name);
  form.header = "Intake";
  form.body = "Please answer";
  auto made = std::make_shared<model::ActionMessages::Form>();
  made->screens = std::move(screens);
  form.form = std::move(made);
  return form;
}

// The pager presented in a navigation controller over a root in a key window, over the real store
// and REST client on a scripted session; the signed-in patient is 101.
class AssessmentTest : public ::testing::Test {
 protected:
  explicit AssessmentTest(
      App::State state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(101)))
      : rig_(env_.runtime(), std::move(state)) {
    heard_->root = root_;
  }
  ~AssessmentTest() override { ui::PageControl::resetAppearance(); }

  std::shared_ptr<AssessmentsViewController> open(model::ActionMessages form,
                                                  bool shouldSendStreamId = false) {
    pager_ = AssessmentsViewController::make(std::move(form), shouldSendStreamId, events_);
    pager_->setRefreshDelegate(heard_);
    root_->present(uikit::styled(pager_), false);
    drive::settle();
    return pager_;
  }

  // The text field of the shown page's field view `i`.
  std::shared_ptr<ui::TextField> textField(std::size_t i = 0) const {
    const auto& shown = pager_->pageViewController()->viewControllers().at(0);
    const auto page = std::static_pointer_cast<AssessmentScreenViewController>(shown);
    return std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(
               page->page().fieldViews().at(i))
        ->textField();
  }
  // Types `text` into the shown page's field `i` and ends editing there.
  void answer(const std::string& text, std::size_t i = 0) {
    const auto field = textField(i);
    ASSERT_TRUE(drive::focus(*field));
    drive::type(*field, text);
    drive::endEditing(*pager_->view());
  }
  void clear(std::size_t i = 0) {
    const auto field = textField(i);
    ASSERT_TRUE(drive::focus(*field));
    drive::replace(*field, {0, field->text().size()}, "");
    drive::endEditing(*pager_->view());
  }
  bool shown(const std::shared_ptr<ui::View>& container) const { return !container->isHidden(); }
  // The event names sent so far, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : events_->events) {
      names.emplace_back(event.at("event_name").as_string());
    }
    return names;
  }
  std::vector<std::string> submissions() const {
    std::vector<std::string> posts;
    for (const auto& sent : rig_.sent()) {
      if (sent.starts_with("POST action_messages/")) posts.push_back(sent);
    }
    return posts;
  }
  boost::json::value submissionBody(std::size_t i) const {
    const auto posts = submissions();
    EXPECT_GT(posts.size(), i);
    if (posts.size() <= i) return nullptr;
    return boost::json::parse(posts[i].substr(posts[i].find('{')));
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  halvoran::test_support::ScriptedScreenRig rig_;
  const ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(root_);
  const std::shared_ptr<RecordingEvents> events_ = std::make_shared<RecordingEvents>();
  const std::shared_ptr<HeardRefresh> heard_ = std::make_shared<HeardRefresh>();
  std::shared_ptr<AssessmentsViewController> pager_;
};

}  // namespace halvoran::forms::assessment_fixture
