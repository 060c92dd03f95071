/*
 * Turns anchor pairs into constraints, installs each active one on the closest view that both
 * items' owners descend from, and writes constraints out as readable text. Activation,
 * deactivation and refusal are reported to one process-wide observer guarded by a mutex. Items are
 * held weakly, so an item whose owner is gone reads as "<gone>" and leaves activation without a
 * host.
 */
#include "platform/ui/view/LayoutConstraint.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/foundation/LogSink.h"
#include "platform/ui/view/LayoutItem.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {
namespace {

std::mutex& observerMutex() {
  static std::mutex m;
  return m;
}
LayoutConstraint::Observer& observer() {
  static LayoutConstraint::Observer o;
  return o;
}

// Copies the observer under the lock and calls the copy outside it, so a callback may call
// setObserver without deadlocking, and replacing the observer cannot destroy a function while it
// runs.
void notify(const LayoutConstraint& c, LayoutConstraint::Event event) {
  LayoutConstraint::Observer o;
  {
    const std::lock_guard lock(observerMutex());
    o = observer();
  }
  if (o) o(c, event);
}

std::shared_ptr<View> ownerOf(const std::shared_ptr<LayoutItem>& item) {
  return item ? item->layoutOwner() : nullptr;
}

// The closest view that is an ancestor of both (a view counts as its own ancestor).
std::shared_ptr<View> commonAncestor(const std::shared_ptr<View>& a,
                                     const std::shared_ptr<View>& b) {
  // Collects every ancestor of a, then walks up from b and returns the first view found in that
  // set: with a inside c inside r, and b inside r, the walk from b stops at r.
  std::set<const View*> chain;
  for (auto v = a; v; v = v->superview()) chain.insert(v.get());
  for (auto v = b; v; v = v->superview()) {
    if (chain.count(v.get())) return v;
  }
  return nullptr;
}

std::string formatNumber(CGFloat value) {
  std::array<char, 32> text{};
  // %g keeps the text short, so 8 prints as "8" and 0.5 as "0.5".
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

}  // namespace

std::string_view name(LayoutAttribute attribute) {
  // Indexed by the enum's value, so this order has to follow LayoutAttribute's enumerators.
  constexpr std::array<std::string_view, 11> names = {"none",   "left",    "right",    "top",
                                                      "bottom", "leading", "trailing", "width",
                                                      "height", "centerX", "centerY"};
  return names[static_cast<std::size_t>(attribute)];
}

std::string_view symbol(LayoutRelation relation) {
  switch (relation) {
    case LayoutRelation::lessThanOrEqual:
      return "<=";
    case LayoutRelation::greaterThanOrEqual:
      return ">=";
    case LayoutRelation::equal:
      break;
  }
  return "==";
}

std::shared_ptr<LayoutConstraint> LayoutAnchorBase::make(LayoutRelation relation,
                                                         const LayoutAnchorBase* other,
                                                         CGFloat multiplier,
                                                         CGFloat constant) const {
  LayoutConstraint::Terms terms;
  terms.firstItem = item_;
  terms.firstAttribute = attribute_;
  terms.relation = relation;
  // Without another anchor, the second item and attribute keep their defaults, which gives a
  // constant-only constraint such as width == 44.
  if (other) {
    terms.secondItem = other->item_;
    terms.secondAttribute = other->attribute_;
  }
  terms.multiplier = multiplier;
  terms.constant = constant;
  return std::make_shared<LayoutConstraint>(std::move(terms));
}

bool LayoutConstraint::setActive(bool active) {
  // Asking for the state already held succeeds without telling the observer.
  if (active == active_) return true;
  if (!active) {
    deactivateNow();
    return true;
  }
  return activateNow();
}

bool LayoutConstraint::activateNow() {
  const auto first = ownerOf(firstItem());
  const bool hasSecond = terms_.secondAttribute != LayoutAttribute::notAnAttribute;
  // With no second attribute, the first owner is reused, so the host is that view itself. A second
  // item whose owner is gone gives null and a refusal.
  const auto second = hasSecond ? ownerOf(secondItem()) : first;
  const auto host = first && second ? commonAncestor(first, second) : nullptr;
  if (!host) {
    platform::logSink()->write(
        {"com.halvoran.sdk", "ui", platform::LogSeverity::fault,
         "constraint between views with no common ancestor: " + description()});
    notify(*this, Event::refused);
    return false;
  }
  active_ = true;
  installedOn_ = host;
  host->install(shared_from_this());
  notify(*this, Event::activated);
  return true;
}

void LayoutConstraint::deactivateNow() {
  const auto self = shared_from_this();  // the host may hold the last reference
  active_ = false;
  if (const auto host = installedOn()) host->uninstall(*this);
  installedOn_.reset();
  notify(*this, Event::deactivated);
}

bool LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  bool all = true;
  // setActive is called before the && so a refusal does not skip the rest: every constraint is
  // tried, and any false makes the result false.
  for (const auto& c : constraints) all = c->setActive(true) && all;
  return all;
}

void LayoutConstraint::deactivate(
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) c->setActive(false);
}

bool LayoutConstraint::touchesSubtree(const View& root) const {
  for (const auto& item : {firstItem(), secondItem()}) {
    const auto owner = ownerOf(item);
    if (owner && owner->isDescendant(root)) return true;
  }
  return false;
}

std::string LayoutConstraint::description() const {
  const auto nameOf = [](const std::shared_ptr<LayoutItem>& item) {
    return item ? item->layoutName() : std::string("<gone>");
  };
  std::string out = nameOf(firstItem()) + "." + std::string(name(terms_.firstAttribute)) + " " +
                    std::string(symbol(terms_.relation)) + " ";
  const bool hasSecond = terms_.secondAttribute != LayoutAttribute::notAnAttribute;
  if (hasSecond) {
    // Multiplier 1 and constant 0 are left out, and a negative constant prints as subtraction:
    // multiplier 2 and constant -8 give "a.width == 2 * b.width - 8".
    if (terms_.multiplier != 1) out += formatNumber(terms_.multiplier) + " * ";
    out += nameOf(secondItem()) + "." + std::string(name(terms_.secondAttribute));
    if (terms_.constant != 0) {
      out += (terms_.constant < 0 ? " - " : " + ") + formatNumber(std::abs(terms_.constant));
    }
  } else {
    out += formatNumber(terms_.constant);
  }
  // Priority appears only when it is not required, as in " @750".
  if (priority_ != LayoutPriority::required()) out += " @" + formatNumber(priority_.value);
  if (!identifier_.empty()) out += " '" + identifier_ + "'";
  return out;
}

void LayoutConstraint::setObserver(Observer o) {
  const std::lock_guard lock(observerMutex());
  observer() = std::move(o);
}

}  // namespace halvoran::ui
