#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// A path as a list of elements in the order they were added. Angles are in radians, measured from
// the positive x axis; `clockwise` follows the screen's flipped y axis, as the platform draws arcs.
class BezierPath {
 public:
  struct Move {
    Point to;
    friend bool operator==(const Move&, const Move&) = default;
  };
  struct Line {
    Point to;
    friend bool operator==(const Line&, const Line&) = default;
  };
  struct Arc {
    Point center;
    CGFloat radius = 0;
    CGFloat startAngle = 0;
    CGFloat endAngle = 0;
    bool clockwise = true;
    friend bool operator==(const Arc&, const Arc&) = default;
  };
  struct RoundedRect {
    Rect rect;
    CGFloat cornerRadius = 0;
    friend bool operator==(const RoundedRect&, const RoundedRect&) = default;
  };
  struct Close {
    friend bool operator==(const Close&, const Close&) = default;
  };
  using Element = std::variant<Move, Line, Arc, RoundedRect, Close>;

  BezierPath() = default;
  static BezierPath arc(Point center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                        bool clockwise);
  static BezierPath roundedRect(Rect rect, CGFloat cornerRadius);
  static BezierPath oval(Rect rect);

  void move(Point to);
  // A line from the current point; without one the line starts a new subpath at `to`.
  void addLine(Point to);
  void addArc(Point center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
  void close();
  void removeAllPoints();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The end of the last element, or nothing for an empty path.
  std::optional<Point> currentPoint() const { return current_; }
  // The corner points of moves and lines, in order (arcs contribute their end points): what a
  // test compares a drawn polyline with.
  std::vector<Point> points() const;

  CGFloat lineWidth = 1;
  LineCap lineCapStyle = LineCap::butt;
  LineJoin lineJoinStyle = LineJoin::miter;

  // Record this path on the current graphics context with its stroke or fill colour; nothing
  // when no drawing pass is running.
  void stroke() const;
  void fill() const;

  friend bool operator==(const BezierPath&, const BezierPath&) = default;

 private:
  std::vector<Element> elements_;
  std::optional<Point> current_;
  std::optional<Point> subpathStart_;
};

}  // namespace halvoran::ui
