/*
 * Opens the user header's three screens (family picker, settings, notification centre) on phone
 * and pad, with and without a host navigation controller and a split. Each time it checks who
 * pushed or presented the screen, with which style, and whether it animated. Presentations are
 * read from PresentationLog and pushes from a navigation delegate. Presenters are named by mapping
 * each controller's description to a short label. Further tests cover animation while a test suite
 * runs, the picker's table and bar tint, taps that must do nothing, a header without makers, and
 * the bell's event and target patient.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/SplitViewController.h"
#include "shell/UserHeaderFixture.h"
#include "support/ui/GestureDriver.h"

namespace halvoran::shell {
namespace user_header_opening_test {

using core::App::State;
using ui::ModalPresentationStyle;
using user_header_fixture::config;
using user_header_fixture::customer;
using user_header_fixture::signedInState;
using user_header_fixture::timDaz;
using user_header_fixture::vavDaz;

// SCOPED_TRACE prints these as integers: familyPicker 0, settings 1, notificationCentre 2.
enum class Opens { familyPicker, settings, notificationCentre };
enum class Device { phone, pad };

// How a screen was opened: "nothing", "pushed onto host", or "presented by <who>" with the
// wrapper's style and the animated flag.
struct Outcome {
  std::string how;
  // Outcome{"nothing"} takes these defaults, so it equals only an outcome with automatic style and
  // animated true, which is what outcome() returns for nothing.
  ModalPresentationStyle style = ModalPresentationStyle::automatic;
  bool animated = true;

  // The defaulted equality compares all three fields.
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.how << " (style " << static_cast<int>(o.style) << ", "
               << (o.animated ? "animated" : "not animated") << ")";
  }
};

struct PushRecorder final : ui::NavigationControllerDelegate {
  // Records the animated flag of each transition the host shows; outcome() expects exactly one
  // after a push.
  void willShow(ui::NavigationController&, ui::ViewController&, bool animated) override {
    pushes.push_back(animated);
  }
  std::vector<bool> pushes;
};

// The header on the home screen, optionally as the second column of a split, optionally inside
// the host's navigation controller, which the library then knows as the host's.
class UserHeaderOpeningTest : public user_header_fixture::UserHeaderTest {
 protected:
  UserHeaderOpeningTest() {
    // Vav with one dependent and dependents enabled, so the picker is offered; each test starts
    // with an empty presentation log.
    replaceState(signedInState(vavDaz({timDaz()})));
    ui::PresentationLog::clear();
  }
  // Clears the global test-suite flag, which one test turns on.
  ~UserHeaderOpeningTest() override { platform::setRunningTestSuite(false); }

  // Builds the window's root from the inside out: home, then optionally a split with primary
  // beside home, then optionally the host wrapping that. For example, split and host give host
  // around split around primary and home.
  void place(Device device, bool hostNavigation, bool split) {
    ui::test_support::setIdiom(device == Device::pad ? ui::UserInterfaceIdiom::pad
                                                     : ui::UserInterfaceIdiom::phone);
    showHeader([&](const ui::ViewControllerPtr& home) {
      ui::ViewControllerPtr root = home;
      if (split) {
        split_ = std::make_shared<ui::SplitViewController>();
        primary_ = std::make_shared<ui::ViewController>();
        split_->setViewControllers({primary_, home});
        root = split_;
      }
      if (hostNavigation) {
        host_ = ui::NavigationController::make(root);
        host_->setDelegate(pushes_);
        // Registers the host so the library finds it as the host's navigation controller.
        uikit::setHostNavigationProvider([host = host_] { return host; });
        root = host_;
      }
      return root;
    });
    // Log entries name their presenter by description, and this map turns that back into a short
    // label.
    names_ = {{home_->description(), "home"}};
    if (split_) names_[split_->description()] = "split";
    if (primary_) names_[primary_->description()] = "primary";
    if (host_) names_[host_->description()] = "host";
    // Clears anything logged while placing, so only what open() triggers is counted.
    ui::PresentationLog::clear();
  }

  void open(Opens what) {
    switch (what) {
      case Opens::familyPicker:
        // The picker is opened by a tap recogniser on the tap area, while the other two are
        // buttons.
        ui::test_support::fireTap(*header_->tapArea());
        break;
      case Opens::settings:
        ui::test_support::tap(*header_->settingsButton());
        break;
      case Opens::notificationCentre:
        ui::test_support::tap(*header_->notificationBadgeButton());
        break;
    }
    // Lets transitions finish before outcome() reads the hierarchy.
    ui::test_support::settle();
  }

  const std::vector<ui::ViewControllerPtr>& made(Opens what) const {
    switch (what) {
      case Opens::familyPicker:
        return made_.pickers;
      case Opens::settings:
        return made_.settings;
      case Opens::notificationCentre:
        // Breaks out to the return below, so every path returns a list.
        break;
    }
    return made_.centres;
  }

  // Checks that the one screen made is what was pushed or presented, and says how.
  Outcome outcome(Opens what) {
    const auto& screens = made(what);
    // More than one controller on the host means a push happened. It must have pushed the single
    // made screen, with one push recorded, and style is reported as automatic.
    if (host_ && host_->viewControllers().size() > 1) {
      EXPECT_EQ(screens.size(), 1U);
      EXPECT_EQ(host_->topViewController(), screens.empty() ? nullptr : screens.front());
      EXPECT_EQ(pushes_->pushes.size(), 1U);
      return {"pushed onto host", ModalPresentationStyle::automatic,
              !pushes_->pushes.empty() && pushes_->pushes.back()};
    }
    const auto log = ui::PresentationLog::entries();
    // No push and no presentation means nothing opened, with the default style and animated flag.
    if (log.empty()) return {"nothing"};
    EXPECT_EQ(log.size(), 1U);
    const auto& entry = log.front();
    // The wrapper is read from the named presenter and must be a navigation controller whose root
    // is the made screen; style and animation come from the log entry.
    const auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(
        presenterNamed(names_[entry.presenter])->presentedViewController());
    EXPECT_TRUE(wrapper && screens.size() == 1 && wrapper->viewControllers().front() == screens[0])
        << "the made screen is the root of the presented wrapper";
    return {"presented by " + names_[entry.presenter], entry.style, entry.animated};
  }

  ui::ViewControllerPtr presenterNamed(const std::string& name) const {
    if (name == "primary") return primary_;
    if (name == "host") return host_;
    if (name == "split") return split_;
    // Covers "home" and any unmapped presenter: operator[] above yields an empty name for those.
    return home_;
  }

  std::shared_ptr<ui::SplitViewController> split_;
  std::shared_ptr<ui::ViewController> primary_;
  std::shared_ptr<ui::NavigationController> host_;
  std::shared_ptr<PushRecorder> pushes_ = std::make_shared<PushRecorder>();
  std::map<std::string, std::string> names_;
};

TEST_F(UserHeaderOpeningTest, EachScreenOpensWhereTheDeviceAndTheHierarchySay) {
  const Outcome nothing{"nothing"};
  const Outcome fromPrimary{"presented by primary", ModalPresentationStyle::formSheet};
  const Outcome fromHost{"presented by host"};
  const Outcome fromHome{"presented by home"};
  const Outcome fromSplit{"presented by split"};
  const Outcome sheetFromHost{"presented by host", ModalPresentationStyle::formSheet};
  const Outcome pushed{"pushed onto host"};
  struct Case {
    Device device;
    bool host;
    bool split;
    Outcome picker;
    Outcome settings;
    Outcome centre;
  };
  // Settings never opens without a host. With a host it is pushed on phone and presented as a form
  // sheet by the host on pad. The picker and the centre are presented by primary as a form sheet
  // whenever there is a split, otherwise by the host if there is one, otherwise by home.
  const std::vector<Case> cases = {
      {Device::phone, false, false, fromHome, nothing, fromHome},
      {Device::phone, false, true, fromPrimary, nothing, fromPrimary},
      {Device::phone, true, false, fromHost, pushed, fromHost},
      {Device::phone, true, true, fromPrimary, pushed, fromPrimary},
      {Device::pad, false, false, fromHome, nothing, fromHome},
      {Device::pad, false, true, fromPrimary, nothing, fromPrimary},
      {Device::pad, true, false, fromHost, sheetFromHost, fromHost},
      {Device::pad, true, true, fromPrimary, sheetFromHost, fromPrimary},
  };
  for (const auto& c : cases) {
    for (const auto what : {Opens::familyPicker, Opens::settings, Opens::notificationCentre}) {
      SCOPED_TRACE(std::string(c.device == Device::pad ? "pad" : "phone") +
                   (c.host ? ", host navigation" : ", no host navigation") +
                   (c.split ? ", split" : "") + ", opening " +
                   std::to_string(static_cast<int>(what)));
      // The fixture is shared by every case, so each case drops the previous hierarchy, pushes,
      // made screens and host provider before placing a fresh header.
      split_.reset();
      primary_.reset();
      host_.reset();
      pushes_->pushes.clear();
      made_ = {};
      uikit::setHostNavigationProvider({});
      place(c.device, c.host, c.split);
      open(what);
      const auto& expected = what == Opens::familyPicker ? c.picker
                             : what == Opens::settings   ? c.settings
                                                         : c.centre;
      EXPECT_EQ(outcome(what), expected);
      if (primary_) {
        // Primary must define the presentation context exactly when it was the presenter.
        EXPECT_EQ(primary_->definesPresentationContext(), expected == fromPrimary);
      }
      if (host_) {
        // The form-sheet style belongs to the presented wrapper and must not leak onto the host
        // itself.
        EXPECT_EQ(host_->modalPresentationStyle(), ModalPresentationStyle::automatic)
            << "the host's own controller keeps its style";
      }
    }
  }
}

TEST_F(UserHeaderOpeningTest, WhileATestSuiteRunsNothingAnimates) {
  // The destructor turns this flag back off.
  platform::setRunningTestSuite(true);
  for (const auto what : {Opens::familyPicker, Opens::settings, Opens::notificationCentre}) {
    made_ = {};
    pushes_->pushes.clear();
    uikit::setHostNavigationProvider({});
    host_.reset();
    place(Device::pad, true, false);
    open(what);
    EXPECT_FALSE(outcome(what).animated);
  }
  // A push on phone must not animate either.
  place(Device::phone, true, false);
  open(Opens::settings);
  EXPECT_EQ(outcome(Opens::settings), (Outcome{"pushed onto host", {}, false}));
}

TEST_F(UserHeaderOpeningTest, ThePickerListsInAGroupedLibraryTableUnderTheHostsBar) {
  place(Device::phone, true, false);
  // The tint is set on the host's bar before opening, and the picker's wrapper must carry the same
  // tint.
  host_->navigationBar()->setBarTintColor(ui::Color(0, 0.5, 0));
  open(Opens::familyPicker);
  ASSERT_EQ(made_.pickerTables.size(), 1U);
  EXPECT_EQ(made_.pickerTables[0]->style(), ui::TableViewStyle::grouped);
  const auto wrapper =
      std::dynamic_pointer_cast<ui::NavigationController>(host_->presentedViewController());
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->navigationBar()->barTintColor(), ui::Color(0, 0.5, 0));
}

TEST_F(UserHeaderOpeningTest, TapsOnAvatarOrNameDoNothingWhileTheFamilyIsNotOffered) {
  struct Case {
    std::string name;
    State state;
  };
  // Dependents are switched off in the config although a dependent exists; the second case has no
  // dependent while customer(true) leaves linking off.
  auto noDependents = signedInState(vavDaz({timDaz()}));
  noDependents.config = core::Version<State::ConfigPtr>(config(true, false));
  auto alone = signedInState(vavDaz());
  const std::vector<Case> cases = {{"dependents disabled", noDependents},
                                   {"no dependent, no linking", alone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The state goes in first, because place builds a fresh header that reads the current state.
    replaceState(c.state);
    place(Device::phone, false, false);
    open(Opens::familyPicker);
    EXPECT_TRUE(made_.pickers.empty());
    EXPECT_TRUE(ui::PresentationLog::entries().empty());
  }
}

TEST_F(UserHeaderOpeningTest, AMissingMakerOpensNothing) {
  place(Device::pad, true, true);
  // Drops the fixture's header, so only the new one, made with no makers, acts.
  header_ = nullptr;
  const auto header = UserHeaderViewController::make({}, analytics_);
  home_->addChild(header);
  home_->view()->addSubview(header->view());
  header->didMove(home_);
  ui::test_support::pump();
  // Each action is called directly, and none of them pushes or presents.
  header->showFamilyPicker();
  header->presentSettings();
  header->inAppNotificationBadgeButtonTapped();
  ui::test_support::settle();
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
  EXPECT_EQ(host_->viewControllers().size(), 1U);
  EXPECT_EQ(analytics_->events.size(), 1U) << "the tap is still counted";
}

// ---- the bell's event

std::string metadataText(const boost::json::object& event) {
  // Compares serialised text, so the key order in the metadata is checked as well.
  return boost::json::serialize(event.at("metadata"));
}

TEST_F(UserHeaderOpeningTest, BellTapsSendOneEventEachWithTheShownPersonsCount) {
  place(Device::phone, false, false);
  // Only the patient's count, 3, is left, and it arrives after the header is shown.
  edit([](State& s) {
    s.notificationCounts = std::make_shared<const core::UnreadCounts>(core::UnreadCounts{{"1", 3}});
  });
  header_->inAppNotificationBadgeButtonTapped();
  // Dismissing between taps lets the second tap present again; both taps make a centre for patient
  // 1.
  home_->dismiss(false);
  ui::test_support::settle();
  header_->inAppNotificationBadgeButtonTapped();
  ASSERT_EQ(analytics_->events.size(), 2U);
  // customer_id 77 comes from the fixture's customer, and "open:3" is the count set above.
  const std::string expected = R"({"page_name":"patient_stream_selector","patient_type":"patient",)"
                               R"("activity_type":"notification_center","customer_id":77,)"
                               R"("button_type":"notification_center","detail":"open:3"})";
  for (const auto& event : analytics_->events) {
    EXPECT_EQ(event.at("event_name"), "product_patient_care");
    EXPECT_EQ(metadataText(event), expected);
  }
  EXPECT_EQ(made_.centrePatients, (std::vector<std::int64_t>{1, 1}));
}

TEST_F(UserHeaderOpeningTest, BellTapWhileADependentIsShownOpensTheDependentsCentre) {
  // Tim, id 202, is the shown person, and his count of 5 gives "open:5".
  replaceState(signedInState(vavDaz({timDaz()}), timDaz()));
  place(Device::phone, false, false);
  ui::test_support::tap(*header_->notificationBadgeButton());
  ui::test_support::settle();
  EXPECT_EQ(made_.centrePatients, (std::vector<std::int64_t>{202}));
  ASSERT_EQ(analytics_->events.size(), 1U);
  const auto& metadata = analytics_->events[0].at("metadata").as_object();
  EXPECT_EQ(metadata.at("patient_type"), "dependent");
  EXPECT_EQ(metadata.at("detail"), "open:5");
}

TEST_F(UserHeaderOpeningTest, BellTapWithoutAShownPersonOrACustomer) {
  // The initial state has nobody signed in, but a customer is set, so the missing person alone
  // stops the tap.
  auto nobody = State::initial(*env_.runtime()->dateProvider());
  nobody.customer = core::Version<State::CustomerPtr>(customer(true));
  replaceState(nobody);
  place(Device::phone, false, false);
  ASSERT_FALSE(header_->currentPatientId());
  header_->inAppNotificationBadgeButtonTapped();
  ui::test_support::settle();
  EXPECT_TRUE(made_.centrePatients.empty());
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
  EXPECT_TRUE(analytics_->events.empty());

  auto noCustomer = signedInState(vavDaz());
  // The customer is cleared while Vav stays signed in.
  noCustomer.customer = core::Version<State::CustomerPtr>(nullptr);
  replaceState(noCustomer);
  // Placing again builds a new header for this state and clears the log.
  place(Device::phone, false, false);
  header_->inAppNotificationBadgeButtonTapped();
  ui::test_support::settle();
  EXPECT_EQ(made_.centrePatients, (std::vector<std::int64_t>{1})) << "the centre opens";
  EXPECT_EQ(ui::PresentationLog::entries().size(), 1U);
  EXPECT_TRUE(analytics_->events.empty()) << "no event without a customer";
}

}  // namespace user_header_opening_test
}  // namespace halvoran::shell
