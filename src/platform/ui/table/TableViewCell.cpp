/*
 * Builds one table row whose content view, text label and detail label are made on first request.
 * The content view is always inserted at subview index 0, and the labels go inside it. Setting a
 * content configuration either swaps the plain content view for a ListContentView that takes over
 * its subviews, or updates the ListContentView already there. Selection and highlight only store
 * flags. beginReuse, reachable from TableView as a friend, counts the reuse and then runs
 * prepareForReuse.
 */
#include "platform/ui/table/TableViewCell.h"

#include <vector>

namespace halvoran::ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setPreservesSuperviewLayoutMargins(true);
}

std::shared_ptr<View> TableViewCell::contentView() {
  if (!contentView_) {
    // Sized to the cell's bounds as they are at the moment of first use.
    contentView_ = std::make_shared<View>(bounds());
    // Index 0 keeps it below any view added to the cell itself.
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    // Going through contentView() creates the content view too if the label comes first.
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // Default-style cells answer null and never make the label, so callers must check.
  if (style_ == TableViewCellStyle::defaultStyle) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    contentView()->addSubview(detailTextLabel_);
  }
  return detailTextLabel_;
}

ListContentConfiguration TableViewCell::defaultContentConfiguration() const {
  // The subtitle and default styles both get the stacked cell() look.
  const bool value = style_ == TableViewCellStyle::value1 || style_ == TableViewCellStyle::value2;
  return value ? ListContentConfiguration::valueCell() : ListContentConfiguration::cell();
}

std::optional<ListContentConfiguration> TableViewCell::contentConfiguration() const {
  // A plain View made by contentView() fails the cast, so the answer is nothing until a
  // configuration is set.
  const auto* list = dynamic_cast<const ListContentView*>(contentView_.get());
  if (!list) return std::nullopt;
  return list->configuration();
}

void TableViewCell::setContentConfiguration(ListContentConfiguration configuration) {
  // A ListContentView already in place is reconfigured, keeping its identity and subviews.
  if (auto* list = dynamic_cast<ListContentView*>(contentView_.get())) {
    list->setConfiguration(std::move(configuration));
    return;
  }
  auto list = ListContentView::make(std::move(configuration));
  list->setFrame(bounds());
  if (contentView_) {
    // The subview list is copied first, so the loop does not walk a vector that re-parenting may
    // change.
    for (const auto& view : std::vector(contentView_->subviews())) list->addSubview(view);
    contentView_->removeFromSuperview();
  }
  contentView_ = list;
  // Takes the same index 0 slot; textLabel_ still points at its label, now inside the list view.
  insertSubview(contentView_, 0);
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
  // Only the highlight is cleared; the selected flag is left as it was.
  setHighlighted(false, false);
}

void TableViewCell::beginReuse() {
  // Counted before prepareForReuse, so an override already sees the new count.
  ++reuseCount_;
  prepareForReuse();
}

}  // namespace halvoran::ui
