/*
 * Builds the settings lists' table and their section headers. The constructor styles the table,
 * attaches the refresh control and an empty footer, adds it to the root view and pins it. It also
 * installs a content-size observer. That observer creates a low-priority height constraint on the
 * first report and then keeps its constant equal to each reported height. The header helpers
 * derive the header text size from the current body text size.
 */
#include "settings/SettingsListTable.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::settings {

namespace settings_list_table_detail {

// Subtracted from the body point size: a 17-point body gives 15-point header text.
constexpr ui::CGFloat kHeaderSizeDrop = 2;
constexpr ui::CGFloat kHeaderInset = 16;
constexpr ui::CGFloat kHeaderVerticalInset = 20;
// Only the initial frame height, before constraints size the header.
constexpr ui::CGFloat kHeaderFrameHeight = 40;

// The height follows the content but yields to the edge pins, so a long list scrolls inside the
// screen and a short one leaves the rest of the screen to the background.
void followContentHeight(ui::TableView& table, ui::ConstraintPtr& height, ui::Size size) {
  // Later reports only move the constant, so the table never carries two competing height
  // constraints.
  if (height) {
    height->setConstant(size.height);
    return;
  }
  // Writes into the shared slot through the reference, which is how heightConstraint() sees it
  // afterwards.
  height = table.heightAnchor().constraintEqualToConstant(size.height);
  // 250 is below the required priority of the edge pins, so any required constraint that conflicts
  // with the content height wins.
  height->setPriority(ui::LayoutPriority{SettingsListTable::kHeightPriority});
  height->setActive(true);
}

}  // namespace settings_list_table_detail

SettingsListTable::SettingsListTable(ui::View& root,
                                     const std::shared_ptr<ui::RefreshControl>& refreshControl,
                                     ui::CGFloat headerEstimate, ui::CGFloat rowEstimate)
    : table_(uikit::StyledTableView::make({}, ui::TableViewStyle::insetGrouped)) {
  auto& table = *table_;
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  // Empty insets make separators span the full cell width.
  table.setSeparatorInset({});
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  table.setSectionHeaderHeight(ui::TableView::automaticDimension);
  table.setEstimatedSectionHeaderHeight(headerEstimate);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(rowEstimate);
  table.setRefreshControl(refreshControl);
  table.setShowsVerticalScrollIndicator(true);
  table.setScrollEnabled(true);
  // Both are captured weakly: the table keeps its observer, so a strong table capture would keep
  // the table alive through itself. The slot is already made here because default member
  // initialisers run before the constructor body.
  table.setContentSizeObserver(
      [weakTable = std::weak_ptr(table_), weakHeight = std::weak_ptr(height_)](ui::Size size) {
        const auto shown = weakTable.lock();
        const auto height = weakHeight.lock();
        // A report arriving after the table or this object is gone does nothing.
        if (shown && height) settings_list_table_detail::followContentHeight(*shown, *height, size);
      });
  table.setTableFooterView(std::make_shared<ui::View>());
  root.addSubview(table_);
  // Pinned only after addSubview, since constraints between the two need the table inside root's
  // hierarchy.
  uikit::pinToEdges(table, root);
}

// Read on each call, so it follows the user's current text size setting; a 19-point body gives 17.
ui::CGFloat settingsListHeaderTextSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() -
         settings_list_table_detail::kHeaderSizeDrop;
}

std::shared_ptr<uikit::DefaultSectionHeader> makeSettingsListHeader(const std::string& text) {
  using namespace settings_list_table_detail;
  // The main screen's width when the header is made; this code never updates it on rotation.
  const auto width = ui::Screen::main().bounds().size.width;
  auto header =
      uikit::DefaultSectionHeader::make(uikit::Styles::color(uikit::Styles::Color::backgroundDark),
                                        ui::Rect{{0, 0}, {width, kHeaderFrameHeight}});
  header->leadingInset = kHeaderInset;
  header->trailingInset = kHeaderInset;
  header->topInset = kHeaderVerticalInset;
  header->bottomInset = kHeaderVerticalInset;
  const auto& label = header->label();
  label->setFont(ui::Font::systemFont(settingsListHeaderTextSize()));
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  // Zero lines lets the label grow to as many lines as the text needs.
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label->setText(text);
  header->setAccessibilityLabel(text);
  // Asks for a constraint pass so the insets set above take effect.
  header->setNeedsUpdateConstraints();
  return header;
}

}  // namespace halvoran::settings
