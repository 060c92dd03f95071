#pragma once

#include <optional>
#include <string_view>

#include "net/RawValueTable.h"

namespace halvoran::net {

// The kind of a call. Every request carries `public_`.
enum class Scope { registration, public_ };

inline constexpr RawValueTable<Scope, 2> kScopeTexts{{{
    {Scope::registration, "registration"},
    {Scope::public_, "public"},
}}};

constexpr std::string_view rawValue(Scope s) {
  return kScopeTexts.text(s);
}
constexpr std::optional<Scope> scopeFromRawValue(std::string_view text) {
  return kScopeTexts.value(text);
}

}  // namespace halvoran::net
