/*
 * Builds and maintains the shared frame of a form field view. buildFrame checks the field's type
 * and label, then adds the vertical stack with the title. Subclasses add their input box with
 * styleInputBox, pinInside and addHeightConstraints. The built_ flag set in buildFrame gates held
 * answers and text-size updates, and traitCollectionDidChange sets the field font again and
 * reapplies the height rule through the inputControl and applyFieldFont hooks. Both the Done bar
 * and the tap gesture reach dismissKeyboard through weak targets.
 */
#include "forms/fields/FieldViewBase.h"

#include <algorithm>
#include <vector>

#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

// Required priority, so views held by it neither stretch nor shrink vertically under competing
// constraints.
constexpr ui::LayoutPriority kFieldFixedPriority{1000};

std::string fieldTitleText(const FieldViewBase::Field& field) {
  // Dereferences the label without a check; buildFrame tests that the label is present before
  // calling this. A label "Email" with required true gives "Email *", and with required false or
  // absent it gives "Email".
  return *field.label + (field.required.value_or(false) ? " *" : "");
}

void holdFieldVertically(ui::View& view) {
  view.setContentHuggingPriority(kFieldFixedPriority, ui::LayoutAxis::vertical);
  view.setContentCompressionResistancePriority(kFieldFixedPriority, ui::LayoutAxis::vertical);
}

}  // namespace

FieldViewBase::FieldViewBase(Field field) : ui::View(ui::Rect{}), field_(std::move(field)) {}

ui::Font FieldViewBase::fieldFont() {
  // Read at each call, so it follows the current text size; a body size of 17 points gives a
  // 15-point font.
  return ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
}

bool FieldViewBase::isActive() const {
  const auto* control = inputControl();
  // False for views whose inputControl is null.
  return control && control->isFirstResponder();
}

void FieldViewBase::dismissKeyboard() {
  if (auto* control = inputControl()) control->resignFirstResponder();
}

bool FieldViewBase::isAccessibilityContentSize() const {
  return uikit::isAccessibilityCategory(*this);
}

void addFieldStack(ui::View& field, const std::shared_ptr<ui::StackView>& stackView,
                   ui::CGFloat spacing, ui::LayoutPriority heightPriority) {
  auto& stack = *stackView;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setSpacing(spacing);
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  field.addSubview(stackView);
  // Made apart from the edge constraints so its priority can be set before activation; with a low
  // priority the stack's own content height wins over the field's.
  auto height = stack.heightAnchor().constraintEqualTo(field.heightAnchor());
  height->setPriority(heightPriority);
  ui::LayoutConstraint::activate({
      stack.topAnchor().constraintEqualTo(field.topAnchor()),
      stack.bottomAnchor().constraintEqualTo(field.bottomAnchor()),
      stack.leadingAnchor().constraintEqualTo(field.leadingAnchor()),
      stack.trailingAnchor().constraintEqualTo(field.trailingAnchor()),
      height,
  });
}

bool FieldViewBase::buildFrame(std::initializer_list<model::ActionMessagesFieldType> served,
                               ui::LayoutPriority stackHeightPriority) {
  // Runs before the checks, so even a view left empty holds its height.
  holdFieldVertically(*this);
  // A missing type, a type not in `served` or a missing label leaves built_ false and adds nothing
  // to the view.
  if (!field_.type || std::ranges::find(served, *field_.type) == served.end() || !field_.label) {
    return false;
  }
  built_ = true;
  addFieldStack(*this, stackView_, kStackSpacing, stackHeightPriority);
  auto& title = *label_;
  title.setText(fieldTitleText(field_));
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setNumberOfLines(0);
  title.setTextAlignment(ui::TextAlignment::left);
  holdFieldVertically(title);
  title.setFont(fieldFont());
  stackView_->addArrangedSubview(label_);
  return true;
}

void FieldViewBase::addTapToDismiss() {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(weakSelf<FieldViewBase>(), &FieldViewBase::dismissKeyboard);
  // Lets taps still reach the text field and other controls inside the view.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);
}

void FieldViewBase::styleInputBox(ui::View& box) {
  box.layer().borderWidth = kBorderWidth;
  box.layer().borderColor = uikit::Styles::color(uikit::Styles::Color::border).cgColor();
  box.layer().cornerRadius = kCornerRadius;
  holdFieldVertically(box);
}

void FieldViewBase::pinInside(const std::shared_ptr<ui::View>& inner, ui::View& box,
                              ui::CGFloat inset) {
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  box.addSubview(inner);
  ui::LayoutConstraint::activate({
      inner->topAnchor().constraintEqualTo(box.topAnchor(), inset),
      inner->bottomAnchor().constraintEqualTo(box.bottomAnchor(), -inset),
      inner->leadingAnchor().constraintEqualTo(box.leadingAnchor(), inset),
      inner->trailingAnchor().constraintEqualTo(box.trailingAnchor(), -inset),
  });
}

void FieldViewBase::addHeightConstraints(ui::View& box) {
  // Both are created inactive here; applyHeightRule turns on the one that matches the text size.
  heightConstraint_ = box.heightAnchor().constraintGreaterThanOrEqualToConstant(kMinimumHeight);
  largeFontHeightConstraint_ =
      box.heightAnchor().constraintGreaterThanOrEqualToConstant(kLargeFontMinimumHeight);
}

void FieldViewBase::applyHeightRule() {
  const bool large = isAccessibilityContentSize();
  // When both exist, exactly one ends up active; a view that never called addHeightConstraints
  // skips both.
  if (heightConstraint_) heightConstraint_->setActive(!large);
  if (largeFontHeightConstraint_) largeFontHeightConstraint_->setActive(large);
}

const std::string* FieldViewBase::heldText(const HeldAnswer& answer) const {
  const auto* held = std::get_if<FormAnswer>(&answer);
  // Null when the view was never built or the answer is not a FormAnswer; text() may itself be
  // null.
  return built_ && held ? held->text() : nullptr;
}

std::string FieldViewBase::inputAccessibilityLabel() const {
  // A missing label still yields ": ".
  return field_.label.value_or("") + ": ";
}

void FieldViewBase::addDoneToolbar(ui::TextInput& input) {
  auto toolbar = std::make_shared<ui::Toolbar>(
      ui::Rect{0, 0, ui::Screen::main().bounds().size.width, kDoneToolbarHeight});
  toolbar->setBarStyle(ui::BarStyle::defaultStyle);
  auto done = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::doneButtonTitle, "Done"),
      ui::BarButtonItemStyle::done);
  done->setAction(weakSelf<FieldViewBase>(), &FieldViewBase::dismissKeyboard);
  toolbar->setItems(
      {std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::flexibleSpace), done}, false);
  toolbar->sizeToFit();
  input.setInputAccessoryView(std::move(toolbar));
}

void FieldViewBase::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // Before building, the title is not in the view and there is no input box to resize.
  if (!built_) return;
  const auto font = fieldFont();
  label_->setFont(font);
  applyFieldFont(font);
  applyHeightRule();
}

}  // namespace halvoran::forms
