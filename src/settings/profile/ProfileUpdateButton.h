#pragma once

#include <functional>
#include <memory>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/view/View.h"
#include "settings/rows/FormInputCollection.h"

namespace halvoran::model {
struct Dependent;
}  // namespace halvoran::model

namespace halvoran::settings {

// The profile screen's "Save" item: sends every value of the screen's rows and header inputs, as
// the patient's own profile or, with a dependent, as that family member's. One save at a time: the
// item is disabled while its save runs and taps meanwhile are ignored. A family member's save that
// fails shows the "Error" alert over the screen whose root view is `mainView`; the edits stay.
// Main thread.
class ProfileUpdateButton : public ui::BarButtonItem,
                            public std::enable_shared_from_this<ProfileUpdateButton> {
  struct Tag {};

 public:
  ProfileUpdateButton(Tag, std::shared_ptr<const FormInputCollection> collection,
                      std::shared_ptr<ui::View> mainView,
                      std::shared_ptr<const model::Dependent> dependent);
  static std::shared_ptr<ProfileUpdateButton> make(
      std::shared_ptr<const FormInputCollection> collection, std::shared_ptr<ui::View> mainView,
      std::shared_ptr<const model::Dependent> dependent = nullptr);

  const std::shared_ptr<const model::Dependent>& dependent() const { return dependent_; }
  bool isSaving() const { return saving_; }

  // Told on the main queue when a save of this item ended, whether it saved, and the values it
  // sent: the rows may have changed while the request ran.
  using SaveEnded = std::function<void(bool saved, const core::ProfileAttributes& sent)>;
  void setOnSaveEnded(SaveEnded listener) { onSaveEnded_ = std::move(listener); }

  void didTapSave();
  // Sends the values, unless a save of this item runs; `done` hears on the main queue whether the
  // values were saved (not called for an ignored request).
  void startSave(std::function<void(bool saved)> done = {});

 private:
  void finish(bool saved, const core::ProfileAttributes& sent,
              const std::function<void(bool)>& done);
  void showSaveFailure() const;

  const std::shared_ptr<const FormInputCollection> collection_;
  const std::shared_ptr<ui::View> mainView_;
  const std::shared_ptr<const model::Dependent> dependent_;
  bool saving_ = false;
  SaveEnded onSaveEnded_;
};

}  // namespace halvoran::settings
