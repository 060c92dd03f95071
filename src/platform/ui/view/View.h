#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app/UiThread.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"
#include "platform/ui/view/Layer.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/LayoutItem.h"
#include "platform/ui/view/TraitEnvironment.h"

namespace halvoran::ui {

class GestureRecognizer;
class GraphicsContext;
class Window;

enum class ContentMode {
  scaleToFill,
  scaleAspectFit,
  scaleAspectFill,
  redraw,
  center,
  top,
  bottom,
  left,
  right,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
};
std::string_view name(ContentMode mode);

enum class LayoutAxis { horizontal, vertical };

// Flags, combined with |.
enum AutoresizingMask : unsigned {
  autoresizingNone = 0,
  flexibleLeftMargin = 1U << 0,
  flexibleWidth = 1U << 1,
  flexibleRightMargin = 1U << 2,
  flexibleTopMargin = 1U << 3,
  flexibleHeight = 1U << 4,
  flexibleBottomMargin = 1U << 5,
};

// Flags, combined with |.
enum AccessibilityTraits : unsigned {
  accessibilityTraitNone = 0,
  accessibilityTraitButton = 1U << 0,
  accessibilityTraitLink = 1U << 1,
  accessibilityTraitImage = 1U << 2,
  accessibilityTraitSelected = 1U << 3,
  accessibilityTraitStaticText = 1U << 4,
  accessibilityTraitHeader = 1U << 5,
  accessibilityTraitNotEnabled = 1U << 6,
  accessibilityTraitAdjustable = 1U << 7,
  accessibilityTraitUpdatesFrequently = 1U << 8,
};
std::string describeAccessibilityTraits(unsigned traits);

// A rectangle of the headless view tree. It records what code sets, runs the layout and trait
// hooks that subclasses override, and keeps the constraints installed on it. Made with
// std::make_shared; a view holds its subviews, a subview holds its superview weakly.
class View : public LayoutItem, public TraitEnvironment {
 public:
  static constexpr CGFloat noIntrinsicMetric = -1;

  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(shared_from_this()); }

  // ---- hierarchy
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adding a view to another superview first removes it from the old one. Adding the view
  // itself or one of its ancestors is refused (false) and logged, as it would make a cycle.
  bool addSubview(const std::shared_ptr<View>& view);
  bool insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  // Also deactivates the constraints that tie this subtree to views outside it.
  void removeFromSuperview();
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  bool isDescendant(const View& ancestor) const;
  std::shared_ptr<Window> window() const;

  // ---- gesture recognisers (the view holds them; each holds the view weakly)
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return gestures_;
  }

  // ---- animation (the block runs at once; see Animator for the completion's timing)
  using Animations = std::function<void()>;
  using AnimationCompletion = std::function<void(bool finished)>;
  static void animate(double duration, const Animations& animations,
                      AnimationCompletion completion = {});
  static void animate(double duration, double delay, unsigned options, const Animations& animations,
                      AnimationCompletion completion = {});
  static void animate(double duration, double delay, double springDamping, double initialVelocity,
                      unsigned options, const Animations& animations,
                      AnimationCompletion completion = {});
  static void animateKeyframes(double duration, double delay, unsigned options,
                               const Animations& animations, AnimationCompletion completion = {});
  static void addKeyframe(double relativeStart, double relativeDuration,
                          const Animations& animations);
  static void performWithoutAnimation(const Animations& animations);

  // ---- geometry (set by code; no layout pass computes it)
  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return {boundsOrigin_, frame_.size}; }
  void setBounds(Rect bounds);
  Point center() const { return {frame_.midX(), frame_.midY()}; }
  void setCenter(Point center);
  // False until code sets the frame, bounds or centre.
  bool hasExplicitFrame() const { return frameSet_; }
  const AffineTransform& transform() const { return transform_; }
  void setTransform(const AffineTransform& transform) {
    noteAnimatable("transform");
    transform_ = transform;
  }
  // Maps `rect` from `view`'s coordinates (window coordinates when null) into ours, through the
  // frames of the ancestors and the bounds origins of scrolled views. Transforms are ignored.
  Rect convert(Rect rect, const View* from) const;

  // ---- look
  CGFloat alpha() const { return alpha_; }
  void setAlpha(CGFloat alpha) {
    noteAnimatable("alpha");
    alpha_ = alpha;
  }
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden) {
    assertUiThread("setHidden");
    hidden_ = hidden;
  }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::optional<Color> color) {
    noteAnimatable("backgroundColor");
    backgroundColor_ = std::move(color);
  }
  // The tint in force: our own, else the nearest ancestor's, else the system blue.
  Color tintColor() const;
  const std::optional<Color>& explicitTintColor() const { return tintColor_; }
  virtual void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }
  bool clipsToBounds() const { return layer_.masksToBounds; }
  void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
  bool isUserInteractionEnabled() const { return userInteraction_; }
  void setUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }

  // ---- layout hooks
  virtual void layoutSubviews() {}
  void setNeedsLayout() {
    assertUiThread("setNeedsLayout");
    needsLayout_ = true;
  }
  bool needsLayout() const { return needsLayout_; }
  // Runs layoutSubviews here and below wherever a layout is pending, parents first.
  void layoutIfNeeded();
  virtual void updateConstraints() {}
  void setNeedsUpdateConstraints() { needsUpdateConstraints_ = true; }
  // Runs updateConstraints wherever pending, children first.
  void updateConstraintsIfNeeded();
  virtual Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
  // Marks this view and its superview for layout; a view whose size depends on a subview's
  // invalidates that subview first.
  virtual void invalidateIntrinsicContentSize();
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();
  virtual void draw(Rect rect) { (void)rect; }
  void setNeedsDisplay() {
    assertUiThread("setNeedsDisplay");
    needsDisplay_ = true;
  }
  bool needsDisplay() const { return needsDisplay_; }
  // Runs draw(bounds) inside a fresh graphics context when a redisplay is pending, and keeps what
  // it painted.
  void displayIfNeeded();
  // What the last drawing pass painted; null before the first.
  std::shared_ptr<const GraphicsContext> lastDrawing() const { return lastDrawing_; }

  bool translatesAutoresizingMaskIntoConstraints() const { return autoresizingConstraints_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on) { autoresizingConstraints_ = on; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // A controller's root view reports its window's insets; other views none.
  virtual EdgeInsets safeAreaInsets() const;
  std::shared_ptr<LayoutGuide> safeAreaLayoutGuide();
  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets margins) { layoutMargins_ = margins; }
  // Whether the margins take in the superview's where this view reaches under them: off for a
  // plain view, on for a table cell, which otherwise follows its table's margins.
  bool preservesSuperviewLayoutMargins() const { return preservesSuperviewLayoutMargins_; }
  void setPreservesSuperviewLayoutMargins(bool on) { preservesSuperviewLayoutMargins_ = on; }
  std::shared_ptr<LayoutGuide> layoutMarginsGuide();

  LayoutPriority contentHuggingPriority(LayoutAxis axis) const;
  void setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis);
  LayoutPriority contentCompressionResistancePriority(LayoutAxis axis) const;
  void setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis);

  // ---- constraints installed on this view
  const std::vector<ConstraintPtr>& constraints() const { return constraints_; }
  // Activates `constraint` (it installs itself on the common ancestor of its items).
  bool addConstraint(const ConstraintPtr& constraint);
  bool addConstraints(const std::vector<ConstraintPtr>& constraints);
  void removeConstraint(const ConstraintPtr& constraint);
  void removeConstraints(const std::vector<ConstraintPtr>& constraints);

  // ---- accessibility
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool on) { accessibilityElement_ = on; }
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) {
    accessibilityLabel_ = std::move(label);
  }
  const std::optional<std::string>& accessibilityHint() const { return accessibilityHint_; }
  void setAccessibilityHint(std::optional<std::string> hint) {
    accessibilityHint_ = std::move(hint);
  }
  const std::optional<std::string>& accessibilityIdentifier() const {
    return accessibilityIdentifier_;
  }
  void setAccessibilityIdentifier(std::optional<std::string> id) {
    accessibilityIdentifier_ = std::move(id);
  }
  unsigned accessibilityTraits() const { return accessibilityTraits_; }
  void setAccessibilityTraits(unsigned traits) { accessibilityTraits_ = traits; }
  // The elements in reading order, when set; held weakly.
  std::optional<std::vector<std::shared_ptr<View>>> accessibilityElements() const;
  void setAccessibilityElements(std::optional<std::vector<std::shared_ptr<View>>> elements);

  // ---- traits
  // The screen's traits (or the superview's) with the owning controller's and our own
  // appearance overrides applied.
  TraitCollection traitCollection() const override;
  // The controller whose root view this is; it hears trait changes just before us.
  std::shared_ptr<TraitEnvironment> owningController() const { return controller_.lock(); }
  void setOwningController(std::weak_ptr<TraitEnvironment> controller);
  // Delivers the traits now in force here and below: owning controller before its view,
  // parents before children, only where they really changed.
  void updateTraits();

  // ---- LayoutItem
  std::shared_ptr<View> layoutOwner() const override;
  std::string layoutName() const override;

 protected:
  // Tells a running animation block that `property` changes here.
  void noteAnimatable(const char* property);
  // Moves the visible part without touching the frame (scrolling).
  void setBoundsOrigin(Point origin) { boundsOrigin_ = origin; }
  virtual void didAddSubview(View& subview) { (void)subview; }
  virtual void willRemoveSubview(View& subview) { (void)subview; }
  void overrideUserInterfaceStyleDidChange() override { updateTraits(); }

 private:
  friend class LayoutConstraint;
  TraitCollection baseTraits() const;
  void attach(const std::shared_ptr<View>& view, std::size_t index);
  void detachFromSuperview();
  void dropConstraintsLeaving(const View& subtree);
  void install(const ConstraintPtr& constraint);
  void uninstall(const LayoutConstraint& constraint);

  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<TraitEnvironment> controller_;

  Rect frame_;
  Point boundsOrigin_;
  bool frameSet_ = false;
  AffineTransform transform_;

  CGFloat alpha_ = 1;
  bool hidden_ = false;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  bool userInteraction_ = true;
  ContentMode contentMode_ = ContentMode::scaleToFill;
  Layer layer_;

  bool needsLayout_ = true;
  bool needsUpdateConstraints_ = true;
  bool needsDisplay_ = true;
  std::shared_ptr<const GraphicsContext> lastDrawing_;
  bool autoresizingConstraints_ = true;
  unsigned autoresizingMask_ = autoresizingNone;
  EdgeInsets layoutMargins_{8, 8, 8, 8};
  bool preservesSuperviewLayoutMargins_ = false;
  std::shared_ptr<LayoutGuide> safeAreaGuide_;
  std::shared_ptr<LayoutGuide> marginsGuide_;
  LayoutPriority hugging_[2] = {LayoutPriority::defaultLow(), LayoutPriority::defaultLow()};
  LayoutPriority compression_[2] = {LayoutPriority::defaultHigh(), LayoutPriority::defaultHigh()};
  std::vector<ConstraintPtr> constraints_;

  bool accessibilityElement_ = false;
  std::optional<std::string> accessibilityLabel_;
  std::optional<std::string> accessibilityHint_;
  std::optional<std::string> accessibilityIdentifier_;
  unsigned accessibilityTraits_ = accessibilityTraitNone;
  std::optional<std::vector<std::weak_ptr<View>>> accessibilityElements_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace halvoran::ui
