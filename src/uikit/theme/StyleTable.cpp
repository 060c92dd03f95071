/*
 * Keeps one process-wide map from type name to a type-erased style, guarded by a single mutex.
 * Every operation locks that mutex while it runs.
 */
#include "uikit/theme/StyleTable.h"

#include <functional>
#include <map>
#include <mutex>

namespace halvoran::uikit {
namespace {

struct Table {
  std::mutex mutex;
  // std::less<> allows finding a key by string_view without building a std::string.
  std::map<std::string, std::any, std::less<>> styles;
};

// Created on first use, and kept until the process exits.
Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

void StyleTable::set(std::string typeName, std::any style) {
  const std::lock_guard lock(table().mutex);
  table().styles.insert_or_assign(std::move(typeName), std::move(style));
}

void StyleTable::remove(std::string_view typeName) {
  const std::lock_guard lock(table().mutex);
  if (const auto at = table().styles.find(typeName); at != table().styles.end()) {
    table().styles.erase(at);
  }
}

std::optional<std::any> StyleTable::entry(std::string_view typeName) {
  const std::lock_guard lock(table().mutex);
  const auto at = table().styles.find(typeName);
  if (at == table().styles.end()) return std::nullopt;
  // Hands back a copy of the stored std::any, so the caller holds no reference into the map after
  // the lock is released.
  return at->second;
}

}  // namespace halvoran::uikit
