/*
 * Lays out option rows and wires a non-scrolling table of them into a field view. buildOptionTable
 * builds the common frame, makes the field the table's data source and delegate, and registers a
 * cell factory. It also keeps a height constraint equal to the table's content height through a
 * content-size observer. cellForRowAt makes a fresh cell per row from makeCell, sets its label,
 * resets it to unchosen and then lays it out. Subclasses supply the pictures, the cells and what a
 * tap reports, using rowOfValue and reportableValue.
 */
#include "forms/fields/OptionTableFieldView.h"

#include <algorithm>

#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

ui::Color themeColor(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

}  // namespace

// ---- the row

void OptionTableViewCell::configure() {
  // No highlight on tap; the chosen state shows only through the picture swapped in setSelected.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setAccessibilityTraits(ui::accessibilityTraitButton);
  const auto content = contentView();
  content->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  // The content view is pinned to the cell's edges with a 40-point floor, so a short label still
  // gives a row of that height.
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      content->topAnchor().constraintEqualTo(topAnchor()),
      content->bottomAnchor().constraintEqualTo(bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(trailingAnchor()),
      content->heightAnchor().constraintGreaterThanOrEqualToConstant(kMinimumHeight),
  });
  auto& row = *stackView_;
  row.setAxis(ui::LayoutAxis::horizontal);
  row.setAlignment(ui::StackAlignment::center);
  row.setDistribution(ui::StackDistribution::fillProportionally);
  row.setSpacing(kSpacing);
  // No inset: the row fills the content view.
  FieldViewBase::pinInside(stackView_, *content);

  auto& picture = *radioButtonImageView_;
  // Starts with the unchosen picture. The tint is set only here, so setSelected changes the
  // picture but never the tint.
  picture.setImage(image(false));
  if (auto tint = unselectedTint()) picture.setTintColor(std::move(tint));
  picture.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      picture.widthAnchor().constraintGreaterThanOrEqualToConstant(kImageSize),
      picture.heightAnchor().constraintGreaterThanOrEqualToConstant(kImageSize),
  });
  row.addArrangedSubview(radioButtonImageView_);

  auto& title = *titleLabel_;
  title.setTextAlignment(ui::TextAlignment::left);
  title.setText(labelText_.value_or(""));
  // Null when the option has no label, while the text falls back to an empty string.
  title.setAccessibilityLabel(labelText_);
  title.setFont(FieldViewBase::fieldFont());
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  // Required vertical resistance keeps wrapped lines from being clipped, so the automatic row
  // height follows the label's line count.
  title.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  row.addArrangedSubview(titleLabel_);
}

void OptionTableViewCell::setSelected(bool selected, bool animated) {
  ui::TableViewCell::setSelected(selected, animated);
  // The base call runs first, so the cell's own selection state is set before the matching picture
  // is shown.
  radioButtonImageView_->setImage(image(selected));
}

// ---- the field

bool OptionTableFieldView::buildOptionTable(model::ActionMessagesFieldType type,
                                            bool multipleSelection,
                                            const std::string& cellIdentifier) {
  // The low priority on the stack's height lets the table's own height constraint, not the field's
  // height, decide how tall the field is.
  if (!buildFrame({type}, ui::LayoutPriority::defaultLow())) return false;
  auto& table = *tableView_;
  const auto self = std::static_pointer_cast<OptionTableFieldView>(sharedView());
  table.setDataSource(self);
  table.setDelegate(self);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table.setTableFooterView(std::make_shared<ui::View>());
  table.setAllowsMultipleSelection(multipleSelection);
  table.setScrollEnabled(false);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kEstimatedRowHeight);
  table.setBackgroundColor(themeColor(uikit::Styles::Color::background));
  table.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  table.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  // The weak capture keeps the factory from owning the field; once the field is gone the factory
  // yields null.
  table.registerFactory(cellIdentifier, [weak = weakSelf<OptionTableFieldView>()](auto&) {
    const auto view = weak.lock();
    return view ? std::shared_ptr<ui::TableViewCell>(view->makeCell()) : nullptr;
  });
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView()->addArrangedSubview(tableView_);
  tableViewHeightConstraint_ = table.heightAnchor().constraintEqualToConstant(kInitialTableHeight);
  // Holds 300 points until the first measurement replaces it.
  tableViewHeightConstraint_->setActive(true);
  // The table is as tall as its rows; setting the constant measures nothing again.
  table.setContentSizeObserver([weak = weakSelf<OptionTableFieldView>()](ui::Size size) {
    if (const auto view = weak.lock(); view && view->tableViewHeightConstraint_) {
      view->tableViewHeightConstraint_->setConstant(size.height);
    }
  });
  table.reloadData();
  // An empty table measures no change from its empty start, and is as tall as its rows too.
  tableViewHeightConstraint_->setConstant(table.contentSize().height);
  return true;
}

std::size_t OptionTableFieldView::numberOfRowsInSection(ui::TableView& table, std::size_t section) {
  (void)table, (void)section;
  // No rows until the frame is built.
  return isBuilt() ? field().options.size() : 0;
}

std::shared_ptr<ui::TableViewCell> OptionTableFieldView::cellForRowAt(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
  (void)table;
  const auto& options = field().options;
  // An index past the options yields no cell.
  if (indexPath.row >= options.size()) return nullptr;
  auto cell = makeCell();
  cell->setLabelText(options[indexPath.row].label);
  // Every new cell is reset to unchosen before configure. configure reads the label set just
  // above, so it must come after setLabelText or the title would be empty.
  cell->setSelected(false, animatesRowReset());
  cell->configure();
  return cell;
}

void OptionTableFieldView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  FieldViewBase::traitCollectionDidChange(previous);
  // Reloading builds every row again, so the new cells take the font that fieldFont gives at the
  // new text size.
  if (isBuilt()) tableView_->reloadData();
}

std::optional<std::size_t> OptionTableFieldView::rowOfValue(const std::string& value) const {
  const auto& options = field().options;
  // Takes the first match: with option values "a", "b", "a", the value "a" gives row 0, and "c"
  // gives none.
  const auto found =
      std::ranges::find_if(options, [&](const auto& option) { return option.value == value; });
  if (found == options.end()) return std::nullopt;
  return static_cast<std::size_t>(found - options.begin());
}

std::optional<std::string> OptionTableFieldView::reportableValue(ui::TableView& table,
                                                                 ui::IndexPath indexPath) const {
  const auto& options = field().options;
  // Nothing is reported when the table has no cell for the row, the field has no name, or the row
  // is past the options.
  if (!table.cellForRow(indexPath) || !field().name || indexPath.row >= options.size()) {
    return std::nullopt;
  }
  return options[indexPath.row].value;
}

}  // namespace halvoran::forms
