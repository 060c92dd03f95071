#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/ImageView.h"
#include "support/Layers.h"
#include "uikit/images/ImageLoader.h"

namespace halvoran::ui::test_support {

// An image loader whose loads finish only when the test says so. It logs every load and cancel,
// and, like the real one, empties the view when a load starts and never lets a replaced or
// cancelled load reach its view.
class FakeImageLoader final : public uikit::ImageLoader {
 public:
  struct Entry {
    enum class Kind { load, cancel };
    Kind kind = Kind::load;
    const ImageView* view = nullptr;
    std::string address;   // loads only
    std::string cacheKey;  // loads only
  };

  void load(const std::shared_ptr<ImageView>& view, const std::string& address,
            const std::string& cacheKey, Completion completion = {}) override;
  void cancel(const ImageView& view) override;

  // Finishes the view's running load with `image` (none: a failure); false when none runs.
  bool finish(const ImageView& view, std::optional<Image> image);
  bool isLoading(const ImageView& view) const;

  const std::vector<Entry>& log() const { return log_; }
  std::vector<Entry> entries(Entry::Kind kind) const;
  void clearLog() { log_.clear(); }

 private:
  struct Running {
    const ImageView* view;
    std::weak_ptr<ImageView> ref;
    Completion completion;
  };
  std::vector<Entry> log_;
  std::vector<Running> running_;
};

// Makes a fresh fake the process-wide loader while it lives, then puts the previous one back.
class ScopedFakeImageLoader {
 public:
  ScopedFakeImageLoader();
  ~ScopedFakeImageLoader();
  ScopedFakeImageLoader(const ScopedFakeImageLoader&) = delete;
  ScopedFakeImageLoader& operator=(const ScopedFakeImageLoader&) = delete;

  FakeImageLoader& operator*() const { return *fake_; }
  FakeImageLoader* operator->() const { return fake_.get(); }

 private:
  std::shared_ptr<FakeImageLoader> fake_ = std::make_shared<FakeImageLoader>();
  std::shared_ptr<uikit::ImageLoader> previous_;
};

}  // namespace halvoran::ui::test_support
