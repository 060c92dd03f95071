/*
 * Header names and values live in one vector searched front to back, so each set and find costs
 * time in the number of entries, and names match only as exact, case-sensitive text.
 */
#include "net/HeaderFields.h"

#include <algorithm>

namespace halvoran::net {

HeaderFields::HeaderFields(std::initializer_list<Entry> entries) {
  // A list that names a header twice keeps the later value at the earlier position.
  for (const auto& [name, value] : entries) set(name, value);
}

void HeaderFields::set(std::string name, std::string value) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(name), std::move(value));
  }
}

void HeaderFields::merge(const HeaderFields& other) {
  for (const auto& [name, value] : other.entries_) set(name, value);
}

const std::string* HeaderFields::find(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == name; });
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace halvoran::net
