/*
 * Tests the data-sharing table cell on its own. configure() must turn a patient's or a dependent's
 * consent decision into a status symbol, a tint, accessibility labels, a set of visible buttons, a
 * name and initials. The tests also check that each button hands the row's current person to a
 * delegate held weakly, that a reused cell shows only its new person's buttons, and which axis the
 * cell's stacks take for each idiom, orientation and text size. Each test gets a fresh cell and a
 * recording delegate from the fixture. shownButtons writes the visible buttons as four letters,
 * such as "O--V".
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/HIEConsentPatient.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"
#include "settings/DataSharingRowLook.h"
#include "settings/datasharing/DataSharingTableViewCell.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace data_sharing_cell_test {

namespace drive = ui::test_support;
using Color = uikit::Styles::Color;

// Records each delegate call as "kind:name" in arrival order, so one vector comparison checks both
// which button was tapped and whose row it was.
class RecordingRowDelegate final : public DataSharingTableViewCellDelegate {
 public:
  void didTapOptOut(const HIEPerson& p) override { taps.push_back("opt_out:" + p.name); }
  void didTapNeedsReview(const HIEPerson& p) override { taps.push_back("review:" + p.name); }
  void didTapRevise(const HIEPerson& p) override { taps.push_back("revise:" + p.name); }
  void didTapView(const HIEPerson& p) override { taps.push_back("view:" + p.name); }
  std::vector<std::string> taps;
};

// Dependent 202, Tim. A decision is attached only when one is given, with decision id "d-1" and
// its third field left empty; nullopt leaves the person with no decision at all.
model::HIEConsentPatient::HIEDependent dependentDeciding(std::optional<std::string> decision) {
  model::HIEConsentPatient::HIEDependent person;
  person.id = 202;
  person.name = "Tim Lovelace";
  person.initials = "TL";
  if (decision) person.hieConsentDecision = {"d-1", *decision, std::nullopt};
  return person;
}

// Patient 101, Ada, built like the dependent except for id, name, initials and decision id "d-2".
model::HIEConsentPatient patientDeciding(std::optional<std::string> decision) {
  model::HIEConsentPatient person;
  person.id = 101;
  person.name = "Ada Lovelace";
  person.initials = "AL";
  if (decision) person.hieConsentDecision = {"d-2", *decision, std::nullopt};
  return person;
}

using data_sharing_row_look::shownButtons;

class DataSharingCellTest : public ::testing::Test {
 protected:
  const drive::UiEnvironment env;
  const std::shared_ptr<DataSharingTableViewCell> cell = DataSharingTableViewCell::make();
  const std::shared_ptr<RecordingRowDelegate> delegate = std::make_shared<RecordingRowDelegate>();
};

// Only the exact strings "opt_in" and "opt_out" get their own look. No decision, "pending" and the
// upper-case "OPT_IN" all fall to the needs-review look, which shows that matching is
// case-sensitive. Opted in shows OPT-OUT and VIEW, opted out shows REVISE, and needs review shows
// NEEDS REVIEW.
TEST_F(DataSharingCellTest, EachDecisionShowsItsSymbolLabelAndButtons) {
  struct Case {
    std::optional<std::string> decision;
    const char* symbol;
    Color color;
    const char* label;
    const char* identifier;
    const char* buttons;
  };
  const std::vector<Case> cases{
      {"opt_in", "checkmark.circle.fill", Color::peridot_70, "Opted into HIE DataSharing",
       "status_opted_in", "O--V"},
      {"opt_out", "xmark.circle.fill", Color::ruby_60, "Opted out of HIE DataSharing",
       "status_opted_out", "--R-"},
      {std::nullopt, "questionmark.circle.fill", Color::aquamarine_60,
       "HIE data sharing needs review", "status_needs_review", "-N--"},
      {"pending", "questionmark.circle.fill", Color::aquamarine_60, "HIE data sharing needs review",
       "status_needs_review", "-N--"},
      {"OPT_IN", "questionmark.circle.fill", Color::aquamarine_60, "HIE data sharing needs review",
       "status_needs_review", "-N--"},
  };
  // Every case runs for a patient and for a dependent on the same cell, so the look depends only
  // on the decision and configure() fully replaces the previous person's look.
  for (const bool dependent : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.decision.value_or("<none>") + (dependent ? " dependent" : " patient"));
      if (dependent) {
        cell->configure(dependentDeciding(c.decision));
      } else {
        cell->configure(patientDeciding(c.decision));
      }
      const auto& image = cell->statusImageView()->image();
      ASSERT_TRUE(image);
      EXPECT_EQ(image->name(), c.symbol);
      EXPECT_EQ(image->tintColor(), uikit::Styles::color(c.color));
      // The symbol is drawn with its own tint, so the colour checked above is the one shown.
      EXPECT_EQ(image->renderingMode(), ui::RenderingMode::alwaysOriginal);
      EXPECT_EQ(cell->statusImageView()->accessibilityLabel(), c.label);
      EXPECT_EQ(cell->statusImageView()->accessibilityIdentifier(), c.identifier);
      EXPECT_EQ(shownButtons(*cell), c.buttons);
      EXPECT_EQ(cell->nameLabel()->text(), dependent ? "Tim Lovelace" : "Ada Lovelace");
      EXPECT_EQ(cell->avatarView()->initialsLabel()->text(), dependent ? "TL" : "AL");
    }
  }
}

// An unconfigured cell shows the question mark tinted healthCoachBorder, not the aquamarine of a
// configured needs-review row, and shows all four buttons. With no person set, taps reach the
// buttons but the delegate receives nothing.
TEST_F(DataSharingCellTest, BeforeAnyConfigurationTheRowWaitsAndTapsDoNothing) {
  const auto& image = cell->statusImageView()->image();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->name(), "questionmark.circle.fill");
  EXPECT_EQ(image->tintColor(), uikit::Styles::color(Color::healthCoachBorder));
  EXPECT_EQ(shownButtons(*cell), "ONRV");
  cell->setDelegate(delegate);
  for (const auto& button : {cell->optOutButton(), cell->needsReviewButton(), cell->reviseButton(),
                             cell->viewButton()}) {
    // tap() returning true means the button took the touch; the empty record below then shows the
    // cell passed nothing on.
    EXPECT_TRUE(drive::tap(*button));
  }
  EXPECT_TRUE(delegate->taps.empty());
}

// Each reconfigure changes the person the buttons report, so taps after configure(dependent…)
// carry Tim rather than Ada.
TEST_F(DataSharingCellTest, EachButtonHandsTheRowsPersonToTheDelegateWhileItLives) {
  cell->setDelegate(delegate);
  cell->configure(patientDeciding("opt_in"));
  EXPECT_TRUE(drive::tap(*cell->optOutButton()));
  EXPECT_TRUE(drive::tap(*cell->viewButton()));
  cell->configure(dependentDeciding("opt_out"));
  EXPECT_TRUE(drive::tap(*cell->reviseButton()));
  cell->configure(dependentDeciding("pending"));
  EXPECT_TRUE(drive::tap(*cell->needsReviewButton()));
  EXPECT_EQ(delegate->taps,
            (std::vector<std::string>{"opt_out:Ada Lovelace", "view:Ada Lovelace",
                                      "revise:Tim Lovelace", "review:Tim Lovelace"}));
  delegate->taps.clear();
  // The only strong reference to this delegate is dropped after it is set. The tap must still go
  // through without a delegate, as the weak hold requires.
  std::shared_ptr<RecordingRowDelegate> gone = std::make_shared<RecordingRowDelegate>();
  cell->setDelegate(gone);
  gone.reset();
  EXPECT_TRUE(drive::tap(*cell->needsReviewButton())) << "the delegate is held weakly";
}

// After the patient's opted-in look, prepareForReuse followed by an opted-out dependent must leave
// only REVISE. The status identifier and the stored model must both belong to the new person, 202.
TEST_F(DataSharingCellTest, AReusedRowShowsOnlyTheButtonsOfItsNewPerson) {
  cell->configure(patientDeciding("opt_in"));
  ASSERT_EQ(shownButtons(*cell), "O--V");
  cell->prepareForReuse();
  cell->configure(dependentDeciding("opt_out"));
  EXPECT_EQ(shownButtons(*cell), "--R-");
  EXPECT_EQ(cell->statusImageView()->accessibilityIdentifier(), "status_opted_out");
  EXPECT_EQ(cell->patientModel()->id, 202);
}

// Expected axes: a pad is always horizontal. A phone at a normal text size is horizontal only in
// landscape left, landscape right and face down. At an accessibility text size a phone is always
// vertical.
TEST_F(DataSharingCellTest, TheRowsStackByIdiomOrientationAndTextSize) {
  using O = ui::DeviceOrientation;
  using A = ui::LayoutAxis;
  constexpr auto V = A::vertical;
  constexpr auto H = A::horizontal;
  struct Case {
    O orientation;
    A phone, phoneLarge;
  };
  const std::array<Case, 7> cases{{
      {O::unknown, V, V},
      {O::portrait, V, V},
      {O::portraitUpsideDown, V, V},
      {O::landscapeLeft, H, V},
      {O::landscapeRight, H, V},
      {O::faceUp, V, V},
      {O::faceDown, H, V},
  }};
  for (const auto& c : cases) {
    for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
      for (const auto category :
           {ui::ContentSizeCategory::large, ui::ContentSizeCategory::accessibilityMedium}) {
        const bool pad = idiom == ui::UserInterfaceIdiom::pad;
        const bool large = category == ui::ContentSizeCategory::accessibilityMedium;
        SCOPED_TRACE(std::string(ui::name(idiom)) + " " + std::to_string(int(c.orientation)) +
                     (large ? " large" : ""));
        drive::setIdiom(idiom);
        drive::setOrientation(c.orientation);
        drive::setContentSizeCategory(category);
        // On a phone the expected axis comes from the case's column for the text size; on a pad it
        // is horizontal in every case.
        const auto expected = pad ? H : (large ? c.phoneLarge : c.phone);
        // The pure function is checked first, then a live row must reach the same answer through
        // its trait callback.
        EXPECT_EQ(dataSharingMainStackAxis(idiom, c.orientation, category), expected);
        // The environment's change reaches the row through its trait callback.
        const auto row = DataSharingTableViewCell::make();
        const auto window = drive::makeKeyWindow(std::make_shared<ui::ViewController>());
        window->addSubview(row);
        // Switching to a different category and back gives the row a trait change that ends on the
        // case's category, so the row updates even when the environment already held that value.
        drive::setContentSizeCategory(category == ui::ContentSizeCategory::large
                                          ? ui::ContentSizeCategory::medium
                                          : ui::ContentSizeCategory::accessibilityLarge);
        drive::setContentSizeCategory(category);
        EXPECT_EQ(row->mainStackView()->axis(), expected);
        // The button stack's axis depends only on the text size: vertical at the accessibility
        // size, horizontal otherwise, on both idioms.
        EXPECT_EQ(row->buttonStackView()->axis(), large ? V : H);
      }
    }
  }
}

}  // namespace data_sharing_cell_test
}  // namespace halvoran::settings
