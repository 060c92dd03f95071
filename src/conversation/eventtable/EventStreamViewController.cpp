/*
 * Runs the conversation's event table and its side panels. viewDidLoad lays out the table and
 * welcome panel and reloads once. Each appearance refreshes the open stream and subscribes to the
 * main store on the main queue, and each disappearance cancels that subscription. handleState ties
 * each reaction to one piece of state: events render the table, welcome panel, paging footer and
 * HIE banner; a transfer can pop the screen; a stream switch moves the viewing flags; a user
 * change can close the banner. Rows are rebuilt on every event change, changed rows lose their
 * cached heights, and heights are cached from cells as they leave the screen and looked up by
 * slot. The HIE banner's slide-in, slide-out and close state are kept in fields shared by its
 * methods.
 */
#include "conversation/eventtable/EventStreamViewController.h"

#include <algorithm>
#include <utility>

#include "conversation/banners/StreamBannerView.h"
#include "conversation/cells/CacheableCell.h"
#include "conversation/eventtable/EventRows.h"
#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/versions/DoWithVersion.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "logging/Logger.h"
#include "model/Customer.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/animation/Animator.h"
#include "records/ProgressNoteViewController.h"
#include "shell/FullScreenFader.h"
#include "shell/banner/PinnedBannerHost.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/lists/EventRowUpdates.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/viewer/ImageViewController.h"
#include "uikit/views/LoadingView.h"

namespace halvoran::conversation {

namespace event_table_detail {

using Flag = core::EventStream::StreamViewStateUpdate;
using StreamAction = core::EventStream::Action;

// The store is resolved from the theme container on each call, and callers treat a null store as
// nothing to do.
const std::shared_ptr<core::AppStore>& eventTableStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Without a store the flag is dropped.
void dispatchFlag(const std::string& streamId, Flag flag) {
  if (const auto& store = eventTableStore()) {
    store->dispatch(StreamAction::streamViewStateUpdated(streamId, flag));
  }
}

// The result refers into `state`, so the state must outlive its use.
const std::shared_ptr<const model::MembershipStream>& openStream(const core::App::State& state) {
  return state.activeStream->stream.value();
}

// An empty id stands for "no stream open", and it is compared as such in streamChanged and when
// the banner is closed.
std::string openStreamId(const core::App::State& state) {
  const auto& stream = openStream(state);
  return stream ? stream->id : std::string();
}

// A service call whose completion comes back on the main queue.
using Effect = void (*)(const core::DI&, const core::EffectPorts&, std::function<void()>);
// The effect gets the container and ports installed at call time. Its completion, when one is
// given, is queued on the main queue rather than run in place, so `done` always runs in a later
// turn of the main queue.
std::function<void(std::function<void()>)> onInstalledPorts(Effect effect) {
  return [effect](std::function<void()> done) {
    effect(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
           [done = std::move(done)] {
             if (done) platform::Runtime::shared()->mainQueue()->async(done);
           });
  };
}

// The main store's current state; null without a store.
std::shared_ptr<const core::App::State> currentState() {
  const auto& store = eventTableStore();
  return store ? store->state() : nullptr;
}

// The stream open in the main store now, which a render may see before the screen's own reaction
// to the switch has run.
std::string currentOpenStreamId() {
  const auto state = currentState();
  return state ? openStreamId(*state) : std::string();
}

void dismissHud() {
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
}

}  // namespace event_table_detail

// The three requests are given by position: the active stream and older pages go through the
// installed ports, while the first page runs on the main actor.
EventStreamViewController::Requests EventStreamViewController::serviceRequests() {
  using event_table_detail::onInstalledPorts;
  return Requests{onInstalledPorts(&core::fetchActiveStream),
                  [](Done done) { runFetchEventsOnMainActor(std::move(done)); },
                  onInstalledPorts(&core::fetchOlderEvents)};
}

EventStreamViewController::EventStreamViewController(
    Tag, std::shared_ptr<const StreamEventItemBuilder> builder)
    : welcomeScrollContentView_(std::make_shared<ui::View>()),
      fadeTransitioner_(std::make_shared<shell::FullScreenFader>()),
      builder_(std::move(builder)) {
  welcomeScrollContentView_->setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<EventStreamViewController> EventStreamViewController::make(
    std::shared_ptr<const StreamEventItemBuilder> builder) {
  // The presenter is made here rather than in the constructor because it takes a weak pointer to
  // the screen, which needs the shared_ptr to exist first. Being weak, it does not keep the screen
  // alive.
  auto screen = std::make_shared<EventStreamViewController>(Tag{}, std::move(builder));
  // An empty zone is the device's own, followed as it changes.
  screen->dataSource_ = std::make_shared<DataSource>(uikit::SharedPresenter(
      EventStreamPresenter::make(std::string(), std::weak_ptr<ui::ViewController>(screen))));
  return screen;
}

// This works only on a screen owned by a shared_ptr, which make guarantees once it returns.
std::shared_ptr<EventStreamViewController> EventStreamViewController::self() {
  return std::static_pointer_cast<EventStreamViewController>(shared_from_this());
}

std::optional<ui::CGFloat> EventStreamViewController::cachedHeight(const std::string& key) {
  // A lookup by key also makes that height the most recently used one.
  const auto* height = heightCache_.find(key);
  return height ? std::optional<ui::CGFloat>(*height) : std::nullopt;
}

const std::function<void()>& EventStreamViewController::throttleDidScroll() {
  // The function is built on the first call with a fresh LastRun and the typing interval; later
  // calls return the same function.
  if (!throttleDidScroll_) {
    throttleDidScroll_ =
        EncounterViewController::throttle(std::make_shared<EncounterViewController::LastRun>(),
                                          EncounterViewController::kTypingInterval, [] {});
  }
  return *throttleDidScroll_;
}

// ---- lifecycle

void EventStreamViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (const auto& store = event_table_detail::eventTableStore()) {
    // streamId_ is set before the first reload so that the flags below go to the stream that is
    // open.
    streamId_ = event_table_detail::openStreamId(*store->state());
  }
  layOutTable();
  layOutWelcome();
  configureTableView();
  // After a full reload, no cell still shows content from before, so heights marked dropped may be
  // cached again.
  tableView_->reloadData();
  droppedHeights_.clear();
  event_table_detail::dispatchFlag(streamId_, event_table_detail::Flag::isScrolledToBottom(true));
  setUpPinnedBanner();
}

void EventStreamViewController::layOutTable() {
  const auto& root = view();
  root->addSubview(tableView_);
  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = root->safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      tableView_->topAnchor().constraintEqualTo(guide->topAnchor()),
      tableView_->leadingAnchor().constraintEqualTo(guide->leadingAnchor()),
      tableView_->trailingAnchor().constraintEqualTo(guide->trailingAnchor()),
      tableView_->bottomAnchor().constraintEqualTo(guide->bottomAnchor()),
  });
}

void EventStreamViewController::layOutWelcome() {
  const auto& root = view();
  const auto& scroll = welcomeScrollView_;
  const auto& content = welcomeScrollContentView_;
  root->addSubview(scroll);
  scroll->addSubview(content);
  content->addSubview(welcomeView_);
  for (const auto& v : {std::static_pointer_cast<ui::View>(scroll), content,
                        std::static_pointer_cast<ui::View>(welcomeView_)}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  welcomeTop_ = content->topAnchor().constraintEqualTo(scroll->topAnchor());
  ui::LayoutConstraint::activate({
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      welcomeTop_,
      content->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scroll->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(scroll->bottomAnchor()),
      content->widthAnchor().constraintEqualTo(scroll->widthAnchor()),
      welcomeView_->leftAnchor().constraintEqualTo(content->leftAnchor()),
      welcomeView_->topAnchor().constraintEqualTo(content->topAnchor()),
      welcomeView_->widthAnchor().constraintEqualTo(content->widthAnchor()),
      welcomeView_->heightAnchor().constraintEqualTo(content->heightAnchor()),
  });
  scroll->setContentInset({kWelcomeInset, 0, kWelcomeInset, 0});
  welcomeView_->setContentHuggingPriority(ui::LayoutPriority::defaultHigh(),
                                          ui::LayoutAxis::vertical);
}

void EventStreamViewController::configureTableView() {
  auto& table = *tableView_;
  // Flipping the table vertically puts row 0, the newest, at the bottom of the screen, and the
  // last row at the top.
  table.setTransform(ui::AffineTransform::scale(1, -1));
  table.setScrollsToTop(false);
  // The table holds its data source weakly; dataSource_ keeps it alive.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(dataSource_));
  table.setDelegate(self());
  table.setAllowsSelection(true);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  // Automatic heights with an estimate are the fallback; heightForRowAt returns cached heights
  // when it has them.
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kEstimatedRowHeight);
  // Cells must be registered before any reload dequeues them, which is why this runs before the
  // reload in viewDidLoad.
  EventStreamPresenter::registerCells(table);
}

void EventStreamViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The first fetch marks the stream as being read when it completes; the second only refreshes
  // and ignores completion.
  refreshActiveStream(streamId_);
  if (requests_.fetchActiveStream) requests_.fetchActiveStream(nullptr);
  // Subscribing on every appearance does not stack subscriptions, because viewDidDisappear cancels
  // them all.
  observeStore();
}

void EventStreamViewController::observeStore() {
  const auto& store = event_table_detail::eventTableStore();
  if (!store) return;
  const std::weak_ptr<EventStreamViewController> weak = self();
  // Delivery on the main queue keeps all UI work on main. The weak capture keeps the subscription,
  // which the screen owns, from keeping the screen alive.
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak](const StatePtr& state) {
        if (const auto screen = weak.lock()) screen->handleState(state, screen->prevState_);
      })
      .store(cancellables_);
}

// Once the open stream is fresh, the patient counts as reading it.
void EventStreamViewController::refreshActiveStream(const std::string& streamId) {
  if (!requests_.fetchActiveStream) return;
  // The stream id is captured by value, so the flags go to the stream that was asked for even if
  // another one opens before the fetch completes. The capture of the screen keeps it alive until
  // then.
  requests_.fetchActiveStream([screen = self(), streamId] {
    event_table_detail::dispatchFlag(streamId, event_table_detail::Flag::messageReceived(false));
    event_table_detail::dispatchFlag(streamId, event_table_detail::Flag::viewedThisSession(true));
    event_table_detail::dispatchFlag(streamId, event_table_detail::Flag::isBeingViewed(true));
  });
}

void EventStreamViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The first page is fetched with the HUD only for an open stream that has no cached events yet.
  if (needsInitialLoad()) startInitialLoad();
  uikit::deselectSelectedRow(*tableView_, uikit::transitionsAnimate());
  // Each appearance ends with the table fading to full opacity.
  ui::View::animate(kTableFade, [table = tableView_] { table->setAlpha(1); });
}

bool EventStreamViewController::needsInitialLoad() const {
  const auto& store = event_table_detail::eventTableStore();
  if (!store) return false;
  const auto state = store->state();
  const auto& stream = event_table_detail::openStream(*state);
  // With no stream open there is nothing to load.
  return stream && !state->cachedEventStreams->contains(stream->id);
}

// The HUD stays until the first page has come or failed.
void EventStreamViewController::startInitialLoad() {
  // Only a copy of the request is captured, not the screen. dismissHud is passed as the
  // completion, so the HUD closes when the page arrives or fails.
  uikit::runOnMain([fetchEvents = requests_.fetchEvents] {
    if (const auto hud = uikit::installedHud()) hud->showThemed(true);
    if (fetchEvents) fetchEvents(&event_table_detail::dismissHud);
  });
}

void EventStreamViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  event_table_detail::dispatchFlag(streamId_, event_table_detail::Flag::isBeingViewed(false));
  // In the flipped table, an offset below kReadOffset means the newest rows were in view, so the
  // received-message flag is cleared.
  if (tableView_->contentOffset().y < kReadOffset) {
    event_table_detail::dispatchFlag(streamId_, event_table_detail::Flag::messageReceived(false));
  }
  // After this, state changes reach the screen only once it appears again.
  cancellables_.cancelAll();
}

void EventStreamViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  const ui::CGFloat scrollHeight = welcomeScrollView_->bounds().height();
  const ui::CGFloat panelHeight = welcomeView_->bounds().height();
  if (!welcomeTop_) return;
  // A short panel is centred vertically. For example, a 600-point scroll view, a 200-point panel
  // and a 20-point top inset give a constant of 300 − 100 − 20 = 180. A panel at least as tall as
  // the scroll view is pinned to the top, and the indicators flash to show that it scrolls.
  if (panelHeight < scrollHeight) {
    welcomeTop_->setConstant(scrollHeight / 2 - panelHeight / 2 -
                             welcomeScrollView_->contentInset().top);
  } else {
    welcomeScrollView_->flashScrollIndicators();
    welcomeTop_->setConstant(0);
  }
}

// ---- state

void EventStreamViewController::handleState(const StatePtr& state, const StatePtr& previous) {
  // Without a state there is nothing to do, and prevState_ is not changed.
  if (!state) return;
  const auto screen = self();
  const auto& active = *state->activeStream;
  // Render runs before the stream reaction, so a render during a stream switch still sees the old
  // streamId_.
  core::DoWithVersion(screen, active.events, [&] { render(*state); });
  core::DoWithVersion(screen, active.encounterTransfer, [&] { transferChanged(*state); });
  core::DoWithVersion(screen, active.stream, [&] { streamChanged(*state, previous); });
  core::DoWithVersion(screen, state->currentUser, [&] { currentUserChanged(*state); });
  // prevState_ is updated last, so streamChanged compares against the state delivered before this
  // one.
  prevState_ = state;
}

void EventStreamViewController::transferChanged(const core::App::State& state) {
  using Succeeded = model::Encounter::Succeeded;
  // Only a transfer that succeeded pops the screen.
  if (!std::holds_alternative<Succeeded>(state.activeStream->encounterTransfer.value())) return;
  if (const auto navigation = navigationController()) {
    navigation->popViewController(uikit::transitionsAnimate());
  }
}

void EventStreamViewController::streamChanged(const core::App::State& state,
                                              const StatePtr& previous) {
  // If the open stream is unchanged, the banner's closed state is kept. On a switch from "a" to
  // "b", "a" is marked not viewed, "b" is refreshed, and the banner may show again for "b". On the
  // first state, with no previous one, only the refresh runs.
  streamId_ = event_table_detail::openStreamId(state);
  if (previous) {
    const std::string previousId = event_table_detail::openStreamId(*previous);
    if (previousId == streamId_) return;
    event_table_detail::dispatchFlag(previousId, event_table_detail::Flag::isBeingViewed(false));
  }
  refreshActiveStream(streamId_);
  bannerClosed_ = false;
}

void EventStreamViewController::render(const core::App::State& state) {
  const auto& active = *state.activeStream;
  const auto& events = active.events.value();
  updatePagingFooter(state);
  updateWelcome(state);
  // While events are still on their way and none have come, the previous rows stay as they are.
  if (!events.empty() || active.allLoaded) {
    updateTable(events);
    dismissHudIfCached(state);
  }
  // The banner is checked on every render, whatever happened to the table.
  updateHIEBanner();
}

void EventStreamViewController::updatePagingFooter(const core::App::State& state) {
  const auto& active = *state.activeStream;
  // An empty footer is used once all pages are loaded or nothing is shown. Otherwise an existing
  // LoadingView is kept as it is, and a new one is made only when it is missing.
  if (active.allLoaded || active.events.value().empty()) {
    tableView_->setTableFooterView(std::make_shared<ui::View>(ui::Rect{}));
    return;
  }
  if (std::dynamic_pointer_cast<uikit::LoadingView>(tableView_->tableFooterView())) return;
  auto footer = uikit::LoadingView::make({0, 0, tableView_->bounds().width(), kFooterHeight});
  footer->setBackgroundColor(tableView_->backgroundColor());
  tableView_->setTableFooterView(std::move(footer));
}

void EventStreamViewController::updateWelcome(const core::App::State& state) {
  const auto& user = state.currentUser.value();
  welcomeView_->setTitle(user ? user->firstName : std::string());
  const auto& stream = event_table_detail::openStream(state);
  welcomeView_->setMessage(stream ? stream->plan.config.welcomeMessage : std::string());
  const auto& active = *state.activeStream;
  // The panel shows only when every page has loaded and there are still no events.
  setWelcomeVisible(active.allLoaded && active.events.value().empty());
  const auto& picture = welcomeView_->imageView();
  // The panel itself is not read aloud. VoiceOver reads the picture, labelled with the welcome
  // word, then the title and then the message.
  welcomeView_->setIsAccessibilityElement(false);
  picture->setIsAccessibilityElement(true);
  picture->setAccessibilityTraits(ui::accessibilityTraitImage);
  picture->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::welcomeTitle, "WELCOME"));
  welcomeView_->setAccessibilityElements(std::vector<std::shared_ptr<ui::View>>{
      picture, welcomeView_->titleLabel(), welcomeView_->messageTextView()});
}

void EventStreamViewController::setWelcomeVisible(bool visible) {
  // Hidden is set at once, so on hiding the fade to 0 is not seen; only showing fades in visibly.
  welcomeScrollView_->setHidden(!visible);
  ui::View::animate(kWelcomeFade,
                    [scroll = welcomeScrollView_, visible] { scroll->setAlpha(visible ? 1 : 0); });
}

void EventStreamViewController::dismissHudIfCached(const core::App::State& state) {
  // The HUD is dismissed here only once the open stream's events are in the cache.
  if (!state.cachedEventStreams->contains(event_table_detail::openStreamId(state))) return;
  uikit::runOnMain(&event_table_detail::dismissHud);
}

// Every change reloads the whole table; a large one (a page) waits for the next turn of the main
// queue so that the state delivery stays short. Rows whose content changed lose their height.
void EventStreamViewController::updateTable(
    const std::vector<std::shared_ptr<const model::StreamEvent>>& events) {
  if (!dataSource_) return;
  // Rows, reuse identifiers and slots are built in one pass, so rowSlots_ stays index-aligned with
  // the rows given to the data source.
  auto rows = builder_->build(events);
  uikit::DataSource<model::StreamEventItem, std::string_view>::Section pairs;
  pairs.reserve(rows.size());
  rowSlots_.clear();
  rowSlots_.reserve(rows.size());
  for (const auto& row : rows) {
    pairs.emplace_back(row, reuseIdentifier(row));
    rowSlots_.push_back(RowHeightCache::slotOf(row));
  }
  const auto steps = dataSource_->dataSource().update(0, std::move(pairs));
  // The diff needs the old rows, so rows_ is replaced only after this loop. A key is marked
  // dropped so that a cell still on screen with the old content cannot cache its height again
  // before the reload.
  for (const auto& update : uikit::eventRowUpdates(rows_, rows, steps)) {
    if (auto key = rowCacheKey(update.value)) {
      heightCache_.erase(*key);
      droppedHeights_.insert(std::move(*key));
    }
  }
  rows_ = std::move(rows);
  const auto insertions = static_cast<std::size_t>(
      std::count_if(steps.begin(), steps.end(), [](const auto& step) { return step.isInsert(); }));
  // Up to kImmediateInsertions insertions reload at once. A larger change is queued, and it is
  // skipped if the screen has gone away by then.
  if (insertions <= kImmediateInsertions) {
    reloadAndReport();
    return;
  }
  uikit::runOnMain([weak = std::weak_ptr<EventStreamViewController>(self())] {
    if (const auto screen = weak.lock()) screen->reloadAndReport();
  });
}

void EventStreamViewController::reloadAndReport() {
  tableView_->reloadData();
  // After the reload every visible cell shows current content, so the dropped set can be emptied.
  droppedHeights_.clear();
  event_table_detail::dispatchFlag(streamId_, event_table_detail::Flag::isScrolledToBottom(true));
}

// ---- table

const model::StreamEventItem* EventStreamViewController::row(ui::IndexPath indexPath) const {
  // The result is null without a data source or for an index path the data source does not hold.
  if (!dataSource_) return nullptr;
  const auto* pair = dataSource_->dataSource().item(indexPath);
  return pair ? &pair->first : nullptr;
}

std::optional<ui::CGFloat> EventStreamViewController::heightForRowAt(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
  if (const auto* shown = row(indexPath)) {
    // The slot computed at build time is used only for section 0 rows within the last build. Any
    // other row's slot is computed from the row itself.
    const bool built = indexPath.section == 0 && indexPath.row < rowSlots_.size();
    if (const auto* height = built ? heightCache_.find(*shown, rowSlots_[indexPath.row])
                                   : heightCache_.find(*shown)) {
      return *height;
    }
  }
  // With no cached height, the table's automatic dimension applies.
  return tableView.rowHeight();
}

// The oldest event is the second-to-last row (the last is always its day's separator): showing it
// asks for the page before it.
void EventStreamViewController::willDisplay(ui::TableView&, ui::TableViewCell&,
                                            ui::IndexPath indexPath) {
  const auto* shown = row(indexPath);
  const auto* shownEvent = shown ? std::get_if<model::StreamEventRow>(shown) : nullptr;
  if (shownEvent == nullptr || !shownEvent->event) return;
  // For example, with rows [e3, e2, e1, separator], only showing e1 at index 2 asks for the older
  // page.
  const auto rows = dataSource_->dataSource().rows(static_cast<std::int64_t>(indexPath.section));
  // A section with fewer than two rows has no event in the second-to-last place.
  if (!rows || rows->size() < 2) return;
  const auto* candidate = std::get_if<model::StreamEventRow>(&(*rows)[rows->size() - 2].first);
  if (candidate == nullptr || !candidate->event || !(*candidate->event == *shownEvent->event)) {
    return;
  }
  // The completion is ignored; the older events arrive through the store.
  if (requests_.fetchOlderEvents) requests_.fetchOlderEvents(nullptr);
}

void EventStreamViewController::didEndDisplaying(ui::TableView&, ui::TableViewCell& cell,
                                                 ui::IndexPath) {
  // Heights are taken as cells leave the screen, when their frames hold the laid-out height.
  cacheHeight(cell);
}

// Only event cells carry a key, so the cell itself tells an event row, also when the rows have
// already been replaced by a reload.
void EventStreamViewController::cacheHeight(ui::TableViewCell& cell) {
  const ui::CGFloat height = cell.frame().height();
  const auto* cacheable = dynamic_cast<CacheableCell*>(&cell);
  // Cells with zero height, cells without a key, and cells whose key was reset on reuse are
  // skipped.
  if (height <= 0 || cacheable == nullptr || !cacheable->cellCacheKey()) return;
  const auto& key = *cacheable->cellCacheKey();
  // A kept height is not overwritten. A key dropped in this update is refused until the next
  // reload clears the dropped set.
  if (heightCache_.contains(key) || droppedHeights_.contains(key)) return;
  heightCache_.put(key, height);
}

void EventStreamViewController::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  const auto* selected = row(indexPath);
  const auto* eventRow = selected ? std::get_if<model::StreamEventRow>(selected) : nullptr;
  if (eventRow == nullptr || !eventRow->event) return;
  const auto& event = eventRow->event;
  // Progress notes open the note screen and messages open their image; every other type does
  // nothing.
  switch (event->type) {
    case model::StreamEventType::progressNote:
      showProgressNote(event);
      return;
    case model::StreamEventType::message:
      showImage(*event);
      return;
    default:
      return;
  }
}

void EventStreamViewController::scrollViewDidScroll(ui::ScrollView&) {}

// The note is pushed on a phone; on a pad it comes up as a form sheet in a navigation controller
// of its own, styled like the host's.
void EventStreamViewController::showProgressNote(
    const std::shared_ptr<const model::StreamEvent>& note) {
  // Without a navigation controller the note is not shown.
  const auto navigation = navigationController();
  if (!navigation) return;
  auto screen =
      records::ProgressNoteViewController::make(EventStreamPresenter::make(std::string()));
  // Patient and plan come from the stream that is open in the store. Without a store they are left
  // unset.
  if (const auto& store = event_table_detail::eventTableStore()) {
    const auto& stream = event_table_detail::openStream(*store->state());
    screen->setPatient(stream ? stream->patient : nullptr);
    screen->setPlan(stream ? std::optional<std::string>(stream->plan.name) : std::nullopt);
  }
  screen->setProgressNote(note);
  const bool animated = uikit::transitionsAnimate();
  if (traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    auto wrapper = uikit::styled(screen);
    wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
    navigation->present(wrapper, animated);
  } else {
    navigation->pushViewController(screen, animated);
  }
}

void EventStreamViewController::showImage(const model::StreamEvent& event) {
  const auto* content = std::get_if<model::ImageAttachmentContent>(&event.metadata);
  if (content == nullptr || !content->attachment) return;
  const auto& attachment = *content->attachment;
  std::shared_ptr<uikit::ImageViewController> viewer;
  // An image already in memory is shown first. Otherwise the large version's url is used if it has
  // one, then the attachment's own url, then an empty string, which the validity check below must
  // reject.
  if (attachment.image) {
    viewer = uikit::ImageViewController::make(*attachment.image);
  } else {
    const std::string address = attachment.large && attachment.large->url
                                    ? *attachment.large->url
                                    : attachment.url.value_or(std::string());
    // An address that fails the check shows nothing.
    if (!uikit::isValidImageAddress(address)) return;
    viewer = uikit::ImageViewController::make(address);
  }
  viewer->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::imageAccessibilityAnnouncement,
                       "Full screen photo. Tap to dismiss"));
  viewer->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  present(viewer, uikit::transitionsAnimate());
}

// ---- banners

void EventStreamViewController::setUpPinnedBanner() {
  // The conversation hosts the banner on every device.
  pinnedBanner_ = shell::addPinnedBanner(self(), false);
}

bool EventStreamViewController::needsHIEConsent() const {
  const auto state = event_table_detail::currentState();
  if (!state) return false;
  const auto& user = state->currentUser.value();
  const auto& stream = event_table_detail::openStream(*state);
  // Without a user, an open stream or a patient, no consent is needed.
  if (!user || !stream || !stream->patient) return false;
  const std::int64_t patientId = stream->patient->id;
  // When the patient is the user, the user's own flag decides. Otherwise the matching dependent's
  // flag decides, null dependents are skipped, and a patient who is neither gives false.
  if (user->id == patientId) return user->needsHIEConsent;
  const auto dependent = std::find_if(user->dependents.begin(), user->dependents.end(),
                                      [&](const auto& d) { return d && d->id == patientId; });
  return dependent != user->dependents.end() && (*dependent)->needsHIEConsent;
}

void EventStreamViewController::updateHIEBanner() {
  const auto state = event_table_detail::currentState();
  const auto& customer = state ? state->customer.value() : nullptr;
  // A banner closed on this stream, a missing customer, or consent switched off hides the banner.
  // This goes through hideHIEBanner, so it is recorded as a close on the stream open now.
  if (bannerClosed_ || !customer || !customer->hieConsentEnabled) {
    hideHIEBanner();
    return;
  }
  const bool needed = needsHIEConsent();
  if (hieBanner_) {
    // A banner of a stream whose patient needs no consent would open someone else's form. Nobody
    // closed it, so the stream it came from shows it again.
    if (!needed) slideHIEBannerOut();
    return;
  }
  // A new banner is made only when none is present and consent is needed.
  if (needed) showHIEBanner();
}

void EventStreamViewController::showHIEBanner() {
  const auto& root = view();
  const auto banner = StreamBannerView::make();
  root->addSubview(banner);
  hieBanner_ = banner;
  banner->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = root->safeAreaLayoutGuide();
  // The banner starts at the hidden top and is animated to the shown top below. Its height is
  // capped at a share of the root's height at the time it is shown.
  hieBannerTop_ = banner->topAnchor().constraintEqualTo(root->topAnchor(), kBannerHiddenTop);
  ui::LayoutConstraint::activate({
      banner->leadingAnchor().constraintEqualTo(guide->leadingAnchor(), kBannerSideInset),
      banner->trailingAnchor().constraintEqualTo(guide->trailingAnchor(), -kBannerSideInset),
      hieBannerTop_,
      banner->heightAnchor().constraintLessThanOrEqualToConstant(root->bounds().height() *
                                                                 kBannerMaximumHeightShare),
  });
  // Both actions hold the screen weakly, so the banner does not keep the screen alive.
  const std::weak_ptr<EventStreamViewController> weak = self();
  banner->configure(
      texts::localized(texts::EventStreamStrings::hieBannerMessage,
                       "We\xE2\x80\x99ve updated our HIE Data Sharing Policy"),
      texts::localized(texts::EventStreamStrings::hieBannerButtonTitle, "NEEDS REVIEW"),
      [weak] {
        if (const auto screen = weak.lock()) screen->hideHIEBanner();
      },
      [weak] {
        if (const auto screen = weak.lock()) screen->showHIEConsentForm();
      });
  // The constraint change and the layout happen inside the spring animation, so the banner slides
  // in.
  ui::View::animate(kBannerSlide, 0, kBannerDamping, 0, ui::animationOptionNone, [&] {
    hieBannerTop_->setConstant(kBannerShownTop);
    root->layoutIfNeeded();
  });
  // An event with no button type records that the banner was shown.
  sendBannerEvent(std::nullopt);
}

// A close: once the banner has slid out, it stays away from the stream open now.
void EventStreamViewController::hideHIEBanner() {
  if (!hieBanner_) return;
  // Records the stream open at the moment of the close. hieBannerClosed compares it with the
  // stream open when the slide ends.
  bannerClosedOn_ = event_table_detail::currentOpenStreamId();
  slideHIEBannerOut();
}

// Only the end of the latest slide-out counts: one started meanwhile takes the banner over.
void EventStreamViewController::slideHIEBannerOut() {
  if (!hieBanner_) return;
  // bannerLeaving_ stops currentUserChanged from starting a close while the slide is under way.
  bannerLeaving_ = true;
  const std::weak_ptr<EventStreamViewController> weak = self();
  // Each slide gets a number. For example, if slides 3 and 4 have started, slide 3's completion
  // sees 4 in bannerHides_ and is ignored.
  const auto hide = ++bannerHides_;
  ui::View::animate(
      kBannerSlide, 0, kBannerDamping, 0, ui::animationOptionNone,
      [weak] {
        if (const auto screen = weak.lock()) screen->layoutAfterBannerUpdate();
      },
      [weak, hide](bool finished) {
        const auto screen = weak.lock();
        if (screen && hide == screen->bannerHides_) screen->hieBannerClosed(finished);
      });
}

void EventStreamViewController::layoutAfterBannerUpdate() {
  // Moving to the hidden top and laying out inside the animation block is what makes the slide
  // animate.
  if (hieBannerTop_) hieBannerTop_->setConstant(kBannerHiddenTop);
  view()->layoutIfNeeded();
}

// A slide-out never leaves the banner out of sight yet still there: an interrupted one brings it
// back. The banner counts as closed only when it was closed on the stream open as it ends, and
// whatever that stream needs shows at once instead of at its next render.
void EventStreamViewController::hieBannerClosed(bool finished) {
  if (!hieBanner_) return;
  bannerLeaving_ = false;
  // exchange clears the recorded close in either case, so an interrupted close does not count
  // later. A slide-out with no close leaves nullopt, which never equals a stream id.
  const auto closedOn = std::exchange(bannerClosedOn_, std::nullopt);
  if (!finished) {
    // An interrupted slide puts the banner back at its shown top.
    hieBannerTop_->setConstant(kBannerShownTop);
    view()->layoutIfNeeded();
    return;
  }
  hieBanner_->removeFromSuperview();
  hieBanner_.reset();
  hieBannerTop_.reset();
  // For example, if the banner was closed on "a" but "b" is open when the slide ends,
  // bannerClosed_ is false and the check below may show "b"'s banner.
  bannerClosed_ = closedOn == event_table_detail::currentOpenStreamId();
  // The banner is checked again only while the screen is subscribed, that is, between observeStore
  // and viewDidDisappear.
  if (!cancellables_.empty()) updateHIEBanner();
}

// Consent given closes the banner. A banner already sliding out (a close, or a switch to a stream
// that needs none) ends as its slide began: a refresh of the profile within it would close the
// banner on the stream open now, which never showed it.
void EventStreamViewController::currentUserChanged(const core::App::State&) {
  // The banner is closed only when one is shown, it is not already leaving, and its patient no
  // longer needs consent.
  if (!hieBanner_ || bannerLeaving_ || needsHIEConsent()) return;
  hideHIEBanner();
}

void EventStreamViewController::showHIEConsentForm() {
  const auto state = event_table_detail::currentState();
  const auto& stream = state ? event_table_detail::openStream(*state) : nullptr;
  if (!stream || !stream->patient) return;
  const std::int64_t patientId = stream->patient->id;
  const std::weak_ptr<EventStreamViewController> weak = self();
  // The HUD shows while the form loads. The completion moves to the main queue and dismisses the
  // HUD even if the screen has gone away.
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  core::getHIEConsentForm(
      uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), patientId,
      [weak, patientId](std::optional<model::ActionMessages> form) {
        platform::Runtime::shared()->mainQueue()->async([weak, patientId, form = std::move(form)] {
          event_table_detail::dismissHud();
          if (const auto screen = weak.lock()) screen->consentFormLoaded(patientId, form);
        });
      });
  // The review event is sent when the form is asked for, not when it arrives.
  sendBannerEvent("needs_review");
}

void EventStreamViewController::consentFormLoaded(
    std::int64_t patientId, const std::optional<model::ActionMessages>& form) {
  // A missing form, or a form with no screens, is logged at debug level and nothing is shown; the
  // HUD was already dismissed.
  if (!form || !form->form || form->form->screens.empty()) {
    logging::Logger::log([] { return std::string("Not parsed properly"); }, logging::LogType::debug,
                         logging::LogCategory::none, "showHIEConsentForm()");
    return;
  }
  const std::weak_ptr<EventStreamViewController> weak = self();
  // The model starts with no answers for the patient. Its callback moves to the main queue,
  // dismisses the HUD, and hides the banner as a close on the stream open at that moment.
  auto model = std::make_shared<forms::ActionMessageFormModel>(
      *form, forms::FormModel::Answers{}, patientId, [weak] {
        platform::Runtime::shared()->mainQueue()->async([weak] {
          event_table_detail::dismissHud();
          if (const auto screen = weak.lock()) screen->hideHIEBanner();
        });
      });
  // Only the form's first screen is built here.
  const auto first = std::make_shared<forms::ActionMessageFormScreenVC>(form->form->screens.front(),
                                                                        std::move(model));
  const auto wrapper = uikit::styled(first);
  // The form is shown as a form sheet on a pad and full screen on a phone.
  wrapper->setModalPresentationStyle(traitCollection().userInterfaceIdiom ==
                                             ui::UserInterfaceIdiom::pad
                                         ? ui::ModalPresentationStyle::formSheet
                                         : ui::ModalPresentationStyle::fullScreen);
  present(wrapper, uikit::transitionsAnimate());
}

void EventStreamViewController::sendBannerEvent(std::optional<std::string> buttonType) {
  const auto state = event_table_detail::currentState();
  // Without a store state, no event is sent.
  if (!state) return;
  const auto& user = state->currentUser.value();
  const auto& stream = event_table_detail::openStream(*state);
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = "chat_stream";
  // The patient type is worked out from the user's id and the open stream's patient id; either may
  // be missing.
  metadata.patientType = std::string(core::analyticsPatientType(
      user ? std::optional(user->id) : std::nullopt,
      stream && stream->patient ? std::optional(stream->patient->id) : std::nullopt));
  metadata.activityType = "hie_consent";
  metadata.buttonType = std::move(buttonType);
  core::SegmentPayload payload;
  payload.eventName = "instream_system_message";
  payload.metadata = std::move(metadata);
  // The sender is created on the first event and reused for every later one.
  if (!analytics_) {
    analytics_ =
        std::make_shared<core::ServiceAnalyticsSender>(uikit::ThemeConfiguration::container());
  }
  core::sendSegmentEvent(payload, *analytics_);
}

}  // namespace halvoran::conversation
