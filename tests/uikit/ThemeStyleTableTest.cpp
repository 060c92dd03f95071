/*
 * Checks that styleOf uses a view's defaultStyle unless the table entry under the view's name
 * holds exactly that view's Style type. Entries under other names are ignored.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Layers.h"
#include "uikit/theme/StyleTable.h"

namespace halvoran::uikit {
namespace {

struct ThemeSampleView {
  struct Style {
    double cornerRadius = 4;
  };
  static Style defaultStyle() { return {}; }
};

TEST(ThemeStyleTable, UsesAnEntryOnlyWhenItHoldsTheViewsStyleType) {
  EXPECT_EQ(styleOf<ThemeSampleView>().cornerRadius, 4);

  // An entry of the wrong type under the right name still yields the default corner radius of 4.
  StyleTable::set("ThemeSampleView", std::string("not a style"));
  EXPECT_EQ(styleOf<ThemeSampleView>().cornerRadius, 4);

  StyleTable::set("ThemeSampleView", ThemeSampleView::Style{9});
  EXPECT_EQ(styleOf<ThemeSampleView>().cornerRadius, 9);

  StyleTable::set("OtherView", ThemeSampleView::Style{12});
  StyleTable::remove("ThemeSampleView");
  EXPECT_EQ(styleOf<ThemeSampleView>().cornerRadius, 4);
  StyleTable::remove("OtherView");
}

}  // namespace
}  // namespace halvoran::uikit
