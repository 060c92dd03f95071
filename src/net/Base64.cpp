/*
 * Encodes bytes as base64 and decodes three forms of it: strict padded text, text with stray
 * characters, and the unpadded URL-safe form. Tables built at compile time map each character to
 * its six-bit value or -1, and every decoder ends in decodeDigits once padding and other
 * characters are removed.
 */
#include "net/Base64.h"

#include <array>

namespace halvoran::base64 {
namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

using Table = std::array<int, 256>;

constexpr Table makeTable(std::string_view alphabet) {
  Table table{};
  table.fill(-1);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr Table kStandardTable = makeTable(kStandard);
constexpr Table kUrlTable = makeTable(kUrl);

// Decodes unpadded digits only; a lone final digit fails. Unused low bits are ignored, as common
// decoders do.
std::optional<Bytes> decodeDigits(std::string_view digits, const Table& table) {
  // Six bits per digit: four digits give three bytes, three give two with 2 bits left over, two
  // give one with 4 left over; a single leftover digit holds only 6 bits, too few for a byte, so
  // it fails.
  if (digits.size() % 4 == 1) return std::nullopt;
  Bytes out;
  out.reserve(digits.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : digits) {
    const int value = table[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::string encodeWith(const std::uint8_t* data, std::size_t size, std::string_view alphabet,
                       bool pad) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t n = size - i < 3 ? size - i : 3;
    std::uint32_t chunk = static_cast<std::uint32_t>(data[i]) << 16;
    if (n > 1) chunk |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (n > 2) chunk |= data[i + 2];
    for (std::size_t k = 0; k < 4; ++k) {
      // A group of n bytes needs n + 1 digits: 1 byte gives 2 digits and, when padding, '=='; 2
      // bytes give 3 digits and '='.
      if (k <= n) {
        out.push_back(alphabet[(chunk >> (18 - 6 * k)) & 0x3F]);
      } else if (pad) {
        out.push_back('=');
      }
    }
  }
  return out;
}

}  // namespace

std::optional<Bytes> decodeStrict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // At most two '=' are stripped; any other '=' reaches decodeDigits and fails there as a
  // character outside the alphabet.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  return decodeDigits(text.substr(0, text.size() - padding), kStandardTable);
}

std::optional<Bytes> decodeSkippingUnknown(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    // Everything from the first '=' on is ignored, even digits after it.
    if (c == '=') break;
    if (kStandardTable[static_cast<unsigned char>(c)] >= 0) digits.push_back(c);
  }
  return decodeDigits(digits, kStandardTable);
}

std::optional<Bytes> decodeUrl(std::string_view text) {
  // '=' is outside the URL alphabet, so padded input fails.
  return decodeDigits(text, kUrlTable);
}

std::string encode(const Bytes& bytes) {
  return encodeWith(bytes.data(), bytes.size(), kStandard, true);
}

std::string encodeUrl(std::string_view bytes) {
  return encodeWith(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kUrl, false);
}

}  // namespace halvoran::base64
