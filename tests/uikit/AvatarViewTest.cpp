/*
 * Tests AvatarView, which shows a remote or local picture, or else the uppercased initials, inside
 * a round frame with a ring border and an optional Edit strip. Each test runs inside a UI
 * environment and a scoped fake image loader; through that loader tests check whether a load is
 * running, count cancels and finish loads by hand. The cases cover which part shows for each
 * pairing of address and initials, frames and radii for ring and strip, a stacking order that does
 * not depend on which part is built first, default setup, cancelling on reuse, and a ring colour
 * that follows trait changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::uikit {
namespace {

using Url = std::optional<std::string>;
using Kind = ui::test_support::FakeImageLoader::Entry::Kind;

class AvatarViewTest : public ::testing::Test {
 protected:
  // Both members live for the whole test; tests reach the fake loader through loader_-> to query
  // and finish loads.
  const ui::test_support::UiEnvironment env_;
  const ui::test_support::ScopedFakeImageLoader loader_;
};

// Every pairing of address and initials: the picture shows for a real address, else the
// initials; without initials the label keeps the text it had.
TEST_F(AvatarViewTest, AddressAndInitialsDecideWhatShows) {
  // Only "present" counts as a real address; the empty string, no address and the default-profile
  // address all fall back to the initials.
  const std::array<std::pair<const char*, Url>, 4> addresses = {{
      {"present", "https://h/avatars/7.png"},
      {"empty", ""},
      {"none", std::nullopt},
      {"default profile", "https://h/images/default-profile.png"},
  }};
  for (const auto& [what, url] : addresses) {
    for (const Url& initials : {Url("anna"), Url()}) {
      SCOPED_TRACE(std::string(what) + (initials ? " with initials" : " without initials"));
      const auto avatar = AvatarView::make({{0, 0}, {40, 40}});
      // The first configure sets "bo", so the case without initials can check that the label keeps
      // its earlier text.
      avatar->configure(std::nullopt, "bo");
      avatar->configure(url, initials);
      const bool picture = std::string(what) == "present";
      EXPECT_EQ(avatar->imageView()->isHidden(), !picture);
      EXPECT_EQ(avatar->imageView()->alpha(), picture ? 1 : 0);
      EXPECT_EQ(avatar->initialsLabel()->isHidden(), picture);
      EXPECT_EQ(avatar->initialsLabel()->text(), initials ? "ANNA" : "BO");
      const bool defaultPicture = std::string(what) == "default profile";
      // The default-profile address is not kept as the current URL, while an empty or missing
      // address is kept just as it was passed.
      EXPECT_EQ(avatar->imageView()->currentUrl(), defaultPicture ? std::nullopt : url);
      // A load runs only for the real address.
      EXPECT_EQ(loader_->isLoading(*avatar->imageView()), picture);
    }
  }
}

TEST_F(AvatarViewTest, InitialsFollowTheHexTextColourAndShrinkToFit) {
  const auto avatar = AvatarView::make({{0, 0}, {40, 40}});
  avatar->configure(std::nullopt, "ßa");
  const auto& label = *avatar->initialsLabel();
  // Uppercasing maps "ß" to "SS", so two input characters give three.
  EXPECT_EQ(label.text(), "SSA");
  EXPECT_EQ(label.textColor().hexString(), "#4A4A4A");
  EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
  EXPECT_DOUBLE_EQ(label.minimumScaleFactor(), 0.7);
}

TEST_F(AvatarViewTest, LayoutOfRingPictureAndEditStrip) {
  // A ring of r moves the picture in by r+1 on each side: side 40 with ring 2 gives origin 3 and
  // size 34, and side 120 with ring 4 gives 5 and 110. The strip is a quarter of the side tall, at
  // y = side − height − 3, with a font half its height: side 40 gives {0,27,40,10} and font 5.
  struct Case {
    const char* what;
    ui::CGFloat side;
    ui::CGFloat ring;
    bool edit;
    ui::Rect picture;
    std::optional<ui::Rect> strip;
    ui::CGFloat stripFont;
  } const cases[] = {
      {"no ring", 40, 0, false, {{0, 0}, {40, 40}}, std::nullopt, 0},
      {"ring of 2", 40, 2, false, {{3, 3}, {34, 34}}, std::nullopt, 0},
      {"edit strip", 40, 0, true, {{0, 0}, {40, 40}}, ui::Rect{{0, 27}, {40, 10}}, 5},
      {"large with ring", 120, 4, true, {{5, 5}, {110, 110}}, ui::Rect{{0, 87}, {120, 30}}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto avatar = AvatarView::make({{0, 0}, {c.side, c.side}});
    avatar->setFontSize(14);
    avatar->setBorder(ui::Color::white(), c.ring);
    avatar->editLabel()->setHidden(!c.edit);
    // layoutSubviews is called directly, so frames can be checked without a window.
    avatar->layoutSubviews();
    EXPECT_EQ(avatar->imageView()->frame(), c.picture);
    EXPECT_EQ(avatar->initialsLabel()->frame(), c.picture);
    EXPECT_EQ(avatar->borderView()->frame(), (ui::Rect{{0, 0}, {c.side, c.side}}));
    EXPECT_EQ(avatar->initialsLabel()->font().pointSize(), 14);
    EXPECT_EQ(avatar->layer().cornerRadius, c.side / 2);
    EXPECT_EQ(avatar->borderView()->layer().cornerRadius, c.side / 2);
    // The picture's radius is half its own width, so it stays round inside the ring.
    EXPECT_EQ(avatar->imageView()->layer().cornerRadius, c.picture.width() / 2);
    EXPECT_EQ(avatar->borderView()->layer().borderWidth, c.ring);
    if (c.strip) {
      EXPECT_EQ(avatar->editLabel()->frame(), *c.strip);
      EXPECT_EQ(avatar->editLabel()->font().pointSize(), c.stripFont);
    }
  }
}

// Whatever the order in which the parts are first read, they stack picture, ring, edit strip,
// initials from the bottom.
TEST_F(AvatarViewTest, StackingOrderHoldsForEveryOrderOfFirstUse) {
  // Starting from sorted order, next_permutation visits all 24 orders of the four parts.
  std::array<int, 4> order = {0, 1, 2, 3};
  do {
    const auto avatar = AvatarView::make();
    for (const int part : order) {
      switch (part) {
        case 0:
          avatar->borderView();
          break;
        case 1:
          avatar->imageView();
          break;
        case 2:
          avatar->initialsLabel();
          break;
        default:
          avatar->editLabel();
          break;
      }
    }
    // Listed from bottom to top, as subviews() orders them.
    const std::vector<ui::ViewPtr> expected = {avatar->imageView(), avatar->borderView(),
                                               avatar->editLabel(), avatar->initialsLabel()};
    EXPECT_EQ(avatar->subviews(), expected) << order[0] << order[1] << order[2] << order[3];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(AvatarViewTest, SetUpAndEditStrip) {
  const auto avatar = AvatarView::make();
  EXPECT_FALSE(avatar->isAccessibilityElement());
  EXPECT_TRUE(avatar->clipsToBounds());
  EXPECT_EQ(avatar->backgroundColor(), ui::Color::white());
  EXPECT_EQ(avatar->imageView()->backgroundColor(), ui::Color::white());
  EXPECT_TRUE(avatar->imageView()->clipsToBounds());
  const auto& edit = *avatar->editLabel();
  EXPECT_EQ(edit.text(), "Edit");
  EXPECT_EQ(edit.accessibilityLabel(), "Edit avatar image");
  EXPECT_EQ(edit.accessibilityTraits(), ui::accessibilityTraitButton);
  EXPECT_EQ(edit.textAlignment(), ui::TextAlignment::center);
  EXPECT_TRUE(edit.isHidden());
  // The strip's background is 60% opaque.
  EXPECT_EQ(edit.backgroundColor()->cgColor().alpha, 0.6);
  EXPECT_EQ(avatar->fontSize(), 20);
  EXPECT_EQ(avatar->borderWidth(), 0);
}

// A local picture replaces the remote one at once.
TEST_F(AvatarViewTest, LocalPictureShowsAndHidesTheInitials) {
  const auto avatar = AvatarView::make();
  avatar->configure(std::nullopt, "ab");
  avatar->setImage(ui::Image::checkmark());
  EXPECT_FALSE(avatar->imageView()->isHidden());
  EXPECT_EQ(avatar->imageView()->alpha(), 1);
  EXPECT_TRUE(avatar->initialsLabel()->isHidden());
  EXPECT_EQ(avatar->imageView()->image(), ui::Image::checkmark());
}

// A reused avatar given no address cancels the running load, and the old picture never lands.
TEST_F(AvatarViewTest, NoAddressCancelsTheRunningLoad) {
  const auto avatar = AvatarView::make();
  avatar->configure("https://h/a.png?sig=1", "ab");
  avatar->configure(std::nullopt, "cd");
  EXPECT_EQ(loader_->entries(Kind::cancel).size(), 1U);
  // finish returns false because the load was cancelled, so no image is ever set.
  EXPECT_FALSE(loader_->finish(*avatar->imageView(), ui::Image::checkmark()));
  EXPECT_EQ(avatar->imageView()->image(), std::nullopt);
}

// A reused avatar forgets its person: the load stops and nothing shows until it is configured.
TEST_F(AvatarViewTest, ClearingForReuseStopsTheLoadAndHidesTheInitials) {
  const auto avatar = AvatarView::make();
  avatar->configure("https://h/a.png?sig=1", "ab");
  // Alpha is set to 0 first, so the test shows that clearForReuse brings it back to 1.
  avatar->imageView()->setAlpha(0);
  avatar->clearForReuse();
  EXPECT_EQ(loader_->entries(Kind::cancel).size(), 1U);
  EXPECT_FALSE(loader_->finish(*avatar->imageView(), ui::Image::checkmark()));
  EXPECT_EQ(avatar->imageView()->currentUrl(), std::nullopt);
  EXPECT_FALSE(avatar->imageView()->isHidden());
  EXPECT_EQ(avatar->imageView()->alpha(), 1);
  EXPECT_TRUE(avatar->initialsLabel()->isHidden());
}

// The ring is a layer colour: a snapshot that the avatar resolves again on every trait change.
TEST_F(AvatarViewTest, RingFollowsDarkAppearance) {
  const ui::Color light(1, 0, 0);
  const ui::Color dark(0, 0, 1);
  const auto dynamic = ui::Color::dynamic([=](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark : light;
  });
  ui::test_support::setStyle(ui::UserInterfaceStyle::light);
  const auto window = ui::Window::make();
  const auto avatar = AvatarView::make({{0, 0}, {40, 40}});
  // The avatar sits in a window so that style changes reach it as trait changes.
  window->addSubview(avatar);
  avatar->setBorder(dynamic, 2);
  EXPECT_EQ(avatar->borderView()->layer().borderColor, light.cgColor());
  ui::test_support::setStyle(ui::UserInterfaceStyle::dark);
  // The new style re-resolves the layer colour without another setBorder call.
  EXPECT_EQ(avatar->borderView()->layer().borderColor, dark.cgColor());
  EXPECT_EQ(avatar->borderView()->layer().borderWidth, 2);
}

}  // namespace
}  // namespace halvoran::uikit
