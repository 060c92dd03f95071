/*
 * Runs the Save item's request from tap to answer. A tap is moved onto the main queue, and
 * startSave takes a snapshot of the rows' parameters, marks the item busy and hands the values to
 * either the family-member effect or the patient effect. finish runs back on the main queue,
 * clears the busy state and reports the snapshot, so listeners learn exactly what was sent even if
 * the rows changed meanwhile. Each hop back to the item goes through a weak reference, so an item
 * released mid-request drops the answer.
 */
#include "settings/profile/ProfileUpdateButton.h"

#include <utility>
#include <variant>

#include "core/effects/FamilyEffects.h"
#include "core/effects/ProfileEffects.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

ProfileUpdateButton::ProfileUpdateButton(Tag, std::shared_ptr<const FormInputCollection> collection,
                                         std::shared_ptr<ui::View> mainView,
                                         std::shared_ptr<const model::Dependent> dependent)
    : ui::BarButtonItem(texts::localized(texts::SharedStrings::saveButtonTitle, "Save"),
                        ui::BarButtonItemStyle::plain),
      collection_(std::move(collection)),
      mainView_(std::move(mainView)),
      dependent_(std::move(dependent)) {}

std::shared_ptr<ProfileUpdateButton> ProfileUpdateButton::make(
    std::shared_ptr<const FormInputCollection> collection, std::shared_ptr<ui::View> mainView,
    std::shared_ptr<const model::Dependent> dependent) {
  auto button = std::make_shared<ProfileUpdateButton>(Tag{}, std::move(collection),
                                                      std::move(mainView), std::move(dependent));
  // The target is the item held weakly, and that needs a shared_ptr that already owns the item.
  // This is why the wiring happens in make rather than in the constructor.
  button->setAction(std::weak_ptr(button), &ProfileUpdateButton::didTapSave);
  return button;
}

void ProfileUpdateButton::didTapSave() {
  // The save starts on a later turn of the main queue, after the current tap handling returns. An
  // item released by then simply skips it.
  platform::Runtime::shared()->mainQueue()->async([weak = weak_from_this()] {
    if (const auto button = weak.lock()) button->startSave();
  });
}

void ProfileUpdateButton::startSave(std::function<void(bool)> done) {
  // A second save while one runs would send the same values twice.
  if (saving_) return;
  // The rows refuse nothing; a field being edited on the screen still gives its value first.
  uikit::readyToSend(*mainView_);
  // The busy flag and the disabled look are both set here and both cleared only in finish.
  saving_ = true;
  setEnabled(false);
  // The snapshot is taken after readyToSend so that a field still being edited contributes its
  // value. This copy is what finish later reports as sent.
  auto sent = collection_->parameters();
  // The effects answer on their own thread: the item is only touched again on the main queue.
  auto ended = [weak = weak_from_this(), done = std::move(done), sent](bool saved) {
    platform::Runtime::shared()->mainQueue()->async([weak, done, sent, saved] {
      if (const auto button = weak.lock()) button->finish(saved, sent, done);
    });
  };
  const auto& container = uikit::ThemeConfiguration::container();
  const auto ports = uikit::installedEffectPorts();
  // With a dependent, the request goes to the family effect, whose answer is already a plain bool.
  if (dependent_) {
    core::updateDependent(container, ports, *dependent_, std::move(sent), std::move(ended));
    return;
  }
  // The patient effect answers with either a bool or a network error. An error and a false bool
  // both count as not saved.
  core::updateProfile(container, ports, std::move(sent), false,
                      [ended = std::move(ended)](std::variant<bool, net::CError> outcome) {
                        const auto* saved = std::get_if<bool>(&outcome);
                        ended(saved != nullptr && *saved);
                      });
}

void ProfileUpdateButton::finish(bool saved, const core::ProfileAttributes& sent,
                                 const std::function<void(bool)>& done) {
  // The flag is cleared before the listeners run, so a listener may start another save straight
  // away.
  saving_ = false;
  setEnabled(true);
  // The patient's failure is the app-wide error already; a family member's save is silent.
  if (dependent_ && !saved) showSaveFailure();
  if (onSaveEnded_) onSaveEnded_(saved, sent);
  if (done) done(saved);
}

void ProfileUpdateButton::showSaveFailure() const {
  // The alert needs a presenting controller. If the root view isn't owned by a ViewController,
  // nothing is shown.
  const auto screen = std::dynamic_pointer_cast<ui::ViewController>(mainView_->owningController());
  if (!screen) return;
  uikit::alertBuilder()
      ->init(
          screen, texts::localized(texts::SharedStrings::errorAlertTitle, "Error"),
          texts::localized(texts::SharedStrings::somethingWentWrontTitle, "Something went wrong"),
          ui::AlertControllerStyle::alert)
      ->present();
}

}  // namespace halvoran::settings
