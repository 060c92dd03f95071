/*
 * Builds the line that says who is typing and keeps it moving. `sentence` trims the names and
 * sorts them by their NFC form, then adds "is typing" or "are typing". `show` writes that sentence
 * with the first dots and starts a repeating main-queue timer, and each tick calls `updateSuffix`.
 * `updateSuffix` reads the label's current text to pick the next dots, so the cycle carries on
 * across calls. The height constraint is the line height while showing and zero after `reset`. The
 * timer holds the label only weakly, so the label can go away while the timer runs.
 */
#include "conversation/input/TypingIndicator.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "model/helpers/StringHelpers.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/app/Accessibility.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

constexpr ui::CGFloat kTypingFontFactor = 0.93;

// The text in composed form (NFC), so that canonically equal names sort alike; the original when
// it cannot be normalised.
std::string composed(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  // If the ICU normaliser cannot be had, or normalising fails, the caller still gets a usable key:
  // the text as given.
  const auto* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  const auto normal = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return text;
  std::string out;
  // `toUTF8String` appends into `out` and returns it, so the composed bytes come back as a new
  // string.
  return normal.toUTF8String(out);
}

// Trimmed, then in ascending order of their composed code points (UTF-8 bytes sort that way).
std::vector<std::string> sortedNames(const std::vector<std::string>& names) {
  // Each entry pairs a sort key (the composed form) with the trimmed name, so names are compared
  // in normal form but shown as typed. For example, " zoe" and "Ann " give the keys "zoe" and
  // "Ann" and come out as "Ann", "zoe", because byte order puts capitals first.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (const auto& name : names) {
    auto trimmed = model::strip(name);
    keyed.emplace_back(composed(trimmed), std::move(trimmed));
  }
  // A stable sort keeps the input order of names whose keys match, such as the same person listed
  // twice.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(keyed.size());
  for (auto& entry : keyed) out.push_back(std::move(entry.second));
  return out;
}

// "..." is followed by ".", "." by "..", ".." by "...", anything else by "...".
std::string nextDots(const std::string& text) {
  // The longest run is tested first because "..." also ends in ".." and ".". If "." were tested
  // first, "..." would become ".." and ".." would stay ".." for ever.
  if (text.ends_with("...")) return ".";
  if (text.ends_with("..")) return "...";
  if (text.ends_with(".")) return "..";
  return "...";
}

}  // namespace

TypingIndicator::Style TypingIndicator::defaultStyle() {
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  return {ui::Font::boldSystemFont((body - 2) * kTypingFontFactor),
          uikit::Styles::color(uikit::Styles::Color::text)};
}

// Read on every call, so a theme change shows up at the next `show` or `make`.
TypingIndicator::Style TypingIndicator::style() {
  return uikit::styleOf<TypingIndicator>();
}

TypingIndicator::TypingIndicator(Tag) {
  setNumberOfLines(1);
  setAdjustsFontSizeToFitWidth(true);
  setMinimumScaleFactor(kMinimumScaleFactor);
  const Style look = style();
  setTextColor(look.textColor);
  setFont(look.font);
}

// The height constraint is only made here, and `show` and `reset` set its constant without a
// check, so every indicator must come from `make`. It starts active at one full line.
std::shared_ptr<TypingIndicator> TypingIndicator::make() {
  auto indicator = std::make_shared<TypingIndicator>(Tag{});
  indicator->heightConstraint_ =
      indicator->heightAnchor().constraintEqualToConstant(style().font.lineHeight());
  indicator->heightConstraint_->setActive(true);
  return indicator;
}

// The verb is chosen from the count of names before trimming. {"Bo", "Al"} gives "Al, Bo are
// typing", and an empty list gives " is typing".
std::string TypingIndicator::sentence(const std::vector<std::string>& names) {
  const std::string verb =
      names.size() < 2 ? texts::localized(texts::EventStreamStrings::isTypingTitle, "is typing")
                       : texts::localized(texts::EventStreamStrings::areTypingTitle, "are typing");
  std::string joined;
  for (const auto& name : sortedNames(names)) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined + " " + verb;
}

void TypingIndicator::show(const std::vector<std::string>& names) {
  // The comparison is against the raw list, so the same names in another order are announced again
  // even though the sentence is the same.
  if (names != textItems_) {
    ui::Accessibility::post(ui::AccessibilityNotification::announcement, sentence(names));
  }
  textItems_ = names;
  // The old repeating timer is stopped before a new one starts, so only one ever ticks.
  timer_.cancel();
  // The sentence appears at once instead of half a second later, and its dots go on from whatever
  // text was left.
  updateSuffix();
  // Restores the height that `reset` set to zero.
  heightConstraint_->setConstant(style().font.lineHeight());
  startTimer();
}

void TypingIndicator::reset() {
  timer_.cancel();
  textItems_.clear();
  // The text stays, but a zero-height line hides it.
  heightConstraint_->setConstant(0);
}

void TypingIndicator::updateSuffix() {
  // The dots come from the text on screen. "Al is typing.." becomes "Al is typing...".
  const std::string dots = nextDots(text().value_or(""));
  // The fade is added before the text changes, so the new sentence cross-fades in over 0.2 s.
  layer().add(ui::LayerAnimation::fade(kFadeDuration), "fade");
  setText(sentence(textItems_) + dots);
}

void TypingIndicator::startTimer() {
  const auto runtime = platform::Runtime::shared();
  const std::weak_ptr<TypingIndicator> weak =
      std::static_pointer_cast<TypingIndicator>(shared_from_this());
  const auto interval =
      std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(kDotInterval));
  timer_ = runtime->scheduler()->every(interval, interval, runtime->mainQueue(), [weak] {
    if (const auto indicator = weak.lock()) indicator->updateSuffix();
  });
}

}  // namespace halvoran::conversation
