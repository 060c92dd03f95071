#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/TextField.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::forms {

// Held weakly.
class TextInputStackViewDelegate {
 public:
  virtual ~TextInputStackViewDelegate() = default;
  virtual void textInputDidEndEditing(const std::string& key, const std::string& text) = 0;
};

// A titled one-line field with an optional length limit (in user-perceived characters). When
// editing ends it reports its text, without trailing white space, under its key; the field keeps
// what was typed. Main thread only.
class TextInputStackView : public ui::StackView, public ui::TextFieldDelegate {
 protected:
  struct Tag {};

 public:
  explicit TextInputStackView(Tag);
  static std::shared_ptr<TextInputStackView> make(std::string title, std::string placeholder,
                                                  std::string key, ui::KeyboardType keyboardType,
                                                  std::optional<std::size_t> maxCharacters);

  const std::string& title() const { return title_; }
  const std::string& placeholder() const { return placeholder_; }
  const std::optional<std::size_t>& maxCharacters() const { return maxCharacters_; }
  ui::KeyboardType keyboardType() const { return keyboardType_; }
  const std::string& key() const { return key_; }
  std::shared_ptr<TextInputStackViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TextInputStackViewDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

  // Ends editing of the field; no control of ours is wired to it.
  void doneButtonAction();

  // The edit is allowed when the text it would make stays within the limit; an edit whose
  // range does not lie on the text's characters is refused.
  bool shouldChangeCharactersIn(ui::TextField& field, ui::Range16 range,
                                const std::string& replacement) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  virtual void setupView();

 private:
  std::string title_;
  std::string placeholder_;
  std::optional<std::size_t> maxCharacters_;
  ui::KeyboardType keyboardType_ = ui::KeyboardType::defaultType;
  std::string key_;
  std::weak_ptr<TextInputStackViewDelegate> delegate_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::TextField> textField_;
};

}  // namespace halvoran::forms
