/*
 * Keeps header fields in a list and looks them up by name without regard to letter case, so
 * "content-type" and "Content-Type" name the same field.
 */
#include "net/URLRequest.h"

#include <algorithm>
#include <cctype>

namespace halvoran::net {
namespace {

bool sameField(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void URLRequest::setValue(std::string value, std::string_view field) {
  auto it = std::find_if(headerFields.begin(), headerFields.end(),
                         [&](const auto& entry) { return sameField(entry.first, field); });
  if (it != headerFields.end()) {
    // The first match keeps its place and its original spelling of the name; only the value
    // changes.
    it->second = std::move(value);
  } else {
    headerFields.emplace_back(std::string(field), std::move(value));
  }
}

std::optional<std::string> URLRequest::value(std::string_view field) const {
  auto it = std::find_if(headerFields.begin(), headerFields.end(),
                         [&](const auto& entry) { return sameField(entry.first, field); });
  // Returns the value of the first field whose name matches, or none when no name matches.
  if (it == headerFields.end()) return std::nullopt;
  return it->second;
}

}  // namespace halvoran::net
