/*
 * Builds a table cell holding one read-only text view pinned inside its content view; make
 * constructs the cell and then runs setUp, which styles the text view and adds its constraints.
 */
#include "uikit/views/TextViewCell.h"

#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

TextViewCell::TextViewCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<TextViewCell> TextViewCell::make(const std::string& reuseIdentifier) {
  auto cell =
      std::make_shared<TextViewCell>(Tag{}, ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
  cell->setUp();
  return cell;
}

void TextViewCell::setUp() {
  setUserInteractionEnabled(true);
  setBackgroundColor(Styles::color(Styles::Color::background));
  auto& text = *textView_;
  text.setEditable(false);
  // With scrolling off the text view sizes to its text, so the row height follows the content.
  text.setScrollEnabled(false);
  // Left on so detected phone numbers, links and addresses can be tapped even though editing is
  // off.
  text.setUserInteractionEnabled(true);
  text.setBackgroundColor(ui::Color::clear());
  text.setDataDetectorTypes(ui::dataDetectorPhoneNumber | ui::dataDetectorLink |
                            ui::dataDetectorAddress);
  text.setLinkTextAttributes(Styles::linkAttributes());
  text.setTextColor(Styles::color(Styles::Color::text));
  // Two points under the body text style, so a 17-point body size gives 15 points; the size is
  // read once, at setup.
  text.setFont(ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2));
  text.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  text.setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto content = contentView();
  content->addSubview(textView_);
  ui::LayoutConstraint::activate({
      textView_->topAnchor().constraintEqualTo(content->topAnchor(), 4),
      textView_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -4),
      textView_->leftAnchor().constraintEqualTo(content->leftAnchor(), 10),
      textView_->rightAnchor().constraintEqualTo(content->rightAnchor(), -10),
  });
}

}  // namespace halvoran::uikit
