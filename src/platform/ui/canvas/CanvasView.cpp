/*
 * Appends a user's stroke, drawn with the current tool, to the canvas's drawing.
 */
#include "platform/ui/canvas/CanvasView.h"

namespace halvoran::ui {

bool CanvasView::userDraw(std::vector<Point> points, bool pencil) {
  if (points.empty() || !isUserInteractionEnabled() || isHidden()) return false;
  if (policy_ == CanvasDrawingPolicy::pencilOnly && !pencil) return false;
  auto strokes = drawing_.strokes();
  strokes.push_back({std::move(points), tool_});
  // Drawing offers no way to add a stroke, so a copied and extended stroke list builds a
  // replacement.
  drawing_ = Drawing(std::move(strokes));
  return true;
}

}  // namespace halvoran::ui
