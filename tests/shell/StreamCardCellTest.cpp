/*
 * Tests a card cell for one stream: the stacks, gaps and red dot it builds, how a stream view
 * model chooses its avatar, border, details colour and red dot, how selection and reuse treat the
 * card's colours, and how the picker presenter fills a dequeued cell. The card() helper builds a
 * view model, Shown lists what a case expects, and expectShown reads those facts back through the
 * cell's single avatar. The fixture points the resource bundle at the source tree for each test
 * and clears it again on destruction.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/conversation/StreamViewModel.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"
#include "platform/foundation/ResourceBundle.h"
#include "shell/home/PatientStreamPickerPresenter.h"
#include "shell/home/StreamCardCell.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"
#include "uikit/images/AvatarView.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace stream_card_cell_test {

using ui::LayoutAttribute;
using ui::test_support::constraintsOf;
using uikit::Styles;

// Each expectation goes through the theme, so it compares the colour the cell would actually
// receive for that style.
ui::Color theme(Styles::Color color) {
  return Styles::color(color);
}

// A card of stream "s": with an active encounter of a provider when `role` is given (completed
// when `completed`), else the plan's card; `photo` is the view model's picture.
core::StreamViewModel card(std::optional<model::ProviderRole> role, bool completed,
                           std::string photo, std::function<void(core::StreamViewModel&)> edit) {
  core::StreamViewModel model;
  model.id = "s";
  auto stream = std::make_shared<model::MembershipStream>(
      *test_support::makeStream("s", 1, test_support::EncounterLook::none));
  if (role) {
    auto provider = std::make_shared<model::Provider>();
    // Lower case here; the case of a provider without a photo expects "DW", so the cell shows the
    // initials upper-cased.
    provider->initials = "dw";
    provider->role = *role;
    auto encounter = std::make_shared<model::Encounter>();
    encounter->provider = std::move(provider);
    // Any completion time marks the encounter completed; no case looks at the value itself.
    if (completed) encounter->completedAt = platform::Date(std::chrono::seconds(1));
    stream->activeEncounter = std::move(encounter);
  }
  model.stream = std::move(stream);
  model.header = "Header";
  model.details = "DETAILS";
  model.imageUrl = std::move(photo);
  // The edit runs last, so it can override any field set above, such as the flags of the unseen
  // and typing cases.
  if (edit) edit(model);
  return model;
}

// What the card shows of its view model.
struct Shown {
  std::optional<std::string> picture;   // the picture shown; none when hidden
  std::optional<std::string> initials;  // the initials shown; none when hidden
  // The avatar's border, not the card's; the card's own border is checked separately and stays
  // primary in every case.
  Styles::Color border;
  Styles::Color details;
  bool redDot = false;
};

// Yields the avatar only when the leading view holds exactly one subview and that subview is an
// AvatarView, so expectShown's null assertion fails for no icon and for several.
std::shared_ptr<uikit::AvatarView> iconOf(const StreamCardCell& cell) {
  const auto inside = cell.leadingView()->subviews();
  return inside.size() == 1 ? std::dynamic_pointer_cast<uikit::AvatarView>(inside.front())
                            : nullptr;
}

void expectShown(const StreamCardCell& cell, const Shown& expected) {
  const auto icon = iconOf(cell);
  ASSERT_NE(icon, nullptr);
  const auto& picture = *icon->imageView();
  // A picture counts as shown only when it is neither hidden nor fully transparent; alpha 0 reads
  // as none, just like a hidden view.
  EXPECT_EQ(picture.isHidden() || picture.alpha() == 0 ? std::nullopt : picture.currentUrl(),
            expected.picture);
  const auto& initials = *icon->initialsLabel();
  EXPECT_EQ(initials.isHidden() ? std::nullopt : initials.text(), expected.initials);
  EXPECT_EQ(icon->borderColor(), theme(expected.border));
  EXPECT_EQ(icon->borderWidth(), 2);
  // Both sides are resolved against an empty trait collection, so the comparison is between
  // concrete colours.
  EXPECT_EQ(cell.detailsLabel()->textColor().resolve({}), theme(expected.details).resolve({}));
  EXPECT_EQ(!cell.redDotView()->isHidden(), expected.redDot);
}

class StreamCardCellTest : public ::testing::Test {
 protected:
  StreamCardCellTest() {
    // Resources the cell looks up during the test come from the source tree's resources folder;
    // the destructor resets the path so that later tests do not inherit it.
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
  }
  ~StreamCardCellTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  ui::test_support::UiEnvironment env_;
};

TEST_F(StreamCardCellTest, BuildsTheCardWithTheLineGapsSquareDotAndButton) {
  const auto cell = StreamCardCell::make("StreamCardCell");
  EXPECT_EQ(cell->reuseIdentifier(), "StreamCardCell");
  EXPECT_EQ(cell->mainStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->leadingLineView(), cell->leadingSpacerView(),
                                      cell->contentContainerView(), cell->trailingSpacerView()}));
  EXPECT_EQ(cell->verticalStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->horizontalStackView(), cell->buttonContainer()}));
  // The 12 points after the horizontal stack are the gap between the content row and the button
  // container.
  EXPECT_EQ(cell->verticalStackView()->spacingAfter(*cell->horizontalStackView()), 12);
  EXPECT_EQ(cell->horizontalStackView()->spacingAfter(*cell->leadingView()), 12);
  // Collects the constants of every width constraint on a view; expecting a one-element vector
  // also proves there is exactly one.
  const auto widths = [](const ui::View& view) {
    std::vector<ui::CGFloat> out;
    for (const auto& c : constraintsOf(view, LayoutAttribute::width)) out.push_back(c->constant());
    return out;
  };
  EXPECT_EQ(widths(*cell->leadingLineView()), std::vector<ui::CGFloat>{13});
  EXPECT_EQ(widths(*cell->leadingSpacerView()), std::vector<ui::CGFloat>{12});
  EXPECT_EQ(widths(*cell->trailingSpacerView()), std::vector<ui::CGFloat>{8});
  EXPECT_EQ(cell->leadingLineView()->backgroundColor(), theme(Styles::Color::primary));
  // The button is drawn enabled but takes no touches itself.
  EXPECT_FALSE(cell->button()->isUserInteractionEnabled());
  EXPECT_TRUE(cell->button()->isEnabled());
  EXPECT_EQ(cell->button()->superview(), cell->buttonContainer());
}

// The dot sits at the card's top trailing corner: level with the texts' top, 8 inside the card's
// trailing edge, with no leading tie that the trailing gap could not satisfy.
TEST_F(StreamCardCellTest, RedDotSitsAtTheTopTrailingCornerWithoutALeadingTie) {
  const auto cell = StreamCardCell::make("StreamCardCell");
  const auto& dot = *cell->redDotView();
  EXPECT_EQ(dot.superview(), cell->cardView());
  EXPECT_TRUE(dot.isHidden());
  // 7.5 is half of the 15-point width and height checked at the end of this test.
  EXPECT_EQ(dot.layer().cornerRadius, 7.5);
  EXPECT_EQ(dot.backgroundColor(), theme(Styles::Color::error));
  const auto trailing = constraintsOf(dot, LayoutAttribute::trailing);
  ASSERT_EQ(trailing.size(), 1U);
  EXPECT_EQ(trailing.front()->secondItem().get(), cell->cardView().get());
  // A constant of -8 puts the dot's trailing edge 8 points in from the card's trailing edge.
  EXPECT_EQ(trailing.front()->constant(), -8);
  const auto top = constraintsOf(dot, LayoutAttribute::top);
  ASSERT_EQ(top.size(), 1U);
  EXPECT_EQ(top.front()->secondItem().get(), cell->verticalStackView().get());
  EXPECT_TRUE(constraintsOf(dot, LayoutAttribute::leading).empty());
  for (const auto attribute : {LayoutAttribute::width, LayoutAttribute::height}) {
    const auto side = constraintsOf(dot, attribute);
    ASSERT_EQ(side.size(), 1U);
    EXPECT_EQ(side.front()->constant(), 15);
  }
}

TEST_F(StreamCardCellTest, ViewModelChoosesIconBorderDetailsColourAndRedDot) {
  using Role = model::ProviderRole;
  using C = Styles::Color;
  const std::string photo = "https://img.example.test/dw.png";
  const std::string logo = "https://img.example.test/plan.png";
  // Sets only isAssigned; hasBeenViewedThisSession keeps its default.
  const auto unseen = [](core::StreamViewModel& m) { m.isAssigned = true; };
  struct Case {
    std::string name;
    core::StreamViewModel model;
    Shown shown;
  };
  // Each case is one view model and what its card must show; the completed-encounter case with an
  // empty URL expects "" rather than none, because there the picture stays visible and the
  // initials stay hidden.
  const Case cases[] = {
      {"plan card, no encounter: the logo, no initials",
       card(std::nullopt, false, logo, {}),
       {logo, std::nullopt, C::primary, C::text, false}},
      {"provider assigned, unseen: photo, red dot",
       card(Role::provider, false, photo, unseen),
       {photo, std::nullopt, C::primary, C::quenorPrimarySubText, true}},
      {"provider without a photo: initials; seen, no new message: no dot",
       card(Role::provider, false, "",
            [](core::StreamViewModel& m) {
              m.isAssigned = true;
              m.hasBeenViewedThisSession = true;
            }),
       {std::nullopt, "DW", C::primary, C::quenorPrimarySubText, false}},
      {"typing alone colours the details",
       card(Role::provider, false, photo,
            [](core::StreamViewModel& m) {
              m.typing = true;
              m.hasBeenViewedThisSession = true;
            }),
       {photo, std::nullopt, C::primary, C::quenorPrimarySubText, false}},
      {"health coach: coach border",
       card(Role::healthCoach, false, photo, unseen),
       {photo, std::nullopt, C::healthCoachBorder, C::quenorPrimarySubText, true}},
      {"completed encounter: the picture alone, initials hidden",
       card(Role::provider, true, "", {}),
       {"", std::nullopt, C::primary, C::text, true}},
      {"completed encounter of a coach: coach border, typing colour",
       card(Role::healthCoach, true, photo,
            [](core::StreamViewModel& m) {
              m.typing = true;
              m.hasBeenViewedThisSession = true;
            }),
       {photo, std::nullopt, C::healthCoachBorder, C::quenorPrimarySubText, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh cell for each case, so nothing configured by an earlier case carries over.
    const auto cell = StreamCardCell::make("StreamCardCell");
    cell->configure(c.model);
    expectShown(*cell, c.shown);
    EXPECT_EQ(cell->nameLabel()->text(), "Header");
    EXPECT_EQ(cell->detailsLabel()->accessibilityLabel(), "DETAILS");
    EXPECT_EQ(cell->button()->title(), "START CHAT");
    EXPECT_EQ(cell->button()->background(), theme(C::success));
    // The card's border stays primary in every case, including the coach cases whose avatar border
    // is healthCoachBorder.
    EXPECT_EQ(cell->cardView()->layer().borderColor, theme(C::primary).cgColor());
    EXPECT_EQ(cell->cardView()->backgroundColor(), theme(C::background));
  }
}

// The trace: configure with the given colour, select to paint greyHighlight, configure white while
// selected (the highlight stays), then deselect to get white, the colour of the last configure.
TEST_F(StreamCardCellTest, SelectionPaintsGreyHighlightAndRestoresTheConfiguredColour) {
  const auto cell = StreamCardCell::make("StreamCardCell");
  const ui::Color given(0.2, 0.4, 0.6);
  // The first colour is the card's background; the third colours the leading line, as the
  // absent-header test shows.
  cell->configure(given, ui::Color::gray(), ui::Color::gray(), nullptr, "A", "B", "GO");
  EXPECT_EQ(cell->cardView()->backgroundColor(), given);
  cell->setSelected(true, false);
  EXPECT_EQ(cell->cardView()->backgroundColor(), theme(Styles::Color::greyHighlight));
  cell->configure(ui::Color::white(), ui::Color::gray(), ui::Color::gray(), nullptr, "A", "B",
                  "GO");
  EXPECT_EQ(cell->cardView()->backgroundColor(), theme(Styles::Color::greyHighlight));
  cell->setSelected(false, false);
  EXPECT_EQ(cell->cardView()->backgroundColor(), ui::Color::white());
}

TEST_F(StreamCardCellTest, ConfigureClearsAnAbsentHeaderAndKeepsAbsentDetails) {
  const auto cell = StreamCardCell::make("StreamCardCell");
  const auto primary = theme(Styles::Color::primary);
  cell->configure(primary, primary, ui::Color::gray(), nullptr, "Name", "Details", std::nullopt);
  // An absent header clears the name and its accessibility label, while absent details leave the
  // earlier "Details" in place.
  cell->configure(primary, primary, ui::Color::gray(), nullptr, std::nullopt, std::nullopt,
                  std::nullopt);
  EXPECT_EQ(cell->nameLabel()->text(), std::nullopt);
  EXPECT_EQ(cell->nameLabel()->accessibilityLabel(), std::nullopt);
  EXPECT_EQ(cell->detailsLabel()->text(), "Details");
  // An absent button title gives an empty title.
  EXPECT_EQ(cell->button()->title(), "");
  EXPECT_EQ(cell->leadingLineView()->backgroundColor(), ui::Color::gray());
}

TEST_F(StreamCardCellTest, ReuseDropsTheIconAndButtonTitleAndRestoresTheBorder) {
  const auto cell = StreamCardCell::make("StreamCardCell");
  cell->configure(card(model::ProviderRole::provider, false, "https://img.example.test/a.png", {}));
  cell->configure(ui::Color::white(), ui::Color::gray(), ui::Color::gray(),
                  uikit::AvatarView::make(), "A", "B", "GO");
  // The view model's avatar and the passed AvatarView are both kept, so configure adds to the
  // leading view rather than replacing what is there.
  ASSERT_EQ(cell->leadingView()->subviews().size(), 2U);
  cell->setSelected(true, false);
  // Reuse empties the leading view and the button title, but the cell stays selected, so the grey
  // highlight remains.
  cell->prepareForReuse();
  EXPECT_TRUE(cell->leadingView()->subviews().empty());
  EXPECT_EQ(cell->button()->title(), "");
  EXPECT_EQ(cell->cardView()->layer().borderColor, theme(Styles::Color::primary).cgColor());
  EXPECT_EQ(cell->cardView()->backgroundColor(), theme(Styles::Color::greyHighlight));
  cell->setSelected(false, false);
  // Deselecting after reuse brings back white, the colour of the last configure, so reuse does not
  // drop it.
  EXPECT_EQ(cell->cardView()->backgroundColor(), ui::Color::white());
}

TEST_F(StreamCardCellTest, PresenterFillsTheDequeuedStreamCardAndHandsOthersBack) {
  const uikit::TableViewProperties card{StreamCardCell::make("StreamCardCell"), {}, nullptr};
  // Qualified because the local `card` declared just above hides the helper of the same name.
  const auto model = stream_card_cell_test::card(std::nullopt, false, "https://logo", {});
  // A dequeued StreamCardCell is filled and handed back as the same pointer.
  const auto filled = PatientStreamPickerPresenter{}.cell(model, card);
  ASSERT_EQ(filled, card.dequeuedCell);
  EXPECT_EQ(std::static_pointer_cast<StreamCardCell>(filled)->nameLabel()->text(), "Header");
  const uikit::TableViewProperties plain{std::make_shared<ui::TableViewCell>(), {}, nullptr};
  // A cell of any other type comes back as the same pointer.
  EXPECT_EQ(PatientStreamPickerPresenter{}.cell(model, plain), plain.dequeuedCell);
}

}  // namespace stream_card_cell_test
}  // namespace halvoran::shell
