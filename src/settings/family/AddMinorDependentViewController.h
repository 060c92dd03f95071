/*
 * Declares the controller behind the add-minor-dependent form. It is also the delegate of its own
 * name and ZIP fields, date-of-birth field, consent box, support button and mail composer, so
 * every edit, tick and mail result comes back into this one object. The read-only accessors expose
 * each view and the JSON parameters being built for the request. Views set in member initializers
 * exist from construction and are never reseated; the field, checkbox, support, back-button and
 * gesture pointers start empty here.
 */
#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/components/CheckboxView.h"
#include "forms/components/DateOfBirthStackView.h"
#include "forms/components/TextInputStackView.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/MailComposeViewController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "settings/support/SupportEmailButton.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::settings {

// The form that adds a minor dependent to the patient's account: first and last name, date of
// birth, ZIP code and the guardian's consent. A value counts once its field ends editing, which a
// tap on "Add" makes happen before the form is checked and sent; "Add" is
// enabled while every value is there and the box is ticked, and shows its loading state (ignoring
// taps) while the request runs. The outcome comes in an alert: go back or add another one, or write
// to support.
class AddMinorDependentViewController : public ui::ViewController,
                                        public SupportEmailButtonDelegate,
                                        public forms::CheckBoxViewDelegate,
                                        public forms::DateOfBirthStackViewDelegate,
                                        public forms::TextInputStackViewDelegate,
                                        public ui::MailComposeViewControllerDelegate {
 public:
  // Events go to `analytics`, or to the service when none is given.
  explicit AddMinorDependentViewController(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  // Returns the controller inside a shared pointer, with the same analytics default as the
  // constructor.
  static std::shared_ptr<AddMinorDependentViewController> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  // Returned by reference, so a caller holding it sees every later change made while the form is
  // edited.
  const boost::json::object& apiParameters() const { return apiParameters_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  // The text fields the form holds in one list, separate from the stack views that wrap them.
  const std::vector<std::shared_ptr<ui::TextField>>& textFields() const { return textFields_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::StackView>& headingContainer() const { return headingContainer_; }
  const std::shared_ptr<ui::Label>& headingTitleLabel() const { return headingTitleLabel_; }
  const std::shared_ptr<ui::Label>& headingFooterLabel() const { return headingFooterLabel_; }
  const std::shared_ptr<ui::StackView>& informationContainer() const {
    return informationContainer_;
  }
  const std::shared_ptr<ui::Label>& informationTitleLabel() const { return informationTitleLabel_; }
  const std::shared_ptr<ui::Label>& informationFooterLabel() const {
    return informationFooterLabel_;
  }
  const std::shared_ptr<forms::TextInputStackView>& firstNameField() const {
    return firstNameField_;
  }
  const std::shared_ptr<forms::TextInputStackView>& lastNameField() const { return lastNameField_; }
  const std::shared_ptr<forms::TextInputStackView>& zipcodeField() const { return zipcodeField_; }
  const std::shared_ptr<forms::DateOfBirthStackView>& dateOfBirthField() const {
    return dateOfBirthField_;
  }
  const std::shared_ptr<forms::CheckboxView>& userAgreementView() const {
    return userAgreementView_;
  }
  const std::shared_ptr<uikit::FancyButton>& addDependentButton() const {
    return addDependentButton_;
  }
  const std::shared_ptr<ui::View>& supportContainer() const { return supportContainer_; }
  const std::shared_ptr<SupportEmailButton>& supportEmailButton() const {
    return supportEmailButton_;
  }
  // A non-const reference, so callers act on the controller's own observer rather than a copy.
  uikit::KeyboardObserver& keyboardObserver() { return keyboardObserver_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  void validateForm();
  void resetForm();
  void updateUserAgreementText();
  void submitForm();
  void dismissKeyboard();
  void openEmailToHalvoranSupprt();

  // `key` tells which field the text belongs to, because the same callback serves first name, last
  // name and ZIP code.
  void textInputDidEndEditing(const std::string& key, const std::string& text) override;
  // An empty date means no birth date is set, so the form is not valid until one is picked again.
  void dateOfBirthDidChange(std::optional<platform::Date> date) override;
  // The consent tick is the one value not typed into a field; unticking it makes the form invalid
  // again.
  void checkBoxDidChange(bool isSelected) override;
  void presentMailComposer(const std::shared_ptr<ui::MailComposeViewController>& composer) override;
  // `error` is set only when the mail compose step reports one; otherwise the result alone
  // describes the outcome.
  void mailComposeController(ui::MailComposeViewController& controller,
                             ui::MailComposeResult result,
                             const std::optional<std::string>& error) override;

 private:
  void setupViews();
  void setupHeading();
  void setupInformation();
  void setupFields();
  void setupUserAgreement();
  void setupAddButton();
  void applyLabelFonts();
  // Every value there and the consent box ticked.
  bool formIsValid() const;
  // `added` chooses between the success alert and the failure alert.
  void showOutcome(bool added);
  // Hands out a shared pointer to this controller, for use where a weak or shared reference to it
  // is needed.
  std::shared_ptr<AddMinorDependentViewController> self();

  // Held by value, so it lives and dies with the controller.
  uikit::KeyboardObserver keyboardObserver_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  // Kept apart from the field stack views so all the inputs can be walked together.
  std::vector<std::shared_ptr<ui::TextField>> textFields_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  // Starts empty and is filled as values arrive, before the form is sent.
  boost::json::object apiParameters_;
  const std::shared_ptr<ui::StackView> headingContainer_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> headingTitleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> headingFooterLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> informationContainer_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> informationTitleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> informationFooterLabel_ = std::make_shared<ui::Label>();
  std::shared_ptr<forms::TextInputStackView> firstNameField_;
  std::shared_ptr<forms::TextInputStackView> lastNameField_;
  std::shared_ptr<forms::TextInputStackView> zipcodeField_;
  std::shared_ptr<forms::DateOfBirthStackView> dateOfBirthField_;
  std::shared_ptr<forms::CheckboxView> userAgreementView_;
  // Made once through FancyButton's factory; its loading state blocks taps while a request runs.
  const std::shared_ptr<uikit::FancyButton> addDependentButton_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::View> supportContainer_ = std::make_shared<ui::View>();
  std::shared_ptr<SupportEmailButton> supportEmailButton_;
  // Empty until set; it stays null until a tap recognizer is attached to the background.
  std::shared_ptr<ui::TapGestureRecognizer> backgroundTap_;
  // May be null, per the constructor's default; fixed for the controller's life.
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::settings
