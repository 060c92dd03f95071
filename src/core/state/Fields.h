#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>

namespace halvoran::core {

// A record's field table: a static constexpr `fields()` beside the record's members returns a
// tuple of `field(name, &Record::member)`, every field in declaration order. Whatever must follow
// the record's fields (its debug text, the tests' changed-fields check) reads that table instead of
// keeping its own list.

template <class Record, class Member>
struct Field {
  std::string_view name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view name, Member Record::*member) {
  return {name, member};
}

// Calls `f(entry)` for each entry of `table`, in order.
template <class Table, class F>
constexpr void forEachField(const Table& table, F&& f) {
  std::apply([&f](const auto&... entry) { (f(entry), ...); }, table);
}

template <class MemberPointer>
struct RecordOf;
template <class Record, class Member>
struct RecordOf<Member Record::*> {
  using type = Record;
};

// The table's name of the field `member`; naming a field that the table lacks does not compile.
template <auto member>
constexpr std::string_view fieldName() {
  using Record = typename RecordOf<decltype(member)>::type;
  constexpr std::string_view name = [] {
    std::string_view found;
    forEachField(Record::fields(), [&found](const auto& entry) {
      if constexpr (std::is_same_v<decltype(entry.member), decltype(member)>) {
        if (entry.member == member) found = entry.name;
      }
    });
    return found;
  }();
  static_assert(!name.empty(), "the field is missing from its record's field table");
  return name;
}

}  // namespace halvoran::core
