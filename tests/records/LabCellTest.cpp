/*
 * Tests the lab card cell on its own: the fixture points the resource bundle at the shipped
 * resources, registers their images and makes one cell the way the table makes it, and each test
 * configures that cell with a lab record or a placeholder and then checks its labels, hidden
 * views, touch handling and trailing strip colour. The bundle path must be set before the cell is
 * made, because the cell's images come from that bundle. The destructor clears the path so later
 * tests start without it. Cases inside a test share the one cell, so they call prepareForReuse
 * between configurations, as a table would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/PatientLabs.h"
#include "platform/foundation/ResourceBundle.h"
#include "records/labs/PatientLabTableViewCell.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace lab_cell_test {

using Color = uikit::Styles::Color;
using Lab = model::PatientLab::Data;

// Only the types and the optional received date vary between records, so the cases differ only in
// the type line and the "Received" line.
Lab makeLab(std::vector<std::string> types, std::optional<std::string> received = std::nullopt) {
  Lab lab;
  lab.id = "lab-1";
  lab.labTypes = std::move(types);
  lab.orderedAt = "3/7/2024";
  lab.resultsIssuedAt = std::move(received);
  lab.orderedBy = "Dr Who";
  lab.labOrganization = "Quest";
  return lab;
}

// A card made as the table makes it, with the shipped bundle's pictures.
class LabCellTest : public ::testing::Test {
 protected:
  LabCellTest() {
    // Set before the images are registered and the cell is made, so the chevron image can load
    // from this directory.
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    cell_ = PatientLabTableViewCell::make();
  }
  // Clearing the path keeps later tests from loading pictures from this directory.
  ~LabCellTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  // Compares against the style's resolved colour, so the check follows the theme's value rather
  // than a fixed one.
  bool stripIs(Color color) const {
    return cell_->trailingLineView()->backgroundColor() == uikit::Styles::color(color);
  }

  // Members are built before the constructor body runs, so this environment exists when the cell
  // is made, and it is destroyed after the cell.
  const ui::test_support::UiEnvironment env_;
  std::shared_ptr<PatientLabTableViewCell> cell_;
};

TEST_F(LabCellTest, ARecordFillsItsLines) {
  struct Case {
    const char* name;
    Lab lab;
    std::string types;
    std::optional<std::string> received;
  };
  const Case cases[] = {
      {"two types, received", makeLab({"A", "B"}, "3/9/2024"), "A, B", "Received 3/9/2024"},
      {"no types, not received", makeLab({}), "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a "Received" line shown by an earlier case could carry over into a case that
    // has no received date.
    cell_->prepareForReuse();
    cell_->configure(uikit::Styles::color(Color::goalBoarder), c.lab);
    EXPECT_EQ(cell_->labTypesLabel()->text(), c.types);
    EXPECT_EQ(cell_->labTypesLabel()->accessibilityLabel(), c.types);
    EXPECT_EQ(cell_->orderedOnLabel()->text(), "Ordered 3/7/2024");
    EXPECT_EQ(cell_->orderedByLabel()->text(), "Ordered by Dr Who");
    EXPECT_EQ(cell_->labOraganizationLabel()->text(), "Quest");
    // The line is hidden exactly when the record has no results date.
    EXPECT_EQ(cell_->recievedOnLabel()->isHidden(), !c.received);
    if (c.received) {
      EXPECT_EQ(cell_->recievedOnLabel()->text(), *c.received);
    }
    EXPECT_TRUE(stripIs(Color::goalBoarder));
    EXPECT_FALSE(cell_->rightChevronStackView()->isHidden());
    EXPECT_TRUE(cell_->isUserInteractionEnabled());
  }
}

// Reuse hides the "Received" line again and brings back what a placeholder hid.
TEST_F(LabCellTest, APlaceholderShowsItsTextAloneAndReuseRestoresTheCard) {
  // The strip has this colour before any configuration, and reuse must bring it back.
  EXPECT_TRUE(stripIs(Color::saphire_50));  // before any configuration
  cell_->configure(uikit::Styles::color(Color::goalBoarder), makeLab({"A"}, "3/9/2024"));
  cell_->prepareForReuse();
  EXPECT_TRUE(cell_->recievedOnLabel()->isHidden());
  EXPECT_EQ(cell_->recievedOnLabel()->text(), "");
  EXPECT_TRUE(stripIs(Color::saphire_50));

  // The record has only an id and empty-state text; the cell shows "Labs" as the type and the text
  // in the ordered-by line.
  Lab placeholder;
  placeholder.id = "labResultsEmptyId";
  placeholder.emptyStateText = "There are no Lab Results";
  cell_->configure(uikit::Styles::color(Color::goalBoarder), placeholder);
  EXPECT_EQ(cell_->labTypesLabel()->text(), "Labs");
  EXPECT_EQ(cell_->orderedByLabel()->text(), "There are no Lab Results");
  for (const ui::ViewPtr& hidden :
       {ui::ViewPtr(cell_->orderedOnLabel()), ui::ViewPtr(cell_->recievedOnLabel()),
        ui::ViewPtr(cell_->labOraganizationLabel()), ui::ViewPtr(cell_->rightChevronStackView())}) {
    EXPECT_TRUE(hidden->isHidden());
  }
  EXPECT_FALSE(cell_->isUserInteractionEnabled());

  // Reuse re-enables touches and shows the hidden lines again, except "Received", which stays
  // hidden until a record with a date sets it.
  cell_->prepareForReuse();
  EXPECT_TRUE(cell_->isUserInteractionEnabled());
  for (const ui::ViewPtr& shown :
       {ui::ViewPtr(cell_->orderedOnLabel()), ui::ViewPtr(cell_->labOraganizationLabel()),
        ui::ViewPtr(cell_->rightChevronStackView())}) {
    EXPECT_FALSE(shown->isHidden());
  }
  EXPECT_EQ(cell_->orderedByLabel()->text(), "");
}

TEST_F(LabCellTest, TheCardIsBuiltAsItsLayoutSays) {
  // These values match the cell's built layout: up to four type lines with a truncated tail, and
  // an unlimited italic ordered line.
  EXPECT_EQ(cell_->labTypesLabel()->numberOfLines(), 4);
  EXPECT_EQ(cell_->labTypesLabel()->lineBreakMode(), ui::LineBreakMode::byTruncatingTail);
  EXPECT_EQ(cell_->orderedOnLabel()->numberOfLines(), 0);
  EXPECT_TRUE(cell_->orderedOnLabel()->font().isItalic());
  EXPECT_TRUE(cell_->recievedOnLabel()->isHidden());
  EXPECT_EQ(cell_->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  EXPECT_EQ(cell_->cardView()->layer().cornerRadius, 10);
  EXPECT_EQ(cell_->cardView()->layer().borderWidth, 1);
  EXPECT_TRUE(cell_->chevronImageView()->image().has_value());
  EXPECT_EQ(cell_->cardView()->superview(), cell_->contentView());
}

}  // namespace lab_cell_test
}  // namespace halvoran::records
