/*
 * Simulates keyboard input: text is split into user-perceived characters with ICU, and each one
 * replaces the current selection through the input's user edit path. focus, replace and endEditing
 * forward single actions.
 */
#include "support/ui/TextDriver.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

#include "support/Layers.h"

namespace halvoran::ui::test_support {
namespace {

// The user-perceived characters of `text`.
std::vector<std::string> characters(const std::string& text) {
  const auto u = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::vector<std::string> out;
  // If ICU cannot make the iterator, no characters come back and type takes nothing.
  if (U_FAILURE(status)) return out;
  it->setText(u);
  // Each pair of successive boundaries is one character, so an e followed by a combining accent
  // comes out as a single piece.
  for (int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE;
       start = end, end = it->next()) {
    std::string piece;
    u.tempSubStringBetween(start, end).toUTF8String(piece);
    out.push_back(std::move(piece));
  }
  return out;
}

template <class Input>
std::size_t typeInto(Input& input, const std::string& text) {
  std::size_t taken = 0;
  // Each character replaces the current selection, so a selected span is overwritten by the first
  // one; the results of userReplace add up to the count taken.
  for (const auto& c : characters(text)) taken += input.userReplace(input.selectedRange(), c);
  return taken;
}

}  // namespace

bool focus(Responder& input) {
  return input.becomeFirstResponder();
}

std::size_t type(TextField& field, const std::string& text) {
  return typeInto(field, text);
}

std::size_t type(TextView& view, const std::string& text) {
  return typeInto(view, text);
}

bool replace(TextField& field, Range16 range, const std::string& text) {
  return field.userReplace(range, text);
}

bool replace(TextView& view, Range16 range, const std::string& text) {
  return view.userReplace(range, text);
}

void endEditing(View& root) {
  ui::endEditing(root, true);
}

}  // namespace halvoran::ui::test_support
