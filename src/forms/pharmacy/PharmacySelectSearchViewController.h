#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsSender.h"
#include "forms/fields/ActionMessageRadioFieldView.h"
#include "forms/fields/ActionMessageSelectFieldView.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "forms/pharmacy/PharmacySearchParameters.h"
#include "forms/pharmacy/PharmacySelectResultsViewController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::forms {

// The modal page on which the patient describes the pharmacy wanted: a name, a specialty, and a
// city and state or a ZIP code. SEARCH sends them as the query of a pharmacy search and shows
// what it found; a pharmacy chosen there goes to `pharmacySearchDelegate` and the whole modal
// closes. While a search runs SEARCH shows its loading state and ignores taps.
class PharmacySelectSearchViewController : public ui::ViewController,
                                           public PharmacySelectResultsViewControllerDelegate,
                                           public ActionMessageSelectFieldViewDelegate,
                                           public ActionMessageRadioFieldViewDelegate,
                                           public ActionMessageTextInputFieldViewDelegate {
 public:
  // Events of this screen and of its results go to `analytics`, or to the service when none is
  // given.
  explicit PharmacySelectSearchViewController(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  static std::shared_ptr<PharmacySelectSearchViewController> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  uikit::KeyboardObserver& keyboardObserver() { return keyboardObserver_; }
  const boost::json::object& apiParameters() const { return apiParameters_.values(); }
  std::shared_ptr<PharmacySelectSearchDelegate> pharmacySearchDelegate() const {
    return pharmacySearchDelegate_.lock();
  }
  void setPharmacySearchDelegate(std::weak_ptr<PharmacySelectSearchDelegate> delegate) {
    pharmacySearchDelegate_ = std::move(delegate);
  }
  // The form page number that the click events name.
  int actionScreen() const { return actionScreen_; }
  void setActionScreen(int screen) { actionScreen_ = screen; }

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& instructionsLabel() const { return instructionsLabel_; }
  const std::shared_ptr<ui::Label>& pharmacyInfoLabel() const { return pharmacyInfoLabel_; }
  const std::shared_ptr<ActionMessageTextInputFieldView>& nameFieldView() const {
    return nameFieldView_;
  }
  const std::shared_ptr<ActionMessageRadioFieldView>& specialtiesFieldView() const {
    return specialtiesFieldView_;
  }
  const std::shared_ptr<ui::Label>& nearAddressLabel() const { return nearAddressLabel_; }
  const std::shared_ptr<ActionMessageTextInputFieldView>& cityFieldView() const {
    return cityFieldView_;
  }
  const std::shared_ptr<ActionMessageSelectFieldView>& stateFieldView() const {
    return stateFieldView_;
  }
  const std::shared_ptr<ActionMessageTextInputFieldView>& zipcodeFieldView() const {
    return zipcodeFieldView_;
  }
  const std::shared_ptr<uikit::FancyButton>& searchButton() const { return searchButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  virtual void setupForm();
  virtual void setupNavigationBar();
  virtual void trackCancelTapped();
  virtual void trackSearchTapped();

  void updateParameter(const std::string& name, const std::optional<std::string>& value);
  void updateSpecialty(const std::string& value);
  void searchButtonTapped();
  void cancelButtonTapped();
  void search();

  void textInputChanged(const std::string& fieldName,
                        const std::optional<std::string>& value) override;
  void selectOptionSelected(const std::string& fieldName, const std::string& value) override;
  void radioOptionSelected(const std::string& fieldName, const std::string& value) override;
  bool didSelectPharmacyResult(const model::Pharmacies::Pharmacy& pharmacy) override;

 private:
  std::shared_ptr<PharmacySelectSearchViewController> self();
  void makeFieldViews();
  void applyLabelFonts();
  void showResults(model::Pharmacies pharmacies);
  void showRefusedPharmacy();

  uikit::KeyboardObserver keyboardObserver_;
  PharmacySearchParameters apiParameters_;
  std::weak_ptr<PharmacySelectSearchDelegate> pharmacySearchDelegate_;
  int actionScreen_ = 1;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::StackView> stackView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> instructionsLabel_;
  std::shared_ptr<ui::Label> pharmacyInfoLabel_;
  std::shared_ptr<ActionMessageTextInputFieldView> nameFieldView_;
  std::shared_ptr<ActionMessageRadioFieldView> specialtiesFieldView_;
  std::shared_ptr<ui::Label> nearAddressLabel_;
  std::shared_ptr<ActionMessageTextInputFieldView> cityFieldView_;
  std::shared_ptr<ActionMessageSelectFieldView> stateFieldView_;
  std::shared_ptr<ActionMessageTextInputFieldView> zipcodeFieldView_;
  std::shared_ptr<uikit::FancyButton> searchButton_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

// Opens the search for a host's pharmacy field: sends the host's "add_pharmacy" event for
// `pageNumber`, then presents the search in a styled navigation controller (a form sheet on a
// pad, full screen elsewhere) with `field` as the receiver of the choice.
std::shared_ptr<PharmacySelectSearchViewController> presentPharmacySearch(
    const ui::ViewControllerPtr& host, std::shared_ptr<PharmacySelectSearchDelegate> field,
    int pageNumber, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

}  // namespace halvoran::forms
