/*
 * Queued answers for the camera and photo pickers are taken front first, one per picker
 * appearance, and delivered on a later main-queue turn through the same static finish and cancel
 * calls a test can make itself. Every appearance is recorded, whether or not an answer was
 * waiting.
 */
#include "support/ui/PickerDriver.h"

#include <utility>

#include "platform/ui/app/UiTimers.h"

namespace halvoran::ui::test_support {

std::shared_ptr<PickerDriver> PickerDriver::install() {
  // Built with new because the constructor is private, which make_shared cannot reach.
  std::shared_ptr<PickerDriver> driver(new PickerDriver());
  ImagePickerController::registerCameraSource(driver);
  PhotoPickerViewController::registerResultsProvider(driver);
  return driver;
}

void PickerDriver::answerCamera(std::optional<ImagePickerInfo> info) {
  camera_.push_back(std::move(info));
}

void PickerDriver::answerPhotos(std::vector<PhotoPickerResult> results) {
  photos_.push_back(std::move(results));
}

void PickerDriver::finish(const std::shared_ptr<ImagePickerController>& picker,
                          const ImagePickerInfo& info) {
  picker->finishPicking(info);
}

void PickerDriver::cancel(const std::shared_ptr<ImagePickerController>& picker) {
  picker->cancel();
}

void PickerDriver::finish(const std::shared_ptr<PhotoPickerViewController>& picker,
                          std::vector<PhotoPickerResult> results) {
  picker->finishPicking(std::move(results));
}

void PickerDriver::pickerDidAppear(const std::shared_ptr<ImagePickerController>& picker) {
  appeared_.push_back(picker);
  if (camera_.empty()) return;
  // The user answers after the picker is on screen: on a later main-queue turn.
  UiTimers::post([picker, answer = std::move(camera_.front())] {
    if (answer) {
      finish(picker, *answer);
    } else {
      cancel(picker);
    }
  });
  // Popped only after the front answer was moved into the task, so the next appearance takes the
  // next answer.
  camera_.pop_front();
}

void PickerDriver::pickerDidAppear(const std::shared_ptr<PhotoPickerViewController>& picker) {
  appeared_.push_back(picker);
  if (photos_.empty()) return;
  // Mutable so the queued results can be moved into finish.
  UiTimers::post([picker, answer = std::move(photos_.front())]() mutable {
    finish(picker, std::move(answer));
  });
  photos_.pop_front();
}

PhotoPickerResult photoResult(LoadedObject object) {
  return {std::make_shared<const ItemProvider>(std::move(object)), std::nullopt};
}

}  // namespace halvoran::ui::test_support
