#include "support/ui/UiDriver.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"

namespace halvoran::ui::testing {

UiEnvironment::UiEnvironment() {
  resetAll();
}
UiEnvironment::~UiEnvironment() {
  resetAll();
}

void UiEnvironment::resetAll() {
  LayoutConstraint::setObserver(nullptr);
  BodySizeTable::reset();
  ImageCatalog::reset();
  Device::current().reset();
  Screen::main().reset();
}

bool tap(Control& control) {
  return press(control) && release(control, true);
}

bool press(Control& control) {
  return control.beginTouch();
}

bool release(Control& control, bool inside) {
  return control.endTouch(inside);
}

bool tap(BarButtonItem& item) {
  return item.performAction();
}

namespace {
template <class Change>
void changeTraits(Change change) {
  TraitCollection t = Screen::main().traitCollection();
  change(t);
  Screen::main().setTraitCollection(t);
}
}  // namespace

void setStyle(UserInterfaceStyle style) {
  changeTraits([&](TraitCollection& t) { t.userInterfaceStyle = style; });
}

void setContentSizeCategory(ContentSizeCategory category) {
  changeTraits([&](TraitCollection& t) { t.preferredContentSizeCategory = category; });
}

void setIdiom(UserInterfaceIdiom idiom) {
  changeTraits([&](TraitCollection& t) { t.userInterfaceIdiom = idiom; });
}

void setSizeClasses(SizeClass horizontal, SizeClass vertical) {
  changeTraits([&](TraitCollection& t) {
    t.horizontalSizeClass = horizontal;
    t.verticalSizeClass = vertical;
  });
}

void setOrientation(DeviceOrientation orientation) {
  Device::current().setOrientation(orientation);
}

void setScreen(Rect bounds, CGFloat scale) {
  Screen::main().setBounds(bounds);
  Screen::main().setScale(scale);
}

struct ConstraintLog::State {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

ConstraintLog::ConstraintLog() : state_(std::make_shared<State>()) {
  LayoutConstraint::setObserver([state = state_](const LayoutConstraint& c, auto event) {
    const std::lock_guard lock(state->mutex);
    state->entries.push_back({event, c.description(), &c});
  });
}

ConstraintLog::~ConstraintLog() {
  LayoutConstraint::setObserver(nullptr);
}

std::vector<ConstraintLog::Entry> ConstraintLog::entries() const {
  const std::lock_guard lock(state_->mutex);
  return state_->entries;
}

std::size_t ConstraintLog::count(LayoutConstraint::Event event) const {
  const auto all = entries();
  return static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.event == event; }));
}

void ConstraintLog::clear() {
  const std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

std::vector<ConstraintPtr> constraintsOf(const View& view, LayoutAttribute attribute) {
  const auto names = [&](const std::shared_ptr<LayoutItem>& item, LayoutAttribute a) {
    return item && a == attribute && item->layoutOwner().get() == &view;
  };
  std::vector<ConstraintPtr> out;
  for (const View* v = &view; v;) {
    for (const auto& c : v->constraints()) {
      if (names(c->firstItem(), c->firstAttribute()) ||
          names(c->secondItem(), c->secondAttribute())) {
        out.push_back(c);
      }
    }
    const auto parent = v->superview();
    v = parent.get();
  }
  return out;
}

}  // namespace halvoran::ui::testing
