#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/conversation/StreamViewModel.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/TextView.h"
#include "shell/banner/PinnedBanner.h"
#include "shell/cards/SimplifiedCardPresenter.h"
#include "shell/cards/UniversalCardCellModel.h"
#include "shell/header/UserHeaderViewController.h"
#include "shell/home/PatientStreamPickerPresenter.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::core {
class AnalyticsSender;
namespace App {
struct State;
}  // namespace App
}  // namespace halvoran::core
namespace halvoran::model {
struct Customer;
struct Patient;
}  // namespace halvoran::model

namespace halvoran::shell {

// The home screen: the care streams of the person shown (the signed-in patient or the dependent
// they chose) as stream cards, then the cards for in-person care guidance, health goals and lab
// records, under the home header and, on a phone, the host's pinned banner. It owns no data:
// while on screen it follows the main store, rebuilding its sections from the state, and asks for
// the customer each time it is about to appear. Main thread only.
class PatientStreamPickerViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
 protected:
  struct Tag {};

 public:
  // Starts a timer that runs `fire` once on the main queue after `seconds`; cancelling or
  // dropping the handle stops it.
  using TimerFactory =
      std::function<platform::Cancellable(double seconds, std::function<void()> fire)>;
  using StatePtr = std::shared_ptr<const core::App::State>;
  using StreamsDataSource =
      uikit::TableViewDataSource<core::StreamViewModel, PatientStreamPickerPresenter>;
  using CostAndQualityDataSource =
      uikit::TableViewDataSource<UniversalCardCellModel, CostAndQualityPresenter>;
  using GoalsDataSource = uikit::TableViewDataSource<UniversalCardCellModel, PatientGoalsPresenter>;
  using MedicalRecordsDataSource =
      uikit::TableViewDataSource<UniversalCardCellModel, PatientLabsPresenter>;

  enum Section : std::size_t { streams = 0, costAndQuality = 1, goals = 2, medicalRecords = 3 };
  static constexpr std::size_t kSectionCount = 4;

  static constexpr ui::CGFloat kHeaderHeight = 35;
  static constexpr ui::CGFloat kRowHeight = 160;
  static constexpr ui::CGFloat kSectionHeaderHeight = 40;
  static constexpr ui::CGFloat kTableSideInset = 16;
  static constexpr ui::CGFloat kEmptyTextInset = 10;
  static constexpr ui::CGFloat kTextFactor = 1.5;
  static constexpr double kTypingTimeout = 3.0;
  static constexpr const char* kSimplifiedCardIdentifier = "SimplifiedCardCell";
  static constexpr const char* kCareGuidanceCardId = "1";
  static constexpr const char* kGoalsCardId = "2";
  static constexpr const char* kLabsCardId = "3";

  // The card events, and those of the screens the cards open, go to `analytics`, or to the
  // service when none is given.
  PatientStreamPickerViewController(Tag, TimerFactory buildTimer,
                                    std::shared_ptr<ui::TableView> tableView,
                                    std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  static std::shared_ptr<PatientStreamPickerViewController> make(
      TimerFactory buildTimer, std::shared_ptr<ui::TableView> tableView,
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  // Timers over the toolkit's main-queue delays.
  static TimerFactory scheduledTimerFactory();

  // ---- what the screen holds
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<UserHeaderViewController>& header() const { return header_; }
  const std::shared_ptr<ui::View>& userHeaderContainerView() const {
    return userHeaderContainerView_;
  }
  const std::shared_ptr<ui::View>& noActiveStreamsContainerView() const {
    return noActiveStreamsContainerView_;
  }
  const std::shared_ptr<ui::TextView>& noActiveStreamsTextView() const {
    return noActiveStreamsTextView_;
  }
  const std::shared_ptr<PinnedBanner>& pinnedBanner() const { return pinnedBanner_; }
  // The header of a section 0 to 3.
  const std::shared_ptr<uikit::DefaultSectionHeader>& sectionHeader(Section section) const;
  StreamsDataSource& streamsDataSource() { return streamsDataSource_; }
  CostAndQualityDataSource& costAndQualityDataSource() { return costAndQualityDataSource_; }
  GoalsDataSource& goalsDataSource() { return goalsDataSource_; }
  MedicalRecordsDataSource& medicalRecordsDataSource() { return medicalRecordsDataSource_; }
  std::optional<std::int64_t> currentPatientId() const { return currentPatientId_; }
  bool handledActiveStreamAfterInitialization() const {
    return handledActiveStreamAfterInitialization_;
  }
  bool handlePendingLabsNotificationAfterInitialization() const {
    return handlePendingLabsNotificationAfterInitialization_;
  }
  bool handlePendingInAppNotificationAfterInitialization() const {
    return handlePendingInAppNotificationAfterInitialization_;
  }
  bool didRequestInAppReview() const { return didRequestInAppReview_; }
  const StatePtr& prevState() const { return prevState_; }
  // How many typing time-outs are pending (at most one per stream).
  std::size_t pendingTypingTimeouts() const { return typingTimers_.size(); }

  // ---- lifecycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void viewWillTransition(ui::Size size,
                          const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

  // ---- table
  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  std::optional<ui::IndexPath> willSelectRowAt(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  bool shouldHighlightRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // ---- state
  // Runs every reaction once per version of its field this screen has not handled, then
  // remembers `state` as the previous one.
  void handleStateUpdate(const StatePtr& state, const StatePtr& previousState);
  virtual void streamViewModelsDidChange(const core::App::State& state);
  virtual void currentDependentDidChange(const core::App::State& state);
  virtual void currentUserDidChange(const core::App::State& state);
  virtual void customerDidChange();
  void selectActiveStreamRow(const core::App::State& state);
  void selectRow(const core::StreamViewModel& model, std::size_t section);
  // A typing time-out's end: tells the store that nobody types any more in the stream the timer
  // was started for; a timer for anything else than a stream id does nothing.
  void hideTypingIndicator(const std::optional<std::string>& streamId);

  // ---- actions
  // Opens a conversation for a new open stream unless this appearance already did for it; the
  // events are loaded again even when the conversation is already on top.
  virtual void activeStreamDidChange(const core::App::State& state, const StatePtr& previousState);
  // Makes the card's stream the open one and starts loading its events, without waiting.
  void openStream(const core::StreamViewModel& model);
  // Pushes a new conversation screen on a phone; the split layout shows its own.
  void showEncounter();
  // The card screens: each opens nothing while what it needs is missing.
  void showCareGuidance();
  void showGoals();
  void showLabs();
  // The notification centre, a form sheet on every device; ends the handling of a request for it.
  void showNotificationCenter();
  // The card events, sent without waiting and only while a patient is signed in.
  void trackCareGuidanceCardTapped(std::int64_t patientId);
  void trackGoalsCardTapped(std::int64_t patientId);
  void trackLabsCardTapped(std::int64_t patientId);
  // Offers the single-sign-on e-mail form over the home while the patient's record asks for it.
  void showCaptureEmailSSOIfNeeded(const std::shared_ptr<const model::Patient>& user);
  // A requested opening of the labs screen or the notification centre. A request the home cannot
  // serve yet (no customer, the feature off) stays in the state for the next delivery and skips
  // only its own step.
  void handlePendingLabsNavigation(const core::App::State& state);
  void handlePendingNotificationCenterNavigation(const core::App::State& state);

 private:
  struct TypingTimeout {
    std::uint64_t notices = 0;
    platform::Cancellable timer;
  };

  std::shared_ptr<PatientStreamPickerViewController> self();
  std::weak_ptr<PatientStreamPickerViewController> weakSelf();
  void setUpViews();
  void setUpHeaderContainer();
  void setUpTableView();
  void setUpEmptyState();
  void addHeader();
  void installFooter();
  void observeStore();
  void fetchCustomer();
  void updateFonts();
  void reloadTable();
  // Shows the person's cards and the overlay when there are none; answers the cards.
  std::vector<core::StreamViewModel> showStreams(const core::App::State& state);
  void scheduleTypingTimeouts(const std::vector<core::StreamViewModel>& models);
  void requestInAppReviewOnce(const model::Customer& customer);
  std::shared_ptr<uikit::DefaultSectionHeader> makeStreamSectionHeader(const std::string& title);
  // The items of a section 0 to 3 (0 for the others).
  std::size_t itemCount(std::size_t section) const;
  // The stream card in `row` of section 0, when there is one.
  std::optional<core::StreamViewModel> streamCard(std::size_t row) const;
  void tapStreamCard(std::size_t row);
  // Pushes `screen` on a phone; on a pad presents it as a form sheet in a themed wrapper.
  void showCardScreen(const ui::ViewControllerPtr& screen);
  // Presents `screen` as a form sheet in a themed wrapper from the home's navigation controller.
  void presentFormSheet(const ui::ViewControllerPtr& screen);

  StreamsDataSource streamsDataSource_{PatientStreamPickerPresenter{}};
  CostAndQualityDataSource costAndQualityDataSource_{CostAndQualityPresenter{}};
  GoalsDataSource goalsDataSource_{PatientGoalsPresenter{}};
  MedicalRecordsDataSource medicalRecordsDataSource_{PatientLabsPresenter{}};
  // One pending time-out per stream id, with the typing notices it was started for.
  std::map<std::string, TypingTimeout> typingTimers_;
  const TimerFactory buildTimer_;
  std::optional<std::int64_t> currentPatientId_;
  bool handledActiveStreamAfterInitialization_ = false;
  bool handlePendingLabsNotificationAfterInitialization_ = false;
  bool handlePendingInAppNotificationAfterInitialization_ = false;
  bool didRequestInAppReview_ = false;
  const std::shared_ptr<ui::TableView> tableView_;
  const std::shared_ptr<UserHeaderViewController> header_;
  const std::shared_ptr<ui::View> userHeaderContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> noActiveStreamsContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::TextView> noActiveStreamsTextView_ = std::make_shared<ui::TextView>();
  std::shared_ptr<PinnedBanner> pinnedBanner_;
  std::vector<std::shared_ptr<uikit::DefaultSectionHeader>> sectionHeaders_;
  platform::CancellableSet cancellables_;
  StatePtr prevState_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::shell
