#pragma once

#include <any>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/ui/view/TypeName.h"

namespace halvoran::uikit {

// Process-wide styles of reusable views, keyed by the bare name of a view type. The library itself
// adds none, so every view keeps its built-in default unless the host puts one in. Safe from any
// thread.
class StyleTable {
 public:
  static void set(std::string typeName, std::any style);
  static void remove(std::string_view typeName);
  // The entry under `typeName`, if there is one.
  static std::optional<std::any> entry(std::string_view typeName);
};

// A view with a nested `Style` value and a built-in default.
template <class View>
concept Styleable = requires {
  typename View::Style;
  { View::defaultStyle() } -> std::convertible_to<typename View::Style>;
};

// The style of `View`: the table's entry under the view type's name when it holds a `View::Style`,
// else the view's built-in default.
template <Styleable View>
typename View::Style styleOf() {
  using Style = typename View::Style;
  if (const auto found = StyleTable::entry(ui::bareTypeName(typeid(View)))) {
    if (const auto* style = std::any_cast<Style>(&*found)) return *style;
  }
  return View::defaultStyle();
}

}  // namespace halvoran::uikit
