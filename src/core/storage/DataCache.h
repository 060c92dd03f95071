#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvoran::core {

// Downloaded documents in memory, by the absolute URL text they came from. No size limit and no
// eviction; the session gateway empties it whenever it closes the socket. Access is serialised.
class DataCache {
 public:
  using Document = std::shared_ptr<const std::vector<std::uint8_t>>;

  // The document stored under `url`, or null.
  Document data(const std::string& url) const;
  void setData(std::vector<std::uint8_t> data, const std::string& url);
  // Stores `document` itself (not a copy), so a reader may keep holding it.
  void setDocument(Document document, const std::string& url);
  // Replaces the whole map with an empty one.
  void removeAll();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Document> cache_;
};

}  // namespace halvoran::core
