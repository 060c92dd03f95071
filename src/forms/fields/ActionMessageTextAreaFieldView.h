#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/FieldViewBase.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::forms {

// Told the text of a text area after every change.
class ActionMessageTextAreaFieldViewDelegate {
 public:
  virtual ~ActionMessageTextAreaFieldViewDelegate() = default;
  // `value` is the whole text, untrimmed, or nothing when it is empty or only white space.
  virtual void textAreaChanged(const std::string& fieldName,
                               const std::optional<std::string>& value) = 0;
};

// A "textarea" field: a bordered multi-line text that grows with its content and reports after
// every change. Text made only of white space is cleared as it is typed. There is no limit, and
// the return key starts a new line.
class ActionMessageTextAreaFieldView : public FieldViewBase, public ui::TextViewDelegate {
  struct Tag {};

 public:
  ActionMessageTextAreaFieldView(Tag, Field field);
  static std::shared_ptr<ActionMessageTextAreaFieldView> make(Field field);

  // What replaces a text of white space only: empty.
  const std::string& placeholderText() const { return placeholderText_; }
  const ui::ConstraintPtr& textViewHeightConstraint() const { return heightConstraint(); }
  const ui::ConstraintPtr& textViewLargeFontHeightConstraint() const {
    return largeFontHeightConstraint();
  }
  std::shared_ptr<ActionMessageTextAreaFieldViewDelegate> textAreaDelegate() const {
    return textAreaDelegate_.lock();
  }
  void setTextAreaDelegate(std::weak_ptr<ActionMessageTextAreaFieldViewDelegate> delegate) {
    textAreaDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

  // Shows a held text as a prefill is shown; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;

  void textViewDidChange(ui::TextView& view) override;

 protected:
  ui::Responder* inputControl() const override { return textView_.get(); }
  void applyFieldFont(const ui::Font& font) override { textView_->setFont(font); }

 private:
  void setupView();
  void setupTextView();

  const std::string placeholderText_;
  std::weak_ptr<ActionMessageTextAreaFieldViewDelegate> textAreaDelegate_;
  const std::shared_ptr<ui::TextView> textView_ = std::make_shared<ui::TextView>();
};

}  // namespace halvoran::forms
