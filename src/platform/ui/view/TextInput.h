#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

class View;

enum class KeyboardType {
  defaultType,
  asciiCapable,
  numberPad,
  phonePad,
  emailAddress,
  decimalPad,
  url
};
enum class AutocapitalizationType { none, words, sentences, allCharacters };
enum class AutocorrectionType { defaultType, no, yes };
enum class ReturnKeyType { defaultType, go, next, done, send, search };

// What fields and text views share: the text with its caret, the keyboard settings and the views
// shown in place of or above the keyboard.
struct TextInputTraits {
  KeyboardType keyboardType = KeyboardType::defaultType;
  // Empty for none; otherwise the platform's names ("username", "password", "oneTimeCode", ...).
  std::string textContentType;
  AutocapitalizationType autocapitalizationType = AutocapitalizationType::sentences;
  AutocorrectionType autocorrectionType = AutocorrectionType::defaultType;
  ReturnKeyType returnKeyType = ReturnKeyType::defaultType;
  bool isSecureTextEntry = false;
};

// The autofill kinds an input names in `TextInputTraits::textContentType`.
namespace textContentType {
inline constexpr std::string_view streetAddressLine1 = "streetAddressLine1";
inline constexpr std::string_view streetAddressLine2 = "streetAddressLine2";
inline constexpr std::string_view addressCity = "addressCity";
inline constexpr std::string_view postalCode = "postalCode";
inline constexpr std::string_view telephoneNumber = "telephoneNumber";
inline constexpr std::string_view emailAddress = "emailAddress";
inline constexpr std::string_view username = "username";
inline constexpr std::string_view password = "password";
inline constexpr std::string_view newPassword = "newPassword";
inline constexpr std::string_view oneTimeCode = "oneTimeCode";
}  // namespace textContentType

// The text of an input and its caret, in UTF-16 units. A user edit names a UTF-16 range and its
// replacement; the owner asks its delegate first.
class TextStorage {
 public:
  const std::string& text() const { return text_; }
  // Programmatic: the caret goes to the end and attributes are dropped.
  void setText(std::string text);
  const std::optional<AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<AttributedString> text);
  Range16 selectedRange() const { return selection_; }
  // Clamped to the text.
  void setSelectedRange(Range16 range);
  std::size_t length16() const;
  // Applies an edit already accepted; false (and nothing changes) when the range runs past the
  // end or cuts a surrogate pair. The caret ends after the replacement.
  bool apply(Range16 range, const std::string& replacement);
  // Counts the changes of the text, so that what is worked out from it can be kept until the next.
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;
  std::string text_;
  std::optional<AttributedString> attributed_;
  Range16 selection_;
};

// The state that fields and text views share, with its accessors: the text and caret, the look
// of the text, the keyboard settings and the views shown in place of or above the keyboard. An
// input that reacts to a new text or font overrides their setters.
class TextInput {
 public:
  virtual ~TextInput() = default;

  const std::string& text() const { return storage_.text(); }
  virtual void setText(std::string text) { storage_.setText(std::move(text)); }
  const std::optional<AttributedString>& attributedText() const {
    return storage_.attributedText();
  }
  void setAttributedText(std::optional<AttributedString> text) {
    storage_.setAttributedText(std::move(text));
  }
  Range16 selectedRange() const { return storage_.selectedRange(); }

  TextInputTraits& inputTraits() { return traits_; }
  const TextInputTraits& inputTraits() const { return traits_; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  const std::optional<Font>& font() const { return font_; }
  virtual void setFont(std::optional<Font> font) { font_ = std::move(font); }
  // Whether the font follows the text size by itself; a plain setting, as on labels.
  bool adjustsFontForContentSizeCategory() const { return adjustsForCategory_; }
  void setAdjustsFontForContentSizeCategory(bool on) { adjustsForCategory_ = on; }
  const std::optional<Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
  const std::shared_ptr<View>& inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
  const std::shared_ptr<View>& inputAccessoryView() const { return accessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }

 protected:
  TextStorage& storage() { return storage_; }
  const TextStorage& storage() const { return storage_; }

 private:
  TextStorage storage_;
  TextInputTraits traits_;
  TextAlignment alignment_ = TextAlignment::natural;
  std::optional<Font> font_;
  bool adjustsForCategory_ = false;
  std::optional<Color> textColor_;
  std::shared_ptr<View> inputView_;
  std::shared_ptr<View> accessoryView_;
};

}  // namespace halvoran::ui
