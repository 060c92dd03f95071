// What the home screen does beyond showing its content: opening conversations, the card screens,
// the requested openings of the labs and the notification centre, the card events and the
// single-sign-on e-mail form.
#include <string>
#include <utility>

#include "conversation/EncounterViewController.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "logging/Logger.h"
#include "model/CostAndQuality.h"
#include "model/Customer.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/SplitViewController.h"
#include "records/care/CostAndQualityVC.h"
#include "records/goals/GoalActions.h"
#include "records/goals/PatientGoalsViewController.h"
#include "records/labs/PatientLabsViewController.h"
#include "records/notifications/InAppNotificationsViewController.h"
#include "shell/home/HomeScreenDetail.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {

namespace home_actions_detail {

// Page name shared by the three card events.
constexpr const char* kCardPageName = "patient_stream_selector";

// The open stream's id; empty when none is open.
std::string activeStreamId(const core::App::State& state) {
  const auto& active = state.activeStream->stream.value();
  // The empty string stands for "no stream" to callers, which compare ids and test for empty.
  return active ? active->id : std::string();
}

bool conversationOnTop(const std::shared_ptr<ui::NavigationController>& navigation) {
  // True only when the top controller is an encounter, so a conversation already shown is not
  // pushed again.
  return navigation && std::dynamic_pointer_cast<conversation::EncounterViewController>(
                           navigation->topViewController()) != nullptr;
}

// Loads the open stream's events; nobody waits for the answer.
void startFetchEvents() {
  core::fetchEvents(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts());
}

// The organisation record in the main store now; null before it has loaded.
std::shared_ptr<const model::Customer> currentCustomer() {
  const auto state = home_screen_detail::homeCurrentState();
  return state ? state->customer.value() : nullptr;
}

// The signed-in patient with care guidance; null otherwise.
std::shared_ptr<const model::Patient> careGuidancePatient() {
  const auto state = home_screen_detail::homeCurrentState();
  const auto& user = state ? state->currentUser.value() : nullptr;
  // A user without cost-and-quality data counts as none, so the care card tap does nothing.
  if (!user || !user->costAndQuality) return nullptr;
  return user;
}

}  // namespace home_actions_detail

using home_screen_detail::homeCurrentState;
using home_screen_detail::homeIsPad;
using home_screen_detail::homeMainStore;

// ---- row taps

void PatientStreamPickerViewController::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  // Each section has its own action; taps in any other section are ignored.
  switch (indexPath.section) {
    case streams:
      return tapStreamCard(indexPath.row);
    case costAndQuality:
      return showCareGuidance();
    case goals:
      return showGoals();
    case medicalRecords:
      return showLabs();
    default:
      return;
  }
}

std::optional<core::StreamViewModel> PatientStreamPickerViewController::streamCard(
    std::size_t row) const {
  const auto rows = streamsDataSource_.dataSource().rows(streams);
  // An out-of-range row or a section with no rows gives nothing instead of reading past the rows.
  if (!rows || row >= rows->size()) return std::nullopt;
  return (*rows)[row].first;
}

// On a pad the stream already open in the second column stays as it is.
void PatientStreamPickerViewController::tapStreamCard(std::size_t row) {
  const auto model = streamCard(row);
  if (!model) return;
  if (homeIsPad()) {
    const auto state = homeCurrentState();
    // Compared by the card's own id: tapping the card matching the open stream on a pad neither
    // reselects it nor dispatches again.
    if (state && home_actions_detail::activeStreamId(*state) == model->id) return;
  }
  if (tableView_) {
    // Selects without animation or scrolling, so the highlight matches the tap at once.
    tableView_->selectRow(ui::IndexPath{streams, row}, false, ui::TableViewScrollPosition::none);
  }
  // After the table's callback has finished.
  uikit::runOnMain([weak = weakSelf(), card = *model] {
    if (const auto screen = weak.lock()) screen->openStream(card);
  });
}

// ---- conversations

// The fetch is not ordered behind the switch: it may still read the stream open before, and the
// active-stream reaction loads the new one once it is in the state.
void PatientStreamPickerViewController::openStream(const core::StreamViewModel& model) {
  const auto& store = homeMainStore();
  if (!store) return;
  store->dispatch(
      core::EventStream::Action::setActiveStream(model.stream ? model.stream->id : model.id));
  home_actions_detail::startFetchEvents();
}

void PatientStreamPickerViewController::activeStreamDidChange(const core::App::State& state,
                                                              const StatePtr& previousState) {
  reloadTable();
  selectActiveStreamRow(state);
  const auto newId = home_actions_detail::activeStreamId(state);
  const bool onTop = home_actions_detail::conversationOnTop(navigationController());
  if (newId.empty()) return;
  // A first state with no previous one counts as a change.
  const bool changed =
      !previousState || home_actions_detail::activeStreamId(*previousState) != newId;
  // An unchanged id is acted on only until the first push, so the stream open at start is opened
  // once.
  if (!changed && handledActiveStreamAfterInitialization_) return;
  // Deferred to the main queue, and done even when the conversation is already on top.
  uikit::runOnMain(&home_actions_detail::startFetchEvents);
  // With the encounter on top only the events reload; the flag stays unset, so a later unchanged
  // state can still push.
  if (onTop) return;
  handledActiveStreamAfterInitialization_ = true;
  // The push waits until the current state handling has finished, and is skipped if the home is
  // gone.
  uikit::runOnMain([weak = weakSelf()] {
    if (const auto screen = weak.lock()) screen->showEncounter();
  });
}

void PatientStreamPickerViewController::showEncounter() {
  const auto encounter = conversation::EncounterViewController::make();
  // Inside a split view nothing is pushed from here.
  if (splitViewController()) return;
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(encounter, uikit::transitionsAnimate());
  }
}

// ---- card screens

void PatientStreamPickerViewController::showCareGuidance() {
  const auto user = home_actions_detail::careGuidancePatient();
  // The first stream card supplies the stream the care screen is tied to; with no cards the tap
  // does nothing.
  const auto first = streamCard(0);
  if (!user || !first) return;
  const auto& care = *user->costAndQuality;
  const auto screen =
      records::CostAndQualityVC::make(care.title, care.body, care.ssoURL, user->id,
                                      first->stream ? first->stream->id : first->id, analytics_);
  screen->setTitle(
      texts::localized(texts::PatientStreamStrings::inPersonSectionTitle, "In Person Care"));
  showCardScreen(screen);
  // The event is sent after the screen is shown, with the signed-in user's id.
  trackCareGuidanceCardTapped(user->id);
}

void PatientStreamPickerViewController::showGoals() {
  const auto customer = home_actions_detail::currentCustomer();
  // Goals need both a shown patient and the customer, whose empty-state text is passed to the
  // screen.
  if (!currentPatientId_ || !customer) return;
  const auto patientId = *currentPatientId_;
  const auto screen = records::PatientGoalsViewController::make(
      customer->emptyStatePatientGoalsText, patientId, analytics_);
  screen->setTitle(
      texts::localized(texts::PatientGoalsStrings::goalsNavigationTitleLabel, "Health Goals"));
  showCardScreen(screen);
  trackGoalsCardTapped(patientId);
}

void PatientStreamPickerViewController::showLabs() {
  if (!currentPatientId_) return;
  const auto patientId = *currentPatientId_;
  const auto screen = records::PatientLabsViewController::make(patientId, analytics_);
  screen->setTitle(texts::localized(texts::MedicalRecordsStrings::labsTitleLabel, "Labs"));
  showCardScreen(screen);
  // A phone keeps the request handled until the home shows again.
  if (homeIsPad()) handlePendingLabsNotificationAfterInitialization_ = false;
  trackLabsCardTapped(patientId);
}

// The handling ends also when nothing opens: only this call ends it, and a flag left set would
// turn away every later request for as long as the home lives.
void PatientStreamPickerViewController::showNotificationCenter() {
  if (currentPatientId_) {
    presentFormSheet(
        records::InAppNotificationsViewController::make(*currentPatientId_, analytics_));
  }
  handlePendingInAppNotificationAfterInitialization_ = false;
}

void PatientStreamPickerViewController::showCardScreen(const ui::ViewControllerPtr& screen) {
  // A pad always uses a form sheet; a phone pushes onto the home's navigation unless the home sits
  // in a split.
  if (homeIsPad()) return presentFormSheet(screen);
  if (splitViewController()) return;
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(screen, uikit::transitionsAnimate());
  }
}

void PatientStreamPickerViewController::presentFormSheet(const ui::ViewControllerPtr& screen) {
  const auto navigation = navigationController();
  // Without a navigation controller nothing is presented.
  if (!navigation) return;
  const auto wrapper = uikit::styled(screen);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

// ---- card events

void PatientStreamPickerViewController::trackCareGuidanceCardTapped(std::int64_t patientId) {
  // The three card events share the page name and patient id and differ only in the two names
  // passed here.
  records::trackPatientCare(
      records::patientCarePayload(home_actions_detail::kCardPageName, "cost_and_quality",
                                  "care_guidance_card", std::nullopt, patientId),
      analytics_);
}

void PatientStreamPickerViewController::trackGoalsCardTapped(std::int64_t patientId) {
  records::trackPatientCare(
      records::patientCarePayload(home_actions_detail::kCardPageName, "patient_goals", "goals_card",
                                  std::nullopt, patientId),
      analytics_);
}

void PatientStreamPickerViewController::trackLabsCardTapped(std::int64_t patientId) {
  records::trackPatientCare(
      records::patientCarePayload(home_actions_detail::kCardPageName, "patient_labs", "labs_card",
                                  std::nullopt, patientId),
      analytics_);
}

// ---- requested navigations

void PatientStreamPickerViewController::handlePendingLabsNavigation(const core::App::State& state) {
  // Acts only when a labs opening is requested and none is being handled, and only if the customer
  // allows lab ordering.
  if (!state.navigateToLabs.value() || handlePendingLabsNotificationAfterInitialization_) return;
  const auto customer = home_actions_detail::currentCustomer();
  if (!customer || !customer->labOrderingEnabled) return;
  // The flag is set and the request cleared before opening, so a state published by the dispatch
  // finds both and does not open labs a second time.
  handlePendingLabsNotificationAfterInitialization_ = true;
  homeMainStore()->dispatch(core::App::Action::navigateToLabsNext(false));
  showLabs();
}

void PatientStreamPickerViewController::handlePendingNotificationCenterNavigation(
    const core::App::State& state) {
  // Same guard as for labs, with the customer's in-app notifications flag in place of lab
  // ordering.
  if (!state.navigateToNotificationCenter.value() ||
      handlePendingInAppNotificationAfterInitialization_) {
    return;
  }
  const auto customer = home_actions_detail::currentCustomer();
  if (!customer || !customer->inAppNotificationsEnabled) return;
  // Set before the dispatch for the same reason as the labs flag; showNotificationCenter clears it
  // again.
  handlePendingInAppNotificationAfterInitialization_ = true;
  homeMainStore()->dispatch(core::App::Action::navigateToNotificationCenterNext(false));
  showNotificationCenter();
}

// ---- single-sign-on e-mail

// The record itself stays out of the log: only the id says whom the check was for.
void PatientStreamPickerViewController::showCaptureEmailSSOIfNeeded(
    const std::shared_ptr<const model::Patient>& user) {
  if (!user) return;
  logging::Logger::log(
      [id = user->id] { return "checking e-mail collection for user " + std::to_string(id); },
      logging::LogType::debug, logging::LogCategory::none,
      "showCaptureEmailSSOIfNeeded(withCurrentUser:)");
  // Every non-null user is logged, but only those flagged for e-mail collection get the form.
  if (!user->emailCollectionRequired) return;
  auto form = forms::AMModalFormBuilder::ssoEmailCollectionForm();
  // The model's own success action takes the progress overlay down on the main queue.
  auto model = std::make_shared<forms::AMModalModel>(std::move(form.actionMessages),
                                                     forms::FormModel::Answers{}, 0,
                                                     forms::FormModel::defaultSuccsessCallback());
  const auto modal = forms::AMModalVC::make(std::move(form.screen), std::move(model));
  // Shown over the current content with a cross-dissolve, so the home stays visible beneath the
  // form.
  modal->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
  modal->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
  present(modal, uikit::transitionsAnimate());
}

}  // namespace halvoran::shell
