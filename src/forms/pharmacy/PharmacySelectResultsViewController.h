#pragma once

#include <memory>
#include <optional>

#include "core/analytics/AnalyticsSender.h"
#include "model/HIEConsentPatient.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::forms {

// Receives the pharmacy chosen in the results (the search screen).
class PharmacySelectResultsViewControllerDelegate {
 public:
  virtual ~PharmacySelectResultsViewControllerDelegate() = default;
  // Whether the pharmacy was taken; a refused one leaves the results open.
  virtual bool didSelectPharmacyResult(const model::Pharmacies::Pharmacy& pharmacy) = 0;
};

// The pharmacies a search found, one card each under "Select a Preferred Pharmacy"; an empty
// list shows a message asking for other search values. A tapped card goes to the delegate; the
// back arrow returns to the search with its values.
class PharmacySelectResultsViewController : public ui::ViewController,
                                            public uikit::BackArrowVCSignal,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
 public:
  static constexpr auto kCardReuseIdentifier = "universalCardCell";

  // Events go to `analytics`, or to the service when none is given.
  explicit PharmacySelectResultsViewController(
      model::Pharmacies pharmacies, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  static std::shared_ptr<PharmacySelectResultsViewController> make(
      model::Pharmacies pharmacies, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  std::shared_ptr<PharmacySelectResultsViewControllerDelegate> pharmacyResultsDelegate() const {
    return pharmacyResultsDelegate_.lock();
  }
  void setPharmacyResultsDelegate(std::weak_ptr<PharmacySelectResultsViewControllerDelegate> d) {
    pharmacyResultsDelegate_ = std::move(d);
  }
  const model::Pharmacies& pharmacies() const { return pharmacies_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::ScrollView>& zeroStateScrollView() const {
    return zeroStateScrollView_;
  }
  const std::shared_ptr<ui::Label>& zeroStateMessageLabel() const { return zeroStateMessageLabel_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  // The form page number that the click events name.
  int actionScreen() const { return actionScreen_; }
  void setActionScreen(int screen) { actionScreen_ = screen; }

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  virtual void setupView();
  void trackPreviousTapped() override;
  virtual void trackPharmacySelected();

  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void applyFonts();
  void setupTable();
  void setupZeroState();

  std::weak_ptr<PharmacySelectResultsViewControllerDelegate> pharmacyResultsDelegate_;
  const model::Pharmacies pharmacies_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::ScrollView> zeroStateScrollView_;
  std::shared_ptr<ui::Label> zeroStateMessageLabel_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  int actionScreen_ = 1;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::forms
