/*
 * Tests the pinned-banner modal sheet: how its contact rows look and respond to taps, the order
 * and gaps of its stack, its layout constraints, font capping, a missing icon symbol, and its
 * presentation from a host. Helpers build contact options and modals, read a row's first text
 * attributes into a Look, and report an icon's image name only when the icon view leads the row.
 * The fixture's opened() configures and loads a sheet without any window. The destructor turns the
 * suite flag off and clears the host navigation provider, both of which tests here change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/BannerReader.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/Window.h"
#include "shell/banner/PinnedBannerHost.h"
#include "shell/banner/PinnedBannerModal.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace pinned_banner_modal_test {

using uikit::Styles;
using Icon = HalvoranContactIcon;

// An absent url means the option has no address to open.
std::shared_ptr<const HalvoranContactOption> option(Icon icon, std::string text,
                                                    std::optional<std::string> url) {
  return std::make_shared<const HalvoranContactOption>(icon, std::move(text), std::move(url));
}

// Only the options vary; the second, third and fourth strings show as the sheet's title, header
// and body, as the layout test checks.
std::shared_ptr<const HalvoranActionModal> modalWith(HalvoranActionModal::ContactOptions options) {
  return std::make_shared<const HalvoranActionModal>("Get help", "Contact us", "We are here",
                                                     "Any time, any day", std::move(options));
}

// How a contact row's text looks.
struct Look {
  bool bold;
  ui::Color colour;
  bool underlined;
  friend bool operator==(const Look&, const Look&) = default;
};

// Reads the attributes at index 0 only. Missing attributed text, font or foreground colour yields
// a value-initialised Look (not bold, default colour, not underlined), which equals neither the
// heading nor the link look.
Look lookOf(const ContactLineItem& item) {
  const auto text = item.lblContact()->attributedText();
  const auto attributes = text ? text->attributes(0) : std::nullopt;
  if (!attributes || !attributes->font || !attributes->foregroundColor) return {};
  return {attributes->font->isBold(), *attributes->foregroundColor,
          attributes->underlineStyle == ui::UnderlineStyle::single};
}

// Yields "" when the icon view is not first in the row's stack, as after a missing symbol, and
// "(no picture)" when it is first but has no image.
std::string iconOf(const ContactLineItem& item) {
  if (item.mainStack()->arrangedSubviews().front() != item.imgIcon()) return "";
  return item.imgIcon()->image() ? item.imgIcon()->image()->name() : "(no picture)";
}

class PinnedBannerModalTest : public ::testing::Test {
 protected:
  ~PinnedBannerModalTest() override {
    // Resets state that some tests change, so the next test starts with the flag off and no host
    // bar.
    platform::setRunningTestSuite(false);
    uikit::setHostNavigationProvider({});
  }

  // Configures before forcing the view to load, so tests can inspect the stack and rows without
  // putting the sheet in a window.
  static std::shared_ptr<PinnedBannerModal> opened(const HalvoranActionModal& modal) {
    const auto sheet = PinnedBannerModal::make();
    sheet->configure(modal);
    sheet->loadViewIfNeeded();
    return sheet;
  }

  ui::test_support::UiEnvironment env;
};

// The look follows the url alone: no url gives bold text in the text colour, a url gives regular,
// link-coloured, underlined text. The symbol follows the icon kind, and Icon::none gives no
// symbol.
TEST_F(PinnedBannerModalTest, ContactRowsLookByTheirAddressAndOpenIt) {
  const Look heading{true, Styles::color(Styles::Color::text), false};
  const Look link{false, Styles::color(Styles::Color::link), true};
  struct Case {
    std::string name;
    Icon icon;
    std::optional<std::string> url;
    std::string symbol;
    Look look;
  };
  const std::vector<Case> cases = {
      {"heading", Icon::none, std::nullopt, "", heading},
      {"phone without address", Icon::phone, std::nullopt, "phone.fill", heading},
      {"link", Icon::none, "https://example.test/help?a=1&b=2", "", link},
      {"chat link", Icon::chat, "sms:+15550100", "bubble.left.and.bubble.right.fill", link},
  };
  platform::setRunningTestSuite(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the shared application makes openedURLs hold only this case's tap.
    ui::Application::shared().reset();
    const auto window = ui::Window::make();
    const auto sheet = opened(*modalWith({option(c.icon, "Call " + c.name, c.url)}));
    window->setRootViewController(sheet);
    ui::test_support::pump();
    // Each case has exactly one option, whose text is "Call " plus the case name, for example
    // "Call link".
    ASSERT_EQ(sheet->contactItems().size(), 1U);
    ContactLineItem& item = *sheet->contactItems().front();
    EXPECT_EQ(item.rawText(), "Call " + c.name);
    EXPECT_EQ(item.lblContact()->text(), "Call " + c.name);
    EXPECT_EQ(iconOf(item), c.symbol);
    EXPECT_EQ(lookOf(item), c.look);
    // Only rows with a symbol are checked here; the icon is tinted with the link colour even on a
    // heading row such as the phone one.
    if (!c.symbol.empty()) {
      EXPECT_EQ(item.imgIcon()->explicitTintColor(), Styles::color(Styles::Color::link));
      EXPECT_EQ(item.imgIcon()->contentMode(), ui::ContentMode::scaleAspectFit);
      EXPECT_EQ(item.imgIcon()->image()->symbolConfiguration().weight, ui::FontWeight::regular);
    }
    // The look must hold after growing to extra-extra-large, after returning to large, and in dark
    // mode; the style is set back to light before the tap.
    for (const auto category :
         {ui::ContentSizeCategory::extraExtraLarge, ui::ContentSizeCategory::large}) {
      ui::test_support::setContentSizeCategory(category);
      ui::test_support::pump();
      EXPECT_EQ(lookOf(item), c.look);
    }
    ui::test_support::setStyle(ui::UserInterfaceStyle::dark);
    ui::test_support::pump();
    EXPECT_EQ(lookOf(item), c.look);
    ui::test_support::setStyle(ui::UserInterfaceStyle::light);
    ui::test_support::fireTap(item);
    ui::test_support::pump();
    // A tap opens the row's url exactly once; a row without a url opens nothing.
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              c.url ? std::vector<std::string>{*c.url} : std::vector<std::string>{});
  }
}

// Two options give four arranged views: header, body, then the two rows, with gaps of 15 after the
// header, 42 after the body and 35 after the first row.
TEST_F(PinnedBannerModalTest, TheSheetStacksHeaderSubHeaderAndRowsWithTheirGaps) {
  const auto sheet = opened(*modalWith({option(Icon::link, "Web", "https://example.test"),
                                        option(Icon::none, "Hours", std::nullopt)}));
  const auto& stack = *sheet->mainStack();
  EXPECT_EQ(sheet->title(), "Contact us");
  ASSERT_EQ(stack.arrangedSubviews().size(), 4U);
  EXPECT_EQ(stack.arrangedSubviews()[0], sheet->headerLabel());
  EXPECT_EQ(stack.arrangedSubviews()[1], sheet->bodyLabel());
  EXPECT_EQ(sheet->headerLabel()->text(), "We are here");
  EXPECT_EQ(sheet->bodyLabel()->text(), "Any time, any day");
  EXPECT_EQ(stack.spacingAfter(*sheet->headerLabel()), 15);
  EXPECT_EQ(stack.spacingAfter(*sheet->bodyLabel()), 42);
  EXPECT_EQ(stack.spacingAfter(*stack.arrangedSubviews()[2]), 35);
  EXPECT_EQ(sheet->view()->backgroundColor(), Styles::color(Styles::Color::background));
  EXPECT_EQ(sheet->scrollView()->superview(), sheet->view());
  const auto done = sheet->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title(), "Done");
  EXPECT_EQ(done->style(), ui::BarButtonItemStyle::done);

  // With no options only the header and body remain, and empty texts keep the same 15 and 42 gaps.
  const auto bare = opened(*modalWith({}));
  EXPECT_EQ(bare->mainStack()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{bare->headerLabel(), bare->bodyLabel()}));
  const auto empty = opened(HalvoranActionModal("t", "", "", "", {}));
  EXPECT_EQ(empty->mainStack()->spacingAfter(*empty->headerLabel()), 15);
  EXPECT_EQ(empty->mainStack()->spacingAfter(*empty->bodyLabel()), 42);
}

// The stack is inset 16 from the scroll view's safe area on each side, 25 from its top and flush
// with its bottom. Its height equals the scroll view's at priority 250, so this equality gives way
// to the required edges when the content is taller.
TEST_F(PinnedBannerModalTest, TheColumnIsInsetAndFitsTheScreenAtLowPriority) {
  const auto sheet = opened(*modalWith({}));
  const auto& stack = *sheet->mainStack();
  const auto safe = sheet->scrollView()->safeAreaLayoutGuide();
  struct Expected {
    ui::LayoutAttribute attribute;
    std::shared_ptr<ui::LayoutItem> reference;
    ui::CGFloat constant;
    float priority;
  };
  const std::vector<Expected> expected = {
      {ui::LayoutAttribute::leading, safe, 16, 1000},
      {ui::LayoutAttribute::trailing, safe, -16, 1000},
      {ui::LayoutAttribute::top, sheet->scrollView(), 25, 1000},
      {ui::LayoutAttribute::bottom, sheet->scrollView(), 0, 1000},
      {ui::LayoutAttribute::height, sheet->scrollView(), 0, 250},
  };
  for (const auto& e : expected) {
    const auto found = ui::test_support::constraintsOf(stack, e.attribute);
    // Only constraints whose first item is the stack and whose second item is the expected
    // reference count; others on the same attribute are ignored.
    const auto it = std::find_if(found.begin(), found.end(), [&](const ui::ConstraintPtr& c) {
      return c->firstItem().get() == &stack && c->secondItem() == e.reference;
    });
    // The attribute, cast to int, names the missing constraint in the failure message.
    ASSERT_NE(it, found.end()) << static_cast<int>(e.attribute);
    EXPECT_EQ((*it)->constant(), e.constant);
    EXPECT_EQ((*it)->priority().value, e.priority);
  }
  // Required vertical compression resistance on the stack and the header keeps either from being
  // squeezed.
  EXPECT_EQ(stack.contentCompressionResistancePriority(ui::LayoutAxis::vertical).value, 1000);
  EXPECT_EQ(
      sheet->headerLabel()->contentCompressionResistancePriority(ui::LayoutAxis::vertical).value,
      1000);
}

// Rows stop at 35 points while the header keeps growing; an icon is a square as tall as its text.
TEST_F(PinnedBannerModalTest, RowsStopGrowingAt35AndIconsAreAsTallAsTheirText) {
  // Uses a 300-character label and the largest accessibility size, calling updateFonts directly
  // rather than waiting for a trait change.
  const auto sheet = opened(*modalWith({option(Icon::tty, std::string(300, 'x'), std::nullopt)}));
  ui::test_support::setContentSizeCategory(
      ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge);
  sheet->updateFonts();
  const auto& item = *sheet->contactItems().front();
  EXPECT_EQ(lookOf(item).bold, true);
  EXPECT_EQ(item.lblContact()->font(), ui::Font::boldSystemFont(35));
  EXPECT_EQ(underlinedLinkText("x").attributes(0)->font->pointSize(), 35);
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  // The header is not capped: for a body size of 40 it would be bold 38 × 1.1 = 41.8, above the
  // rows' 35.
  EXPECT_EQ(sheet->headerLabel()->font(), ui::Font::boldSystemFont((body - 2) * 1.1));
  EXPECT_GT(sheet->headerLabel()->font().pointSize(), 35);
  EXPECT_EQ(sheet->bodyLabel()->font(), ui::Font::systemFont(body - 2, ui::FontWeight::regular));
  // Width and height each need exactly one constraint, tied to the label's height with multiplier
  // 1 and constant 0; an extra constraint on either fails the size check.
  for (const auto attribute : {ui::LayoutAttribute::width, ui::LayoutAttribute::height}) {
    const auto sides = ui::test_support::constraintsOf(*item.imgIcon(), attribute);
    ASSERT_EQ(sides.size(), 1U);
    EXPECT_EQ(sides[0]->secondItem(), item.lblContact());
    EXPECT_EQ(sides[0]->secondAttribute(), ui::LayoutAttribute::height);
    EXPECT_EQ(sides[0]->multiplier(), 1);
    EXPECT_EQ(sides[0]->constant(), 0);
  }
}

TEST_F(PinnedBannerModalTest, AMissingSymbolLeavesTheRowWithoutAnIconAndOneLine) {
  // The symbol is removed before the sheet is built. The log is captured at debug level and must
  // hold exactly one message, which names the symbol in quotes.
  ui::ImageCatalog::removeSymbol("teletype.answer");
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto sheet = opened(*modalWith({option(Icon::tty, "TTY", std::nullopt)}));
  const auto& item = *sheet->contactItems().front();
  EXPECT_EQ(iconOf(item), "");
  // The icon view is taken out of the row entirely, not just left without an image.
  EXPECT_EQ(item.mainStack()->arrangedSubviews(), (std::vector<ui::ViewPtr>{item.lblContact()}));
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("\"teletype.answer\""), std::string::npos);
}

TEST_F(PinnedBannerModalTest, TheHostsNavigationPresentsAStyledFormSheetThatDoneDismisses) {
  const auto modal = modalWith({option(Icon::link, "Web", "https://example.test")});
  // Without a host bar the provider returns null and the sheet uses the theme's tint; with one,
  // the library's red tint (#FF0000) is carried to the sheet's bar.
  for (const bool hostBar : {false, true}) {
    SCOPED_TRACE(hostBar ? "host bar" : "theme bar");
    const auto library = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    library->navigationBar()->setBarTintColor(ui::Color(1, 0, 0));
    uikit::setHostNavigationProvider([=] { return hostBar ? library : nullptr; });
    const auto window = ui::Window::make();
    const auto host = std::make_shared<ui::ViewController>();
    const auto navigation = ui::NavigationController::make(host);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    presentPinnedBannerModal(*host, modal);
    ui::test_support::settle();
    const auto sheet =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
    const auto content = std::dynamic_pointer_cast<PinnedBannerModal>(sheet->topViewController());
    ASSERT_TRUE(content);
    const auto tint = sheet->navigationBar()->barTintColor();
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->hexString() == "#FF0000", hostBar);
    // Tapping Done must leave the presenting navigation controller with nothing presented.
    ui::test_support::tap(*content->navigationItem()->rightBarButtonItem());
    ui::test_support::settle();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
  }
  // A host with no navigation controller gets nothing presented.
  const auto lone = std::make_shared<ui::ViewController>();
  const auto window = ui::Window::make();
  window->setRootViewController(lone);
  presentPinnedBannerModal(*lone, modal);
  ui::test_support::settle();
  EXPECT_EQ(lone->presentedViewController(), nullptr);
}

}  // namespace pinned_banner_modal_test
}  // namespace halvoran::shell
