/*
 * Tests the pinned banner view and the host helper addPinnedBanner: which rows a configuration
 * yields, their colours, fonts and insets, the font refresh after a text size change, when a host
 * gets a banner and where it sits, which taps open the modal, and that a shown banner keeps its
 * rows. The fixture makes a main store and installs an effect container for the theme
 * configuration. configure() dispatches a config update and pumps, so the store holds the banner
 * before addPinnedBanner reads it. made() builds a banner straight from a value, without the
 * store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "shell/banner/PinnedBanner.h"
#include "shell/banner/PinnedBannerHost.h"
#include "shell/banner/PinnedBannerModal.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace pinned_banner_test {

using ui::LayoutAttribute;
using ui::test_support::constraintsOf;

// The title becomes the action row's text followed by two spaces and ">", as in "First  >".
std::shared_ptr<const HalvoranActionModal> actionModal(std::string title = "Get help") {
  return std::make_shared<const HalvoranActionModal>(std::move(title), "Contact us", "We are here",
                                                     "Any time",
                                                     HalvoranActionModal::ContactOptions{});
}

// A null modal means no action row; an absent info string means no info row.
std::shared_ptr<const HalvoranPinnedBanner> pinned(std::shared_ptr<const HalvoranActionModal> modal,
                                                   std::optional<std::string> info) {
  return std::make_shared<const HalvoranPinnedBanner>(std::move(modal), std::move(info));
}

// Resolves the colour under a trait collection carrying only the given style and gives its hex
// string.
std::string shownIn(const ui::Color& color, ui::UserInterfaceStyle style) {
  return color.resolve(ui::TraitCollection{}.withStyle(style)).hexString();
}

// Any arranged view that is not a BannerSegment comes back as null rather than being skipped, so
// indices match the stack.
std::vector<std::shared_ptr<BannerSegment>> rows(const PinnedBanner& banner) {
  std::vector<std::shared_ptr<BannerSegment>> out;
  for (const auto& view : banner.mainStack()->arrangedSubviews())
    out.push_back(std::dynamic_pointer_cast<BannerSegment>(view));
  return out;
}

constexpr ui::CGFloat kTextWidth = 300;

// Measures at a fixed 300-point width with unbounded height (0), so long text wraps onto several
// lines.
ui::CGFloat textHeight(const BannerSegment& row) {
  return row.lblBanner()->sizeThatFits({kTextWidth, 0}).height;
}

// The height the row's constraints give it around its label: the wrapped text and both insets.
ui::CGFloat rowHeight(const BannerSegment& row) {
  // Adds the top constant and subtracts the bottom constant of each constraint from the row's
  // stack to the row; for example, top 5 and bottom -5 give the text height plus 10.
  ui::CGFloat height = textHeight(row);
  for (const auto attribute : {LayoutAttribute::top, LayoutAttribute::bottom}) {
    for (const auto& c : constraintsOf(*row.mainStack(), attribute)) {
      if (c->secondItem().get() == &row)
        height += attribute == LayoutAttribute::top ? c->constant() : -c->constant();
    }
  }
  return height;
}

// What the banner's own `attribute` is tied to, when one constraint places it.
std::shared_ptr<ui::LayoutItem> placement(const PinnedBanner& banner, LayoutAttribute attribute) {
  std::vector<std::shared_ptr<ui::LayoutItem>> found;
  for (const auto& c : constraintsOf(banner, attribute)) {
    // Only constraints from the banner to the same attribute of another item count. The
    // expectation flags none or duplicates, but the first match, or null, is still returned.
    if (c->firstItem().get() == &banner && c->secondAttribute() == attribute)
      found.push_back(c->secondItem());
  }
  EXPECT_EQ(found.size(), 1U);
  return found.empty() ? nullptr : found.front();
}

// A main store in the container the UI kit reads, holding the host's configuration.
class PinnedBannerTest : public ::testing::Test {
 protected:
  PinnedBannerTest()
      : store_(core::makeMainStore(env_.runtime())),
        container_(test_support::makeEffectContainer(env_.runtime(), store_.store, nullptr)) {
    uikit::ThemeConfiguration::useContainer(container_.get());
  }
  ~PinnedBannerTest() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::setRunningTestSuite(false);
  }

  void configure(std::shared_ptr<const HalvoranPinnedBanner> banner) {
    HalvoranConfig::Values values;
    values.pinnedBanner = std::move(banner);
    store_.store->dispatch(
        App::Action::configUpdated(std::make_shared<const HalvoranConfig>(std::move(values))));
    ui::test_support::pump();
  }

  static std::shared_ptr<PinnedBanner> made(const std::shared_ptr<const HalvoranPinnedBanner>& p) {
    const auto banner = PinnedBanner::make();
    banner->configure(*p);
    return banner;
  }

  ui::test_support::UiEnvironment env_;
  core::MainStore store_;
  std::unique_ptr<core::DI> container_;
};

// Each row's light and dark colours resolve to the same hex. The action row has white regular
// text, the info row black bold text, and when both are present the action row comes first.
TEST_F(PinnedBannerTest, RowsFollowTheConfigurationInOrder) {
  struct Row {
    std::string text;
    std::string light;
    std::string dark;
    bool darkText;
    bool bold;
  };
  const Row action{"Get help  >", "#7F1C10", "#7F1C10", false, false};
  const Row info{"Closed Monday", "#F9F3D1", "#F9F3D1", true, true};
  // An empty info string still yields an info row, with the info row's colours and font.
  const Row empty{"", "#F9F3D1", "#F9F3D1", true, true};
  const std::string longText(400, 'w');
  struct Case {
    std::string name;
    std::shared_ptr<const HalvoranPinnedBanner> banner;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      {"action only", pinned(actionModal(), std::nullopt), {action}},
      {"info only", pinned(nullptr, "Closed Monday"), {info}},
      {"both", pinned(actionModal(), "Closed Monday"), {action, info}},
      {"empty info", pinned(nullptr, ""), {empty}},
      {"long", pinned(nullptr, longText), {{longText, "#F9F3D1", "#F9F3D1", true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto banner = made(c.banner);
    EXPECT_EQ(banner->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(banner->mainStack()->spacing(), 0);
    const auto shown = rows(*banner);
    ASSERT_EQ(shown.size(), c.rows.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto& row = *shown[i];
      const auto& want = c.rows[i];
      const auto& label = *row.lblBanner();
      EXPECT_EQ(label.text(), want.text);
      EXPECT_EQ(shownIn(*row.backgroundColor(), ui::UserInterfaceStyle::light), want.light);
      EXPECT_EQ(shownIn(*row.backgroundColor(), ui::UserInterfaceStyle::dark), want.dark);
      EXPECT_EQ(label.textColor(), want.darkText ? ui::Color::black() : ui::Color::white());
      EXPECT_EQ(label.font(), bannerFont(want.bold));
      EXPECT_EQ(label.font().isBold(), want.bold);
      EXPECT_EQ(label.textAlignment(), ui::TextAlignment::center);
      EXPECT_EQ(label.numberOfLines(), 0);
      // Every row adds exactly 10 points of vertical inset around its label.
      EXPECT_EQ(rowHeight(row), textHeight(row) + 10);
    }
  }
  // The 400-character info wraps to more than three times the height of the one-line "Closed
  // Monday" row.
  const auto wrapped = rows(*made(cases.back().banner)).front();
  EXPECT_GT(textHeight(*wrapped), 3 * textHeight(*rows(*made(cases[1].banner)).front()));
}

TEST_F(PinnedBannerTest, TheFontIs90PercentOfTheBodyLess2AndStopsAt27) {
  // Regular size is (body − 2) × 0.9, so a body of 17 gives 13.5; at the largest accessibility
  // size both weights cap at 27.
  EXPECT_EQ(bannerFont(false).pointSize(),
            (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 0.9);
  ui::test_support::setContentSizeCategory(
      ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge);
  EXPECT_EQ(bannerFont(true), ui::Font::boldSystemFont(27));
  EXPECT_EQ(bannerFont(false), ui::Font::systemFont(27, ui::FontWeight::regular));
}

// Outside a test suite the refresh waits for the main queue, after the trait change returned.
TEST_F(PinnedBannerTest, ATextSizeChangeRefreshesBothRowsAfterTheMainQueueTurns) {
  platform::setRunningTestSuite(false);
  const auto window = ui::Window::make();
  const auto banner = made(pinned(actionModal(), "Closed Monday"));
  window->addSubview(banner);
  ui::test_support::pump();
  // The rows captured before the change are the ones checked afterwards, so the refresh updates
  // these row objects and keeps their text.
  const auto before = rows(*banner);
  const auto small = before[0]->lblBanner()->font();
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
  // Right after the change the font is still the small one; only the pump applies the new fonts.
  EXPECT_EQ(before[0]->lblBanner()->font(), small);
  ui::test_support::pump();
  EXPECT_EQ(before[0]->lblBanner()->font(), bannerFont(false));
  EXPECT_EQ(before[1]->lblBanner()->font(), bannerFont(true));
  EXPECT_GT(bannerFont(false).pointSize(), small.pointSize());
  EXPECT_EQ(before[1]->lblBanner()->text(), "Closed Monday");
}

// Covers both idioms and both phoneOnly settings for every case.
TEST_F(PinnedBannerTest, HostsGetABannerUnderTheSafeAreaOnlyWhenThereIsSomethingToShow) {
  struct Case {
    std::string name;
    std::shared_ptr<const HalvoranPinnedBanner> banner;
    std::size_t rows;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"no banner", nullptr, 0, false},
      {"neither part", pinned(nullptr, std::nullopt), 0, false},
      {"action", pinned(actionModal(), std::nullopt), 1, true},
      {"info", pinned(nullptr, "Closed"), 1, false},
      {"both", pinned(actionModal(), "Closed"), 2, true},
  };
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    ui::test_support::setIdiom(idiom);
    for (const bool phoneOnly : {false, true}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (phoneOnly ? ", phone only" : "") +
                     (idiom == ui::UserInterfaceIdiom::pad ? ", pad" : ", phone"));
        configure(c.banner);
        const auto host = std::make_shared<ui::ViewController>();
        const auto banner = addPinnedBanner(host, phoneOnly);
        // A banner is expected only when there is at least one row and it is not phone-only on a
        // pad; for example, "both" on a pad with phoneOnly expects none despite two rows.
        const bool expected = c.rows > 0 && !(phoneOnly && idiom == ui::UserInterfaceIdiom::pad);
        ASSERT_EQ(banner != nullptr, expected);
        if (!banner) {
          // When there is no banner, the host's view must have no subviews at all.
          EXPECT_TRUE(host->view()->subviews().empty());
          continue;
        }
        EXPECT_EQ(banner->superview(), host->view());
        EXPECT_EQ(rows(*banner).size(), c.rows);
        // The modal closure is set only when the banner has an action part.
        EXPECT_EQ(static_cast<bool>(banner->openModal()), c.opens);
        const std::shared_ptr<ui::LayoutItem> view = host->view();
        const std::shared_ptr<ui::LayoutItem> safeArea = host->view()->safeAreaLayoutGuide();
        // The top is pinned to the safe area guide, while leading and trailing are pinned to the
        // view itself.
        EXPECT_EQ(placement(*banner, LayoutAttribute::top), safeArea);
        EXPECT_EQ(placement(*banner, LayoutAttribute::leading), view);
        EXPECT_EQ(placement(*banner, LayoutAttribute::trailing), view);
      }
    }
  }
}

TEST_F(PinnedBannerTest, OnlyTheActionRowOpensTheModalFromAHostThatStillExists) {
  configure(pinned(actionModal(), "Closed"));
  const auto host = std::make_shared<ui::ViewController>();
  const auto navigation = ui::NavigationController::make(host);
  const auto banner = addPinnedBanner(host, false);
  ASSERT_TRUE(banner);
  const auto shown = rows(*banner);
  // fireTap's result is empty for the info row and holds one entry for the action row.
  EXPECT_TRUE(ui::test_support::fireTap(*shown[1]).empty());  // the info row does nothing
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(ui::test_support::fireTap(*shown[0]).size(), 1U);
  ui::test_support::settle();
  const auto sheet =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
  ASSERT_TRUE(sheet);
  // The presented sheet is a navigation controller whose top controller is the modal.
  EXPECT_TRUE(std::dynamic_pointer_cast<PinnedBannerModal>(sheet->topViewController()));

  // The closure holds its host weakly: once the host is gone a tap does nothing.
  auto lone = std::make_shared<ui::ViewController>();
  const auto orphan = addPinnedBanner(lone, false);
  std::weak_ptr<ui::ViewController> weakHost = lone;
  lone.reset();
  EXPECT_TRUE(weakHost.expired());
  // Tapping must do nothing here: the host is gone, and the freshly made banner has no closure.
  orphan->bannerWithModalTapped();
  PinnedBanner::make()->bannerWithModalTapped();  // no closure at all
}

TEST_F(PinnedBannerTest, ALaterConfigurationLeavesAShownBannerAsItWas) {
  configure(pinned(actionModal("First"), std::nullopt));
  const auto host = std::make_shared<ui::ViewController>();
  const auto banner = addPinnedBanner(host, false);
  // The update is dispatched and pumped, yet the banner already shown keeps its one "First" row.
  configure(pinned(actionModal("Second"), "Now with news"));
  const auto shown = rows(*banner);
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0]->lblBanner()->text(), "First  >");
  // A banner added after the update reflects it, with two rows.
  const auto later = addPinnedBanner(std::make_shared<ui::ViewController>(), false);
  EXPECT_EQ(rows(*later).size(), 2U);
}

}  // namespace pinned_banner_test
}  // namespace halvoran::shell
