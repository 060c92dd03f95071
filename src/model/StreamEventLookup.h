#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "model/StreamEvent.h"

namespace halvoran::model {

// The events of a conversation, each standing exactly once. Event equality mixes two identities
// (server id, local id) and is not transitive, so events are never keys of a hash container;
// this lookup keys them by server id, and by localId while the service has not answered. When
// the service's copy of a local event arrives (same localId, real id), it replaces the local
// one. Each stream's events are also kept in the order the conversation lists them.
class StreamEventLookup {
 public:
  using EventPtr = std::shared_ptr<const StreamEvent>;

  // Adds or replaces `event`; returns true when it was new.
  bool upsert(EventPtr event);
  // Removes the event with this identity (server id when non-zero, else localId).
  bool remove(const StreamEvent& event);

  EventPtr findById(std::int64_t id) const;
  EventPtr findByLocalId(const std::string& localId) const;
  // The stored event that `event` stands for, if any.
  EventPtr find(const StreamEvent& event) const;

  std::size_t size() const { return byId_.size() + localOnly_.size(); }
  std::vector<EventPtr> events() const;
  // The events of stream `streamId` as the conversation lists them: largest position first;
  // among equal positions the larger server id first, then the larger localId, so that the
  // order does not depend on how the events came.
  std::vector<EventPtr> inListOrder(const std::string& streamId) const;
  // Calls `visit` with each event, in no particular order, without collecting them first.
  template <class Visit>
  void forEachEvent(const Visit& visit) const {
    const auto each = [&visit](const auto&, const EventPtr& event) { visit(event); };
    byId_.forEach(each);
    localOnly_.forEach(each);
  }

 private:
  // A map cut into shards that copies of the lookup share: a copy takes the shards' pointers, and
  // a change copies only the shard it touches, so the state's versions of a long conversation do
  // not each hold (and copy) every event. Server ids fall into shards by runs of 64, so a page of
  // consecutive ids touches one or two.
  template <class Key, class Value>
  class Shards {
   public:
    const Value* find(const Key& key) const {
      const auto& shard = shards_[shardOf(key)];
      if (!shard) return nullptr;
      const auto found = shard->find(key);
      return found == shard->end() ? nullptr : &found->second;
    }
    // Stores `value` under `key`; true when the key was new.
    bool assign(const Key& key, Value value) {
      return edit(key).insert_or_assign(key, std::move(value)).second;
    }
    bool erase(const Key& key) { return find(key) != nullptr && edit(key).erase(key) > 0; }
    std::size_t size() const {
      std::size_t count = 0;
      for (const auto& shard : shards_) count += shard ? shard->size() : 0;
      return count;
    }
    template <class Visit>
    void forEach(const Visit& visit) const {
      for (const auto& shard : shards_) {
        if (!shard) continue;
        for (const auto& [key, value] : *shard) visit(key, value);
      }
    }

   private:
    using Map = std::unordered_map<Key, Value>;
    static constexpr std::size_t kCount = 64;
    static std::size_t shardOf(const Key& key) {
      if constexpr (std::is_integral_v<Key>) {
        return static_cast<std::size_t>(key / 64) % kCount;
      } else {
        return std::hash<Key>{}(key) % kCount;
      }
    }
    // The shard of `key`, its own copy when another lookup shares it.
    Map& edit(const Key& key) {
      auto& shard = shards_[shardOf(key)];
      if (!shard) {
        shard = std::make_shared<Map>();
      } else if (shard.use_count() > 1) {
        shard = std::make_shared<Map>(*shard);
      }
      return *shard;
    }
    std::array<std::shared_ptr<Map>, kCount> shards_{};
  };

  // Each stream's events in list order, kept as events come and go so that a conversation's list
  // is read off without sorting. Cut into chunks that copies share, like the maps' shards: a
  // change copies the chunk it touches and the stream's table of chunks.
  class ListOrder {
   public:
    void insert(const EventPtr& event);
    void erase(const EventPtr& event);
    // `now` in the place of `before` (either may be null).
    void replace(const EventPtr& before, const EventPtr& now);
    std::vector<EventPtr> list(const std::string& streamId) const;

   private:
    using Chunk = std::vector<EventPtr>;
    struct Stream {
      std::vector<std::shared_ptr<Chunk>> chunks;  // none empty
      std::size_t size = 0;
    };
    struct Place {
      std::size_t chunk;
      std::size_t index;
    };
    static constexpr std::size_t kChunk = 128;
    static Place place(const Stream& stream, const StreamEvent& event);
    // Where `event` itself stands; none when it is not listed.
    static std::optional<Place> find(const Stream& stream, const EventPtr& event);
    Stream& edit(const std::string& streamId);
    static Chunk& edit(std::shared_ptr<Chunk>& chunk);
    std::map<std::string, std::shared_ptr<Stream>, std::less<>> streams_;
  };

  ListOrder order_;
  Shards<std::int64_t, EventPtr> byId_;
  Shards<std::string, EventPtr> localOnly_;      // events with id 0
  Shards<std::string, std::int64_t> localToId_;  // localIds of known events
  // The localId of the local event that a server event replaced: kept for as long as the server
  // event stands, so a late copy of the local event never comes back beside it. At most two
  // localIds per event are remembered: this one and the latest copy's.
  Shards<std::int64_t, std::string> origin_;
};

}  // namespace halvoran::model
