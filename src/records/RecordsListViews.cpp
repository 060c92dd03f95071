/*
 * Implements the shared look of the record lists. `styleRecordsTable` sets up the table on its
 * own. `layOutEmptyState` configures the picture and the two labels through the helpers below,
 * stacks them, and pins the hidden empty view over the table. The empty view is added to `root`
 * and constrained to `table`, so the table must already be in the same view hierarchy. The caller
 * decides when to unhide the empty view.
 */
#include "records/RecordsListViews.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/StackView.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace records_list_views_detail {

// Spacing between the title and the body. The gap below the image is set separately by
// `kImageSpacing`.
constexpr ui::CGFloat kStackSpacing = 15;
constexpr ui::CGFloat kStackRaise = 50;
constexpr ui::CGFloat kStackMargin = 17;
constexpr ui::CGFloat kImageSide = 160;
constexpr ui::CGFloat kImageSpacing = 25;
constexpr ui::CGFloat kTitleFactor = 1.5;

// Reads the current preferred body size on every call, so each font follows the user's text size
// at the moment it is made. For example, with a 17-point body size, `sized(1.5)` gives 22.5 and
// `sized(1)` gives 15.
ui::CGFloat sized(ui::CGFloat factor) {
  return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * factor;
}

// Zero lines together with word wrapping lets long text run over as many lines as it needs instead
// of being cut off.
void wrapCentered(ui::Label& label, const ui::Font& font, const std::string& text) {
  label.setFont(font);
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label.setTextAlignment(ui::TextAlignment::center);
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setText(text);
}

void setUpPicture(ui::ImageView& image, const std::optional<ui::Image>& picture) {
  const auto tint = uikit::Styles::color(uikit::Styles::Color::primary);
  // When no picture is given, the image stays as it was, but the tint and the 160-point square are
  // still applied, so the space below keeps its size.
  if (picture) image.setImage(picture->withTintColor(tint));
  image.setTintColor(tint);
  image.setTranslatesAutoresizingMaskIntoConstraints(false);
  // Required resistance on both axes keeps the fixed square from being squeezed when the text
  // needs room.
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    image.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
  ui::LayoutConstraint::activate({
      image.widthAnchor().constraintEqualToConstant(kImageSide),
      image.heightAnchor().constraintEqualToConstant(kImageSide),
  });
}

// Stacks the image, title and body in that order. The gap after the image is 25 points and the gap
// between title and body is 15.
std::shared_ptr<ui::StackView> makeStack(const EmptyStateViews& views) {
  auto stack = std::make_shared<ui::StackView>();
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::center);
  stack->setDistribution(ui::StackDistribution::fill);
  stack->setSpacing(kStackSpacing);
  stack->addArrangedSubview(views.image);
  stack->setCustomSpacing(kImageSpacing, *views.image);
  stack->addArrangedSubview(views.title);
  stack->addArrangedSubview(views.body);
  return stack;
}

}  // namespace records_list_views_detail

// Automatic heights take each header and row size from its content, and the two estimates stand in
// until that content has been measured.
void styleRecordsTable(ui::TableView& table, const std::shared_ptr<ui::RefreshControl>& refresh,
                       ui::CGFloat headerEstimate, ui::CGFloat rowEstimate) {
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  table.setAllowsSelection(true);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  table.setShowsVerticalScrollIndicator(false);
  table.setRefreshControl(refresh);
  table.setSectionHeaderHeight(ui::TableView::automaticDimension);
  table.setEstimatedSectionHeaderHeight(headerEstimate);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(rowEstimate);
}

void layOutEmptyState(ui::View& root, ui::View& table, const EmptyStateViews& views,
                      std::optional<ui::Image> picture, const std::string& title,
                      const std::string& body, ui::CGFloat bottomMargin) {
  namespace detail = records_list_views_detail;
  auto& empty = *views.view;
  empty.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  empty.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  // The list stays visible until the caller unhides this view.
  empty.setHidden(true);
  empty.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The empty view has to be in the hierarchy before its constraints against `table` can be
  // activated.
  root.addSubview(views.view);
  detail::setUpPicture(*views.image, picture);
  detail::wrapCentered(*views.title, ui::Font::boldSystemFont(detail::sized(detail::kTitleFactor)),
                       title);
  detail::wrapCentered(*views.body, ui::Font::systemFont(detail::sized(1)), body);
  const auto stack = detail::makeStack(views);
  empty.addSubview(stack);
  // Centring the stack horizontally while keeping its leading edge at least 17 points in also
  // leaves 17 points on the trailing side. The top and bottom limits hold the stack inside the
  // view and `bottomMargin` above its bottom edge.
  ui::LayoutConstraint::activate({
      empty.topAnchor().constraintEqualTo(table.topAnchor()),
      empty.bottomAnchor().constraintEqualTo(table.bottomAnchor()),
      empty.leadingAnchor().constraintEqualTo(table.leadingAnchor()),
      empty.trailingAnchor().constraintEqualTo(table.trailingAnchor()),
      stack->centerXAnchor().constraintEqualTo(empty.centerXAnchor()),
      stack->centerYAnchor().constraintEqualTo(empty.centerYAnchor(), -detail::kStackRaise),
      stack->topAnchor().constraintGreaterThanOrEqualTo(empty.topAnchor()),
      stack->leadingAnchor().constraintGreaterThanOrEqualTo(empty.leadingAnchor(),
                                                            detail::kStackMargin),
      stack->bottomAnchor().constraintLessThanOrEqualTo(empty.bottomAnchor(), -bottomMargin),
  });
}

}  // namespace halvoran::records
