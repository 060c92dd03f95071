/*
 * Builds the date-of-birth input. make stores the title, prepares the calendar icon and the wheels
 * picker, then stacks the title, a row with the icon and the field, and an underline. The picker
 * takes the place of the field's keyboard, and the view acts as the field's delegate. When the
 * edit ends, the view writes the picker's date into the field as text and passes that date on.
 * Fonts follow the text size through the shared helpers.
 */
#include "forms/components/DateOfBirthStackView.h"

#include <utility>

#include "forms/components/FormInputParts.h"
#include "model/helpers/DateHelper.h"
#include "platform/ui/view/Responder.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

// "MM/dd/yyyy" in the device's zone, Gregorian with ASCII digits whatever the language.
std::string monthDayYear(platform::Date date) {
  return model::DateHelper::format(model::DateHelper::Formatter::localPaddedDate, date);
}

}  // namespace

DateOfBirthStackView::DateOfBirthStackView(Tag)
    : StackView(ui::Rect{}),
      titleLabel_(form_input::makeTitleLabel()),
      textField_(form_input::makeTextField()) {}

std::shared_ptr<DateOfBirthStackView> DateOfBirthStackView::make(std::string title) {
  auto view = std::make_shared<DateOfBirthStackView>(Tag{});
  view->title_ = std::move(title);
  view->setUpParts();
  view->setupView();
  return view;
}

void DateOfBirthStackView::setUpParts() {
  imageView_->setImage(uikit::Styles::calendarIconImage());
  // The icon holds to its own width, so the field takes the rest of the row.
  imageView_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  imageView_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  datePicker_->setDatePickerMode(ui::DatePickerMode::date);
  // The wheels start at the latest date they offer.
  const auto moment = form_input::currentMoment();
  // Maximum and starting date are the same moment: no later date can be picked, and an untouched
  // picker reports that moment.
  datePicker_->setMaximumDate(moment);
  datePicker_->setDate(moment);
  datePicker_->setPreferredDatePickerStyle(ui::DatePickerStyle::wheels);
}

void DateOfBirthStackView::setupView() {
  form_input::applyStackSettings(*this);
  titleLabel_->setText(title_);
  textField_->setPlaceholder(kPlaceholder);
  // Called from make, after the view is held by a shared pointer; the field gets this view as its
  // delegate.
  textField_->setDelegate(std::static_pointer_cast<DateOfBirthStackView>(sharedView()));
  textField_->setInputView(datePicker_);
  addArrangedSubview(titleLabel_);
  addArrangedSubview(makeFieldRow());
  addArrangedSubview(form_input::makeUnderline());
}

std::shared_ptr<ui::StackView> DateOfBirthStackView::makeFieldRow() {
  auto row = ui::StackView::make({imageView_, textField_});
  row->setAxis(ui::LayoutAxis::horizontal);
  row->setAlignment(ui::StackAlignment::center);
  row->setDistribution(ui::StackDistribution::fillProportionally);
  row->setSpacing(kRowSpacing);
  return row;
}

void DateOfBirthStackView::doneButtonAction() {
  // Resigning ends the edit, so the field then takes the picker's date through
  // textFieldDidEndEditing.
  textField_->resignFirstResponder();
}

// The picker's date replaces whatever the field holds, even typed characters.
void DateOfBirthStackView::textFieldDidEndEditing(ui::TextField& field) {
  const auto date = datePicker_->date();
  // For example, 3 March 1990 is shown as "03/03/1990".
  field.setText(monthDayYear(date));
  if (const auto d = delegate()) d->dateOfBirthDidChange(date);
}

void DateOfBirthStackView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  StackView::traitCollectionDidChange(previous);
  form_input::refreshFonts(*titleLabel_, *textField_);
}

}  // namespace halvoran::forms
