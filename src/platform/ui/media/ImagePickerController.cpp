/*
 * Camera availability follows one process-wide CameraSource. When a camera picker appears, that
 * source is notified and later calls finishPicking or cancel. Both forward to the weakly held
 * delegate, passing a shared pointer to the picker.
 */
#include "platform/ui/media/ImagePickerController.h"

#include <utility>

#include "platform/ui/media/HostSlot.h"

namespace halvoran::ui {
namespace {

HostSlot<CameraSource>& camera() {
  static HostSlot<CameraSource> slot;
  return slot;
}

}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(
    const std::shared_ptr<ImagePickerController>& picker) {
  // The default cancel dismisses the picker with animation.
  picker->dismiss(true);
}

std::shared_ptr<ImagePickerController> ImagePickerController::make() {
  return std::make_shared<ImagePickerController>();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
  // Library sources are always available; the camera only once a source is registered.
  return type != SourceType::camera || camera().get() != nullptr;
}

std::shared_ptr<CameraSource> ImagePickerController::registerCameraSource(
    std::shared_ptr<CameraSource> source) {
  return camera().exchange(std::move(source));
}

std::shared_ptr<ImagePickerController> ImagePickerController::self() {
  // shared_from_this needs the picker owned by a shared_ptr, such as the one make returns.
  return std::static_pointer_cast<ImagePickerController>(shared_from_this());
}

void ImagePickerController::finishPicking(const ImagePickerInfo& info) {
  // A delegate that is gone receives nothing.
  if (const auto delegate = delegate_.lock()) {
    delegate->imagePickerControllerDidFinishPickingMediaWithInfo(self(), info);
  }
}

void ImagePickerController::cancel() {
  if (const auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(self());
}

void ImagePickerController::viewDidAppear(bool animated) {
  // The base runs first; only camera pickers notify the source.
  NavigationController::viewDidAppear(animated);
  if (sourceType_ != SourceType::camera) return;
  if (const auto source = camera().get()) source->pickerDidAppear(self());
}

}  // namespace halvoran::ui
