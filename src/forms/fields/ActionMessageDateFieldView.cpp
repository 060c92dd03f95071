/*
 * Builds and runs a date field: `make` constructs the view and then runs setup, which builds the
 * base frame, assembles a bordered row holding a text field and a calendar icon, and makes the
 * date picker the text field's input view. A tap on the box makes the text field first responder,
 * which brings up the picker. A change from the picker rewrites the shown day and goes to the weak
 * delegate as an internet date-time. Prefills and held answers only set the picker and the text;
 * they never call the delegate.
 */
#include "forms/fields/ActionMessageDateFieldView.h"

#include "forms/components/FormInputParts.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/Iso8601.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

using model::DateHelper;

// "MM/dd/yyyy" in the device's zone, Gregorian with ASCII digits whatever the language.
std::string shownDay(platform::Date date) {
  // Used only for what the patient sees; the delegate gets `formatInternetDateTime` of the same
  // moment instead.
  return DateHelper::format(DateHelper::Formatter::localPaddedDate, date);
}

}  // namespace

ActionMessageDateFieldView::ActionMessageDateFieldView(Tag, Field field)
    : FieldViewBase(std::move(field)) {}

std::shared_ptr<ActionMessageDateFieldView> ActionMessageDateFieldView::make(Field field) {
  // The private `Tag` lets `make_shared` reach the public constructor, while outside code cannot
  // name `Tag` and must come through `make`.
  auto view = std::make_shared<ActionMessageDateFieldView>(Tag{}, std::move(field));
  // Setup runs only after the shared pointer owns the view, because `setupBox` hands `weakSelf`
  // references to the tap and picker targets.
  view->setupView();
  return view;
}

void ActionMessageDateFieldView::setupView() {
  // When `buildFrame` returns false, the view gets no box, toolbar or prefill.
  if (!buildFrame({model::ActionMessagesFieldType::date}, ui::LayoutPriority::defaultLow())) {
    return;
  }
  setupBox();
  stackView()->addArrangedSubview(dateContainerView_);
  addDoneToolbar(*dateTextField_);
  // The prefill is a day read with `localDay`. A missing or unparseable one leaves the picker on
  // the build moment and the text field empty.
  if (const auto& prefill = field().value; prefill && prefill->stringValue) {
    if (const auto day =
            DateHelper::parse(DateHelper::Formatter::localDay, *prefill->stringValue)) {
      showDate(*day);
    }
  }
}

void ActionMessageDateFieldView::setupBox() {
  auto& box = *dateContainerView_;
  styleInputBox(box);
  box.setTranslatesAutoresizingMaskIntoConstraints(false);
  auto& row = *dateContainerStackView_;
  row.setAxis(ui::LayoutAxis::horizontal);
  row.setDistribution(ui::StackDistribution::fillProportionally);
  row.setAlignment(ui::StackAlignment::center);
  // The row sits `kBoxInset` (13 points) inside the box on each side.
  pinInside(dateContainerStackView_, box, kBoxInset);
  // A tap anywhere on the box, the icon included, opens the calendar.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(weakSelf<ActionMessageDateFieldView>(),
                 &ActionMessageDateFieldView::dateFieldTapped);
  // With cancelling off, the touch still reaches the text field and other subviews as well as the
  // recognizer.
  tap->setCancelsTouchesInView(false);
  box.addGestureRecognizer(tap);

  auto& picker = *datePicker_;
  picker.setDatePickerMode(ui::DatePickerMode::date);
  // One moment serves as both the latest allowed date and the starting date, so no day after the
  // build can be picked.
  const auto moment = form_input::currentMoment();
  picker.setMaximumDate(moment);
  picker.setDate(moment);
  picker.addTarget(weakSelf<ActionMessageDateFieldView>(),
                   &ActionMessageDateFieldView::dateValueChanged, ui::valueChanged);
  picker.setPreferredDatePickerStyle(ui::DatePickerStyle::inlineStyle);

  auto& input = *dateTextField_;
  input.setFont(fieldFont());
  // With the picker as input view, becoming first responder shows the calendar rather than a
  // keyboard.
  input.setInputView(datePicker_);
  // Low hugging lets the text field take the row's spare width, while required compression
  // resistance keeps its text from being cut. The icon below hugs at required priority, so it
  // stays at its image size.
  input.setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::horizontal);
  input.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::horizontal);
  input.setAccessibilityLabel(inputAccessibilityLabel());
  input.setAccessibilityHint(texts::localized(texts::FormFieldStrings::dateAccessibilityHint,
                                              "Double tap to select date"));
  row.addArrangedSubview(dateTextField_);

  auto& icon = *dateImageView_;
  icon.setImage(uikit::Styles::calendarIconImage());
  icon.setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  icon.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  icon.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::horizontal);
  row.addArrangedSubview(dateImageView_);
}

// Keeps the picker and the shown text on the same day, with no call to the delegate.
void ActionMessageDateFieldView::showDate(platform::Date date) {
  datePicker_->setDate(date);
  dateTextField_->setText(shownDay(date));
}

// A held text is read first as an internet date-time (the form `dateValueChanged` reports) and
// then as a local day (the prefill form). With no text, or a text neither parser accepts, the
// field stays as it was.
void ActionMessageDateFieldView::showAnswer(const HeldAnswer& answer) {
  const auto* text = heldText(answer);
  if (!text) return;
  auto date = model::parseInternetDateTime(*text);
  if (!date) date = DateHelper::parse(DateHelper::Formatter::localDay, *text);
  if (date) showDate(*date);
}

void ActionMessageDateFieldView::dateFieldTapped() {
  dateTextField_->becomeFirstResponder();
}

void ActionMessageDateFieldView::dateValueChanged() {
  const auto& name = field().name;
  // Without a field name, a pick changes nothing, not even the shown text.
  if (!name) return;
  const auto date = datePicker_->date();
  dateTextField_->setText(shownDay(date));
  // The delegate is held weakly; once it is gone, the text still updates but nothing is reported.
  if (const auto delegate = dateDelegate_.lock()) {
    delegate->dateSelected(*name, model::formatInternetDateTime(date));
  }
}

}  // namespace halvoran::forms
