/*
 * Shows the provider profile of the open stream in a grouped table and keeps it in step with the
 * app's main store. `make` supplies a presenter when none is given. The data source draws rows
 * through that presenter, which also serves as the table's delegate. While the screen is visible
 * it subscribes to the store on the main queue. Each state goes to `streamChanged`, which writes
 * the presenter's sections into the data source and reloads the table, and disappearing cancels
 * the subscription.
 */
#include "records/provider/ProviderProfileViewController.h"

#include <utility>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {

ProviderProfileViewController::ProviderProfileViewController(
    Tag, std::shared_ptr<ProviderProfilePresenter> presenter)
    : tableView_(std::make_shared<ui::TableView>(ui::Rect{}, ui::TableViewStyle::grouped)),
      dataSource_(std::make_shared<DataSource>(uikit::SharedPresenter(std::move(presenter)))) {}

std::shared_ptr<ProviderProfileViewController> ProviderProfileViewController::make(
    std::shared_ptr<ProviderProfilePresenter> presenter) {
  // A null presenter is replaced, so the data source and the delegate always have one.
  if (!presenter) presenter = std::make_shared<ProviderProfilePresenter>();
  return std::make_shared<ProviderProfileViewController>(Tag{}, std::move(presenter));
}

std::shared_ptr<ProviderProfileViewController> ProviderProfileViewController::self() {
  // This works only while a shared_ptr owns the controller, which `make` ensures.
  return std::static_pointer_cast<ProviderProfileViewController>(shared_from_this());
}

void ProviderProfileViewController::loadView() {
  // The table is the root view, so it fills the whole screen.
  setView(tableView_);
}

void ProviderProfileViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The cancel or back-arrow item is kept so that its own store observation can start and stop
  // with this screen's appearance.
  backButton_ = uikit::addCancelOrBackArrow(self());
  const auto dark = uikit::Styles::color(uikit::Styles::Color::backgroundDark);
  view()->setBackgroundColor(dark);
  tableView_->setBackgroundColor(dark);
  ProviderProfilePresenter::registerCells(*tableView_);
  tableView_->setAllowsSelection(false);
  tableView_->setAllowsMultipleSelection(false);
  tableView_->setRowHeight(ui::TableView::automaticDimension);
  tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
  tableView_->setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  // The data source is passed weakly, so dataSource_ is what keeps it alive. The delegate is the
  // same presenter the data source draws with.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(dataSource_));
  tableView_->setDelegate(dataSource_->presenter().weak().lock());
  setTitle(texts::localized(texts::ProviderStrings::detailsTitle, "Details"));
}

void ProviderProfileViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The subscription starts on each appearance and is cancelled in viewDidDisappear, so only one
  // is live. Without the cancel, returning to the screen would add a second.
  followStore();
  if (backButton_) backButton_->observeStore();
}

void ProviderProfileViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
  if (backButton_) backButton_->cancellables().cancelAll();
}

void ProviderProfileViewController::followStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a registered main store, nothing is subscribed and the table stays empty.
  if (!store) return;
  // The sink holds only a weak pointer, so the subscription does not keep the screen alive, and
  // states that arrive after it is gone are dropped.
  const std::weak_ptr<ProviderProfileViewController> weak = self();
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak](const std::shared_ptr<const core::App::State>& state) {
        if (const auto screen = weak.lock()) screen->streamChanged(*state);
      })
      .store(cancellables_);
}

// Each new version of the open stream, once for this screen, redraws both sections.
void ProviderProfileViewController::streamChanged(const core::App::State& state) {
  const auto& version = state.activeStream->stream;
  core::DoWithVersion(self(), version, [this, version] {
    presenter().setStream(version.value());
    const auto sections = presenter().sections();
    // Sections are written by index. With no provider, both get empty row lists, which clears
    // earlier rows before the reload.
    for (std::size_t section = 0; section < sections.size(); ++section) {
      dataSource_->dataSource().update(static_cast<std::int64_t>(section), sections[section]);
    }
    // The reload comes after every section is updated, so the table never draws a half-updated
    // profile.
    tableView_->reloadData();
  });
}

}  // namespace halvoran::records
