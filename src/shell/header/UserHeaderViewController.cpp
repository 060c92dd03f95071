/*
 * Keeps the home header in step with the main store and opens screens from it. On load it builds
 * its views and subscribes to the store. Each published state goes through stateDidChange, which
 * re-runs updateHeader only for inputs with a new version but recomputes the bell's count every
 * time. updateHeader sets which controls are visible and shows the selected dependent or the
 * signed-in user, recording that person's id in currentPatientId_. Taps use that id and the makers
 * given at construction to build the family picker, settings or notification centre, and opening
 * the centre also sends an analytics event.
 */
#include "shell/header/UserHeaderViewController.h"

#include <string>
#include <utility>

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/SplitViewController.h"
#include "uikit/HostNavigation.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {

namespace user_header_detail {
// Values sent with the notification-centre event; kOpenDetail is prefixed to the unread count, so
// 3 unread gives the detail "open:3".
constexpr const char* kEventName = "product_patient_care";
constexpr const char* kPageName = "patient_stream_selector";
constexpr const char* kNotificationCenter = "notification_center";
constexpr const char* kOpenDetail = "open:";

// Looked up in the UI kit's container on every call rather than kept by the header; every caller
// treats a null result as having no store.
const std::shared_ptr<core::AppStore>& headerMainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Null when no store is registered, so callers check it before reading.
core::AppStore::StatePtr currentState() {
  const auto& store = headerMainStore();
  return store ? store->state() : nullptr;
}

// False until the customer record has loaded and whenever its in-app notifications flag is off;
// both the bell's visibility and its count follow this.
bool notificationsEnabled(const core::App::State& state) {
  const auto& customer = state.customer.value();
  return customer && customer->inAppNotificationsEnabled;
}

// The unread count stored under the patient's id; 0 when none is stored.
std::int64_t unreadCount(const core::App::State& state, std::int64_t patientId) {
  // Counts are keyed by the id as decimal text, so patient 42 is looked up under "42".
  const auto& counts = *state.notificationCounts;
  const auto found = counts.find(std::to_string(patientId));
  return found == counts.end() ? 0 : found->second;
}

bool isPad() {
  // Read from the main screen's trait collection at each call, not from the header's own view.
  return ui::Screen::main().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}

std::string patientName(const model::Patient& patient) {
  // The display first name wins when set: display "Sam", first "Samuel" and last "Lee" give "Sam
  // Lee".
  return patient.displayFirstName.value_or(patient.firstName) + " " + patient.lastName;
}
}  // namespace user_header_detail

UserHeaderViewController::UserHeaderViewController(Tag, UserHeaderScreenMakers makers,
                                                   std::shared_ptr<core::AnalyticsSender> analytics)
    : makers_(std::move(makers)), analytics_(std::move(analytics)) {
  // Seeds the shown id from the signed-in user before any state arrives, so a bell tap before the
  // first publish still has an id; showPerson replaces it with a dependent's id once one is
  // selected.
  if (const auto state = user_header_detail::currentState()) {
    if (const auto& user = state->currentUser.value()) currentPatientId_ = user->id;
  }
}

std::shared_ptr<UserHeaderViewController> UserHeaderViewController::make(
    UserHeaderScreenMakers makers, std::shared_ptr<core::AnalyticsSender> analytics) {
  // Without a sender a service-backed one is built from the UI kit's container, so a header made
  // through make always has analytics_ set.
  if (!analytics) {
    analytics =
        std::make_shared<core::ServiceAnalyticsSender>(uikit::ThemeConfiguration::container());
  }
  return std::make_shared<UserHeaderViewController>(Tag{}, std::move(makers), std::move(analytics));
}

std::shared_ptr<UserHeaderViewController> UserHeaderViewController::self() {
  // Works only once the header is owned by a shared_ptr; the protected Tag keeps outside callers
  // on make, which provides that ownership.
  return std::static_pointer_cast<UserHeaderViewController>(shared_from_this());
}

void UserHeaderViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The views must exist before subscribing, because the store sends its current state at once and
  // stateDidChange writes to them.
  setupViews();
  observeStore();
}

// The subscription lives as long as the header and holds it weakly; states arrive on the main
// queue, the current one first.
void UserHeaderViewController::observeStore() {
  const auto& store = user_header_detail::headerMainStore();
  // Without a store the header is never updated and keeps its initial views.
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = std::weak_ptr(self())](const core::AppStore::StatePtr& state) {
        // A state arriving after the header is gone is dropped.
        if (const auto header = weak.lock()) header->stateDidChange(*state);
      })
      .store(cancellables_);
}

// Each reaction runs once per version the header has not seen; the badge follows every state.
void UserHeaderViewController::stateDidChange(const core::App::State& state) {
  const auto header = self();
  const auto& models = *state.models;
  core::DoWithVersion(header, models.redDots, [&] {
    // The red dot has its own reaction, so a red-dot change does not redo the whole header.
    family_->setShowRedDot(models.redDots.value().showFamilyButtonRedDot);
  });
  // One refresh serves five inputs; when several change in one state it runs once per changed
  // input, each time from the whole state.
  const auto refresh = [&] { updateHeader(state); };
  core::DoWithVersion(header, state.config, refresh);
  core::DoWithVersion(header, state.customer, refresh);
  core::DoWithVersion(header, state.currentUser, refresh);
  core::DoWithVersion(header, state.currentDependent, refresh);
  core::DoWithVersion(header, models.streamViewModels, refresh);
  // Not guarded by any version, so the badge is recomputed on every state.
  updateNotificationBadge(state);
}

void UserHeaderViewController::updateHeader(const core::App::State& state) {
  const auto& config = state.config.value();
  // A missing config hides the gear, as does enableSettings returning false.
  settingsView_->setHidden(!(config && config->enableSettings()));
  // shouldShowFamilyButton reads the store's current state, not the `state` passed in.
  family_->setHidden(!shouldShowFamilyButton());
  notificationBadgeButton_->setHidden(!user_header_detail::notificationsEnabled(state));
  showPerson(state);
}

void UserHeaderViewController::showPerson(const core::App::State& state) {
  const auto& user = state.currentUser.value();
  // A selected dependent takes precedence: their avatar and name lead, the user's small avatar
  // shows beside them, and the bell and taps then act for the dependent's id.
  if (const auto& dependent = state.currentDependent.value()) {
    currentPatientId_ = dependent->id;
    avatar_->configure(dependent->profileImageUrl, dependent->initials);
    nameLabel_->setText(dependent->name);
    lilAvatar_->setHidden(false);
    if (user) lilAvatar_->configure(user->profileImageUrl, user->initials);
    return;
  }
  if (user) {
    avatar_->configure(user->profileImageUrl, user->initials);
    nameLabel_->setText(user_header_detail::patientName(*user));
    currentPatientId_ = user->id;
  } else {
    // With neither person the avatar is cleared, the label gets a single space and
    // currentPatientId_ keeps its last value.
    avatar_->configure(std::nullopt, std::nullopt);
    nameLabel_->setText(" ");
  }
  lilAvatar_->setHidden(true);
}

void UserHeaderViewController::updateNotificationBadge(const core::App::State& state) {
  if (!user_header_detail::notificationsEnabled(state)) {
    notificationBadgeButton_->updateBadge(0);
    return;
  }
  std::optional<std::int64_t> shown;
  // Same precedence as showPerson: the dependent's count when one is selected, else the user's,
  // else 0.
  if (const auto& dependent = state.currentDependent.value()) {
    shown = dependent->id;
  } else if (const auto& user = state.currentUser.value()) {
    shown = user->id;
  }
  notificationBadgeButton_->updateBadge(shown ? user_header_detail::unreadCount(state, *shown) : 0);
}

bool UserHeaderViewController::shouldShowFamilyButton() const {
  const auto state = user_header_detail::currentState();
  if (!state) return false;
  const auto& user = state->currentUser.value();
  if (!user) return false;
  const auto& customer = state->customer.value();
  // Family is offered when the user already has dependents or the customer allows linking, and
  // then only if the config enables dependents; no dependents with linking off gives false even
  // with dependents enabled.
  const bool family =
      !user->dependents.empty() || (customer && customer->isDependentLinkingEnabled);
  const auto& config = state->config.value();
  return family && config && config->enableDependents();
}

void UserHeaderViewController::presentFromHeader(const ui::ViewControllerPtr& wrapper) {
  const auto split = splitViewController();
  // A split without columns falls through to presenting from the header.
  if (split && !split->viewControllers().empty()) {
    const auto& first = split->viewControllers().front();
    // Marks the first column as the presentation context before presenting the wrapper from it as
    // a form sheet.
    first->setDefinesPresentationContext(true);
    wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
    first->present(wrapper, uikit::transitionsAnimate());
    return;
  }
  present(wrapper, uikit::transitionsAnimate());
}

void UserHeaderViewController::showFamilyPicker() {
  // The feature is checked again at tap time, since the button's visibility was set from an
  // earlier state.
  if (!shouldShowFamilyButton() || !makers_.familyPicker) return;
  const auto picker =
      makers_.familyPicker(uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
  if (picker) presentFromHeader(uikit::styled(picker));
}

// The settings open over the host's navigation: pushed onto it on a phone, in a form sheet of
// their own on a pad. The host's controller itself keeps its presentation style.
void UserHeaderViewController::presentSettings() {
  const auto host = uikit::hostNavigationController();
  if (!host || !makers_.settings) return;
  const auto settings = makers_.settings();
  if (!settings) return;
  if (!user_header_detail::isPad()) {
    host->pushViewController(settings, uikit::transitionsAnimate());
    return;
  }
  // On a pad the settings are wrapped in a styled controller built with the host and presented by
  // the host.
  const auto wrapper = uikit::styled(host, settings);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  host->present(wrapper, uikit::transitionsAnimate());
}

void UserHeaderViewController::inAppNotificationBadgeButtonTapped() {
  // No id is known until a signed-in user or dependent has been seen; until then the tap does
  // nothing, not even the event.
  if (!currentPatientId_) return;
  const auto patientId = *currentPatientId_;
  if (makers_.notificationCentre) {
    if (const auto centre = makers_.notificationCentre(patientId)) {
      presentFromHeader(uikit::styled(centre));
    }
  }
  // The event is sent whether or not a centre was presented, with the unread count read at tap
  // time; a missing state counts as 0.
  const auto state = user_header_detail::currentState();
  const auto count = state ? user_header_detail::unreadCount(*state, patientId) : 0;
  trackNotificationCenterEvent(user_header_detail::kNotificationCenter,
                               user_header_detail::kOpenDetail + std::to_string(count));
}

void UserHeaderViewController::trackNotificationCenterEvent(const std::string& buttonType,
                                                            const std::string& detail) {
  namespace events = user_header_detail;
  const auto state = events::currentState();
  // If the shown id, state, sender, user or customer is missing, the event is dropped without
  // notice.
  if (!currentPatientId_ || !state || !analytics_) return;
  const auto& user = state->currentUser.value();
  const auto& customer = state->customer.value();
  if (!user || !customer) return;
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = events::kPageName;
  // The patient type is derived from the signed-in user's id together with the shown id.
  metadata.patientType = std::string(core::analyticsPatientType(user->id, currentPatientId_));
  metadata.activityType = events::kNotificationCenter;
  metadata.customerId = customer->id;
  metadata.buttonType = buttonType;
  metadata.detail = detail;
  core::sendSegmentEvent(core::SegmentPayload{events::kEventName, std::move(metadata)},
                         *analytics_);
}

}  // namespace halvoran::shell
