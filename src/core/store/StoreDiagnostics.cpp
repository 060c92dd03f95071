#include "core/store/StoreDiagnostics.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/foundation/LogSink.h"

namespace halvoran::core {
namespace {

// The length of the line break at `at` (0 when there is none): LF, VT, FF, CR, CR LF (one break),
// NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR, in UTF-8.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("\r\n")) return 2;
  if (rest[0] >= '\n' && rest[0] <= '\r') return 1;
  if (rest.starts_with("\xC2\x85")) return 2;
  if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
  return 0;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = lineBreakAt(text, at);
    if (length == 0) {
      ++at;
      continue;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at += length;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// One formatter for the process, made on first use; ICU formatters are not thread-safe, so calls
// are serialised (the store calls it from its one queue anyway).
struct TimeFormatter {
  TimeFormatter() {
    UErrorCode status = U_ZERO_ERROR;
    auto* format = icu::NumberFormat::createInstance(icu::Locale::getDefault(), status);
    if (U_FAILURE(status) || format == nullptr) return;
    formatter.reset(format);
    formatter->setGroupingUsed(true);
    formatter->setMinimumFractionDigits(3);
    formatter->setMaximumFractionDigits(3);
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(formatter.get())) {
      decimal->setDecimalSeparatorAlwaysShown(true);
      icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
      symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
      decimal->setDecimalFormatSymbols(symbols);
    }
  }
  std::mutex mutex;
  std::unique_ptr<icu::NumberFormat> formatter;
};

}  // namespace

std::string stateDifferenceText(std::string_view oldText, std::string_view newText) {
  // Each text is taken with a final line break, which leaves an empty last piece.
  const std::string oldLines = std::string(oldText) + '\n';
  const std::string newLines = std::string(newText) + '\n';
  const auto oldPieces = splitLines(oldLines);
  const auto newPieces = splitLines(newLines);
  std::string out;
  const auto count = std::min(oldPieces.size(), newPieces.size());
  for (std::size_t i = 0; i < count; ++i) {
    out += '\n';
    if (oldPieces[i] == newPieces[i]) {
      out += oldPieces[i];
    } else {
      out.append("- ").append(oldPieces[i]).append("\n+ ").append(newPieces[i]);
    }
  }
  return out;
}

std::string reduceTimeText(double milliseconds) {
  static TimeFormatter shared;
  if (!std::isfinite(milliseconds)) return "unknown";
  const std::lock_guard lock(shared.mutex);
  if (!shared.formatter) return "unknown";
  icu::UnicodeString text;
  shared.formatter->format(milliseconds, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace halvoran::core
