#include "platform/foundation/LocalizedText.h"

#include <mutex>
#include <shared_mutex>

namespace halvoran::platform {
namespace {

struct Registry {
  std::shared_mutex mutex;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void StringTables::add(std::string_view table, const std::map<std::string, std::string>& texts) {
  Registry& r = registry();
  const std::unique_lock lock(r.mutex);
  auto& target = r.tables[std::string(table)];
  for (const auto& [key, text] : texts) target.insert_or_assign(key, text);
}

void StringTables::clear() {
  Registry& r = registry();
  const std::unique_lock lock(r.mutex);
  r.tables.clear();
}

std::optional<std::string> StringTables::find(std::string_view table, std::string_view key) {
  Registry& r = registry();
  const std::shared_lock lock(r.mutex);
  const auto t = r.tables.find(table);
  if (t == r.tables.end()) return std::nullopt;
  const auto entry = t->second.find(key);
  if (entry == t->second.end()) return std::nullopt;
  return entry->second;
}

std::string localizedString(std::string_view key, std::string_view englishDefault,
                            std::string_view table) {
  if (auto text = StringTables::find(table, key)) return *std::move(text);
  return std::string(englishDefault);
}

std::string TextKey::key() const {
  std::string out;
  out.reserve(enumeration.size() + caseName.size() + 1);
  out.append(enumeration).append("_").append(caseName);
  return out;
}

std::string TextKey::text() const {
  return localizedString(key(), englishDefault);
}

}  // namespace halvoran::platform
