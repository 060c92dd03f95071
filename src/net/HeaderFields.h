#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoran::net {

// A header dictionary: names compared as exact texts, kept in the order they were first set;
// setting a name again replaces its value in place.
class HeaderFields {
 public:
  using Entry = std::pair<std::string, std::string>;

  HeaderFields() = default;
  HeaderFields(std::initializer_list<Entry> entries);

  void set(std::string name, std::string value);
  // Every entry of `other`, its values winning on equal names.
  void merge(const HeaderFields& other);
  const std::string* find(std::string_view name) const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  friend bool operator==(const HeaderFields&, const HeaderFields&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace halvoran::net
