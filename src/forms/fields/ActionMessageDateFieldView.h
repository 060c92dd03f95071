#pragma once

#include <memory>
#include <string>

#include "forms/fields/FieldViewBase.h"
#include "platform/ui/control/DatePicker.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/view/ImageView.h"

namespace halvoran::forms {

// Told the date the patient picks.
class ActionMessageDateFieldViewDelegate {
 public:
  virtual ~ActionMessageDateFieldViewDelegate() = default;
  // `value` is the picker's moment as an internet date-time in UTC ("2024-03-06T08:00:00Z").
  virtual void dateSelected(const std::string& fieldName, const std::string& value) = 0;
};

// A "date" field: a bordered box showing the chosen day as "MM/dd/yyyy" beside a calendar icon; a
// tap anywhere on the box opens an inline calendar that offers no day after the moment the view
// was built. Days are read and shown in the device's zone with the Gregorian calendar whatever the
// language; the report is the picker's moment in UTC, so its day may differ from the day shown.
class ActionMessageDateFieldView : public FieldViewBase {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kBoxInset = 13;

  ActionMessageDateFieldView(Tag, Field field);
  static std::shared_ptr<ActionMessageDateFieldView> make(Field field);

  const std::string& placeholderText() const { return placeholderText_; }
  std::shared_ptr<ActionMessageDateFieldViewDelegate> dateDelegate() const {
    return dateDelegate_.lock();
  }
  void setDateDelegate(std::weak_ptr<ActionMessageDateFieldViewDelegate> delegate) {
    dateDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::View>& dateContainerView() const { return dateContainerView_; }
  const std::shared_ptr<ui::StackView>& dateContainerStackView() const {
    return dateContainerStackView_;
  }
  const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
  const std::shared_ptr<ui::TextField>& dateTextField() const { return dateTextField_; }
  const std::shared_ptr<ui::ImageView>& dateImageView() const { return dateImageView_; }

  // Shows a held date (a reported date-time, or a day as a prefill gives it) and sets the picker
  // to it; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;

  // The picker's date changed by the patient: shows it and reports it.
  void dateValueChanged();
  // Opens the calendar.
  void dateFieldTapped();

 protected:
  ui::Responder* inputControl() const override { return dateTextField_.get(); }
  void applyFieldFont(const ui::Font& font) override { dateTextField_->setFont(font); }

 private:
  void setupView();
  void setupBox();
  void showDate(platform::Date date);

  const std::string placeholderText_;
  std::weak_ptr<ActionMessageDateFieldViewDelegate> dateDelegate_;
  const std::shared_ptr<ui::View> dateContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> dateContainerStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::DatePicker> datePicker_ = std::make_shared<ui::DatePicker>();
  const std::shared_ptr<ui::TextField> dateTextField_ = std::make_shared<ui::TextField>();
  const std::shared_ptr<ui::ImageView> dateImageView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::forms
