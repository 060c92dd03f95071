#pragma once

#include <memory>
#include <optional>

#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {

class ImagePickerController;

// What the picker ends with: the picture as the user edited it and as it was taken; either may be
// absent.
struct ImagePickerInfo {
  std::optional<Image> editedImage;
  std::optional<Image> originalImage;
  friend bool operator==(const ImagePickerInfo&, const ImagePickerInfo&) = default;
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(
      const std::shared_ptr<ImagePickerController>& picker, const ImagePickerInfo& info) = 0;
  // By default the picker dismisses itself.
  virtual void imagePickerControllerDidCancel(const std::shared_ptr<ImagePickerController>& picker);
};

// The host's camera: told when a camera picker appears, it finishes the picker with the picture
// taken (or cancels it), on the main thread.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  virtual void pickerDidAppear(const std::shared_ptr<ImagePickerController>& picker) = 0;
};

// The system's picture picker, a navigation controller of its own. Its source is the camera or
// the photo library; the camera exists only when the host registers a camera source. Used on the
// main thread.
class ImagePickerController : public NavigationController {
 public:
  enum class SourceType { photoLibrary = 0, camera = 1, savedPhotosAlbum = 2 };

  static std::shared_ptr<ImagePickerController> make();

  static bool isSourceTypeAvailable(SourceType type);
  // The host's camera (null takes it away) and the previous one.
  static std::shared_ptr<CameraSource> registerCameraSource(std::shared_ptr<CameraSource> source);

  SourceType sourceType() const { return sourceType_; }
  void setSourceType(SourceType type) { sourceType_ = type; }
  std::shared_ptr<ImagePickerControllerDelegate> imagePickerDelegate() const {
    return delegate_.lock();
  }
  void setImagePickerDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& delegate) {
    delegate_ = delegate;
  }

  // The end of a pick, as the source reports it: the delegate receives the info or the cancel.
  void finishPicking(const ImagePickerInfo& info);
  void cancel();

  void viewDidAppear(bool animated) override;

 private:
  std::shared_ptr<ImagePickerController> self();

  SourceType sourceType_ = SourceType::photoLibrary;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace halvoran::ui
