#pragma once

#include <vector>

#include "platform/ui/canvas/Drawing.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// Which touches draw: the system's choice (the pencil only while one is paired, so here any),
// any input, or the pencil alone.
enum class CanvasDrawingPolicy { defaultPolicy, anyInput, pencilOnly };

// A view the user draws on with the tool; the drawing is its value.
class CanvasView : public View {
 public:
  using View::View;

  const Drawing& drawing() const { return drawing_; }
  void setDrawing(Drawing drawing) { drawing_ = std::move(drawing); }
  CanvasDrawingPolicy drawingPolicy() const { return policy_; }
  void setDrawingPolicy(CanvasDrawingPolicy policy) { policy_ = policy; }
  const InkingTool& tool() const { return tool_; }
  void setTool(InkingTool tool) { tool_ = std::move(tool); }

  // A stroke of the user's finger (or pencil) through `points`, drawn with the tool; false when
  // the canvas takes no touches, the policy refuses a finger, or there are no points.
  bool userDraw(std::vector<Point> points, bool pencil = false);

 private:
  Drawing drawing_;
  CanvasDrawingPolicy policy_ = CanvasDrawingPolicy::defaultPolicy;
  InkingTool tool_;
};

}  // namespace halvoran::ui
