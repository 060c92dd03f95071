#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/page/FormPageBuilder.h"
#include "forms/page/RequestGuard.h"
#include "forms/settings/SettingsAMModel.h"
#include "model/ActionMessages.h"
#include "net/CError.h"
#include "platform/ui/controller/ViewController.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"

namespace halvoran::forms {

// One page of a form the library builds for the security settings, handing every button to its
// model. Shown inside a navigation controller that was presented; the model's next screens and the
// security-code screen are pushed on it. Cancel (on the right) dismisses the form. Answers go into
// the model; the phone number keeps only its decimal digits. One request at a time: while a
// submission runs, further taps are refused and the tapped button shows its loading state. Made
// through `make`. Main queue only.
class SettingsAMFormScreen : public ui::ViewController,
                             public FormPageButtonTarget,
                             public ActionMessageTextInputFieldViewDelegate {
  struct Tag {};

 public:
  using Screen = model::ActionMessages::Form::Screen;
  using Delegate = settings::EditProfileFieldViewControllerDelegate;

  SettingsAMFormScreen(Tag, std::shared_ptr<const Screen> formScreen,
                       std::shared_ptr<SettingsAMModel> model);
  static std::shared_ptr<SettingsAMFormScreen> make(std::shared_ptr<const Screen> formScreen,
                                                    std::shared_ptr<SettingsAMModel> model);

  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::shared_ptr<SettingsAMModel>& model() const { return model_; }
  FormPageBuilder& page() const { return *page_; }
  // Held weakly; told when a submission changed the account.
  std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) { delegate_ = std::move(delegate); }

  void setupCancelButton();
  void cancelButtonTapped();
  // Ends editing first so the field being edited reports its value, then hands the button's
  // action to the model.
  void actionButtonTapped(ui::Control& sender) override;
  // An alert with the error's title and message.
  void presentError(const net::CError& error);

  // A submission asks before it starts: false while another of this screen runs; otherwise the
  // button last tapped shows its loading state until `endRequest`.
  bool beginRequest();
  void endRequest();

  void textInputChanged(const std::string& fieldName,
                        const std::optional<std::string>& value) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<SettingsAMFormScreen> self();
  void showRadioChoices() const;

  const std::shared_ptr<const Screen> formScreen_;
  const std::shared_ptr<SettingsAMModel> model_;
  std::shared_ptr<FormPageBuilder> page_;
  std::weak_ptr<Delegate> delegate_;
  std::weak_ptr<uikit::FancyButton> tappedButton_;
  std::optional<RequestGuard> requests_;
};

// The text's Unicode decimal digits (of any script), in order; everything else dropped.
std::string decimalDigitsOnly(std::string_view text);

}  // namespace halvoran::forms
