/*
 * Tests AttachmentView's size and layout. A table of size classes and offered widths checks that
 * the intrinsic size keeps a 2:1 ratio. Layout checks cover the default style and the inset of the
 * image view by the border. A style registered in StyleTable under "AttachmentView" is picked up
 * at the next layout pass only when it has the right type. The fixture removes that entry before
 * and after each test, so a registered style cannot carry over into another test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "conversation/views/AttachmentView.h"
#include "platform/ui/app/Screen.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace attachment_view_test {

namespace drive = ui::test_support;

class AttachmentViewTest : public ::testing::Test {
 protected:
  AttachmentViewTest() { uikit::StyleTable::remove("AttachmentView"); }
  ~AttachmentViewTest() override { uikit::StyleTable::remove("AttachmentView"); }
  drive::UiEnvironment env;
};

// Traced cases: compact with 600 offered is capped at 375 by 187.5, and compact with 300 offered
// gets three quarters, 225 by 112.5. Regular on the 1024-wide screen gives 409.6 by 204.8 whatever
// width is offered. Without a picture the size is zero.
TEST_F(AttachmentViewTest, TheFrameIsTwoToOneAndAsWideAsTheWidthClassAllows) {
  struct Case {
    const char* name;
    ui::SizeClass horizontal;
    bool picture;
    ui::CGFloat offered;
    ui::Size size;
  } const cases[] = {
      {"no picture", ui::SizeClass::compact, false, 600, {0, 0}},
      {"compact, capped at 375", ui::SizeClass::compact, true, 600, {375, 187.5}},
      {"compact, three quarters", ui::SizeClass::compact, true, 300, {225, 112.5}},
      {"regular: 0.4 of the screen", ui::SizeClass::regular, true, 300, {0.4 * 1024, 0.2 * 1024}},
  };
  drive::setScreen({0, 0, 1024, 1366}, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive::setSizeClasses(c.horizontal, ui::SizeClass::regular);
    const auto view = AttachmentView::make();
    view->setWidth(c.offered);
    if (c.picture) view->setImage(ui::Image::checkmark());
    EXPECT_EQ(view->intrinsicContentSize(), c.size);
  }
  // An image URL alone, with no image set, counts as a picture: at 300 offered in compact it gets
  // the same 225 by 112.5 as a local picture.
  const auto remote = AttachmentView::make();
  drive::setSizeClasses(ui::SizeClass::compact, ui::SizeClass::regular);
  remote->setWidth(300);
  remote->setImageUrl(std::string("https://img/1"));
  EXPECT_EQ(remote->intrinsicContentSize(), (ui::Size{225, 112.5}));
}

TEST_F(AttachmentViewTest, LayoutAppliesTheStyleAndInsetsTheImageByTheBorder) {
  const auto view = AttachmentView::make();
  view->setFrame({0, 0, 200, 100});
  view->layoutSubviews();
  const auto border = uikit::Styles::color(uikit::Styles::Color::border);
  EXPECT_EQ(view->backgroundColor(), ui::Color::white());
  EXPECT_EQ(view->imageView()->backgroundColor(), ui::Color::white());
  EXPECT_EQ(view->layer().borderWidth, 2);
  EXPECT_EQ(view->layer().borderColor, border.cgColor());
  EXPECT_EQ(view->layer().cornerRadius, 0);
  // The image view sits inside the 2-point border on every side: 200 x 100 less 2 at each edge
  // gives 196 x 96 at (2, 2).
  EXPECT_EQ(view->imageView()->frame(), (ui::Rect{2, 2, 196, 96}));
  EXPECT_TRUE(view->imageView()->clipsToBounds());
  EXPECT_EQ(view->imageView()->contentMode(), ui::ContentMode::scaleAspectFill);

  // A registered style wins, read at the next pass; one of another type is ignored.
  uikit::StyleTable::set("AttachmentView",
                         AttachmentView::Style{ui::Color::black(), ui::Color::clear(), 5, 8});
  view->layoutSubviews();
  EXPECT_EQ(view->backgroundColor(), ui::Color::black());
  EXPECT_EQ(view->layer().borderWidth, 5);
  EXPECT_EQ(view->layer().cornerRadius, 8);
  // With the registered border of 5 the inset grows the same way: 200 x 100 becomes 190 x 90 at
  // (5, 5).
  EXPECT_EQ(view->imageView()->frame(), (ui::Rect{5, 5, 190, 90}));
  // A value of the wrong type under the key makes the next layout fall back to the default style,
  // so the border width returns to 2.
  uikit::StyleTable::set("AttachmentView", std::string("not a style"));
  view->layoutSubviews();
  EXPECT_EQ(view->layer().borderWidth, 2);
}

}  // namespace attachment_view_test
}  // namespace halvoran::conversation
