/*
 * Stands in for the process-wide image loader. load logs an entry, empties the view and parks the
 * completion under the view's address, and the test later decides the outcome with finish. A
 * cancel or a newer load for the same view drops the parked one, and the log keeps loads and
 * cancels in call order for entries to filter.
 */
#include "support/ui/FakeImageLoader.h"

#include <algorithm>

namespace halvoran::ui::test_support {

void FakeImageLoader::load(const std::shared_ptr<ImageView>& view, const std::string& address,
                           const std::string& cacheKey, Completion completion) {
  if (!view) return;
  // Drops any earlier load for the same view, so only the newest one can still be finished.
  std::erase_if(running_, [&](const Running& r) { return r.view == view.get(); });
  log_.push_back({Entry::Kind::load, view.get(), address, cacheKey});
  // The raw pointer is the lookup key; the weak reference lets finish skip a view that has already
  // gone while still running the completion.
  running_.push_back({view.get(), view, std::move(completion)});
  view->setImage(std::nullopt);
}

void FakeImageLoader::cancel(const ImageView& view) {
  log_.push_back({Entry::Kind::cancel, &view, {}, {}});
  std::erase_if(running_, [&](const Running& r) { return r.view == &view; });
}

bool FakeImageLoader::finish(const ImageView& view, std::optional<Image> image) {
  const auto found = std::find_if(running_.begin(), running_.end(),
                                  [&](const Running& r) { return r.view == &view; });
  if (found == running_.end()) return false;
  // Moved out and erased before the view or completion is touched, so a completion that starts
  // another load does not disturb the list being searched.
  const auto done = std::move(*found);
  running_.erase(found);
  if (const auto target = done.ref.lock()) target->setImage(image);
  if (done.completion) done.completion(image);
  return true;
}

bool FakeImageLoader::isLoading(const ImageView& view) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.view == &view; });
}

std::vector<FakeImageLoader::Entry> FakeImageLoader::entries(Entry::Kind kind) const {
  std::vector<Entry> out;
  std::copy_if(log_.begin(), log_.end(), std::back_inserter(out),
               [&](const Entry& e) { return e.kind == kind; });
  return out;
}

ScopedFakeImageLoader::ScopedFakeImageLoader() : previous_(uikit::ImageLoader::install(fake_)) {}

ScopedFakeImageLoader::~ScopedFakeImageLoader() {
  uikit::ImageLoader::install(previous_);
}

}  // namespace halvoran::ui::test_support
