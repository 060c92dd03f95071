/*
 * Parses and fills format texts built from '%@', '%d' and numbered '%n$' directives.
 * placeholdersOf and fillPlaceholders both walk the text with directiveAt, each with its own
 * unnumbered counter starting at 1, so they agree on which value each directive takes.
 */
#include "platform/texts/TextFormat.h"

#include <algorithm>

#include "platform/foundation/LogSink.h"

namespace halvoran::texts {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One "%…" of a text, from `begin` to `end`.
struct Directive {
  enum class Type { percent, placeholder, other };
  Type type = Type::other;
  std::size_t end = 0;
  Placeholder placeholder;
};

// Reads the directive at `at` (a '%'); unnumbered placeholders take `next` and advance it.
Directive directiveAt(std::string_view text, std::size_t at, std::size_t& next) {
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '%') return {Directive::Type::percent, i + 1, {}};
  std::size_t argument = 0;
  const std::size_t digits = i;
  // Reads at most four digits, so "%12$@" gives argument 12. Digits not followed by '$', or
  // "%0$@", make the directive other.
  while (i < text.size() && isDigit(text[i]) && i - digits < 4) {
    argument = argument * 10 + static_cast<std::size_t>(text[i++] - '0');
  }
  if (i > digits) {
    if (i >= text.size() || text[i] != '$' || argument == 0) return {Directive::Type::other, i, {}};
    ++i;
  }
  // Skips up to two length modifiers, so "%lld" and "%hu" read as numbers.
  for (int n = 0; n < 2 && i < text.size() && (text[i] == 'l' || text[i] == 'h'); ++n) ++i;
  if (i >= text.size()) return {Directive::Type::other, i, {}};
  Placeholder::Kind kind{};
  if (text[i] == '@') {
    kind = Placeholder::Kind::text;
  } else if (text[i] == 'd' || text[i] == 'i' || text[i] == 'u') {
    kind = Placeholder::Kind::number;
  } else {
    return {Directive::Type::other, i + 1, {}};
  }
  // Numbered placeholders leave the counter alone: in "%@ %2$@ %@" the three take 1, 2 and 2.
  if (argument == 0) argument = next++;
  return {Directive::Type::placeholder, i + 1, {argument, kind}};
}

void warnUnfitTranslation(const platform::TextKey& key) {
  platform::logSink()->write(
      {"Halvoran", "texts", platform::LogSeverity::error,
       "The translation of " + key.key() +
           " does not take the English text's values; the English text is shown"});
}

}  // namespace

std::optional<std::vector<Placeholder>> placeholdersOf(std::string_view text) {
  std::vector<Placeholder> out;
  std::size_t next = 1;
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
    const Directive d = directiveAt(text, at, next);
    if (d.type == Directive::Type::other) return std::nullopt;
    if (d.type == Directive::Type::placeholder) out.push_back(d.placeholder);
    at = d.end;
  }
  // Sorting and dropping duplicates makes the set ignore order and repetition, so a translation
  // that moves or repeats the same values still matches.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string fillPlaceholders(std::string_view format, std::span<const TextValue> values) {
  std::string out;
  out.reserve(format.size());
  std::size_t next = 1;
  std::size_t copied = 0;
  for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
    const Directive d = directiveAt(format, at, next);
    out.append(format.substr(copied, at - copied));
    if (d.type == Directive::Type::percent) {
      out.push_back('%');
    } else if (d.type == Directive::Type::placeholder) {
      // Arguments are at least 1 (numbered 0 is other, and the counter starts at 1), so only a
      // number past the last value needs checking, and that placeholder stays empty.
      if (d.placeholder.argument <= values.size()) {
        out.append(values[d.placeholder.argument - 1].text());
      }
    } else {
      out.append(format.substr(at, d.end - at));
    }
    at = copied = d.end;
  }
  out.append(format.substr(std::min(copied, format.size())));
  return out;
}

std::string localizedFormat(const platform::TextKey& key, std::span<const TextValue> values) {
  const auto translated =
      platform::StringTables::find(platform::StringTables::kDefaultTable, key.key());
  if (!translated) return fillPlaceholders(key.englishDefault, values);
  const auto wanted = placeholdersOf(key.englishDefault);
  // An English text holding any other directive has no placeholder set, so every translation of it
  // is warned about and the English text is used.
  if (wanted && placeholdersOf(*translated) == wanted) return fillPlaceholders(*translated, values);
  warnUnfitTranslation(key);
  return fillPlaceholders(key.englishDefault, values);
}

}  // namespace halvoran::texts
