#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::platform {

// The library's localised texts: named tables ("Localizable" is the one the code reads) of key to
// text, process-wide. Each table is read once, on its first use, from the resource bundle in the
// user's language; texts added in code go over the bundle's. Safe to read and fill from any
// thread. A lookup never fails: a key that no table holds gives the English default that the
// caller passes.
class StringTables {
 public:
  static constexpr std::string_view kDefaultTable = "Localizable";

  // Adds (or replaces) texts of `table`.
  static void add(std::string_view table, const std::map<std::string, std::string>& texts);
  // Drops every table; the next use reads them from the bundle again (the bundle or the language
  // changed; tests start clean).
  static void clear();
  static std::optional<std::string> find(std::string_view table, std::string_view key);
};

// The text under `key` of `table`, or `englishDefault`.
std::string localizedString(std::string_view key, std::string_view englishDefault,
                            std::string_view table = StringTables::kDefaultTable);

// One case of a text-key enumeration: looked up under "<enumeration>_<case>".
struct TextKey {
  std::string_view enumeration;
  std::string_view caseName;
  std::string_view englishDefault;

  std::string key() const;
  std::string text() const;
};

}  // namespace halvoran::platform
