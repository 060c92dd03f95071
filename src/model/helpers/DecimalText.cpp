/*
 * Picks a std::to_chars form by magnitude: fixed for zero and from 1e-4 up to below 2^53,
 * scientific for other finite values, and the default form for infinities and NaN.
 */
#include "model/helpers/DecimalText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace halvoran::model {

std::string decimalText(double value) {
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
  std::array<char, 64> buffer{};
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  const auto end = plain ? std::to_chars(first, last, value, std::chars_format::fixed).ptr
                   : std::isfinite(value)
                       ? std::to_chars(first, last, value, std::chars_format::scientific).ptr
                       : std::to_chars(first, last, value).ptr;
  std::string out(first, end);
  // Fixed form writes a whole number with no point, so 12 becomes "12" and then "12.0".
  if (plain && out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace halvoran::model
