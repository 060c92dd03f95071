/*
 * Wires the paperclip button to an ImagePicker and turns each picked picture into an outgoing
 * attachment. make dresses the button, loadView makes the button the view, and viewDidLoad adopts
 * the picker as child and delegate and hooks the tap. A tap presents the picker's sheet from this
 * controller. The picker later calls imagePickerDidSelect, which prepares the upload on the global
 * queue and sends it from the main queue.
 */
#include "conversation/attachments/PatientInputAttachmentViewController.h"

#include <optional>
#include <utility>

#include "conversation/attachments/RunInBackground.h"
#include "core/effects/EventStreamEffects.h"
#include "model/StreamEvent.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/values/ImageUpload.h"
#include "platform/ui/view/Responder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {

// Looked up on each call, so it follows whichever runtime is shared at that moment.
platform::QueuePtr backgroundQueue() {
  return platform::Runtime::shared()->globalQueue();
}

PatientInputAttachmentViewController::PatientInputAttachmentViewController(
    Tag, std::shared_ptr<ui::Button> button, std::shared_ptr<ImagePicker> imagePicker)
    : button_(std::move(button)), imagePicker_(std::move(imagePicker)) {}

std::shared_ptr<PatientInputAttachmentViewController> PatientInputAttachmentViewController::make(
    std::shared_ptr<ui::Button> button, std::shared_ptr<ImagePicker> imagePicker) {
  auto controller = std::make_shared<PatientInputAttachmentViewController>(Tag{}, std::move(button),
                                                                           std::move(imagePicker));
  // Styled here rather than in viewDidLoad, so the button is already dressed before the view
  // loads.
  controller->setUpButton();
  return controller;
}

std::shared_ptr<PatientInputAttachmentViewController> PatientInputAttachmentViewController::self() {
  return std::static_pointer_cast<PatientInputAttachmentViewController>(shared_from_this());
}

void PatientInputAttachmentViewController::setUpButton() {
  button_->setBackgroundColor(ui::Color::clear());
  button_->setImage(uikit::Styles::bundleImage(kButtonImageName), ui::controlStateNormal);
  button_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  button_->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::addImageAccessibilityAnnouncement, "add image"));
}

void PatientInputAttachmentViewController::loadView() {
  setView(button_);
}

void PatientInputAttachmentViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Adding the child announces the move to it; the end of the move is ours to announce.
  addChild(imagePicker_);
  imagePicker_->didMove(self());
  // The picker holds only a weak reference, so it does not keep this controller alive.
  imagePicker_->setDelegate(self());
  // The target is held weakly, so taps after this controller is released reach nothing.
  button_->addTarget(std::weak_ptr(self()),
                     &PatientInputAttachmentViewController::didTapAttachmentButton,
                     ui::touchUpInside);
}

void PatientInputAttachmentViewController::didTapAttachmentButton() {
  // Ending editing across the parent's whole view closes the keyboard of the input bar; with no
  // parent, the sheet still opens.
  if (const auto owner = parent()) ui::endEditing(*owner->view(), true);
  // The button is the anchor of the sheet and of the pickers that follow it.
  present(imagePicker_->present(button_), uikit::transitionsAnimate());
}

void PatientInputAttachmentViewController::imagePickerDidSelect(
    const std::shared_ptr<ImagePicker>& /*picker*/, const ui::Image& image) {
  runInBackground<std::optional<ui::Image>>(
      backgroundQueue(),
      [image] { return ui::normalizedForUpload(image, kMaxUploadWidth, kMaxUploadHeight); },
      [](std::optional<ui::Image> upload) {
        // A picture that cannot be prepared is dropped without notice.
        if (!upload) return;
        // Sending is queued on the main queue, whatever thread the completion runs on.
        platform::Runtime::shared()->mainQueue()->async([upload = std::move(*upload)] {
          core::sendAttachment(uikit::ThemeConfiguration::container(),
                               uikit::installedEffectPorts(), upload, model::StreamEvent::empty());
        });
      });
}

}  // namespace halvoran::conversation
