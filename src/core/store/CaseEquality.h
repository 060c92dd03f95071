#pragma once

#include <type_traits>
#include <variant>

namespace halvoran::core {

// Equality of two actions held as variants of one struct per case: never equal across cases;
// within a case, `same(x, y)` decides on the payloads.
template <class Variant, class Same>
bool sameCase(const Variant& a, const Variant& b, const Same& same) {
  if (a.index() != b.index()) return false;
  return std::visit([&](const auto& x) { return same(x, std::get<std::decay_t<decltype(x)>>(b)); },
                    a);
}

}  // namespace halvoran::core
