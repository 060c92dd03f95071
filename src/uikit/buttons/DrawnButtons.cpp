/*
 * Draws two stroked glyph buttons and wraps the close one in a bar item. Both draw methods build a
 * BezierPath inside the rect they are given and stroke it through the current graphics context.
 * The bar item owns a white CloseButton as its custom view and treats a tap on itself as a tap on
 * that button.
 */
#include "uikit/buttons/DrawnButtons.h"

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/GraphicsContext.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

void strokeInCurrentContext(ui::BezierPath& path, const ui::Color& color, ui::CGFloat width) {
  auto* context = ui::GraphicsContext::current();
  // Without a current context, nothing is drawn.
  if (context == nullptr) return;
  context->setStrokeColor(color);
  path.lineWidth = width;
  path.stroke();
}

}  // namespace

std::optional<ArrowButtonDirection> arrowButtonDirection(int rawValue) {
  switch (rawValue) {
    case 0:
      return ArrowButtonDirection::left;
    case 1:
      return ArrowButtonDirection::right;
    default:
      return std::nullopt;
  }
}

ArrowButton::ArrowButton(Tag) : lineColor(Styles::color(Styles::Color::primary)) {
  setTitle(std::string(), ui::controlStateNormal);
}

std::shared_ptr<ArrowButton> ArrowButton::make() {
  return std::make_shared<ArrowButton>(Tag{});
}

void ArrowButton::draw(ui::Rect rect) {
  // The tip sits lineWidth in from the side it points to. In a 20-wide rect with width 2, a right
  // arrow tips at x 18 and a left one at x 2.
  const ui::CGFloat tipX =
      direction == ArrowButtonDirection::left ? lineWidth : rect.width() - lineWidth;
  ui::BezierPath path;
  path.move({rect.midX(), lineWidth});
  path.addLine({tipX, rect.midY()});
  path.addLine({rect.midX(), rect.height() - lineWidth});
  strokeInCurrentContext(path, lineColor, lineWidth);
}

CloseButton::CloseButton(Tag, ui::Rect frame) : initialFrame_(frame) {
  setFrame(frame);
}

std::shared_ptr<CloseButton> CloseButton::make(ui::Rect frame) {
  return std::make_shared<CloseButton>(Tag{}, frame);
}

void CloseButton::draw(ui::Rect rect) {
  // The X keeps its creation size and is centred in the rect. An 18×18 X in 30×30 bounds spans 6
  // to 24 on both axes.
  const ui::CGFloat top = rect.height() * 0.5 - initialFrame_.height() * 0.5;
  const ui::CGFloat bottom = top + initialFrame_.height();
  const ui::CGFloat left = rect.width() * 0.5 - initialFrame_.width() * 0.5;
  const ui::CGFloat right = left + initialFrame_.width();
  ui::BezierPath path;
  path.move({left, top});
  path.addLine({right, bottom});
  path.move({right, top});
  path.addLine({left, bottom});
  strokeInCurrentContext(path, lineColor, lineWidth);
}

CloseBarButtonItem::CloseBarButtonItem(Tag)
    : ui::BarButtonItem(std::shared_ptr<ui::View>{}), button_(CloseButton::make({0, 0, 18, 18})) {
  button_->lineColor = ui::Color::white();
  setCustomView(button_);
}

std::shared_ptr<CloseBarButtonItem> CloseBarButtonItem::make() {
  return std::make_shared<CloseBarButtonItem>(Tag{});
}

bool CloseBarButtonItem::performAction() {
  // The tap counts only if the button accepts the start of the touch; the result is then whatever
  // ending the touch inside the button reports.
  if (!button_->beginTouch()) return false;
  return button_->endTouch(true);
}

}  // namespace halvoran::uikit
