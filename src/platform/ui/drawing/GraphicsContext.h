#pragma once

#include <vector>

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/values/Color.h"

namespace halvoran::ui {

// What one drawing pass painted, in order: each stroke or fill with its path and the colour and
// line width in effect at that moment.
class GraphicsContext {
 public:
  enum class Operation { stroke, fill };
  struct Mark {
    Operation operation = Operation::stroke;
    BezierPath path;
    ResolvedColor color;
    CGFloat lineWidth = 1;
    friend bool operator==(const Mark&, const Mark&) = default;
  };

  // The context of the drawing pass running on this thread, or null outside one.
  static GraphicsContext* current();

  void setStrokeColor(const Color& color) { strokeColor_ = color.cgColor(); }
  void setFillColor(const Color& color) { fillColor_ = color.cgColor(); }
  void record(Operation operation, const BezierPath& path);

  const std::vector<Mark>& marks() const { return marks_; }
  std::vector<Mark> strokes() const;

 private:
  ResolvedColor strokeColor_{0, 0, 0, 1};
  ResolvedColor fillColor_{0, 0, 0, 1};
  std::vector<Mark> marks_;
};

// Makes `context` current for this thread while it lives, restoring the previous one after.
class GraphicsContextScope {
 public:
  explicit GraphicsContextScope(GraphicsContext& context);
  ~GraphicsContextScope();
  GraphicsContextScope(const GraphicsContextScope&) = delete;
  GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;

 private:
  GraphicsContext* previous_;
};

}  // namespace halvoran::ui
