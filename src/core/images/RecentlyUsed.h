#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halvoran::core {

// Values by key, each with a cost, within a budget: putting a value in drops the least recently
// used ones until the costs fit again, and hands them back (so that their files can go too). A
// value costing more than the whole budget is not kept. Not thread-safe: its owner locks.
template <class Value>
class RecentlyUsed {
 public:
  using Dropped = std::vector<std::pair<std::string, Value>>;

  explicit RecentlyUsed(std::uintmax_t budget) : budget_(budget) {}

  // The value under `key`, now the most recently used; null when there is none.
  const Value* find(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->value;
  }

  // Puts `value` in as the most recently used, in place of any value under the same key (which is
  // not among the dropped).
  Dropped put(const std::string& key, Value value, std::uintmax_t cost) {
    Dropped dropped;
    take(key);
    if (cost > budget_) {
      dropped.emplace_back(key, std::move(value));
      return dropped;
    }
    entries_.push_front({key, std::move(value), cost});
    index_[key] = entries_.begin();
    total_ += cost;
    while (total_ > budget_) {
      auto& last = entries_.back();
      dropped.emplace_back(std::move(last.key), std::move(last.value));
      total_ -= last.cost;
      index_.erase(dropped.back().first);
      entries_.pop_back();
    }
    return dropped;
  }

  // Whether a value is kept under `key`; its place in the order stays.
  bool contains(const std::string& key) const { return index_.contains(key); }
  void erase(const std::string& key) { take(key); }
  void clear() {
    entries_.clear();
    index_.clear();
    total_ = 0;
  }

  std::uintmax_t total() const { return total_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    Value value;
    std::uintmax_t cost = 0;
  };

  std::optional<std::pair<std::string, Value>> take(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    auto entry = std::move(*found->second);
    total_ -= entry.cost;
    entries_.erase(found->second);
    index_.erase(found);
    return std::pair{std::move(entry.key), std::move(entry.value)};
  }

  const std::uintmax_t budget_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
  std::uintmax_t total_ = 0;
};

}  // namespace halvoran::core
