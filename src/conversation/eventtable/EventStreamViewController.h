#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conversation/EncounterViewController.h"
#include "conversation/cells/MessageView.h"
#include "conversation/eventtable/EventRows.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "conversation/presenter/EventStreamPresenter.h"
#include "model/ActionMessages.h"
#include "model/StreamEvent.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::core {
class AnalyticsSender;
}  // namespace halvoran::core
namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App
namespace halvoran::shell {
class FullScreenFader;
class PinnedBanner;
}  // namespace halvoran::shell

namespace halvoran::conversation {

class StreamBannerView;

// The open conversation as a chat: its events and day separators in a table flipped vertically,
// so that row 0 and offset 0 sit at the bottom with the newest event; the welcome panel while a
// fully loaded stream has no events; a spinner below the oldest row while older pages remain.
// It keeps no events of its own: while on screen it follows the open stream in the main store,
// reloads the table on every change of the events, asks for the stream and its first page, asks
// for an older page when the oldest event comes into view, tells the store how the patient views
// the stream, caches row heights, and opens pictures and progress notes when their rows are tapped.
// Main thread only.
class EventStreamViewController : public ui::ViewController, public ui::TableViewDelegate {
  struct Tag {};

 public:
  // The data source owns the presenter; the presenter holds the screen weakly. Rows hold their
  // cells' identifiers as views of the three constants (reuseIdentifier).
  using DataSource =
      uikit::TableViewDataSource<model::StreamEventItem,
                                 uikit::SharedPresenter<EventStreamPresenter>, std::string_view>;
  using StatePtr = std::shared_ptr<const core::App::State>;
  using Done = std::function<void()>;

  // The service calls the screen starts; each runs its `done` on the main queue when it ends.
  struct Requests {
    std::function<void(Done)> fetchActiveStream;
    std::function<void(Done)> fetchEvents;
    std::function<void(Done)> fetchOlderEvents;
  };
  // The conversation's effects on the installed container and ports.
  static Requests serviceRequests();

  static constexpr std::size_t kHeightCacheLimit = 1000;
  static constexpr ui::CGFloat kEstimatedRowHeight = 44;
  static constexpr ui::CGFloat kFooterHeight = 44;
  static constexpr ui::CGFloat kWelcomeInset = 30;
  static constexpr double kWelcomeFade = 0.25;
  static constexpr double kTableFade = 0.6;
  // Leaving while nearer than this to the newest rows counts as having read the new message.
  static constexpr ui::CGFloat kReadOffset = 300;
  // More inserted rows than this reload on the next turn of the main queue.
  static constexpr std::size_t kImmediateInsertions = 2;

  EventStreamViewController(Tag, std::shared_ptr<const StreamEventItemBuilder> builder);
  static std::shared_ptr<EventStreamViewController> make(
      std::shared_ptr<const StreamEventItemBuilder> builder);

  // Replaces the service calls (the conversation's effects by default).
  void setRequests(Requests requests) { requests_ = std::move(requests); }
  // Replaces where the banner's analytics events go (the service by default).
  void setAnalytics(std::shared_ptr<core::AnalyticsSender> analytics) {
    analytics_ = std::move(analytics);
  }

  // The consent banner rests this far below the view's top, and waits this far above it.
  static constexpr ui::CGFloat kBannerShownTop = 20;
  static constexpr ui::CGFloat kBannerHiddenTop = -100;
  static constexpr ui::CGFloat kBannerSideInset = 10;
  static constexpr ui::CGFloat kBannerMaximumHeightShare = 0.4;
  static constexpr double kBannerSlide = 0.4;
  static constexpr double kBannerDamping = 0.7;

  const std::shared_ptr<uikit::StyledTableView>& tableView() const { return tableView_; }
  const std::string& streamId() const { return streamId_; }
  const std::optional<std::string>& previousStreamId() const { return previousStreamId_; }
  const std::shared_ptr<ui::ScrollView>& welcomeScrollView() const { return welcomeScrollView_; }
  const std::shared_ptr<StreamBannerView>& hieBanner() const { return hieBanner_; }
  const std::shared_ptr<shell::PinnedBanner>& pinnedBanner() const { return pinnedBanner_; }
  bool bannerClosed() const { return bannerClosed_; }
  const std::shared_ptr<ui::View>& welcomeScrollContentView() const {
    return welcomeScrollContentView_;
  }
  const std::shared_ptr<MessageView>& welcomeView() const { return welcomeView_; }
  // The welcome content's top, which centres a short panel.
  const ui::ConstraintPtr& welcomeTopConstraint() const { return welcomeTop_; }
  const std::shared_ptr<shell::FullScreenFader>& fadeTransitioner() const {
    return fadeTransitioner_;
  }
  const std::shared_ptr<DataSource>& dataSource() const { return dataSource_; }
  const StreamEventItemBuilder& builder() const { return *builder_; }
  const StatePtr& prevState() const { return prevState_; }
  // The cached height of the row keyed `key` (see rowCacheKey), now the most recently used.
  std::optional<ui::CGFloat> cachedHeight(const std::string& key);
  std::size_t cachedHeightCount() const { return heightCache_.size(); }
  // The consent banner's top against the view's top; null without a banner.
  const ui::ConstraintPtr& hieBannerTop() const { return hieBannerTop_; }
  // Made on first use; nothing calls it.
  const std::function<void()>& throttleDidScroll();

  // ---- state
  void handleState(const StatePtr& state, const StatePtr& previous);
  void render(const core::App::State& state);
  void updateTable(const std::vector<std::shared_ptr<const model::StreamEvent>>& events);

  // ---- banners
  // Brings the data-sharing consent banner up to date with the main store's current state: slides
  // it in when the open stream's patient has to review the policy, out when consent is switched
  // off, no longer needed or the banner was closed.
  void updateHIEBanner();
  // Whether the patient of the open stream (the signed-in patient or a dependent) still has to
  // review the data-sharing policy.
  bool needsHIEConsent() const;
  // Closes the banner when there is one: it slides out, is gone when the slide finishes, and stays
  // away from the stream it was closed on.
  void hideHIEBanner();
  // The slide-out's step: the banner's top above the view, laid out.
  void layoutAfterBannerUpdate();
  // The end of the slide-out: a finished one removes the banner, marks it closed when it was
  // closed on the open stream and shows what that stream needs; an unfinished one slides nothing
  // and puts the banner back in sight.
  void hieBannerClosed(bool finished);
  // Loads the open stream's consent form under the HUD and presents it.
  void showHIEConsentForm();

  // ---- lifecycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // ---- table
  std::optional<ui::CGFloat> heightForRowAt(ui::TableView& tableView,
                                            ui::IndexPath indexPath) override;
  void willDisplay(ui::TableView& tableView, ui::TableViewCell& cell,
                   ui::IndexPath indexPath) override;
  void didEndDisplaying(ui::TableView& tableView, ui::TableViewCell& cell,
                        ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  std::shared_ptr<EventStreamViewController> self();
  void layOutTable();
  void layOutWelcome();
  void configureTableView();
  void observeStore();
  void refreshActiveStream(const std::string& streamId);
  void streamChanged(const core::App::State& state, const StatePtr& previous);
  void transferChanged(const core::App::State& state);
  void updatePagingFooter(const core::App::State& state);
  void updateWelcome(const core::App::State& state);
  void setWelcomeVisible(bool visible);
  void reloadAndReport();
  void dismissHudIfCached(const core::App::State& state);
  bool needsInitialLoad() const;
  void startInitialLoad();
  void cacheHeight(ui::TableViewCell& cell);
  const model::StreamEventItem* row(ui::IndexPath indexPath) const;
  void showProgressNote(const std::shared_ptr<const model::StreamEvent>& note);
  void showImage(const model::StreamEvent& event);
  void setUpPinnedBanner();
  void currentUserChanged(const core::App::State& state);
  void showHIEBanner();
  // Slides the banner out without closing it.
  void slideHIEBannerOut();
  void sendBannerEvent(std::optional<std::string> buttonType);
  void consentFormLoaded(std::int64_t patientId, const std::optional<model::ActionMessages>& form);

  const std::shared_ptr<uikit::StyledTableView> tableView_ =
      uikit::StyledTableView::make(ui::Rect{}, ui::TableViewStyle::plain);
  std::optional<std::function<void()>> throttleDidScroll_;
  std::string streamId_;
  std::optional<std::string> previousStreamId_;
  const std::shared_ptr<ui::ScrollView> welcomeScrollView_ = std::make_shared<ui::ScrollView>();
  std::shared_ptr<StreamBannerView> hieBanner_;
  std::shared_ptr<shell::PinnedBanner> pinnedBanner_;
  bool bannerClosed_ = false;
  // The stream open when the banner sliding out was last closed, and the number of its slide-outs
  // so far.
  std::optional<std::string> bannerClosedOn_;
  std::uint64_t bannerHides_ = 0;
  // Whether the banner is sliding out; it is gone, or back in sight, when the slide ends.
  bool bannerLeaving_ = false;
  const std::shared_ptr<ui::View> welcomeScrollContentView_;
  const std::shared_ptr<MessageView> welcomeView_ = MessageView::make(ui::Rect{});
  const std::shared_ptr<shell::FullScreenFader> fadeTransitioner_;
  RowHeightCache heightCache_{kHeightCacheLimit};
  std::shared_ptr<DataSource> dataSource_;
  const std::shared_ptr<const StreamEventItemBuilder> builder_;
  platform::CancellableSet cancellables_;
  StatePtr prevState_;

  Requests requests_ = serviceRequests();
  // The rows the data source holds, to find the rows whose content changed.
  std::vector<model::StreamEventItem> rows_;
  // The height-cache slot of each row of the data source's section, in row order.
  std::vector<RowHeightCache::Slot> rowSlots_;
  // Heights dropped because their rows changed: the cells that still show the old content do not
  // put them back while they leave, up to the next reload.
  std::set<std::string> droppedHeights_;
  ui::ConstraintPtr welcomeTop_;
  ui::ConstraintPtr hieBannerTop_;
  std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::conversation
