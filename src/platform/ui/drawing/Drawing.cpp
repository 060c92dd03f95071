/*
 * BezierPath records its elements in order while tracking the current point and the start of the
 * open subpath, which decide where lines begin and where close returns. stroke and fill copy the
 * path into the thread's current GraphicsContext, which only a live GraphicsContextScope sets. A
 * scope must therefore be opened before drawing; without one, paths are silently dropped.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/GraphicsContext.h"

namespace halvoran::ui {

namespace {
// Each thread has its own slot, so drawing passes on different threads never see each other's
// context; null means no pass is running.
thread_local GraphicsContext* currentContext = nullptr;

// Center (0,0), radius 10, angle pi/2 gives (0,10): below the center, since y grows downward.
Point pointOnArc(Point center, CGFloat radius, CGFloat angle) {
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}
}  // namespace

BezierPath BezierPath::arc(Point center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                           bool clockwise) {
  BezierPath path;
  path.addArc(center, radius, startAngle, endAngle, clockwise);
  return path;
}

BezierPath BezierPath::roundedRect(Rect rect, CGFloat cornerRadius) {
  BezierPath path;
  // A rounded rect is one element; its current point and subpath start become the origin corner,
  // so a following addLine starts there.
  path.elements_.emplace_back(RoundedRect{rect, cornerRadius});
  path.current_ = rect.origin;
  path.subpathStart_ = rect.origin;
  return path;
}

BezierPath BezierPath::oval(Rect rect) {
  // A 40 by 20 rect gets corner radius 10, half the shorter side.
  return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

void BezierPath::move(Point to) {
  elements_.emplace_back(Move{to});
  current_ = to;
  subpathStart_ = to;
}

void BezierPath::addLine(Point to) {
  // With no current point a line has nothing to start from. On an empty path, addLine((5,5))
  // records a Move, not a Line.
  if (!current_) {
    move(to);
    return;
  }
  elements_.emplace_back(Line{to});
  current_ = to;
}

void BezierPath::addArc(Point center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                        bool clockwise) {
  elements_.emplace_back(Arc{center, radius, startAngle, endAngle, clockwise});
  // The arc's start becomes the subpath start only when none exists yet, so close after a lone arc
  // returns to that start, and after a move returns to the move.
  if (!subpathStart_) subpathStart_ = pointOnArc(center, radius, startAngle);
  current_ = pointOnArc(center, radius, endAngle);
}

void BezierPath::close() {
  // Closing an empty path records nothing.
  if (!current_) return;
  elements_.emplace_back(Close{});
  current_ = subpathStart_;
}

void BezierPath::removeAllPoints() {
  elements_.clear();
  current_.reset();
  // Both are reset so the next addLine opens a new subpath.
  subpathStart_.reset();
}

std::vector<Point> BezierPath::points() const {
  std::vector<Point> out;
  for (const auto& element : elements_) {
    // move(0,0), addLine(10,0), close gives [(0,0),(10,0)]; rounded rects and closes add no
    // points.
    if (const auto* m = std::get_if<Move>(&element)) out.push_back(m->to);
    if (const auto* l = std::get_if<Line>(&element)) out.push_back(l->to);
    if (const auto* a = std::get_if<Arc>(&element)) {
      out.push_back(pointOnArc(a->center, a->radius, a->endAngle));
    }
  }
  return out;
}

void BezierPath::stroke() const {
  if (auto* context = GraphicsContext::current()) {
    context->record(GraphicsContext::Operation::stroke, *this);
  }
}

void BezierPath::fill() const {
  if (auto* context = GraphicsContext::current()) {
    context->record(GraphicsContext::Operation::fill, *this);
  }
}

GraphicsContext* GraphicsContext::current() {
  return currentContext;
}

void GraphicsContext::record(Operation operation, const BezierPath& path) {
  const bool stroking = operation == Operation::stroke;
  // Colour and width are copied now, so changing the stroke colour later leaves earlier marks
  // unchanged.
  marks_.push_back({operation, path, stroking ? strokeColor_ : fillColor_, path.lineWidth});
}

std::vector<GraphicsContext::Mark> GraphicsContext::strokes() const {
  std::vector<Mark> out;
  for (const auto& mark : marks_) {
    if (mark.operation == Operation::stroke) out.push_back(mark);
  }
  return out;
}

// Nested scopes stack: ending the inner one restores the outer, provided scopes end in reverse
// order of creation.
GraphicsContextScope::GraphicsContextScope(GraphicsContext& context) : previous_(currentContext) {
  currentContext = &context;
}

GraphicsContextScope::~GraphicsContextScope() {
  currentContext = previous_;
}

}  // namespace halvoran::ui
