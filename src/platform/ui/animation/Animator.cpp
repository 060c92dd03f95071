#include "platform/ui/animation/Animator.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/app/UiTimers.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {
namespace {

// What a layout pass inside a block notes of every view it goes through.
constexpr std::string_view kLayoutProperty = "layout";

struct Key {
  const View* view;
  std::weak_ptr<View> weak;
  std::string property;
  // Set by a layout pass the block ran rather than by the block itself.
  bool laidOut = false;
  bool operator==(const Key& o) const { return view == o.view && property == o.property; }
};

// Views merely laid out inside a block (as every cell of a table it lays out), and whatever their
// layout passes set, hold nothing of it: only what the block changes itself is its own.
bool changesAProperty(const Key& k) {
  return k.property != kLayoutProperty && !k.laidOut;
}

// The block being run: the changes it makes and, for keyframes, its keyframes.
struct Context {
  std::vector<Key> keys;
  std::vector<Keyframe> keyframes;
};
thread_local Context* gCurrent = nullptr;
thread_local int gLayoutDepth = 0;

struct Pending {
  std::vector<Key> keys;
  Animator::Completion completion;
  std::uint64_t timer = 0;
  bool cancelled = false;
};

struct AnimatorState {
  std::uint64_t next = 1;
  std::map<std::uint64_t, Pending> pending;
  bool recording = false;
  std::map<std::uint64_t, AnimationRecord> records;  // by id, so an outcome is found without a scan
};

// Main thread only, like the views themselves.
AnimatorState& animatorState() {
  static AnimatorState s;
  return s;
}

void setOutcome(std::uint64_t id, AnimationRecord::Outcome outcome) {
  auto& records = animatorState().records;
  if (const auto it = records.find(id); it != records.end()) it->second.outcome = outcome;
}

void keepRecord(AnimationRecord record) {
  auto& s = animatorState();
  s.records.emplace(record.id, std::move(record));
  if (s.records.size() > Animator::kMaxRecords) s.records.erase(s.records.begin());
}

void finish(std::uint64_t id, bool finished) {
  auto& pending = animatorState().pending;
  const auto it = pending.find(id);
  if (it == pending.end()) return;  // cancelled meanwhile
  auto completion = std::move(it->second.completion);
  finished = finished && !it->second.cancelled;
  pending.erase(it);
  setOutcome(id,
             finished ? AnimationRecord::Outcome::finished : AnimationRecord::Outcome::cancelled);
  if (completion) completion(finished);
}

// The completion of a cancelled animation runs on the next main-queue turn.
void cancel(std::uint64_t id) {
  auto& pending = animatorState().pending;
  const auto it = pending.find(id);
  if (it == pending.end() || it->second.cancelled) return;
  if (it->second.timer != 0) UiTimers::cancel(it->second.timer);
  it->second.timer = 0;
  it->second.cancelled = true;
  setOutcome(id, AnimationRecord::Outcome::cancelled);
  UiTimers::post([id] { finish(id, false); });
}

template <class Match>
void cancelWhere(Match match) {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, p] : animatorState().pending) {
    if (!p.cancelled && std::any_of(p.keys.begin(), p.keys.end(), match)) ids.push_back(id);
  }
  for (const auto id : ids) cancel(id);
}

std::string describe(const Key& key) {
  const auto v = key.weak.lock();
  return (v ? v->layoutName() : std::string("<gone>")) + "." + key.property;
}

// The block's changes are its own even when it starts inside a layout pass.
Context runBlock(const Animator::Animations& animations) {
  Context context;
  Context* const outer = gCurrent;
  const int outerDepth = gLayoutDepth;
  gCurrent = &context;
  gLayoutDepth = 0;
  struct Leave {
    Context* outer;
    int depth;
    ~Leave() {
      gCurrent = outer;
      gLayoutDepth = depth;
    }
  } leave{outer, outerDepth};
  if (animations) animations();
  return context;
}

}  // namespace

void Animator::run(const Parameters& p, const Animations& animations, Completion completion) {
  Context context = runBlock(animations);
  auto& s = animatorState();
  const std::uint64_t id = s.next++;
  if (s.recording) {
    AnimationRecord record{
        id,        p.kind,     p.duration,        p.delay, p.options,
        p.damping, p.velocity, context.keyframes, {},      AnimationRecord::Outcome::pending};
    for (const auto& k : context.keys) record.changes.push_back(describe(k));
    keepRecord(std::move(record));
  }
  // A later animation of a property takes it over where both change it themselves.
  cancelWhere([&](const Key& k) {
    return changesAProperty(k) &&
           std::any_of(context.keys.begin(), context.keys.end(),
                       [&](const Key& own) { return own == k && changesAProperty(own); });
  });
  Pending pending{std::move(context.keys), std::move(completion), 0};
  if ((p.options & animationRepeat) != 0) {
    s.pending.emplace(id, std::move(pending));  // never finishes
    return;
  }
  const double total = std::max(0.0, p.delay) + std::max(0.0, p.duration);
  if (total <= 0) {
    UiTimers::post([id] { finish(id, true); });
  } else {
    pending.timer = UiTimers::after(UiTimers::Seconds{total}, [id] { finish(id, true); });
  }
  s.pending.emplace(id, std::move(pending));
}

void Animator::addKeyframe(double relativeStart, double relativeDuration,
                           const Animations& animations) {
  if (gCurrent) gCurrent->keyframes.push_back({relativeStart, relativeDuration});
  if (animations) animations();
}

void Animator::performWithoutAnimation(const Animations& animations) {
  Context* const outer = gCurrent;
  gCurrent = nullptr;
  if (animations) animations();
  gCurrent = outer;
}

void Animator::noteChange(View& view, std::string_view property) {
  if (!gCurrent) return;
  Key key{&view, std::static_pointer_cast<View>(view.weak_from_this().lock()),
          std::string(property), gLayoutDepth > 0};
  auto& keys = gCurrent->keys;
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) {
    keys.push_back(std::move(key));
  } else {
    found->laidOut = found->laidOut && key.laidOut;
  }
}

void Animator::layOut(View& view, const std::function<void()>& pass) {
  noteChange(view, kLayoutProperty);
  ++gLayoutDepth;
  struct Leave {
    ~Leave() { --gLayoutDepth; }
  } leave;
  if (pass) pass();
}

// A view that leaves takes its own animations and its subviews' with it; the rest of a block goes
// on. A block ends unfinished once the last view whose properties it changes itself has left.
void Animator::viewRemoved(const View& subtree) {
  const auto leaving = [&](const Key& k) {
    const auto v = k.weak.lock();
    return v && v->isDescendant(subtree);
  };
  std::vector<std::uint64_t> ended;
  for (auto& [id, p] : animatorState().pending) {
    if (p.cancelled) continue;
    const auto gone = std::stable_partition(p.keys.begin(), p.keys.end(),
                                            [&](const Key& k) { return !leaving(k); });
    if (gone == p.keys.end()) continue;
    const bool tookAChange = std::any_of(gone, p.keys.end(), changesAProperty);
    p.keys.erase(gone, p.keys.end());
    if (tookAChange && std::none_of(p.keys.begin(), p.keys.end(), changesAProperty)) {
      ended.push_back(id);
    }
  }
  for (const auto id : ended) cancel(id);
}

void Animator::cancelAll() {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, p] : animatorState().pending) ids.push_back(id);
  for (const auto id : ids) cancel(id);
}

void Animator::setRecording(bool on) {
  auto& s = animatorState();
  s.recording = on;
  if (!on) s.records.clear();
}

std::vector<AnimationRecord> Animator::records() {
  std::vector<AnimationRecord> out;
  out.reserve(animatorState().records.size());
  for (const auto& [id, r] : animatorState().records) out.push_back(r);
  return out;
}

std::size_t Animator::pendingCount() {
  return animatorState().pending.size();
}

void Animator::reset() {
  auto& s = animatorState();
  for (const auto& [id, p] : s.pending) {
    if (p.timer != 0) UiTimers::cancel(p.timer);
  }
  s.pending.clear();
  s.records.clear();
}

}  // namespace halvoran::ui
