/*
 * Tests for ListContentConfiguration: the fonts and colours of the cell() and plainHeader() forms,
 * the side-by-side default each TableViewCellStyle gives, and what a cell does with a
 * configuration it is given. Setting one makes the cell's content view a ListContentView, which
 * keeps any views already placed there, shows the text, secondary text and image through its
 * labels and image view, and is reused when the next configuration is set. Every test builds a
 * UiEnvironment first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/table/ListContentConfiguration.h"
#include "platform/ui/table/TableViewCell.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {
namespace list_content_test {

namespace drive = test_support;

// Point size of the preferred body font; the expected fonts are stated relative to it, so the
// checks hold for whatever size the environment gives.
CGFloat body() {
  return Font::preferredFont(TextStyle::body).pointSize();
}

TEST(ListContentConfiguration, TheRowAndHeaderFormsStartWithTheirOwnLook) {
  drive::UiEnvironment env;
  const auto row = ListContentConfiguration::cell();
  EXPECT_FALSE(row.text || row.secondaryText || row.image);
  EXPECT_EQ(row.textProperties.font, Font::systemFont(body()));
  EXPECT_EQ(row.textProperties.color.hexString(), Color::label().hexString());
  // Secondary text is two points below body: a body size of 17 would give 15.
  EXPECT_EQ(row.secondaryTextProperties.font, Font::systemFont(body() - 2));
  EXPECT_EQ(row.secondaryTextProperties.color.hexString(), Color::systemGray().hexString());
  EXPECT_FALSE(row.prefersSideBySideTextAndSecondaryText);

  const auto header = ListContentConfiguration::plainHeader();
  EXPECT_EQ(header.textProperties.font, Font::boldSystemFont(body()));
  EXPECT_EQ(header.textProperties.color.hexString(), Color::label().hexString());
  EXPECT_FALSE(header.prefersSideBySideTextAndSecondaryText);
}

TEST(ListContentConfiguration, ACellsDefaultFollowsItsStyle) {
  drive::UiEnvironment env;
  struct Case {
    TableViewCellStyle style;
    bool sideBySide;
  };
  // value1 and value2 put text and secondary text side by side; defaultStyle and subtitle stack
  // them.
  const Case cases[] = {
      {TableViewCellStyle::defaultStyle, false},
      {TableViewCellStyle::subtitle, false},
      {TableViewCellStyle::value1, true},
      {TableViewCellStyle::value2, true},
  };
  for (const auto& c : cases) {
    // The style's integer value labels any failure with its case.
    SCOPED_TRACE(static_cast<int>(c.style));
    const TableViewCell cell(c.style);
    EXPECT_EQ(cell.defaultContentConfiguration().prefersSideBySideTextAndSecondaryText,
              c.sideBySide);
  }
}

TEST(ListContentConfiguration, AConfigurationSetOnACellShowsInItsContentView) {
  drive::UiEnvironment env;
  auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::value1);
  EXPECT_FALSE(cell->contentConfiguration());
  // Placed before any configuration, to check that setting one moves it into the list view instead
  // of dropping it.
  const auto earlier = std::make_shared<Label>();
  cell->contentView()->addSubview(earlier);

  auto content = cell->defaultContentConfiguration();
  content.text = "First name";
  content.secondaryText = "Ann";
  content.image = Image::systemNamed("pencil");
  content.textProperties = {Font::boldSystemFont(15), Color::systemRed()};
  content.secondaryTextProperties = {Font::systemFont(15), Color::systemGreen()};
  content.prefersSideBySideTextAndSecondaryText = false;
  cell->setContentConfiguration(content);

  // Null if the content view is not a ListContentView, and ASSERT then stops the test before the
  // dereferences below.
  const auto list = std::dynamic_pointer_cast<ListContentView>(cell->contentView());
  ASSERT_TRUE(list);
  EXPECT_EQ(cell->subviews().front(), list);
  EXPECT_EQ(earlier->superview(), list) << "views already in the content view stay";
  EXPECT_EQ(list->textLabel()->text(), "First name");
  EXPECT_EQ(list->textLabel()->font(), Font::boldSystemFont(15));
  EXPECT_EQ(list->textLabel()->textColor().hexString(), Color::systemRed().hexString());
  EXPECT_EQ(list->secondaryTextLabel()->text(), "Ann");
  EXPECT_EQ(list->secondaryTextLabel()->font(), Font::systemFont(15));
  EXPECT_EQ(list->secondaryTextLabel()->textColor().hexString(), Color::systemGreen().hexString());
  EXPECT_EQ(list->imageView()->image(), content.image);
  EXPECT_FALSE(list->imageView()->isHidden());
  // prefersSideBySideTextAndSecondaryText false gives a vertical text stack.
  EXPECT_EQ(list->textStack()->axis(), LayoutAxis::vertical);

  // Cleared fields hide the secondary label and image view, and the side-by-side flag turns the
  // stack horizontal.
  content.secondaryText.reset();
  content.image.reset();
  content.prefersSideBySideTextAndSecondaryText = true;
  cell->setContentConfiguration(content);
  EXPECT_EQ(cell->contentView(), list) << "a new configuration reuses the content view";
  EXPECT_TRUE(list->secondaryTextLabel()->isHidden());
  EXPECT_TRUE(list->imageView()->isHidden());
  EXPECT_EQ(list->textStack()->axis(), LayoutAxis::horizontal);
  // The cell keeps the last configuration set, so its text is still the one given above.
  ASSERT_TRUE(cell->contentConfiguration());
  EXPECT_EQ(cell->contentConfiguration()->text, "First name");
}

}  // namespace list_content_test
}  // namespace
}  // namespace halvoran::ui
