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

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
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
