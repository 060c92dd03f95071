/*
 * Defines the value types of layout geometry, mostly constexpr and compared member by member. Rect
 * accepts negative sizes and normalises them in its accessors, so minX, maxX and the derived edges
 * describe the covered area whichever way the size points. AffineTransform composes and applies
 * matrices in row-vector order, while Transform3D and IndexPath are plain data with defaulted
 * comparisons. Range16 measures text in UTF-16 units, with notFound as the absent location.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <limits>

namespace halvoran::ui {

using CGFloat = double;

struct Point {
  CGFloat x = 0;
  CGFloat y = 0;
  static constexpr Point zero() { return {}; }
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  CGFloat width = 0;
  CGFloat height = 0;
  static constexpr Size zero() { return {}; }
  friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
  CGFloat top = 0;
  CGFloat left = 0;
  CGFloat bottom = 0;
  CGFloat right = 0;
  static constexpr EdgeInsets zero() { return {}; }
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) : origin{x, y}, size{w, h} {}
  static constexpr Rect zero() { return {}; }

  constexpr CGFloat width() const { return size.width < 0 ? -size.width : size.width; }
  constexpr CGFloat height() const { return size.height < 0 ? -size.height : size.height; }
  // A negative width extends left of the origin: Rect(10, 0, -4, 2) has width 4, minX 6 and maxX
  // 10.
  constexpr CGFloat minX() const { return std::min(origin.x, origin.x + size.width); }
  constexpr CGFloat minY() const { return std::min(origin.y, origin.y + size.height); }
  constexpr CGFloat maxX() const { return minX() + width(); }
  constexpr CGFloat maxY() const { return minY() + height(); }
  constexpr CGFloat midX() const { return minX() + width() / 2; }
  constexpr CGFloat midY() const { return minY() + height() / 2; }
  // A zero width or height makes the rect empty, whatever the other side or the sign.
  constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }
  // Half-open on the far edges, as hit-testing expects.
  constexpr bool contains(Point p) const {
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  // Insets that leave nothing give an empty rect at the centre line rather than a negative size.
  constexpr Rect inset(const EdgeInsets& in) const {
    // Clamped at zero while the origin still moves by the left and top insets: width 10 with left
    // 4 and right 8 gives width 0 at minX + 4.
    const CGFloat w = std::max<CGFloat>(0, width() - in.left - in.right);
    const CGFloat h = std::max<CGFloat>(0, height() - in.top - in.bottom);
    return {minX() + in.left, minY() + in.top, w, h};
  }
  constexpr Rect offsetBy(CGFloat dx, CGFloat dy) const {
    // Keeps the size signed as given, unlike inset, which returns a normalised rect.
    return {origin.x + dx, origin.y + dy, size.width, size.height};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2-D affine matrix [a b 0; c d 0; tx ty 1] applied to row vectors, as the platform does.
struct AffineTransform {
  CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform scale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
  static constexpr AffineTransform translation(CGFloat x, CGFloat y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform rotation(CGFloat angle) {
    const CGFloat cs = std::cos(angle), sn = std::sin(angle);
    // Applied to the row vector (1, 0) this yields (cos, sin), a turn towards positive y.
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The vertical flip that makes a list grow from the bottom.
  static constexpr AffineTransform flipVertical() { return {1, 0, 0, -1, 0, 0}; }

  constexpr bool isIdentity() const { return *this == identity(); }
  // `this` first, then `t`.
  constexpr AffineTransform concatenating(const AffineTransform& t) const {
    // The product this × t: scale(2, 2).concatenating(translation(5, 0)) maps (1, 1) to (7, 2),
    // scaling first and translating second.
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
  }
  constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// A 4x4 layer transform; only the rotation about z is ever built.
struct Transform3D {
  // Starts as the identity; rotationZ fills the upper-left 2×2 block in the same layout as
  // AffineTransform::rotation.
  CGFloat m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static constexpr Transform3D identity() { return {}; }
  static Transform3D rotationZ(CGFloat angle) {
    Transform3D t;
    t.m[0][0] = std::cos(angle);
    t.m[0][1] = std::sin(angle);
    t.m[1][0] = -std::sin(angle);
    t.m[1][1] = std::cos(angle);
    return t;
  }
  friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

struct IndexPath {
  std::size_t section = 0;
  std::size_t row = 0;
  // Orders by section, then by row, following member order.
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

// A range of UTF-16 code units.
struct Range16 {
  // The largest size_t, so no real location can equal it.
  static constexpr std::size_t notFound = std::numeric_limits<std::size_t>::max();
  std::size_t location = 0;
  std::size_t length = 0;

  constexpr std::size_t end() const { return location + length; }
  constexpr bool isNotFound() const { return location == notFound; }
  // Half-open: a range of length 0 contains no index.
  constexpr bool contains(std::size_t index) const { return index >= location && index < end(); }
  friend bool operator==(const Range16&, const Range16&) = default;
};

}  // namespace halvoran::ui
