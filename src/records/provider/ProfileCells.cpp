/*
 * Builds the three cells of the provider profile table: a bold "Meet" line, a square photo and a
 * wrapping text. Each cell comes from its `make`, which constructs it and then runs `setUp` once
 * to style its single view and pin it inside the content view with the helpers below. `configure`
 * then fills that view for each row shown. The helpers give every cell the page background, and
 * the two text cells multi-line labels in the text colour.
 */
#include "records/provider/ProfileCells.h"

#include <utility>

#include "conversation/views/SmallBodySize.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace profile_cells_detail {

using uikit::Styles;

// `view` inside the cell's content, `insets` from its edges; the cell shows the page colour.
void placeInside(ui::TableViewCell& cell, const ui::ViewPtr& view, ui::EdgeInsets insets) {
  const auto content = cell.contentView();
  cell.setBackgroundColor(Styles::color(Styles::Color::background));
  // Autoresizing-mask translation is turned off before the view is added, so its frame makes no
  // constraints that clash with the four edge constraints below.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(view);
  // Bottom and trailing constants are negated because they run from the view's edge to the
  // content's. For example, insets.bottom of 8 gives -8, which puts the view's bottom 8 points
  // above the content's bottom.
  ui::LayoutConstraint::activate({
      view->topAnchor().constraintEqualTo(content->topAnchor(), insets.top),
      view->leadingAnchor().constraintEqualTo(content->leadingAnchor(), insets.left),
      view->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -insets.bottom),
      view->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -insets.right),
  });
}

void styleText(ui::Label& label, ui::Font font) {
  // Zero lines lets the label wrap to as many lines as its text needs, so with its edges pinned
  // the row grows with the text.
  label.setNumberOfLines(0);
  label.setFont(std::move(font));
  label.setTextColor(Styles::color(Styles::Color::text));
}

}  // namespace profile_cells_detail

ProfileIntroductionCell::ProfileIntroductionCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {}

std::shared_ptr<ProfileIntroductionCell> ProfileIntroductionCell::make(
    const std::string& reuseIdentifier) {
  // `setUp` runs only here. A cell built with the constructor alone has an unstyled label that is
  // not in its content view.
  auto cell = std::make_shared<ProfileIntroductionCell>(reuseIdentifier);
  cell->setUp();
  return cell;
}

void ProfileIntroductionCell::setUp() {
  // The size is the small body size times kFactor (1.5), so a small body size of 14 gives 21-point
  // bold type.
  profile_cells_detail::styleText(
      *label_, ui::Font::boldSystemFont(conversation::smallBodySize() * kFactor));
  profile_cells_detail::placeInside(*this, label_, kInsets);
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void ProfileIntroductionCell::configure(const std::optional<std::string>& name) {
  // A missing name clears both the text and the accessibility label, so a cell used again keeps no
  // earlier name.
  if (!name) {
    label_->setText(std::nullopt);
    label_->setAccessibilityLabel(std::nullopt);
    return;
  }
  // The name fills the format's placeholder, so a name X gives "Meet X" with the fallback format.
  // The same string is what a screen reader reads.
  auto text = texts::localizedFormat(texts::ProviderStrings::meetProviderTitle, "Meet %@", {*name});
  label_->setText(text);
  label_->setAccessibilityLabel(std::move(text));
}

ProfileImageCell::ProfileImageCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {}

std::shared_ptr<ProfileImageCell> ProfileImageCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<ProfileImageCell>(reuseIdentifier);
  cell->setUp();
  return cell;
}

// As tall as the row is wide.
void ProfileImageCell::setUp() {
  // Aspect-fit shows the whole photo inside the square, leaving bands where the image is not
  // square. The photo is hidden from screen readers.
  photo_->setContentMode(ui::ContentMode::scaleAspectFit);
  photo_->setIsAccessibilityElement(false);
  profile_cells_detail::placeInside(*this, photo_, {});
  const auto content = contentView();
  // Width equal to the content's and height equal to the width make the photo square. With
  // placeInside pinning all four edges at zero insets, the row takes that height.
  ui::LayoutConstraint::activate({
      photo_->widthAnchor().constraintEqualTo(content->widthAnchor()),
      photo_->heightAnchor().constraintEqualTo(photo_->widthAnchor()),
  });
}

void ProfileImageCell::configure(const std::optional<std::string>& imageUrl) {
  photo_->setImage(imageUrl);
}

ProfileTextAreaCell::ProfileTextAreaCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {}

std::shared_ptr<ProfileTextAreaCell> ProfileTextAreaCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<ProfileTextAreaCell>(reuseIdentifier);
  cell->setUp();
  return cell;
}

void ProfileTextAreaCell::setUp() {
  // Regular weight at the plain small body size, unlike the introduction's scaled bold type.
  profile_cells_detail::styleText(*label_, ui::Font::systemFont(conversation::smallBodySize()));
  label_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  profile_cells_detail::placeInside(*this, label_, kInsets);
  // Label, content view and cell all take the page background, so no layer behind the text shows
  // another colour.
  contentView()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void ProfileTextAreaCell::configure(const std::optional<std::string>& text) {
  // The text doubles as the accessibility label, and nullopt clears both.
  label_->setText(text);
  label_->setAccessibilityLabel(text);
}

}  // namespace halvoran::records
