/*
 * Checks the user header against the app store. Each test puts a state in the store through the
 * fixture's replaceState, dispatch or edit, shows the header, and reads back what its views
 * display. shownBy reduces the views to one Shown value, so a table of states can be compared one
 * value at a time, and a failure prints both sides. The reaction tests count the refreshes of the
 * fixture's header to prove that only changed watched fields cause work and that the family red
 * dot moves only with its own versions. The layout tests compare active constraints, fonts and
 * accessibility settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/state/models/Models.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/values/Font.h"
#include "shell/UserHeaderFixture.h"

namespace halvoran::shell {
namespace user_header_test {

using core::App::State;
using ui::LayoutAttribute;
using ui::test_support::constraintsOf;
using user_header_fixture::config;
using user_header_fixture::customer;
using user_header_fixture::signedInState;
using user_header_fixture::timDaz;
using user_header_fixture::vavDaz;
namespace Action = core::App;

// What the header shows.
struct Shown {
  std::string name;
  std::optional<std::string> picture;  // the large avatar's picture; none: its initials show
  std::string initials;
  // Every hidden flag defaults to true, the badge to zero and badgeVisible to false, so a default
  // Shown is a header that shows none of these parts.
  bool lilHidden = true;
  std::optional<std::string> lilPicture;
  bool bellHidden = true;
  // The count and the label's visibility are recorded apart, so a count that is set but not
  // displayed fails differently from a missing count.
  std::int64_t badge = 0;
  bool badgeVisible = false;
  bool familyHidden = true;
  bool settingsHidden = true;
  std::optional<std::int64_t> patientId;

  // The defaulted equality compares every field, so one EXPECT_EQ catches any single view out of
  // place, and operator<< lets gtest print both values on a mismatch.
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
    // An empty optional prints as "none", and a hidden little avatar prints as "hidden" instead of
    // its picture.
    const auto text = [](const std::optional<std::string>& v) { return v ? *v : "none"; };
    return out << "{name '" << s.name << "', picture " << text(s.picture) << ", initials "
               << s.initials << ", lil " << (s.lilHidden ? "hidden" : text(s.lilPicture))
               << ", bell " << (s.bellHidden ? "hidden" : "shown") << " " << s.badge
               << (s.badgeVisible ? " visible" : " invisible") << ", family "
               << (s.familyHidden ? "hidden" : "shown") << ", settings "
               << (s.settingsHidden ? "hidden" : "shown") << ", id "
               << (s.patientId ? std::to_string(*s.patientId) : "none") << "}";
  }
};

// A hidden image view counts as no picture even if it still holds a URL; only a shown one reports
// its current URL.
std::optional<std::string> pictureOf(uikit::AvatarView& avatar) {
  const auto& image = avatar.imageView();
  if (image->isHidden()) return std::nullopt;
  return image->currentUrl();
}

Shown shownBy(UserHeaderViewController& header) {
  Shown shown;
  // A label with no text reads as "", so no text and an empty string compare equal here.
  shown.name = header.nameLabel()->text().value_or("");
  shown.picture = pictureOf(*header.avatar());
  shown.initials = header.avatar()->initialsLabel()->text().value_or("");
  shown.lilHidden = header.lilAvatar()->isHidden();
  shown.lilPicture = pictureOf(*header.lilAvatar());
  const auto& bell = *header.notificationBadgeButton();
  shown.bellHidden = bell.isHidden();
  shown.badge = bell.badgeCount();
  // Only an alpha of exactly 1 counts as visible; a partly faded label counts as invisible.
  shown.badgeVisible = bell.badgeLabel()->alpha() == 1;
  shown.familyHidden = header.family()->isHidden();
  shown.settingsHidden = header.settingsView()->isHidden();
  shown.patientId = header.currentPatientId();
  return shown;
}

using user_header_fixture::UserHeaderTest;

TEST_F(UserHeaderTest, HeaderShowsThePersonTheStateNames) {
  const std::string vav = "https://img.example.test/vav.png";
  const std::string tim = "https://img.example.test/tim.png";
  // Vav Daz signed in alone: picture vav with initials RD, little avatar hidden, bell shown with 3
  // visible, family hidden, settings shown, patient id 1.
  const Shown patientShown{"Vav Daz", vav,  "RD",  true, std::nullopt, false, 3,
                           true,      true, false, 1};
  // Builds Vav Daz, applies one change to the patient, then signs in with it, so a case differs
  // from patientShown in a single field.
  const auto patientWith = [](auto change) {
    auto patient = vavDaz();
    change(*patient);
    return signedInState(patient);
  };
  const auto withTim = signedInState(vavDaz({timDaz()}));
  struct Case {
    std::string name;
    State state;
    Shown shown;
    // When set, the header is shown on this state first and then switched to `state`, so the case
    // checks a change after the header exists rather than its first state.
    std::optional<State> before = std::nullopt;
  };
  std::vector<Case> cases;
  cases.push_back({"display first name", signedInState(vavDaz()), patientShown});
  auto raradu = patientShown;
  raradu.name = "Raradu Daz";
  // Without a display first name the header shows "Raradu Daz", so the name falls back to another
  // field.
  cases.push_back(
      {"first name", patientWith([](model::Patient& p) { p.displayFirstName.reset(); }), raradu});
  // Tim as current dependent: the large avatar shows Tim's picture and TD, the little one shows
  // Vav's picture, the badge is 5, family is shown and the id is 202.
  cases.push_back({"dependent",
                   signedInState(vavDaz({timDaz()}), timDaz()),
                   {"Tim Daz", tim, "TD", false, vav, false, 5, true, false, false, 202}});
  auto initialsOnly = patientShown;
  initialsOnly.picture.reset();
  // An empty address and the default-profile address (the next case) both leave no picture, so the
  // initials show.
  cases.push_back({"empty address",
                   patientWith([](model::Patient& p) { p.profileImageUrl.clear(); }),
                   initialsOnly});
  cases.push_back({"default picture", patientWith([](model::Patient& p) {
                     p.profileImageUrl = "https://img.example.test/images/default-profile.png";
                   }),
                   initialsOnly});
  // An empty count table gives badge 0 with its label invisible, while the bell stays shown.
  auto noCount = signedInState(vavDaz());
  noCount.notificationCounts = std::make_shared<const core::UnreadCounts>();
  auto zero = patientShown;
  zero.badge = 0;
  zero.badgeVisible = false;
  cases.push_back({"no count stored", noCount, zero});
  // customer(false) hides the bell, and its badge reads 0 although the state still holds the count
  // that gave 3.
  auto disabled = signedInState(vavDaz());
  disabled.customer = core::Version<State::CustomerPtr>(customer(false));
  auto bellOff = zero;
  bellOff.bellHidden = true;
  cases.push_back({"notifications disabled", disabled, bellOff});
  // With no customer the bell is hidden, but a dependent still shows the family button.
  auto noCustomer = withTim;
  noCustomer.customer = core::Version<State::CustomerPtr>(nullptr);
  auto familyShown = bellOff;
  familyShown.familyHidden = false;
  cases.push_back({"no customer, a dependent", noCustomer, familyShown});
  auto alone = signedInState(vavDaz());
  alone.customer = core::Version<State::CustomerPtr>(nullptr);
  cases.push_back({"no customer, no dependent", alone, bellOff});
  // customer(true, true) shows the family button with no dependent at all.
  auto linking = signedInState(vavDaz());
  linking.customer = core::Version<State::CustomerPtr>(customer(true, true));
  auto linked = patientShown;
  linked.familyHidden = false;
  cases.push_back({"dependent linking", linking, linked});
  cases.push_back({"dependents shown", withTim, linked});
  auto noDependents = withTim;
  // config(true, false) hides the family button even though Tim is a dependent.
  noDependents.config = core::Version<State::ConfigPtr>(config(true, false));
  cases.push_back({"dependents disabled", noDependents, patientShown});
  auto noSettings = signedInState(vavDaz());
  noSettings.config = core::Version<State::ConfigPtr>(config(false, true));
  auto gearless = patientShown;
  gearless.settingsHidden = true;
  cases.push_back({"settings disabled", noSettings, gearless});
  auto signedOut = signedInState(vavDaz());
  signedOut.currentUser = core::Version<State::UserPtr>(nullptr);
  // With the user removed after showing, the name is a single space, the picture is gone but the
  // initials RD stay, the bell is hidden and the id stays 1.
  cases.push_back({"no user",
                   signedOut,
                   {" ", std::nullopt, "RD", true, std::nullopt, false, 0, false, true, false, 1},
                   signedInState(vavDaz())});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is built on `before` when there is one, so its first state can differ from the
    // one checked.
    replaceState(c.before.value_or(c.state));
    const auto header = showHeader();
    if (c.before) replaceState(c.state);
    EXPECT_EQ(shownBy(*header), c.shown);
  }
}

// The header is made directly, not through showHeader, to see it before the store's first state
// reaches it: the patient id and the settings flag are read at construction and set-up, while the
// name and the refreshes wait for pump to run the loop.
TEST_F(UserHeaderTest, BeforeTheFirstStateTheBellIsHiddenAndTheNameEmpty) {
  replaceState(signedInState(vavDaz()));
  const auto header = std::make_shared<user_header_fixture::CountingHeader>(makers(), analytics_);
  EXPECT_EQ(header->currentPatientId(), 1) << "read from the store when made";
  header->loadViewIfNeeded();
  EXPECT_TRUE(header->notificationBadgeButton()->isHidden());
  EXPECT_FALSE(header->settingsView()->isHidden()) << "the configuration read at set-up";
  EXPECT_FALSE(header->nameLabel()->text().has_value());
  EXPECT_EQ(header->refreshes, 0);
  ui::test_support::pump();
  EXPECT_EQ(header->nameLabel()->text(), "Vav Daz");
}

// ---- reactions to the store

TEST_F(UserHeaderTest, FirstStateRunsEveryReaction) {
  // The store is filled by four actions before the header exists, so the first state it receives
  // carries every watched field.
  dispatch(Action::Action::updateCurrentUser(vavDaz({timDaz()})));
  dispatch(Action::Action::updateCustomer(customer(true)));
  dispatch(Action::Action::configUpdated(config(true, true)));
  dispatch(Action::Action::updateNotificationCount({{"202", 2}}));
  // The dot is asserted in the store first, so a missing dot in the header points at the header
  // and not at the reducer.
  ASSERT_TRUE(store_->state()->models->redDots.value().showFamilyButtonRedDot);
  const auto header = showHeader();
  // The first state runs five reactions at once.
  EXPECT_EQ(header->refreshes, 5);
  EXPECT_TRUE(header->family()->showRedDot());
  EXPECT_EQ(header->family()->button()->accessibilityLabel(), "My Family, red dot shown");
  EXPECT_EQ(header->nameLabel()->text(), "Vav Daz");
}

TEST_F(UserHeaderTest, EachChangedFieldRefreshesOnceAndOnlyRedDotVersionsMoveTheDot) {
  replaceState(signedInState(vavDaz({timDaz()})));
  const auto header = showHeader();
  ASSERT_EQ(header->refreshes, 5);
  // The dot is forced on against the store, so any rerun of the red-dot reaction in the cases
  // below would clear it and fail the check at the end of the loop.
  header->family()->setShowRedDot(true);  // the store says false: a rerun would clear it
  struct Case {
    std::string name;
    user_header_fixture::StateEdits::Edit edit;
    int refreshes;
  };
  const std::vector<Case> cases = {
      {"nothing watched", [](State&) {}, 0},
      {"cards alone",
       [](State& s) {
         // Replacing the stream view models alone counts as one refresh.
         s.models.edit().streamViewModels = core::Version(core::Models::StreamViewModels{});
       },
       1},
      {"config, customer and user",
       [](State& s) {
         // Three fields replaced in one edit give three refreshes, one per field.
         s.config = core::Version<State::ConfigPtr>(config(true, true));
         s.customer = core::Version<State::CustomerPtr>(customer(true));
         s.currentUser = core::Version<State::UserPtr>(vavDaz({timDaz()}));
       },
       3},
      {"dependent",
       [](State& s) { s.currentDependent = core::Version(s.currentDependent.value()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Refreshes accumulate over the cases, so each case measures its own difference.
    const auto before = header->refreshes;
    edit(c.edit);
    EXPECT_EQ(header->refreshes - before, c.refreshes);
    EXPECT_TRUE(header->family()->showRedDot());
  }
}

TEST_F(UserHeaderTest, RedDotFollowsTheRedDotVersions) {
  dispatch(Action::Action::updateCurrentUser(vavDaz({timDaz()})));
  const auto header = showHeader();
  EXPECT_FALSE(header->family()->showRedDot());
  // A count of 2 for id 202 (Tim) turns the dot on, and a count of 0 turns it off; both the flag
  // and the dot view are checked.
  dispatch(Action::Action::updateNotificationCount({{"202", 2}}));
  EXPECT_TRUE(header->family()->showRedDot());
  EXPECT_FALSE(header->family()->redDot()->isHidden());
  dispatch(Action::Action::updateNotificationCount({{"202", 0}}));
  EXPECT_FALSE(header->family()->showRedDot());
  EXPECT_TRUE(header->family()->redDot()->isHidden());
}

TEST_F(UserHeaderTest, SigningOutRefreshesOncePerClearedField) {
  dispatch(Action::Action::updateCurrentUser(vavDaz({timDaz()})));
  dispatch(Action::Action::updateCustomer(customer(true)));
  const auto header = showHeader();
  const auto before = header->refreshes;
  // Logging out clears four watched fields, giving four refreshes; the name becomes a single space
  // and the patient id stays 1.
  dispatch(Action::Action::loggedOut());
  EXPECT_EQ(header->refreshes - before, 4) << "customer, user, dependent and cards";
  EXPECT_EQ(header->nameLabel()->text(), " ");
  EXPECT_EQ(header->currentPatientId(), 1);
  EXPECT_TRUE(header->notificationBadgeButton()->isHidden());
}

TEST_F(UserHeaderTest, BadgeIsSetOnEveryStateAndATurnOnAnnouncesOnce) {
  auto off = signedInState(vavDaz());
  off.customer = core::Version<State::CustomerPtr>(customer(false));
  // A count of 2 is stored while notifications are off, so the badge must read 0 until they turn
  // on.
  off.notificationCounts = std::make_shared<const core::UnreadCounts>(core::UnreadCounts{{"1", 2}});
  replaceState(off);
  const auto header = showHeader();
  const auto& bell = *header->notificationBadgeButton();
  EXPECT_EQ(bell.badgeCount(), 0);
  // Clears earlier announcements, so only those after this line are compared.
  ui::Accessibility::reset();
  dispatch(Action::Action::updateCustomer(customer(true)));
  EXPECT_EQ(bell.badgeCount(), 2);
  EXPECT_FALSE(bell.isHidden());
  // The hand-set 9 is overwritten by the next state, even one that changes nothing watched, so the
  // count is applied on every state.
  header->notificationBadgeButton()->updateBadge(9);
  edit([](State&) {});
  EXPECT_EQ(bell.badgeCount(), 2) << "a state that changes nothing watched sets the count too";
  // Two announcements, for turning on and for the hand-set 9; going back from 9 to 2 adds none.
  EXPECT_EQ(ui::Accessibility::announcements(),
            (std::vector<std::string>{"New in-app notification", "New in-app notification"}))
      << "turning on, then the 9 put in by hand";
}

TEST_F(UserHeaderTest, TheSubscriptionHoldsTheHeaderWeakly) {
  replaceState(signedInState(vavDaz()));
  // After every strong reference the test holds is dropped, the weak pointer must expire, so the
  // store's subscription does not keep the header alive; the dispatch then runs with no header
  // left.
  std::weak_ptr<UserHeaderViewController> weak = showHeader();
  header_->removeFromParent();
  header_.reset();
  home_.reset();
  window_.reset();
  EXPECT_TRUE(weak.expired());
  dispatch(Action::Action::updateCustomer(customer(true)));
}

// ---- layout

// The one active constraint that places `view`'s `attribute`, described.
std::string rule(const ui::View& view, LayoutAttribute attribute) {
  // constraintsOf can return constraints where the view is the second item, so only those with the
  // view and attribute first are kept.
  std::vector<ui::ConstraintPtr> found;
  for (const auto& c : constraintsOf(view, attribute)) {
    if (c->firstItem().get() == &view && c->firstAttribute() == attribute) found.push_back(c);
  }
  // Any count but one yields text such as "0 rules" or "2 rules", so the test's string comparison
  // fails and shows how many were found.
  return found.size() == 1 ? found.front()->description() : std::to_string(found.size()) + " rules";
}

TEST_F(UserHeaderTest, ViewsAreArrangedInTheirOrderWithTheirSizes) {
  replaceState(signedInState(vavDaz()));
  const auto header = showHeader();
  const auto& stack = *header->containerStackView();
  const std::vector<ui::ViewPtr> order = {header->avatarContainerView(),
                                          header->nameLabel(),
                                          header->family(),
                                          header->spacerView(),
                                          header->notificationBadgeButton(),
                                          header->settingsView()};
  EXPECT_EQ(stack.arrangedSubviews(), order);
  // Being last among the stack's subviews puts the bell in front of its siblings.
  EXPECT_EQ(stack.subviews().back(), header->notificationBadgeButton()) << "the bell is in front";
  EXPECT_EQ(stack.axis(), ui::LayoutAxis::horizontal);
  EXPECT_EQ(stack.alignment(), ui::StackAlignment::center);
  EXPECT_EQ(stack.customSpacing(*header->avatarContainerView()), 8);
  EXPECT_EQ(header->view()->subviews().back(), header->tapArea()) << "the tap area lies on top";
  EXPECT_EQ(rule(stack, LayoutAttribute::top), "StackView.top == View.top + 8");
  EXPECT_EQ(rule(stack, LayoutAttribute::bottom), "StackView.bottom == View.bottom - 15");
  EXPECT_EQ(rule(*header->avatar(), LayoutAttribute::left), "AvatarView.left == View.left + 15");
  EXPECT_EQ(rule(*header->avatar(), LayoutAttribute::width), "AvatarView.width == 40");
  EXPECT_EQ(rule(*header->lilAvatar(), LayoutAttribute::width), "AvatarView.width == 24");
  // The little avatar's top and left are pinned to the centre of another avatar view.
  EXPECT_EQ(rule(*header->lilAvatar(), LayoutAttribute::top),
            "AvatarView.top == AvatarView.centerY");
  EXPECT_EQ(rule(*header->lilAvatar(), LayoutAttribute::left),
            "AvatarView.left == AvatarView.centerX");
  EXPECT_EQ(rule(*header->family(), LayoutAttribute::width), "FamilyButton.width == 44");
  EXPECT_EQ(rule(*header->settingsButton(), LayoutAttribute::trailing),
            "Button.trailing == View.trailing - 10");
  // The tap area ends at the family button's trailing edge.
  EXPECT_EQ(rule(*header->tapArea(), LayoutAttribute::trailing),
            "View.trailing == FamilyButton.trailing");
  EXPECT_EQ(header->settingsButton()->accessibilityLabel(), "Settings");
  EXPECT_FALSE(header->avatar()->isAccessibilityElement());
  EXPECT_FALSE(header->lilAvatar()->isAccessibilityElement());
  EXPECT_EQ(header->avatar()->fontSize(), 25);
  EXPECT_EQ(header->lilAvatar()->fontSize(), 14);
  EXPECT_EQ(header->avatar()->borderWidth(), 2);
  EXPECT_EQ(header->avatar()->borderColor(), uikit::Styles::color(uikit::Styles::Color::primary));
}

TEST_F(UserHeaderTest, NameFontAndGearFollowTheTraits) {
  replaceState(signedInState(vavDaz()));
  const auto header = showHeader();
  const auto nameSize = [] {
    // With a body size of 17 the name is (17 − 2) × 1.57 = 23.55 points; the size is recomputed
    // after the category changes.
    return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 1.57;
  };
  EXPECT_EQ(header->nameLabel()->font().pointSize(), nameSize());
  EXPECT_EQ(header->nameLabel()->font().weight(), ui::FontWeight::semibold);
  EXPECT_TRUE(header->nameLabel()->adjustsFontSizeToFitWidth());
  EXPECT_EQ(header->nameLabel()->minimumScaleFactor(), 0.7);
  const auto small = header->nameLabel()->font().pointSize();
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_EQ(header->nameLabel()->font().pointSize(), nameSize());
  // The name is larger at accessibilityLarge, so the font follows the content size category.
  EXPECT_GT(header->nameLabel()->font().pointSize(), small);

  // The gear is cleared first, so its presence after the style change proves the image is rebuilt
  // on a trait change.
  header->settingsButton()->setImage(std::nullopt, ui::controlStateNormal);
  ui::test_support::setStyle(ui::UserInterfaceStyle::dark);
  const auto gear = header->settingsButton()->image(ui::controlStateNormal);
  ASSERT_TRUE(gear && gear->glyphInfo());
  EXPECT_EQ(gear->glyphInfo()->box, (ui::Size{26, 26}));
  EXPECT_EQ(gear->glyphInfo()->fontSize, 25);
}

}  // namespace user_header_test
}  // namespace halvoran::shell
