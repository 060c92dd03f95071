/*
 * Hosts the whole session: a status strip on top, and under it either the signed-out screen or the
 * signed-in root, which is the home, or on a pad a split of home and conversation. Each of the
 * three is built lazily and cached in a member. observeStore subscribes to the main store on the
 * main queue; handle then reacts once per new version of access, activity, config, reachability,
 * current user and error. Content changes go through showChild and switchChild, which fade in the
 * new content. Losing access runs endSession, which closes the library's screens and discards the
 * signed-in content. On load, the device language may also update the patient's profile.
 */
#include "shell/root/SessionViewController.h"

#include <algorithm>
#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "conversation/EncounterViewController.h"
#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/SecStore.h"
#include "core/versions/DoWithVersion.h"
#include "halvoran/HalvoranConfig.h"
#include "halvoran/HalvoranDelegate.h"
#include "logging/Logger.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/Transitions.h"
#include "settings/SettingsTableViewController.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/root/MainSplitViewController.h"
#include "shell/status/GlobalStatusViewController.h"
#include "shell/unauthenticated/UnauthenticatedViewController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/alerts/AlertWaitQueue.h"
#include "uikit/controllers/LibraryPresentations.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace session_view_controller_detail {

// Resolved on every call and can be null; every caller checks before use.
std::shared_ptr<core::AppStore> mainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// The text is moved into the closure that the logger calls for the message.
void logLanguage(std::string text) {
  logging::Logger::log([text = std::move(text)] { return text; }, logging::LogType::info,
                       logging::LogCategory::none, "detectPreferredLanguage()");
}

// Used both to compare with the device code and as the value sent to the profile; unknown maps to
// "unknown".
std::string_view languageText(model::LanguageType language) {
  switch (language) {
    case model::LanguageType::english:
      return "en";
    case model::LanguageType::spanish:
      return "es";
    case model::LanguageType::unknown:
      break;
  }
  return "unknown";
}

// The language part of the device's most preferred language ("es" of "es-MX"); empty when the
// device names none.
std::string deviceLanguageCode() {
  const auto languages = platform::systemFacts().preferredLanguages;
  if (languages.empty()) return {};
  const auto& first = languages.front();
  // Example: "pt_BR" gives "pt"; "en" has no separator, so find returns npos and substr keeps the
  // whole string.
  return first.substr(0, first.find_first_of("-_"));
}

}  // namespace session_view_controller_detail

// Removes the font-size observer that viewDidLoad registered with this as its owner.
SessionViewController::~SessionViewController() {
  ui::NotificationCenter::defaultCenter().removeObservers(this);
}

std::shared_ptr<SessionViewController> SessionViewController::self() {
  // Needs the controller to be owned by a shared_ptr; shared_from_this throws std::bad_weak_ptr
  // otherwise.
  return std::static_pointer_cast<SessionViewController>(shared_from_this());
}

const std::shared_ptr<GlobalStatusViewController>& SessionViewController::statusController() {
  // Until this first call, statusController_ is null, and the comparisons in content and
  // switchChild see no strip.
  if (!statusController_) {
    statusController_ =
        std::make_shared<GlobalStatusViewController>(GlobalStatusViewController::schedulerTimers());
  }
  return statusController_;
}

const std::shared_ptr<UnauthenticatedViewController>& SessionViewController::unauthenticatedVC() {
  if (!unauthenticatedVC_) unauthenticatedVC_ = std::make_shared<UnauthenticatedViewController>();
  return unauthenticatedVC_;
}

// Cached until endSession clears it or systemFontDidChange replaces it.
const ui::ViewControllerPtr& SessionViewController::rootViewController() {
  if (!rootViewController_) rootViewController_ = makeRootViewController();
  return rootViewController_;
}

void SessionViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The current config is applied before the first store emission, so the style and the title are
  // right at once.
  if (const auto store = session_view_controller_detail::mainStore())
    applyConfig(store->state()->config.value());
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));

  const auto& strip = statusController();
  view()->addSubview(strip->view());
  strip->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Only the horizontal edges are pinned here; switchChild then keeps the strip above each new
  // content.
  ui::LayoutConstraint::activate({
      strip->view()->leftAnchor().constraintEqualTo(view()->leftAnchor()),
      strip->view()->rightAnchor().constraintEqualTo(view()->rightAnchor()),
  });
  // addChild before didMove, following the order that view controller containment expects.
  addChild(strip);
  strip->didMove(self());

  observeStore();
  ui::NotificationCenter::defaultCenter().addObserver(
      ui::notifications::contentSizeCategoryDidChange, nullptr,
      [weak = std::weak_ptr(self())](const ui::Notification&) {
        if (const auto screen = weak.lock()) screen->systemFontDidChange();
      },
      this);
  detectPreferredLanguage();
}

void SessionViewController::observeStore() {
  const auto store = session_view_controller_detail::mainStore();
  if (!store) return;
  // The subscription lives in cancellables_ and ends with the controller; delivery on the main
  // queue keeps handle on the main thread.
  cancellables_.insert(store->publisher()
                           .receive(platform::Runtime::shared()->mainQueue())
                           .sink([weak = std::weak_ptr(self())](const StatePtr& state) {
                             if (const auto screen = weak.lock()) screen->handle(state);
                           }));
}

// Each reaction runs once per new version of its field.
void SessionViewController::handle(const StatePtr& state) {
  const auto me = self();
  core::DoWithVersion(me, state->access, [&] {
    const bool signedIn = state->access.value() == core::App::Access::authenticated;
    // Only a change from signed in to signed out ends the session; each pass then records the new
    // access state.
    if (signedIn_ && !signedIn) endSession();
    signedIn_ = signedIn;
    showChild(*state);
  });
  // An access change met while the application was inactive is shown once it is active again.
  core::DoWithVersion(me, state->appActiveState, [&] {
    if (state->appActiveState.value() == core::App::AppActiveState::active) showChild(*state);
  });
  core::DoWithVersion(me, state->config, [&] { applyConfig(state->config.value()); });
  core::DoWithVersion(me, state->reachable,
                      [&] { reauthenticateIfNeeded(state->reachable.value()); });
  // Any new current user makes the store rebuild the stream view models.
  core::DoWithVersion(me, state->currentUser, [] {
    if (const auto store = session_view_controller_detail::mainStore()) {
      store->dispatch(core::App::Action::updateStreamViewModels());
    }
  });
  // An error is handled only when the state carries one, and then once per version of it.
  if (state->error) {
    core::DoWithVersion(me, *state->error, [&] { presentErrorAlert(state->error->value()); });
  }
}

void SessionViewController::showChild(const core::App::State& state) {
  // While the app is inactive nothing changes; the appActiveState reaction calls this again once
  // the app is active.
  if (state.appActiveState.value() == core::App::AppActiveState::inactive) return;
  const bool signedIn = state.access.value() == core::App::Access::authenticated;
  const ui::ViewControllerPtr target =
      signedIn ? rootViewController() : ui::ViewControllerPtr(unauthenticatedVC());
  // A content that a later switch began to fade out is faded in again.
  if (content() == target && target->view()->alpha() == 1) return;
  switchChild(target);
}

// The last child that is not the strip, because switchChild appends each new content at the end of
// the children.
ui::ViewControllerPtr SessionViewController::content() const {
  const auto& all = children();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (*it != statusController_) return *it;
  }
  return nullptr;
}

// Nothing of the patient waits for a fade, a transition or the application's return; only the
// signed-out content that follows does.
void SessionViewController::endSession() {
  // Drops the alerts still waiting to be shown from this controller, so none of them appears after
  // sign-out.
  uikit::AlertWaitQueue::shared().dropWaitingFrom(*this);
  closeLibraryScreens();
  discardSignedInContent();
}

namespace session_view_controller_detail {

// The controller at the bottom of everything `controller` is shown in: the window's root.
ui::ViewControllerPtr outermost(ui::ViewControllerPtr controller) {
  // Climbs through parents first and presenters second, until neither exists.
  while (true) {
    auto up = controller->parent();
    if (!up) up = controller->presentingViewController();
    if (!up) return controller;
    controller = std::move(up);
  }
}

// The root and what is pushed above it on the host's navigation.
std::vector<ui::ViewControllerPtr> libraryStack(const ui::ViewControllerPtr& root) {
  const auto navigation = root->navigationController();
  // A root that is not on any navigation stack is the whole library stack by itself.
  if (!navigation) return {root};
  const auto& stack = navigation->viewControllers();
  const auto at = std::find(stack.begin(), stack.end(), root);
  if (at == stack.end()) return {root};
  return {at, stack.end()};
}

}  // namespace session_view_controller_detail

// Climbs the parent chain of the presented controller. At the top of each chain it accepts a
// library presentation, or else continues from that controller's presentation source; the walk
// ends when the source is null.
bool SessionViewController::isLibraryScreen(const ui::ViewControllerPtr& presented,
                                            const std::vector<ui::ViewControllerPtr>& library) {
  for (auto controller = presented; controller;) {
    if (std::find(library.begin(), library.end(), controller) != library.end()) return true;
    if (auto up = controller->parent()) {
      controller = std::move(up);
      continue;
    }
    if (uikit::presentedByLibrary(*controller)) return true;
    controller = controller->presentationSource();
  }
  return false;
}

// Every presentation context of the window is walked, the host's and the library's own (the pad's
// home column presents its sheets from itself); the host's navigation goes down to its first
// screen. What the host presented itself stays. Without animation: nothing waits, and a screen
// already on its way out (a sheet the patient is closing, a pop) is gone now too, not when its
// animation ends.
void SessionViewController::closeLibraryScreens() {
  // The library stack is read before anything is closed, while the navigation still holds it.
  const auto library = session_view_controller_detail::libraryStack(self());
  std::vector<std::pair<ui::ViewControllerPtr, ui::ViewControllerPtr>> shown;
  session_view_controller_detail::outermost(self())->forEachPresentation(
      [&](const ui::ViewControllerPtr& presenter, const ui::ViewControllerPtr& presented) {
        if (isLibraryScreen(presented, library)) shown.emplace_back(presenter, presented);
      });
  // The highest first, so that what a closing screen presents from its own tree goes too.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const auto& [presenter, presented] = *it;
    // The dismissal runs only if the presenter still presents that screen; finishNow runs in every
    // case, to end a dismissal already under way.
    if (presenter->presentedViewController() == presented) presenter->dismiss(false);
    ui::Transitions::finishNow(*presenter);
  }
  // Only the host's navigation is popped, and the root view controller it keeps is the first
  // screen.
  if (const auto navigation = navigationController()) {
    navigation->popToRootViewController(false);
    ui::Transitions::finishNow(*navigation);
  }
}

// Every content but the signed-out one leaves, also one still fading out after a text-size change.
// The next sign-in makes a new home in the next configuration's colours.
void SessionViewController::discardSignedInContent() {
  // Cleared first, so that the next showChild builds a new root.
  rootViewController_ = nullptr;
  // The children are copied because removeFromParent changes the list while it is walked.
  const auto all = children();
  for (const auto& child : all) {
    if (child == statusController_ || child == unauthenticatedVC_) continue;
    child->willMove(nullptr);
    if (const auto& shown = child->viewIfLoaded()) shown->removeFromSuperview();
    child->removeFromParent();
  }
  uikit::Styles::emptyColorCache();
}

// The new content fades in under the strip over 0.25 s while the old one fades out and leaves.
void SessionViewController::switchChild(const ui::ViewControllerPtr& controller) {
  const auto& root = view();
  // Coming back while it fades out, the controller goes to the end of the children again.
  if (controller->parent() == self()) controller->removeFromParent();
  const auto& incoming = controller->view();
  incoming->setAlpha(0);
  root->addSubview(incoming);
  // The strip stays above the incoming view, which was just added on top.
  root->bringSubviewToFront(statusController()->view());
  incoming->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The content runs from the safe area's top to the bottom edge and spans the full width.
  ui::LayoutConstraint::activate({
      incoming->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor()),
      incoming->leftAnchor().constraintEqualTo(root->leftAnchor()),
      incoming->rightAnchor().constraintEqualTo(root->rightAnchor()),
      incoming->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  // Laid out now, so the fade does not also animate the view from an empty frame.
  incoming->layoutIfNeeded();

  ui::ViewControllerPtr old;
  // old is the first non-strip child in order; with a single content, that is the one being
  // replaced.
  for (const auto& child : children()) {
    if (child != statusController_) {
      old = child;
      break;
    }
  }
  if (old) old->willMove(nullptr);
  controller->willMove(self());
  addChild(controller);
  // A controller whose view never loaded has nothing to fade out, and its view is not forced to
  // load here.
  const auto outgoing = old && old->isViewLoaded() ? old->view() : nullptr;
  ui::View::animate(
      kSwitchDuration,
      [outgoing, incoming] {
        if (outgoing) outgoing->setAlpha(0);
        incoming->setAlpha(1);
      },
      [weak = std::weak_ptr(self()), old, outgoing, controller](bool) {
        const auto screen = weak.lock();
        // A later switch may have made the old content the content again.
        if (!screen || screen->content() != old) {
          if (outgoing) outgoing->removeFromSuperview();
          if (old) old->removeFromParent();
        }
        // didMove is sent only if the controller is still this screen's child once the fade ends.
        if (screen && controller->parent() == screen) controller->didMove(screen);
      });
}

ui::ViewControllerPtr SessionViewController::makeRootViewController() {
  const auto tableView = uikit::StyledTableView::make({}, ui::TableViewStyle::grouped);
  auto home = PatientStreamPickerViewController::make(
      PatientStreamPickerViewController::scheduledTimerFactory(), tableView);
  // Any idiom other than pad gets the home alone; a pad gets the home beside a new conversation
  // controller.
  if (ui::Screen::main().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) {
    return home;
  }
  auto split = std::make_shared<MainSplitViewController>();
  split->setViewControllers({std::move(home), conversation::EncounterViewController::make()});
  return split;
}

// A null config is ignored. The style is also set on the parent, so the host around this screen
// follows it.
void SessionViewController::applyConfig(const core::App::State::ConfigPtr& config) {
  if (!config) return;
  const auto style = config->overrideUserInterfaceStyle();
  setOverrideUserInterfaceStyle(style);
  if (const auto host = parent()) host->setOverrideUserInterfaceStyle(style);
  const auto& item = navigationItem();
  item->setTitle(config->title());
  const auto items = config->rightBarButtonItems();
  // Missing items become an empty list, which clears earlier buttons.
  item->setRightBarButtonItems(items ? *items : HalvoranConfig::BarButtonItems{});
}

void SessionViewController::reauthenticateIfNeeded(std::optional<bool> reachable) {
  // Only an explicit false stops here; an unknown reachability (nullopt) still goes on to the
  // checks below.
  if (reachable == false) return;
  const auto& container = uikit::ThemeConfiguration::container();
  const auto secStore = container.resolve(core::DI::Name::secStore);
  if (!secStore || !secStore->jwt()) return;
  const auto store = session_view_controller_detail::mainStore();
  // Authentication runs only with a stored JWT and no current user in the store.
  if (!store || store->state()->currentUser.value()) return;
  core::authenticateCurrentUser(container, uikit::installedEffectPorts());
}

void SessionViewController::presentErrorAlert(const net::CError& error) {
  const auto builder = uikit::alertBuilder()->init(self(), error.title, error.message,
                                                   ui::AlertControllerStyle::alert);
  const auto& alert = builder->alert();
  // A 401 gets Cancel, plus Sign Out when the config enables log-out; every other error gets a
  // single OK.
  if (error.httpStatus == net::HTTPStatus::unauthorized) {
    alert->addAction(
        builder->actionBuilder(texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
                               ui::AlertActionStyle::cancel, nullptr));
    const auto store = session_view_controller_detail::mainStore();
    // The config is read from the store at the moment the alert is built.
    const auto config = store ? store->state()->config.value() : nullptr;
    if (config && config->enableUserLogOut()) {
      alert->addAction(builder->actionBuilder(
          texts::localized(texts::SharedStrings::signOutButtonTitle, "Sign Out"),
          ui::AlertActionStyle::destructive, [weak = std::weak_ptr(self())](ui::AlertAction&) {
            if (const auto screen = weak.lock()) screen->signOut();
          }));
    }
  } else {
    alert->addAction(
        builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                               ui::AlertActionStyle::cancel, nullptr));
  }
  builder->present();
}

void SessionViewController::signOut() {
  if (const auto store = session_view_controller_detail::mainStore())
    store->dispatch(core::App::Action::logOut());
  const auto ports = uikit::installedEffectPorts();
  // The delegate is told only when the ports provide a delegate getter and it returns one.
  if (const auto delegate = ports.delegate ? ports.delegate() : nullptr) delegate->userLoggedOut();
}

void SessionViewController::systemFontDidChange() {
  // Both contents are replaced, and the next showChild switches to the new ones; the old content
  // stays until that switch fades it out.
  rootViewController_ = makeRootViewController();
  unauthenticatedVC_ = std::make_shared<UnauthenticatedViewController>();
  if (const auto store = session_view_controller_detail::mainStore()) {
    store->dispatch(core::App::Action::userChangedSystemFont());
  }
}

void SessionViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::ViewController::traitCollectionDidChange(previous);
  // Any trait change, such as light or dark mode, empties the cache so that colours are resolved
  // again.
  uikit::Styles::emptyColorCache();
}

void SessionViewController::presentSettings() {
  const auto navigation = navigationController();
  // Settings are pushed only when this screen is inside a navigation controller.
  if (!navigation) return;
  navigation->pushViewController(std::make_shared<settings::SettingsTableViewController>(),
                                 uikit::transitionsAnimate());
}

void SessionViewController::detectPreferredLanguage() {
  const auto store = session_view_controller_detail::mainStore();
  if (!store) return;
  const auto user = store->state()->currentUser.value();
  if (!user) return;
  std::optional<model::LanguageType> stored;
  // stored stays nullopt without preferences, so the comparison below cannot skip the update.
  if (user->preferences) stored = user->preferences->preferredLanguageType;

  const auto code = session_view_controller_detail::deviceLanguageCode();
  session_view_controller_detail::logLanguage("Device preferred language: " + code);
  // Example: stored spanish gives "es", and a device code of "es" from "es-MX" matches it, so
  // nothing is sent.
  if (stored && code == session_view_controller_detail::languageText(*stored)) {
    session_view_controller_detail::logLanguage(
        "Preferred language and device default language are the same. Skipping preferred "
        "language update...");
    return;
  }
  // A substring test checked in order, English first; an empty code matches neither and falls to
  // the unknown branch.
  if (code.find("en") != std::string::npos) {
    session_view_controller_detail::logLanguage("Updating profile preferred language to English");
    sendPreferredLanguage(model::LanguageType::english);
  } else if (code.find("es") != std::string::npos) {
    session_view_controller_detail::logLanguage("Updating profile preferred language to Spanish");
    sendPreferredLanguage(model::LanguageType::spanish);
    // The prompt is shown straight after the update is sent, without waiting for its result.
    presentSpanishLanguagePrompt();
  } else {
    session_view_controller_detail::logLanguage("Unknown device language set: " + code);
  }
}

// The customer is asked for whatever the update's outcome.
void SessionViewController::sendPreferredLanguage(model::LanguageType language) {
  // Sends {"preferences":{"preferred_language":"<code>"}}, with the code taken from languageText.
  boost::json::object preferences;
  preferences["preferred_language"] = session_view_controller_detail::languageText(language);
  boost::json::object fields;
  fields["preferences"] = std::move(preferences);
  core::ProfileAttributes attrs;
  attrs.fields = std::make_shared<const boost::json::object>(std::move(fields));
  const auto& container = uikit::ThemeConfiguration::container();
  const auto ports = uikit::installedEffectPorts();
  core::updateProfile(container, ports, std::move(attrs), false,
                      [&container, ports](const std::variant<bool, net::CError>&) {
                        // The customer is fetched again whether the update succeeded or failed;
                        // the result is not looked at.
                        core::fetchCustomer(container, ports);
                      });
}

// The alert has no title and one OK action that only closes it.
void SessionViewController::presentSpanishLanguagePrompt() {
  const auto builder = uikit::alertBuilder()->init(
      self(), std::nullopt,
      texts::localized(
          texts::SessionViewControllerStrings::languageChangeAlertMessage,
          "\u201DWe\u2019ve detected Spanish is your preferred language. Real-time translations "
          "will be enabled for your chat messages and progress notes. Due to 3rd party "
          "technology limitations, translation errors may occur.\u201C"),
      ui::AlertControllerStyle::alert);
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                             ui::AlertActionStyle::cancel, nullptr));
  builder->present();
}

}  // namespace halvoran::shell
