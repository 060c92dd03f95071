#pragma once

#include <memory>
#include <string>

#include "platform/ui/control/Control.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/TextInput.h"

namespace halvoran::ui {

class TextField;

// Held weakly.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField& field) { return (void)field, true; }
  virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
  virtual bool textFieldShouldEndEditing(TextField& field) { return (void)field, true; }
  virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
  // `range` is in UTF-16 units of the current text.
  virtual bool shouldChangeCharactersIn(TextField& field, Range16 range,
                                        const std::string& replacement) {
    (void)field, (void)range, (void)replacement;
    return true;
  }
  // After each edit and each caret move.
  virtual void textFieldDidChangeSelection(TextField& field) { (void)field; }
  virtual bool textFieldShouldReturn(TextField& field) { return (void)field, true; }
};

enum class TextBorderStyle { none, line, bezel, roundedRect };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };

// A one-line text input. User edits (typing, pasting, deleting) go through the delegate; setting
// the text in code does not. Editing posts the begin, change and end notifications about the
// field and sends the editing events to its targets.
class TextField : public Control, public Responder, public TextInput {
 public:
  using Control::Control;

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const std::optional<AttributedString>& attributedPlaceholder() const { return attrPlaceholder_; }
  void setAttributedPlaceholder(std::optional<AttributedString> p) {
    attrPlaceholder_ = std::move(p);
  }

  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
  // Whether a text too wide for the field is shown in a smaller font rather than scrolled; the
  // text and the font property never change.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; }
  TextFieldViewMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(TextFieldViewMode mode) { clearMode_ = mode; }
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view) { rightView_ = std::move(view); }
  TextFieldViewMode rightViewMode() const { return rightMode_; }
  void setRightViewMode(TextFieldViewMode mode) { rightMode_ = mode; }

  // ---- user input (only while first responder; false when nothing happened)
  bool userReplace(Range16 range, const std::string& replacement);
  bool userSelect(Range16 range);
  // The return key: the delegate's answer.
  bool userReturn();

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  const View* responderView() const override { return this; }

 protected:
  bool shouldBeginResponding() override;
  void didBeginResponding() override;
  bool shouldEndResponding() override;
  void didEndResponding() override;

 private:
  std::weak_ptr<TextFieldDelegate> delegate_;
  std::string placeholder_;
  std::optional<AttributedString> attrPlaceholder_;
  TextBorderStyle borderStyle_ = TextBorderStyle::none;
  bool adjustsFontSize_ = false;
  TextFieldViewMode clearMode_ = TextFieldViewMode::never;
  std::shared_ptr<View> rightView_;
  TextFieldViewMode rightMode_ = TextFieldViewMode::never;
};

}  // namespace halvoran::ui
