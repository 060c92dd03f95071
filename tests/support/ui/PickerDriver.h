#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/media/ImagePickerController.h"
#include "platform/ui/media/PhotoPickerViewController.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// The host's camera and photo library for tests: registered while it lives, it finishes each
// picker that appears with the next answer the test queued (a camera pick, a cancel, or photo
// results; an empty list is the photo picker's cancel). A picker that appears with no answer
// queued stays open until the test finishes it with `finish`/`cancel`.
class PickerDriver final : public CameraSource,
                           public PhotoResultsProvider,
                           public std::enable_shared_from_this<PickerDriver> {
 public:
  // Registers the driver as the camera source (making the camera available) and the photo library.
  static std::shared_ptr<PickerDriver> install();

  // The next camera pick ends with `info`; none cancels it.
  void answerCamera(std::optional<ImagePickerInfo> info);
  void answerPhotos(std::vector<PhotoPickerResult> results);

  static void finish(const std::shared_ptr<ImagePickerController>& picker,
                     const ImagePickerInfo& info);
  static void cancel(const std::shared_ptr<ImagePickerController>& picker);
  static void finish(const std::shared_ptr<PhotoPickerViewController>& picker,
                     std::vector<PhotoPickerResult> results);

  // The pickers that appeared, in order.
  const std::vector<std::weak_ptr<ViewController>>& appeared() const { return appeared_; }

  void pickerDidAppear(const std::shared_ptr<ImagePickerController>& picker) override;
  void pickerDidAppear(const std::shared_ptr<PhotoPickerViewController>& picker) override;

 private:
  PickerDriver() = default;

  std::deque<std::optional<ImagePickerInfo>> camera_;
  std::deque<std::vector<PhotoPickerResult>> photos_;
  std::vector<std::weak_ptr<ViewController>> appeared_;
};

// A photo result whose item provider loads `object`.
PhotoPickerResult photoResult(LoadedObject object);

}  // namespace halvoran::ui::test_support
