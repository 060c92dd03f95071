#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversation/attachments/ImagePickerDelegate.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/media/CaptureDevice.h"
#include "platform/ui/media/ImagePickerController.h"
#include "platform/ui/media/PhotoPickerViewController.h"
#include "platform/ui/values/Image.h"

namespace halvoran::conversation {

// Whether the device offers a picture source (asked about the camera).
struct ImagePickerSources {
  std::function<bool(ui::ImagePickerController::SourceType)> isSourceTypeAvailable =
      &ui::ImagePickerController::isSourceTypeAvailable;
};

// The camera permission: what was decided so far, and the prompt (answered on any thread).
struct CameraPermission {
  std::function<ui::AuthorizationStatus(ui::MediaType)> authorizationStatus =
      &ui::CaptureDevice::authorizationStatus;
  std::function<void(ui::MediaType, std::function<void(bool)>)> requestAccess =
      &ui::CaptureDevice::requestAccess;
};

// The photo-source sheet and what follows it: the camera permission, the camera or the photo
// library, and the first size limit. The picked picture goes to the delegate on the main queue.
// A child controller of its user only so that it can present; its own view is never shown. Holds
// the anchor view and the delegate weakly, so a screen that goes away ends the flow. Main thread,
// except the permission answer and the photo loading, which only queue work on the main queue.
class ImagePicker : public ui::ViewController,
                    public ui::ImagePickerControllerDelegate,
                    public ui::PhotoPickerViewControllerDelegate {
  struct Tag {};

 public:
  using SourceType = ui::ImagePickerController::SourceType;
  using FrameworkImagePicker = ImagePickerSources;
  using FrameworkAVCaptureDevice = CameraPermission;
  // Makes the actions of the camera-permission alert.
  using ActionFactory = std::function<ui::AlertActionPtr(
      std::optional<std::string> title, ui::AlertActionStyle style, ui::AlertAction::Handler)>;

  // Pictures larger than this many points on a side are reduced before the delegate sees them.
  static constexpr ui::CGFloat kMaxPickedSide = 4096;

  ImagePicker(Tag, FrameworkImagePicker imagePicker, FrameworkAVCaptureDevice captureDevice,
              ActionFactory action);
  // Over the platform's pickers and permission, with the toolkit's alert action by default.
  static std::shared_ptr<ImagePicker> make(FrameworkImagePicker imagePicker = {},
                                           FrameworkAVCaptureDevice captureDevice = {},
                                           ActionFactory action = plainAction);
  static ui::AlertActionPtr plainAction(std::optional<std::string> title,
                                        ui::AlertActionStyle style,
                                        ui::AlertAction::Handler handler);

  std::shared_ptr<ImagePickerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ImagePickerDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ui::View> presentationView() const { return presentationView_.lock(); }

  // Presenting a controller, as every controller does; present(view) below builds the sheet.
  using ui::ViewController::present;

  // The "Upload Photo" sheet anchored to `view` (kept as the anchor of what follows), for the
  // caller to present: "Cancel", "Take Photo" when there is a camera, and "Choose Existing".
  std::shared_ptr<ui::AlertController> present(const std::shared_ptr<ui::View>& view);

  // Settles the camera permission, then opens the camera or explains how to allow it.
  void checkCameraPermission();
  // Presents the platform picker of `sourceType`, always later on the main queue.
  void showImagePicker(ui::ImagePickerController::SourceType sourceType);
  // "Need Camera Access", whose "Allow Camera" opens the application's settings page.
  void showCameraAccessAlert();
  void openAppSettings();
  // Presents the photo picker for one picture, always later on the main queue.
  void showPhotoLibrary();

  // The camera's result.
  void imagePickerControllerDidFinishPickingMediaWithInfo(
      const std::shared_ptr<ui::ImagePickerController>& picker,
      const ui::ImagePickerInfo& info) override;
  // The photo picker's result; none when the patient cancelled.
  void pickerDidFinishPicking(const std::shared_ptr<ui::PhotoPickerViewController>& picker,
                              const std::vector<ui::PhotoPickerResult>& results) override;

  // The picture within kMaxPickedSide points a side (width first, then height); the picture
  // itself when it fits or cannot be redrawn.
  static ui::Image limitedToMaxSide(const ui::Image& image);

 private:
  std::shared_ptr<ImagePicker> self();
  // Runs `work` with the picker on the main queue, later, if it still exists then. Safe from any
  // thread: the picker is only reached on the main queue.
  static void onMain(std::weak_ptr<ImagePicker> weak, std::function<void(ImagePicker&)> work);
  void presentImagePicker(ui::ImagePickerController::SourceType sourceType);
  void presentPhotoLibrary();
  void anchor(ui::ViewController& controller) const;
  // Limits the picture on a work queue, then runs `then` with the result on the main queue.
  static void limitThenOnMain(ui::Image image, std::function<void(const ui::Image&)> then);
  void didSelect(const ui::Image& image);

  std::weak_ptr<ui::View> presentationView_;
  std::weak_ptr<ImagePickerDelegate> delegate_;
  const FrameworkImagePicker frameworkImagePicker_;
  const FrameworkAVCaptureDevice frameworkAVCaptureDevice_;
  const ActionFactory action_;
};

}  // namespace halvoran::conversation
