/*
 * Lays out the empty-list row: a title 20 below the content view's top with 15-point side margins,
 * the subtitle 2 below it on the same edges, and the content's bottom 16 below the subtitle so the
 * row grows with both labels' text. Fonts and text colour come from styleOf<EmptyTableViewCell>(),
 * read once in setUp. defaultStyle supplies bold and italic fonts at the body size less 2 in
 * coal_50.
 */
#include "uikit/views/EmptyTableViewCell.h"

#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

EmptyTableViewCell::Style EmptyTableViewCell::defaultStyle() {
  // A body size of 17 gives 15-point fonts.
  const auto size = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  return {ui::Font::boldSystemFont(size), ui::Font::italicSystemFont(size),
          Styles::color(Styles::Color::coal_50)};
}

EmptyTableViewCell::EmptyTableViewCell(Tag, ui::TableViewCellStyle style,
                                       std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
  // Zero lines lets both labels wrap to as many lines as their text needs.
  titleLabel_->setNumberOfLines(0);
  subTitleLabel_->setNumberOfLines(0);
}

std::shared_ptr<EmptyTableViewCell> EmptyTableViewCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<EmptyTableViewCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                   reuseIdentifier);
  cell->setUp();
  return cell;
}

void EmptyTableViewCell::setUp() {
  const auto content = contentView();
  content->setBackgroundColor(ui::Color::clear());
  // No selection highlight and a clear content view, so the row reads as a message.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  content->addSubview(titleLabel_);
  content->addSubview(subTitleLabel_);
  for (const auto& label : {titleLabel_, subTitleLabel_}) {
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The last constraint ties the content's bottom to the subtitle, so the content view's height
  // follows the labels.
  ui::LayoutConstraint::activate({
      titleLabel_->topAnchor().constraintEqualTo(content->topAnchor(), 20),
      titleLabel_->leftAnchor().constraintEqualTo(content->leftAnchor(), 15),
      titleLabel_->rightAnchor().constraintEqualTo(content->rightAnchor(), -15),
      subTitleLabel_->topAnchor().constraintEqualTo(titleLabel_->bottomAnchor(), 2),
      subTitleLabel_->leftAnchor().constraintEqualTo(titleLabel_->leftAnchor()),
      subTitleLabel_->rightAnchor().constraintEqualTo(titleLabel_->rightAnchor()),
      content->bottomAnchor().constraintEqualTo(subTitleLabel_->bottomAnchor(), 16),
  });
  // A later change to the style table does not reach cells already built.
  const auto style = styleOf<EmptyTableViewCell>();
  titleLabel_->setFont(style.titleFont);
  titleLabel_->setTextColor(style.textColor);
  subTitleLabel_->setFont(style.subTitleFont);
  subTitleLabel_->setTextColor(style.textColor);
}

}  // namespace halvoran::uikit
