/*
 * Renders a view tree as stable text for screen tests. dump visits each view depth first, builds a
 * Line of items from a fixed order of groups (base, layer, layout, type-specific, accessibility),
 * and writes the heading and items on one line indented two spaces per level. Most items appear
 * only where a value differs from the default the dump assumes, so an unstyled view prints just
 * its heading. Colours are resolved against the view's own trait collection, and constraint
 * descriptions follow a view when the options ask for them.
 */
#include "support/ui/TreeDump.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TypeName.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {
namespace {

// %g keeps at most six significant digits and drops trailing zeros: 17 prints as 17, 0.5 as 0.5,
// and 1234567 as 1.23457e+06.
std::string num(CGFloat v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Collects one view's items; it keeps a reference to the traits, so it must not outlive the trait
// collection it was made with.
class Line {
 public:
  explicit Line(const TraitCollection& traits) : traits_(traits) {}
  void add(std::string item) { items_.push_back(std::move(item)); }
  void color(const std::string& key, const Color& c) {
    const ResolvedColor r = c.resolve(traits_);
    // Alpha below 1 is appended after an @, so a half-transparent background prints as
    // bg=<hex>@0.5; opaque colours print the hex alone.
    add(key + "=" + r.hexString() + (r.alpha < 1 ? "@" + num(r.alpha) : ""));
  }
  void resolved(const std::string& key, const ResolvedColor& r) {
    add(key + "=" + r.hexString() + (r.alpha < 1 ? "@" + num(r.alpha) : ""));
  }
  // Every item gets a leading space so the result can follow the heading directly; no items give
  // an empty string.
  std::string text() const {
    std::string out;
    for (const auto& i : items_) out += " " + i;
    return out;
  }

 private:
  const TraitCollection& traits_;
  std::vector<std::string> items_;
};

std::string rect(Rect r) {
  return "(" + num(r.origin.x) + "," + num(r.origin.y) + "," + num(r.size.width) + "," +
         num(r.size.height) + ")";
}

// Printed in top, left, bottom, right order.
std::string insets(EdgeInsets e) {
  return "(" + num(e.top) + "," + num(e.left) + "," + num(e.bottom) + "," + num(e.right) + ")";
}

// The traits a view is assumed to start with, so accessibility prints traits only when they
// differ: static text for labels, button for buttons, none otherwise.
unsigned defaultTraits(const View& v) {
  if (dynamic_cast<const Label*>(&v)) return accessibilityTraitStaticText;
  if (dynamic_cast<const Button*>(&v)) return accessibilityTraitButton;
  return accessibilityTraitNone;
}

// Labels and image views are assumed to start with interaction off and every other view with it
// on; baseProperties prints interaction only when a view departs from this.
bool defaultInteraction(const View& v) {
  return !dynamic_cast<const Label*>(&v) && !dynamic_cast<const ImageView*>(&v);
}

void baseProperties(const View& v, Line& line) {
  // Only an explicitly set frame is printed.
  if (v.hasExplicitFrame()) line.add("frame=" + rect(v.frame()));
  if (v.isHidden()) line.add("hidden");
  if (v.alpha() != 1) line.add("alpha=" + num(v.alpha()));
  if (v.backgroundColor()) line.color("bg", *v.backgroundColor());
  if (v.explicitTintColor()) line.color("tint", *v.explicitTintColor());
  if (v.overrideUserInterfaceStyle() != UserInterfaceStyle::unspecified) {
    line.add("style=" + std::string(name(v.overrideUserInterfaceStyle())));
  }
  if (v.isUserInteractionEnabled() != defaultInteraction(v)) {
    line.add(std::string("interaction=") + (v.isUserInteractionEnabled() ? "on" : "off"));
  }
  if (v.contentMode() != ContentMode::scaleToFill)
    line.add("mode=" + std::string(name(v.contentMode())));
  if (!v.transform().isIdentity()) {
    const auto& t = v.transform();
    line.add("transform=[" + num(t.a) + "," + num(t.b) + "," + num(t.c) + "," + num(t.d) + "," +
             num(t.tx) + "," + num(t.ty) + "]");
  }
}

std::string priority(LayoutPriority p) {
  return num(p.value);
}

// Layout margins, hugging and compression resistance where they differ from a view's defaults.
void layoutProperties(const View& v, Line& line) {
  // Margins print only when any side differs from 8.
  if (v.layoutMargins() != EdgeInsets{8, 8, 8, 8}) line.add("margins=" + insets(v.layoutMargins()));
  const std::pair<LayoutAxis, const char*> axes[] = {{LayoutAxis::horizontal, "h"},
                                                     {LayoutAxis::vertical, "v"}};
  for (const auto& [axis, tag] : axes) {
    // Hugging is compared with defaultLow and resistance with defaultHigh per axis, so a raised
    // vertical hugging alone adds a single hug.v item.
    if (v.contentHuggingPriority(axis) != LayoutPriority::defaultLow()) {
      line.add(std::string("hug.") + tag + "=" + priority(v.contentHuggingPriority(axis)));
    }
    if (v.contentCompressionResistancePriority(axis) != LayoutPriority::defaultHigh()) {
      line.add(std::string("resist.") + tag + "=" +
               priority(v.contentCompressionResistancePriority(axis)));
    }
  }
}

// The custom spacings of a stack, by the index of the arranged view they follow.
void customSpacings(const StackView& s, Line& line) {
  const auto& arranged = s.arrangedSubviews();
  // Indices follow arrangedSubviews order, so a custom spacing of 12 after the second arranged
  // view prints after[1]=12.
  for (std::size_t i = 0; i < arranged.size(); ++i) {
    if (const auto spacing = s.customSpacing(*arranged[i])) {
      line.add("after[" + std::to_string(i) + "]=" + num(*spacing));
    }
  }
}

void layerProperties(const View& v, Line& line) {
  const Layer& l = v.layer();
  if (l.masksToBounds) line.add("clips");
  if (l.cornerRadius != 0) line.add("radius=" + num(l.cornerRadius));
  if (l.borderWidth != 0) line.add("border=" + num(l.borderWidth));
  if (l.borderColor) line.resolved("borderColor", *l.borderColor);
  if (l.shadowOpacity != 0) line.add("shadow=" + num(l.shadowOpacity));
}

void accessibility(const View& v, Line& line) {
  if (v.accessibilityTraits() != defaultTraits(v)) {
    line.add("traits=" + describeAccessibilityTraits(v.accessibilityTraits()));
  }
  if (v.accessibilityHint()) line.add("hint=" + quoted(*v.accessibilityHint()));
}

void labelProperties(const Label& label, Line& line) {
  if (const auto text = label.text()) line.add("text=" + quoted(*text));
  if (label.font() != Font::systemFont(17)) line.add("font=" + quoted(label.font().description()));
  // Plain text prints its text colour; attributed text prints the attributed flag instead of a
  // colour.
  if (!label.hasAttributedText()) line.color("color", label.textColor());
  if (label.hasAttributedText()) line.add("attributed");
  if (label.numberOfLines() != 1) line.add("lines=" + std::to_string(label.numberOfLines()));
}

void controlProperties(const Control& c, Line& line) {
  if (!c.isEnabled()) line.add("disabled");
  if (c.isSelected()) line.add("selected");
  if (c.isHighlighted()) line.add("highlighted");
  if (const auto* b = dynamic_cast<const Button*>(&c)) {
    if (const auto t = b->currentTitle()) line.add("title=" + quoted(*t));
    if (const auto i = b->currentImage()) line.add("image=" + quoted(i->description()));
  }
}

// The casts are checked one by one rather than as alternatives, so a view of several matching
// types collects the items of each; a stack view always prints its axis.
void typeProperties(const View& v, Line& line) {
  if (const auto* l = dynamic_cast<const Label*>(&v)) labelProperties(*l, line);
  if (const auto* i = dynamic_cast<const ImageView*>(&v); i && i->image()) {
    line.add("image=" + quoted(i->image()->description()));
  }
  if (const auto* c = dynamic_cast<const Control*>(&v)) controlProperties(*c, line);
  if (const auto* s = dynamic_cast<const StackView*>(&v)) {
    line.add(s->axis() == LayoutAxis::vertical ? "vertical" : "horizontal");
    if (s->spacing() != 0) line.add("spacing=" + num(s->spacing()));
    if (s->alignment() != StackAlignment::fill)
      line.add("align=" + std::string(name(s->alignment())));
    if (s->distribution() != StackDistribution::fill)
      line.add("dist=" + std::string(name(s->distribution())));
    customSpacings(*s, line);
  }
  if (const auto* s = dynamic_cast<const ScrollView*>(&v)) {
    if (s->contentOffset() != Point{})
      line.add("offset=(" + num(s->contentOffset().x) + "," + num(s->contentOffset().y) + ")");
    if (s->contentInset() != EdgeInsets{}) line.add("inset=" + insets(s->contentInset()));
    if (!s->isScrollEnabled()) line.add("scroll=off");
  }
  if (const auto* a = dynamic_cast<const ActivityIndicator*>(&v); a && a->isAnimating()) {
    line.add("animating");
  }
}

std::string heading(const View& v) {
  std::string out = bareTypeName(typeid(v));
  if (v.accessibilityIdentifier()) out += "#" + *v.accessibilityIdentifier();
  if (v.accessibilityLabel()) out += " " + quoted(*v.accessibilityLabel());
  return out;
}

void dump(View& v, int depth, const DumpOptions& options, std::ostringstream& out) {
  // Two spaces per level: depth 3 indents six.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  // Copied into a local so the Line's reference stays valid for the whole call.
  const TraitCollection traits = v.traitCollection();
  Line line(traits);
  baseProperties(v, line);
  layerProperties(v, line);
  layoutProperties(v, line);
  typeProperties(v, line);
  accessibility(v, line);
  out << indent << heading(v) << line.text() << "\n";
  if (options.constraints) {
    // Constraint lines sit two spaces deeper than their view and start with a bar, which keeps
    // them apart from child lines.
    for (const auto& c : v.constraints()) out << indent << "  | " << c->description() << "\n";
  }
  for (const auto& child : v.subviews()) dump(*child, depth + 1, options, out);
}

}  // namespace

// Starts at depth 0, so the root line has no indent.
std::string dumpViewTree(View& root, DumpOptions options) {
  std::ostringstream out;
  dump(root, 0, options, out);
  return out.str();
}

}  // namespace halvoran::ui::test_support
