/*
 * Builds one notification row and routes its button taps. A two-entry table maps action text to
 * `InAppNotificationAction` and back. `make` creates the cell and lays out an icon beside a
 * vertical stack of message, sent-at label and button stack. `configure` stores a copy of the
 * notification, fills the labels and rebuilds the buttons so that `actionButtons_[i]` is always
 * the button for `actionButtons[i]`; `actionButtonTapped` relies on that order to find the tapped
 * record by index. `prepareForReuse` and `traitCollectionDidChange` work out the button axis again
 * from the stored notification.
 */
#include "records/notifications/InAppNotificationsTableViewCell.h"

#include <array>
#include <utility>

#include "platform/ui/app/Screen.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace notification_cell_detail {

// Both lookups scan this one table, so an entry added here can be both parsed and printed.
constexpr std::array<std::pair<InAppNotificationAction, std::string_view>, 2> kActionTexts{{
    {InAppNotificationAction::loadActionMessage, "load_action_message"},
    {InAppNotificationAction::navigate, "navigate"},
}};

// Each size is the body style's point size less 2, times `factor`; a 17-point body gives 15 for
// the message and 15 × 0.8 = 12 for the date.
ui::CGFloat notificationTextSize(ui::CGFloat factor) {
  return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * factor;
}

// Zero lines with word wrapping lets the label take as many lines as its text needs, which the
// row's height then follows.
void wrapLines(ui::Label& label) {
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

void setUpStack(ui::StackView& stack, ui::LayoutAxis axis, ui::StackDistribution distribution,
                ui::StackAlignment alignment) {
  stack.setAxis(axis);
  stack.setDistribution(distribution);
  stack.setAlignment(alignment);
}

}  // namespace notification_cell_detail

// The comparison is exact, case included; any other text gives nothing, and `actionButtonTapped`
// then drops the tap.
std::optional<InAppNotificationAction> inAppNotificationAction(std::string_view raw) {
  for (const auto& [action, text] : notification_cell_detail::kActionTexts) {
    if (text == raw) return action;
  }
  return std::nullopt;
}

// Both enumerators are in the table, so the empty view comes back only for a value outside the
// enum.
std::string_view rawValue(InAppNotificationAction action) {
  for (const auto& [known, text] : notification_cell_detail::kActionTexts) {
    if (known == action) return text;
  }
  return {};
}

InAppNotificationsTableViewCell::InAppNotificationsTableViewCell(Tag, ui::TableViewCellStyle style,
                                                                 std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<InAppNotificationsTableViewCell> InAppNotificationsTableViewCell::make(
    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<InAppNotificationsTableViewCell>(
      Tag{}, ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
  cell->setupView();  // constraints need the cell owned
  return cell;
}

void InAppNotificationsTableViewCell::setupView() {
  namespace detail = notification_cell_detail;
  // Tapping the row itself shows nothing; the row responds only through its buttons.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  const auto content = contentView();
  auto& row = *horizontalStack_;
  detail::setUpStack(row, ui::LayoutAxis::horizontal, ui::StackDistribution::fill,
                     ui::stackAlignmentTop);
  row.setSpacing(kSpacing);
  // Required vertical compression resistance keeps the row at its content's full height, so long
  // text makes the cell taller instead of being clipped.
  row.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                              ui::LayoutAxis::vertical);
  row.setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(horizontalStack_);
  typeImageView_->setTintColor(uikit::Styles::color(uikit::Styles::Color::primary));
  typeImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  row.addArrangedSubview(typeImageView_);
  row.addArrangedSubview(verticalStack_);
  // The bottom and trailing constants are negative because they are measured inward from the far
  // edges; the icon stays a fixed 24 × 24.
  ui::LayoutConstraint::activate({
      row.topAnchor().constraintEqualTo(content->topAnchor(), kInset),
      row.bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kInset),
      row.leadingAnchor().constraintEqualTo(content->leadingAnchor(), kInset),
      row.trailingAnchor().constraintEqualTo(content->trailingAnchor(), -kInset),
      typeImageView_->widthAnchor().constraintEqualToConstant(kIconSide),
      typeImageView_->heightAnchor().constraintEqualToConstant(kIconSide),
  });
  detail::setUpStack(*verticalStack_, ui::LayoutAxis::vertical, ui::StackDistribution::fill,
                     ui::StackAlignment::fill);
  verticalStack_->setSpacing(kSpacing);
  detail::wrapLines(*messageLabel_);
  detail::wrapLines(*sentAtLabel_);
  applyFonts();
  detail::setUpStack(*buttonsStack_, ui::LayoutAxis::horizontal, ui::StackDistribution::fillEqually,
                     ui::StackAlignment::fill);
  // The stack stays hidden until `configure` finds at least one action record.
  buttonsStack_->setHidden(true);
  // From top to bottom: message, date, buttons.
  for (const ui::ViewPtr& view :
       {ui::ViewPtr(messageLabel_), ui::ViewPtr(sentAtLabel_), ui::ViewPtr(buttonsStack_)}) {
    verticalStack_->addArrangedSubview(view);
  }
}

// Called again on each trait change, so the fonts follow the user's text size.
void InAppNotificationsTableViewCell::applyFonts() {
  using notification_cell_detail::notificationTextSize;
  messageLabel_->setFont(ui::Font::systemFont(notificationTextSize(1)));
  sentAtLabel_->setFont(
      ui::Font::systemFont(notificationTextSize(kDateFactor), ui::FontWeight::semibold));
}

void InAppNotificationsTableViewCell::configure(
    const model::InAppNotifications::Data& notification) {
  // The stored copy is what later taps and reuse read, so they see the records the buttons were
  // made from.
  notification_ = notification;
  const auto tint = uikit::Styles::color(uikit::Styles::Color::primary);
  const auto icon = uikit::Styles::bundleImage("healthGoalsTarget");
  // The same tinted icon is used for every notification; if the image is missing, the view is
  // cleared.
  typeImageView_->setImage(icon ? std::optional(icon->withTintColor(tint)) : std::nullopt);
  messageLabel_->setText(notification.message);
  sentAtLabel_->setText(notification.sentAt);
  buttonsStack_->setHidden(notification.actionButtons.empty());
  buttonsStack_->setAxis(actionButtonsAxis(notification.actionButtons.size()));
  // The old buttons go before the new ones are added, so the list index stays in step with the
  // record index.
  clearActionButtons();
  for (const auto& entry : notification.actionButtons) addActionButton(entry);
}

void InAppNotificationsTableViewCell::addActionButton(
    const model::InAppNotifications::Data::ActionButton& entry) {
  auto made = makeActionButton(entry.buttonAction, entry.buttonText, entry.actionMessageName,
                               kButtonMinimumHeight);
  // The target is held weakly, so a button does not keep its cell alive; `sharedView()` needs the
  // cell already owned, which `make` ensures before any `configure`.
  made.button->addTarget(
      std::weak_ptr(std::static_pointer_cast<InAppNotificationsTableViewCell>(sharedView())),
      &InAppNotificationsTableViewCell::actionButtonTapped, ui::ControlEvent::touchUpInside);
  buttonsStack_->addArrangedSubview(made.container);
  buttonsStack_->setCustomSpacing(kButtonSpacing, *made.container);
  // Appended in record order, which is what `actionButtonTapped` matches on.
  actionButtons_.push_back(std::move(made.button));
}

// The buttons go with their containers, so a tap can only reach a button of the record shown.
void InAppNotificationsTableViewCell::clearActionButtons() {
  const auto shown = buttonsStack_->subviews();  // a copy: removing changes the list
  for (const auto& old : shown) old->removeFromSuperview();
  actionButtons_.clear();
}

ui::LayoutAxis InAppNotificationsTableViewCell::actionButtonsAxis(std::size_t count) {
  // Three buttons or more are always stacked, whatever the orientation. The landscape branch
  // leaves the icon's visibility unchanged.
  if (count > 2) return ui::LayoutAxis::vertical;
  const auto orientation = ui::Device::current().orientation();
  if (orientation == ui::DeviceOrientation::landscapeLeft ||
      orientation == ui::DeviceOrientation::landscapeRight) {
    return ui::LayoutAxis::horizontal;
  }
  // An accessibility text size hides the icon to give the stacked buttons room; a smaller size
  // shows it again.
  const bool large = uikit::isAccessibilityCategory(*this);
  typeImageView_->setHidden(large);
  return large ? ui::LayoutAxis::vertical : ui::LayoutAxis::horizontal;
}

// The notification and the delegate stay until the next `configure`.
void InAppNotificationsTableViewCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  typeImageView_->setImage(std::nullopt);
  messageLabel_->setText(std::string());
  sentAtLabel_->setText(std::string());
  // Because the previous notification is kept, the stack's visibility and axis stay as they were
  // for it until `configure` replaces them.
  const auto count = notification_ ? notification_->actionButtons.size() : 0;
  buttonsStack_->setHidden(count == 0);
  buttonsStack_->setAxis(actionButtonsAxis(count));
  clearActionButtons();
}

void InAppNotificationsTableViewCell::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::TableViewCell::traitCollectionDidChange(previous);
  applyFonts();
  // `layoutIfNeeded` applies the new fonts and axis right away instead of waiting for the next
  // layout pass.
  if (notification_) buttonsStack_->setAxis(actionButtonsAxis(notification_->actionButtons.size()));
  layoutIfNeeded();
}

// Each button stands for the record at its own place, so two buttons of one action never stand
// in for each other.
void InAppNotificationsTableViewCell::actionButtonTapped(ui::Control& sender) {
  // A sender with no accessibility identifier is ignored, as is a tap that comes before any
  // notification.
  if (!notification_ || !sender.accessibilityIdentifier()) return;
  const auto& records = notification_->actionButtons;
  // The loop stops at the shorter of the two lists. It matches the sender by identity, and
  // `records[i]` is the record that button was made for. An unknown action text or a released
  // delegate drops the tap.
  for (std::size_t i = 0; i < actionButtons_.size() && i < records.size(); ++i) {
    if (actionButtons_[i].get() != &sender) continue;
    const auto& record = records[i];
    const auto action = inAppNotificationAction(record.buttonAction);
    const auto target = delegate_.lock();
    if (action && target) target->handleNotificationAction(*action, record);
    return;
  }
}

}  // namespace halvoran::records
