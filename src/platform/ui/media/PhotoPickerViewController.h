#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/media/ItemProvider.h"

namespace halvoran::ui {

class PhotoPickerViewController;

enum class PhotoPickerFilter { images, videos, livePhotos };

struct PhotoPickerConfiguration {
  // The most items the user may pick; 0 means no limit.
  int selectionLimit = 1;
  // Which items are offered; none offers every kind.
  std::optional<PhotoPickerFilter> filter;
  friend bool operator==(const PhotoPickerConfiguration&,
                         const PhotoPickerConfiguration&) = default;
};

struct PhotoPickerResult {
  std::shared_ptr<const ItemProvider> itemProvider;
  std::optional<std::string> assetIdentifier;
};

class PhotoPickerViewControllerDelegate {
 public:
  virtual ~PhotoPickerViewControllerDelegate() = default;
  // The picked items; a cancelled picker reports none.
  virtual void pickerDidFinishPicking(const std::shared_ptr<PhotoPickerViewController>& picker,
                                      const std::vector<PhotoPickerResult>& results) = 0;
};

// The host's photo library: told when a photo picker appears, it finishes the picker with the
// items picked (none when the user cancelled), on the main thread.
class PhotoResultsProvider {
 public:
  virtual ~PhotoResultsProvider() = default;
  virtual void pickerDidAppear(const std::shared_ptr<PhotoPickerViewController>& picker) = 0;
};

// The system's photo picker. Used on the main thread.
class PhotoPickerViewController : public ViewController {
 public:
  static std::shared_ptr<PhotoPickerViewController> make(PhotoPickerConfiguration configuration);
  explicit PhotoPickerViewController(PhotoPickerConfiguration configuration);

  // The host's photo library (null takes it away) and the previous one.
  static std::shared_ptr<PhotoResultsProvider> registerResultsProvider(
      std::shared_ptr<PhotoResultsProvider> provider);

  const PhotoPickerConfiguration& configuration() const { return configuration_; }
  std::shared_ptr<PhotoPickerViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PhotoPickerViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }

  // The end of a pick, as the library reports it; more items than the selection limit allows
  // are cut to the limit.
  void finishPicking(std::vector<PhotoPickerResult> results);

  void viewDidAppear(bool animated) override;

 private:
  std::shared_ptr<PhotoPickerViewController> self();

  PhotoPickerConfiguration configuration_;
  std::weak_ptr<PhotoPickerViewControllerDelegate> delegate_;
};

}  // namespace halvoran::ui
