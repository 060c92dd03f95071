/*
 * Caches documents by URL under one mutex and hands out shared pointers to immutable bytes.
 */
#include "core/storage/DataCache.h"

namespace halvoran::core {

DataCache::Document DataCache::data(const std::string& url) const {
  const std::lock_guard lock(mutex_);
  const auto found = cache_.find(url);
  // An unknown URL gives null.
  return found == cache_.end() ? nullptr : found->second;
}

void DataCache::setData(std::vector<std::uint8_t> data, const std::string& url) {
  setDocument(std::make_shared<const std::vector<std::uint8_t>>(std::move(data)), url);
}

void DataCache::setDocument(Document document, const std::string& url) {
  const std::lock_guard lock(mutex_);
  cache_.insert_or_assign(url, std::move(document));
}

void DataCache::removeAll() {
  // The swap happens under the lock, and `emptied` is destroyed after the lock is released, so the
  // documents are freed without holding the mutex.
  decltype(cache_) emptied;
  {
    const std::lock_guard lock(mutex_);
    cache_.swap(emptied);
  }
}

}  // namespace halvoran::core
