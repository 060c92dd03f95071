#include "model/json/ObjectReader.h"

#include <cstring>
#include <string>

namespace halvoran::model::json {

namespace {

thread_local int readerDepth = 0;  // ObjectReaders alive on this thread

}  // namespace

bool ObjectReader::enter() {
  if (++readerDepth <= kMaxDepth) return true;
  error_ = JsonError{JsonError::Kind::nestedTooDeep, "",
                     "more than " + std::to_string(kMaxDepth) + " records inside each other"};
  return false;
}

ObjectReader::~ObjectReader() {
  --readerDepth;
}

ObjectReader::ObjectReader(const JsonValue& value) : object_(value) {
  if (!enter()) return;
  // Only an object has members, so only an empty result needs its kind checked.
  count_ = value.copyKeys(inline_.data(), inline_.size());
  if (count_ == 0 && !value.isObject()) {
    error_ = JsonError{JsonError::Kind::notObject, "",
                       "expected an object, found " + std::string(kindName(value.kind()))};
    return;
  }
  members_ = inline_.data();
  if (count_ > inline_.size()) {
    overflow_.resize(count_);
    value.copyKeys(overflow_.data(), overflow_.size());
    members_ = overflow_.data();
  }
  indexKeys();
}

namespace {

// Keys are compared exactly and whole: heads and sizes settle keys of up to 8 bytes and rule out
// most others; the last eight bytes settle keys of up to 16; only longer ones compare the rest.
bool sameKey(const JsonKey& member, const ObjectKey& key) {
  const std::size_t size = key.text().size();
  if (member.head != key.head() || member.size != size) return false;
  if (size <= 8) return true;
  if (lastWord(member.data, size) != key.tail()) return false;
  return size <= 16 || std::memcmp(member.data + 8, key.text().data() + 8, size - 16) == 0;
}

std::size_t slotOf(std::uint64_t head, std::size_t size, std::size_t slots) {
  const std::uint64_t mixed = (head + size) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(mixed >> 32) & (slots - 1);
}

}  // namespace

void ObjectReader::indexKeys() {
  if (count_ <= kScanned || count_ > kIndexed) return;
  slots_.fill(0);
  for (std::size_t i = 0; i < count_; ++i) {
    const JsonKey& member = members_[i];
    std::size_t slot = slotOf(member.head, member.size, kSlots);
    while (slots_[slot] != 0) {
      // The first of repeated keys counts: a later one is left out of the index.
      if (sameKey(members_[slots_[slot] - 1], ObjectKey(member.key()))) break;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint8_t>(i + 1);
  }
}

inline const JsonKey* ObjectReader::find(const ObjectKey& key) const {
  if (count_ <= kScanned || count_ > kIndexed) {
    // In order, so the first of repeated keys is the one found.
    for (std::size_t i = 0; i < count_; ++i) {
      if (sameKey(members_[i], key)) return &members_[i];
    }
    return nullptr;
  }
  for (std::size_t slot = slotOf(key.head(), key.text().size(), kSlots); slots_[slot] != 0;
       slot = (slot + 1) & (kSlots - 1)) {
    const JsonKey& member = members_[slots_[slot] - 1];
    if (sameKey(member, key)) return &member;
  }
  return nullptr;
}

std::optional<JsonValue> ObjectReader::value(const ObjectKey& key) {
  if (error_) return std::nullopt;
  const JsonKey* found = find(key);
  if (found == nullptr) return std::nullopt;
  return object_.at(*found);
}

std::optional<JsonValue> ObjectReader::present(const ObjectKey& key, bool required) {
  if (error_) return std::nullopt;
  const JsonKey* found = find(key);
  if (found != nullptr && !found->isNull) return object_.at(*found);
  if (required) {
    fail(key.text(),
         JsonError{found ? JsonError::Kind::valueNotFound : JsonError::Kind::keyNotFound, "",
                   found ? "null for a required key" : "required key is absent"});
  }
  return std::nullopt;
}

void ObjectReader::fail(std::string_view key, JsonError error) {
  if (!error_) error_ = error.under(key);
}

}  // namespace halvoran::model::json
