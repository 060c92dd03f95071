/*
 * Drives the photo-source flow. present(view) keeps the anchor view and builds the sheet; its
 * actions lead either through the camera permission to the platform camera or straight to the
 * photo picker. Both platform pickers are presented through onMain, later on the main queue, and
 * only if this picker still exists. The two delegate callbacks dismiss the platform picker and
 * pass each picture to limitThenOnMain, which reduces it on the global queue and hands it to the
 * delegate on the main queue. The source check, the permission calls and the alert's action
 * factory are injected and kept in const fields fixed at construction.
 */
#include "conversation/attachments/ImagePicker.h"

#include <utility>

#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Application.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace image_picker_detail {

// Looked up on each call, so work goes to the main queue of whichever runtime is shared at that
// moment.
platform::QueuePtr mainQueue() {
  return platform::Runtime::shared()->mainQueue();
}

std::string cancelTitle() {
  return texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel");
}

}  // namespace image_picker_detail

ImagePicker::ImagePicker(Tag, FrameworkImagePicker imagePicker,
                         FrameworkAVCaptureDevice captureDevice, ActionFactory action)
    : frameworkImagePicker_(std::move(imagePicker)),
      frameworkAVCaptureDevice_(std::move(captureDevice)),
      action_(std::move(action)) {}

std::shared_ptr<ImagePicker> ImagePicker::make(FrameworkImagePicker imagePicker,
                                               FrameworkAVCaptureDevice captureDevice,
                                               ActionFactory action) {
  // Every picker is owned by a shared_ptr from the start, which self() and the weak captures below
  // rely on.
  return std::make_shared<ImagePicker>(Tag{}, std::move(imagePicker), std::move(captureDevice),
                                       std::move(action));
}

// The default ActionFactory: a toolkit alert action with nothing added.
ui::AlertActionPtr ImagePicker::plainAction(std::optional<std::string> title,
                                            ui::AlertActionStyle style,
                                            ui::AlertAction::Handler handler) {
  return std::make_shared<ui::AlertAction>(std::move(title), style, std::move(handler));
}

std::shared_ptr<ImagePicker> ImagePicker::self() {
  return std::static_pointer_cast<ImagePicker>(shared_from_this());
}

void ImagePicker::onMain(std::weak_ptr<ImagePicker> weak, std::function<void(ImagePicker&)> work) {
  image_picker_detail::mainQueue()->async([weak = std::move(weak), work = std::move(work)] {
    // The lock happens on the main queue when the work comes due, so a picker released in between
    // is skipped rather than touched.
    if (const auto picker = weak.lock()) work(*picker);
  });
}

std::shared_ptr<ui::AlertController> ImagePicker::present(const std::shared_ptr<ui::View>& view) {
  // Stored before the sheet is built so the camera and library controllers opened later anchor to
  // the same view; held weakly, so once the view is gone they open unanchored.
  presentationView_ = view;
  auto sheet = std::make_shared<ui::AlertController>(
      texts::localized(texts::ImageStrings::uploadPhotoTitle, "Upload Photo"), std::nullopt,
      ui::AlertControllerStyle::actionSheet);
  sheet->addAction(
      plainAction(image_picker_detail::cancelTitle(), ui::AlertActionStyle::cancel, {}));
  // The handlers capture the picker weakly, so tapping a sheet that outlived its picker does
  // nothing.
  const std::weak_ptr<ImagePicker> weak = self();
  // When the source check reports no camera, the sheet offers only Cancel and Choose Existing.
  if (frameworkImagePicker_.isSourceTypeAvailable(SourceType::camera)) {
    sheet->addAction(
        plainAction(texts::localized(texts::ImageStrings::takePhotoTitle, "Take Photo"),
                    ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
                      if (const auto picker = weak.lock()) picker->checkCameraPermission();
                    }));
  }
  sheet->addAction(
      plainAction(texts::localized(texts::ImageStrings::chooseExistingTitle, "Choose Existing"),
                  ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
                    if (const auto picker = weak.lock()) picker->showPhotoLibrary();
                  }));
  uikit::anchorPopover(*sheet, view);
  return sheet;
}

void ImagePicker::checkCameraPermission() {
  switch (frameworkAVCaptureDevice_.authorizationStatus(ui::MediaType::video)) {
    case ui::AuthorizationStatus::notDetermined:
      // The answer comes on any thread: only a hop to the main queue happens there.
      frameworkAVCaptureDevice_.requestAccess(
          ui::MediaType::video, [weak = std::weak_ptr<ImagePicker>(self())](bool granted) {
            // A refusal ends the flow with no alert and no picker.
            if (!granted) return;
            // Calls presentImagePicker directly because onMain already makes the hop;
            // showImagePicker would queue a second one.
            onMain(weak,
                   [](ImagePicker& picker) { picker.presentImagePicker(SourceType::camera); });
          });
      return;
    case ui::AuthorizationStatus::authorized:
      // Already allowed: the camera opens on a later main-queue turn, like every other path.
      showImagePicker(SourceType::camera);
      return;
    case ui::AuthorizationStatus::denied:
    case ui::AuthorizationStatus::restricted:
      // Both refusals lead to the same alert.
      showCameraAccessAlert();
      return;
  }
  // A status the platform may add later: nothing happens.
}

void ImagePicker::showImagePicker(ui::ImagePickerController::SourceType sourceType) {
  onMain(self(), [sourceType](ImagePicker& picker) { picker.presentImagePicker(sourceType); });
}

void ImagePicker::presentImagePicker(ui::ImagePickerController::SourceType sourceType) {
  const auto controller = ui::ImagePickerController::make();
  // The picker is its own delegate, so the camera's result comes back to
  // imagePickerControllerDidFinishPickingMediaWithInfo.
  controller->setImagePickerDelegate(self());
  controller->setSourceType(sourceType);
  controller->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  controller->navigationBar()->setTintColor(uikit::Styles::color(uikit::Styles::Color::primary));
  anchor(*controller);
  ViewController::present(controller, uikit::transitionsAnimate());
}

void ImagePicker::showCameraAccessAlert() {
  const auto alert = std::make_shared<ui::AlertController>(
      texts::localized(texts::ImageStrings::cameraAlertTitle, "Need Camera Access"),
      texts::localized(texts::ImageStrings::cameraAlertBody,
                       "Camera access is required to take a photo."),
      ui::AlertControllerStyle::alert);
  // Built with action_ rather than plainAction, unlike the sheet, so this alert's actions come
  // from the factory given at construction.
  alert->addAction(action_(image_picker_detail::cancelTitle(), ui::AlertActionStyle::cancel, {}));
  alert->addAction(
      action_(texts::localized(texts::ImageStrings::allowCameraAlertActionTitle, "Allow Camera"),
              ui::AlertActionStyle::defaultStyle,
              [weak = std::weak_ptr<ImagePicker>(self())](ui::AlertAction&) {
                if (const auto picker = weak.lock()) picker->openAppSettings();
              }));
  ViewController::present(alert, uikit::transitionsAnimate());
}

void ImagePicker::openAppSettings() {
  ui::Application::shared().open(ui::Application::openSettingsURLString);
}

void ImagePicker::showPhotoLibrary() {
  onMain(self(), [](ImagePicker& picker) { picker.presentPhotoLibrary(); });
}

void ImagePicker::presentPhotoLibrary() {
  const auto controller = ui::PhotoPickerViewController::make(
      ui::PhotoPickerConfiguration{1, ui::PhotoPickerFilter::images});
  // The photo picker's results come back to pickerDidFinishPicking.
  controller->setDelegate(self());
  controller->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  anchor(*controller);
  ViewController::present(controller, uikit::transitionsAnimate());
}

void ImagePicker::anchor(ui::ViewController& controller) const {
  if (const auto view = presentationView_.lock()) uikit::anchorPopover(controller, view);
}

void ImagePicker::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<ui::ImagePickerController>& picker, const ui::ImagePickerInfo& info) {
  // The edited picture wins when there is one; with neither, nothing is sent, but the camera is
  // still dismissed.
  const auto& image = info.editedImage ? info.editedImage : info.originalImage;
  if (image) {
    // The picker is captured strongly here, so it lives until the picture reaches the delegate;
    // the photo-library path below captures it weakly instead.
    limitThenOnMain(*image,
                    [picker = self()](const ui::Image& limited) { picker->didSelect(limited); });
  }
  picker->dismiss(uikit::transitionsAnimate());
}

void ImagePicker::pickerDidFinishPicking(
    const std::shared_ptr<ui::PhotoPickerViewController>& picker,
    const std::vector<ui::PhotoPickerResult>& results) {
  // Dismissed at once, before any loading, and also on cancel, when results is empty.
  picker->dismiss(uikit::transitionsAnimate());
  for (const auto& result : results) {
    // Each result loads on its own; one without a provider, or one that loads as something other
    // than an image, is skipped.
    if (!result.itemProvider) continue;
    // Loading completes on any thread: the picker is only reached again on the main queue, and
    // a picker released by then ends the flow.
    result.itemProvider->loadObject(
        [weak = std::weak_ptr<ImagePicker>(self())](const ui::LoadedObject& object) {
          const auto* image = std::get_if<ui::Image>(&object);
          if (!image) return;
          limitThenOnMain(*image, [weak](const ui::Image& limited) {
            if (const auto picker = weak.lock()) picker->didSelect(limited);
          });
        });
  }
}

void ImagePicker::limitThenOnMain(ui::Image image, std::function<void(const ui::Image&)> then) {
  // Redrawing a camera photo takes long: a work queue does it, so the screen stays responsive.
  platform::Runtime::shared()->globalQueue()->async(
      [image = std::move(image), then = std::move(then)]() mutable {
        // limitedToMaxSide runs in this lambda's capture, so still on the work queue; only the
        // finished picture crosses to the main queue.
        image_picker_detail::mainQueue()->async(
            [limited = limitedToMaxSide(image), then = std::move(then)] { then(limited); });
      });
}

void ImagePicker::didSelect(const ui::Image& image) {
  // If the delegate is released by now, the picture is dropped.
  if (const auto delegate = delegate_.lock()) delegate->imagePickerDidSelect(self(), image);
}

ui::Image ImagePicker::limitedToMaxSide(const ui::Image& image) {
  ui::Size size = image.size();
  // Both sides within the limit: the same picture, untouched.
  if (size.width <= kMaxPickedSide && size.height <= kMaxPickedSide) return image;
  // The width is cut first, keeping the aspect ratio, and the height test then sees the new
  // height. For 5000 x 10000, the width step gives 4096 x 8192 and the height step gives 2048 x
  // 4096. For 8000 x 6000, the first step alone gives 4096 x 3072.
  if (size.width > kMaxPickedSide) {
    size = {kMaxPickedSide, size.height * kMaxPickedSide / size.width};
  }
  if (size.height > kMaxPickedSide) {
    size = {size.width * kMaxPickedSide / size.height, kMaxPickedSide};
  }
  // If the redraw fails, the full-size picture goes on as it is.
  return image.resized(size.width, size.height, 0).value_or(image);
}

}  // namespace halvoran::conversation
