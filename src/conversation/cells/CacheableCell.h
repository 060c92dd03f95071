#pragma once

#include <optional>
#include <string>

namespace halvoran::conversation {

// A table row that carries a key of its own: the presenter stores the row's event there, and the
// table caches the row's height under it. A reused row has no key until it is filled again.
class CacheableCell {
 public:
  virtual ~CacheableCell() = default;

  virtual const std::optional<std::string>& cellCacheKey() const = 0;
  virtual void setCellCacheKey(std::optional<std::string> key) = 0;
};

}  // namespace halvoran::conversation
