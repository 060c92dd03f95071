#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsClickType.h"
#include "core/analytics/AnalyticsSender.h"
#include "model/ActionMessages.h"
#include "model/HIEConsentPatient.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/documents/PDFViewController.h"
#include "settings/SettingsListScreen.h"
#include "settings/SettingsListTable.h"
#include "settings/datasharing/DataSharingPresenters.h"
#include "settings/datasharing/DataSharingTableViewCell.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::settings {

// The "Data Sharing" settings screen: for the patient (section 0) and each dependent (section 1,
// under "Dependents") whether they share their health information through the exchange. From a
// row the patient opts a person out (after asking), opens the consent form to review or revise a
// decision, or views the signed consent document. The list loads when the view loads and again
// for every new version of the current user while the screen is on screen. Main queue only.
class DataSharingVC : public SettingsListScreen,
                      public DataSharingTableViewCellDelegate,
                      public records::PDFViewControllerDelegate {
  struct Tag {};

 public:
  using PrimaryRows =
      uikit::TableViewDataSource<model::HIEConsentPatient, DataSharingPrimaryCustomerPresenter>;
  using DependentRows = uikit::TableViewDataSource<model::HIEConsentPatient::HIEDependent,
                                                   DataSharingDependentsPresenter>;

  // The header's default space above its label.
  static constexpr ui::CGFloat kDependentsTopInset = 5;
  static constexpr ui::CGFloat kDependentsFontFactor = 1.5;

  DataSharingVC(Tag, std::shared_ptr<core::AnalyticsSender> analytics);
  // Clicks go to `analytics`, or to the service when none is given.
  static std::shared_ptr<DataSharingVC> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::shared_ptr<PrimaryRows>& dataSharingPrimaryCustomerDataSource() const {
    return primaryRows_;
  }
  const std::shared_ptr<DependentRows>& dataSharingDependentsDataSource() const {
    return dependentRows_;
  }
  const std::shared_ptr<uikit::DefaultSectionHeader>& dependentsSectionHeader() const {
    return dependentsSectionHeader_;
  }

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void pulled() override { fetchHIEConsentDecisions(); }
  // Every new version (a decision sent, a profile saved) loads the list again.
  void currentUserChanged() override { fetchHIEConsentDecisions(); }

  // Loads the decisions under the HUD and shows them; a failure leaves the list as it is. Also
  // the refresh control's action.
  void fetchHIEConsentDecisions();
  // Loads the consent form of the person with `hiePaitent` as id and presents its first screen.
  void fetchHIEConsentForm(std::int64_t hiePaitent);
  // Replaces both sections with the answer's rows and reloads the table on a later turn; no
  // answer changes nothing.
  void updateTable(const std::optional<model::HIEConsentPatient>& answer);

  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  bool shouldHighlightRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<ui::IndexPath> willSelectRowAt(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;

  void didTapOptOut(const HIEPerson& patient) override;
  void didTapNeedsReview(const HIEPerson& patient) override;
  void didTapRevise(const HIEPerson& patient) override;
  void didTapView(const HIEPerson& patient) override;
  void pdfViewControllerDidFail() override;

 private:
  std::shared_ptr<DataSharingVC> self();
  std::shared_ptr<uikit::DefaultSectionHeader> makeHIEExplanationHeader() const;
  std::shared_ptr<uikit::DefaultSectionHeader> makeDependentsHeader() const;
  void applyHeaderFonts();
  void reloadLater();
  void decisionsLoaded(const std::optional<model::HIEConsentPatient>& answer);
  void optOut(std::int64_t patientId);
  void optOutEnded();
  void showOptOutLoading();
  void consentFormLoaded(std::int64_t patientId, const std::optional<model::ActionMessages>& form);
  void showAlert(const std::string& message);
  void trackConsentClick(core::AnalyticsClickType click) const;

  const std::shared_ptr<core::AnalyticsSender> analytics_;
  const std::shared_ptr<PrimaryRows> primaryRows_ =
      std::make_shared<PrimaryRows>(DataSharingPrimaryCustomerPresenter{});
  const std::shared_ptr<DependentRows> dependentRows_ =
      std::make_shared<DependentRows>(DataSharingDependentsPresenter{});
  std::shared_ptr<uikit::DefaultSectionHeader> dependentsSectionHeader_;
  // The person whose opt-out is being sent; further opt-outs wait until it ends.
  std::optional<std::int64_t> optingOut_;
};

}  // namespace halvoran::settings
