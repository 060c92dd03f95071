#include <gtest/gtest.h>

#include <optional>

#include "forms/page/KeyboardScroll.h"

namespace halvoran::forms {
namespace keyboard_scroll_test {

// A 375 × 812 page under a 300-point keyboard: the visible height is 812 + offset - 330, so 482
// at offset 0. Fields are 44 high.
TEST(KeyboardScrollTest, ScrollsJustEnoughToShowTheFieldAndBackToWhereItWas) {
  const ui::Rect view{0, 0, 375, 812};
  const ui::Rect keyboard{0, 512, 375, 300};
  struct Case {
    const char* name;
    std::optional<ui::Rect> field;
    ui::Rect view;
    ui::CGFloat offset;
    std::optional<KeyboardScroll> scroll;
    std::optional<ui::CGFloat> back;
  } const cases[] = {
      {"no active field", std::nullopt, view, 0, std::nullopt, std::nullopt},
      {"field above the keyboard", ui::Rect{16, 100, 343, 44}, view, 0, std::nullopt, std::nullopt},
      {"10 below the limit", ui::Rect{16, 448, 343, 44}, view, 0, KeyboardScroll{0, 10}, 0},
      // The visible band is half-open: a bottom exactly at 482 lies outside it.
      {"exactly at the limit", ui::Rect{16, 438, 343, 44}, view, 0, KeyboardScroll{0, 0},
       std::nullopt},
      // Scrolled by 200, the visible height is 682.
      {"scrolled, 10 below", ui::Rect{16, 648, 343, 44}, view, 200, KeyboardScroll{200, 10}, 200},
      {"scrolled, visible", ui::Rect{16, 600, 343, 44}, view, 200, std::nullopt, std::nullopt},
      // x = 0 lies left of a view at x = 10, so it always scrolls, here backwards: 144 - 482.
      {"view at x = 10", ui::Rect{16, 100, 343, 44}, ui::Rect{10, 0, 375, 812}, 0,
       KeyboardScroll{0, -338}, 0},
      // A keyboard taller than the page leaves a negative band; the field lies outside it.
      {"keyboard taller than the view", ui::Rect{16, 0, 343, 44}, ui::Rect{0, 0, 375, 300}, 0,
       KeyboardScroll{0, 74}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto scroll = scrollForKeyboard(c.field, c.view, c.offset, keyboard);
    EXPECT_EQ(scroll, c.scroll);
    if (scroll) {
      EXPECT_EQ(scrollBackAfterKeyboard(*scroll), c.back);
    }
  }
  EXPECT_EQ(scrollBackAfterKeyboard(KeyboardScroll{}), std::nullopt);
}

}  // namespace keyboard_scroll_test
}  // namespace halvoran::forms
