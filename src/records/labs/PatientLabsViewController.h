#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "model/PatientLabs.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/Label.h"
#include "records/PagedLoader.h"
#include "records/RecordsListViews.h"
#include "records/documents/PDFViewController.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::records {

// The card of a lab order: its strip in `saphire_50`.
struct LabOrdersPresenter {
  using Model = model::PatientLab::Data;
  std::shared_ptr<ui::TableViewCell> cell(const Model& lab,
                                          const uikit::TableViewProperties& properties) const;
};
// The card of a lab result: its strip in `goalBoarder`.
struct LabResultsPresenter {
  using Model = model::PatientLab::Data;
  std::shared_ptr<ui::TableViewCell> cell(const Model& lab,
                                          const uikit::TableViewProperties& properties) const;
};

// A section title of the labs list: one wrapped label 15 points below the top.
class LabsSectionHeaderView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kTopInset = 15;
  static constexpr ui::CGFloat kFontFactor = 1.3;

  explicit LabsSectionHeaderView(Tag) {}
  static std::shared_ptr<LabsSectionHeaderView> make();
  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  void setupView();
  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
};

// One patient's lab orders (section 0) and results (section 1, paged as it is scrolled to its
// end), with pull to refresh, placeholder rows for an empty group, an illustrated empty state, and
// each card opening its document in the document viewer. It loads once when its view loads and
// again on every pull. Main thread only.
class PatientLabsViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public PDFViewControllerDelegate {
  struct Tag {};

 public:
  using OrdersDataSource = uikit::TableViewDataSource<model::PatientLab::Data, LabOrdersPresenter>;
  using ResultsDataSource =
      uikit::TableViewDataSource<model::PatientLab::Data, LabResultsPresenter>;
  using Loader = PagedLoader<model::PatientLabs>;
  using Page = Loader::Page;

  static constexpr ui::CGFloat kHeaderHeight = 35;
  static constexpr ui::CGFloat kRowHeight = 84;
  static constexpr ui::CGFloat kTableInset = 16;
  static constexpr const char* kOrdersEmptyId = "labOrdersEmptyId";
  static constexpr const char* kResultsEmptyId = "labResultsEmptyId";

  PatientLabsViewController(Tag, std::int64_t patientId,
                            std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<PatientLabsViewController> make(
      std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::shared_ptr<OrdersDataSource>& labOrdersDataSource() const { return orders_; }
  const std::shared_ptr<ResultsDataSource>& labResultsDataSource() const { return results_; }
  std::int64_t patientId() const { return patientId_; }
  // The results page asked for next; nothing before the first answer and after the last page.
  std::optional<Page> labResultsPageNumber() const { return loader_.nextPage(); }
  const Loader& loader() const { return loader_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::RefreshControl>& refreshControl() const { return refreshControl_; }
  const std::shared_ptr<uikit::StyledTableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& emptyStateView() const { return empty_.view; }
  const std::shared_ptr<ui::Label>& emptyStateTitleLabel() const { return empty_.title; }
  const std::shared_ptr<ui::Label>& emptyStateDescriptionLabel() const { return empty_.body; }
  const std::shared_ptr<ui::ImageView>& emptyStateImageView() const { return empty_.image; }

  // Loads both sections again (the refresh control's action).
  void fetchInitialPatientLabs();
  // Shows a full load, after setting the results page to ask for next from results it brought;
  // without results it leaves that page as it was.
  void showLabs(const model::PatientLabs& labs);
  // Shows a results page after `rows`, the results shown when it was asked for, after setting the
  // page to ask for next; an answer without results leaves it, to be asked for again.
  void appendLabResults(const model::PatientLabs& labs, std::vector<model::PatientLab::Data> rows);
  // The alert that a lab's document cannot be shown.
  void showLabErrorAlert();
  void pdfViewControllerDidFail() override { showLabErrorAlert(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  void willDisplay(ui::TableView& tableView, ui::TableViewCell& cell,
                   ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<PatientLabsViewController> self();
  Loader makeLoader();
  // Sends the full load (no page) or results page `page`.
  void fetchNextLabsPage(std::optional<Page> page, Loader::Reply reply);
  void setupView();
  void setupEmptyStateView();
  void openDocument(const model::PatientLab::Data& lab, std::size_t section);
  void trackLabViewed(const std::string& labId, std::size_t section) const;

  const std::shared_ptr<OrdersDataSource> orders_ =
      std::make_shared<OrdersDataSource>(LabOrdersPresenter{});
  const std::shared_ptr<ResultsDataSource> results_ =
      std::make_shared<ResultsDataSource>(LabResultsPresenter{});
  const std::int64_t patientId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  Loader loader_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  const std::shared_ptr<ui::RefreshControl> refreshControl_ =
      std::make_shared<ui::RefreshControl>();
  const std::shared_ptr<uikit::StyledTableView> tableView_ =
      uikit::StyledTableView::make({}, ui::TableViewStyle::grouped);
  const EmptyStateViews empty_;
};

}  // namespace halvoran::records
