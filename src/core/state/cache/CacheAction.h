#pragma once

#include <string>

namespace halvoran::core::Cache {

// The stream whose events have just been loaded.
struct Action {
  struct CacheStream {
    std::string id;
  };

  static Action cacheStream(std::string id) { return Action{CacheStream{std::move(id)}}; }

  CacheStream value;

  std::string description() const { return "Cache.Action.cacheStream(\"" + value.id + "\")"; }
};

}  // namespace halvoran::core::Cache
