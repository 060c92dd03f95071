#include "platform/ui/table/TableViewCell.h"

namespace halvoran::ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::defaultStyle) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    contentView()->addSubview(detailTextLabel_);
  }
  return detailTextLabel_;
}

void TableViewCell::setSelected(bool selected, bool animated) {
  (void)animated;
  selected_ = selected;
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
  (void)animated;
  highlighted_ = highlighted;
}

void TableViewCell::prepareForReuse() {
  setHighlighted(false, false);
}

void TableViewCell::beginReuse() {
  ++reuseCount_;
  prepareForReuse();
}

}  // namespace halvoran::ui
