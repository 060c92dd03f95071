/*
 * Builds the data-sharing settings screen as a two-section table: section 0 holds the patient row
 * from primaryRows_, and section 1 holds the dependents from dependentRows_, whose header shows
 * only when that section has rows. Loading the decisions, sending an opt-out and fetching the
 * consent form each follow the same steps. They show the installed HUD, run a core effect with the
 * theme's container and ports, then hop back to the main queue and reach the screen through a weak
 * pointer, so a closed screen only drops the answer. optingOut_ is the state shared by the opt-out
 * path and cell building: it marks which row's button shows loading until optOutEnded clears it.
 * Row taps also send a click event through trackConsentClick.
 */
#include "settings/datasharing/DataSharingVC.h"

#include <boost/json.hpp>
#include <boost/url/parse.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileEffects.h"
#include "core/effects/RecordsEffects.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "forms/model/ActionMessageFormModel.h"
#include "logging/Logger.h"
#include "net/EmptyApiResponse.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

namespace data_sharing_screen_detail {

using Strings = texts::DataSharingStrings;
// The name under which presentDocumentViewer shows the consent document.
constexpr const char* kConsentFileName = "HIE_consent_pdf";

// Runs `work` on a later turn of the main queue.
void onMain(platform::Task work) {
  // Every effect callback in this file passes through here before touching views, and reloadLater
  // uses it to push the reload past the current turn.
  platform::Runtime::shared()->mainQueue()->async(std::move(work));
}

// Written only at the debug level or above.
void logHIEConsentFormNotParsed(std::string_view function,
                                logging::SourceLine where = logging::SourceLine::current()) {
  logging::Logger::log([] { return std::string("Not parsed properly"); }, logging::LogType::debug,
                       logging::LogCategory::none, function, where);
}

// An absolute address; the viewer finds out itself whether anything is there.
bool isDocumentAddress(const std::string& url) {
  return boost::urls::parse_uri(url).has_value();
}

// The body of an opt-out, held as a shared pointer to a const JSON object as net::Parameters takes
// it.
net::Parameters optOutBody() {
  return std::make_shared<const boost::json::object>(
      boost::json::object{{"hie_consent_decision", boost::json::object{{"decision", "opt_out"}}}});
}

}  // namespace data_sharing_screen_detail

// Tag is private, so outside code must go through make, while make_shared can still reach this
// public constructor.
DataSharingVC::DataSharingVC(Tag, std::shared_ptr<core::AnalyticsSender> analytics)
    : analytics_(std::move(analytics)) {}

std::shared_ptr<DataSharingVC> DataSharingVC::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  // A null sender is replaced here, so analytics_ has a target on every path through make.
  if (!analytics) {
    analytics =
        std::make_shared<core::ServiceAnalyticsSender>(uikit::ThemeConfiguration::container());
  }
  return std::make_shared<DataSharingVC>(Tag{}, std::move(analytics));
}

std::shared_ptr<DataSharingVC> DataSharingVC::self() {
  // shared_from_this needs the object to be owned by a shared_ptr, which make ensures; the cast is
  // valid because every instance is a DataSharingVC.
  return std::static_pointer_cast<DataSharingVC>(shared_from_this());
}

// ---- lifecycle

void DataSharingVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // Built before anything else, so applyHeaderFonts and viewForHeaderInSection never meet a null
  // dependents header.
  dependentsSectionHeader_ = makeDependentsHeader();
  setUpList(makeHIEExplanationHeader(), false);
  // The cell factory is registered before the fetch, so rows made from the answer can be dequeued.
  list_->table()->registerFactory(
      DataSharingTableViewCell::kReuseIdentifier,
      [](const std::string& id) { return DataSharingTableViewCell::make(id); });
  // The fetch comes last, once the list and its factory exist.
  fetchHIEConsentDecisions();
}

void DataSharingVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // A trait change can arrive before viewDidLoad has built the list and headers; then there is
  // nothing to restyle.
  if (!list_) return;
  applyHeaderFonts();
  // The reload lets the automatic header heights be measured again with the new font sizes.
  reloadTable();
}

// ---- set-up

std::shared_ptr<uikit::DefaultSectionHeader> DataSharingVC::makeHIEExplanationHeader() const {
  return makeSettingsListHeader(texts::localized(
      data_sharing_screen_detail::Strings::dataSharingPageTitleLabel,
      "Health Information Exchange (HIE) is a secure electronic network that allows your "
      "providers to access and share your health information."));
}

// Bold and larger, and close to the rows above it.
std::shared_ptr<uikit::DefaultSectionHeader> DataSharingVC::makeDependentsHeader() const {
  const auto text = texts::localized(
      data_sharing_screen_detail::Strings::dependentsSectionHeaderLabel, "Dependents");
  auto header = makeSettingsListHeader(text);
  header->topInset = kDependentsTopInset;
  const auto& label = header->label();
  label->setAccessibilityLabel(text);
  // The header text size is scaled by kDependentsFontFactor; for example, a 16-point size gives a
  // 24-point bold label.
  label->setFont(ui::Font::boldSystemFont(settingsListHeaderTextSize() * kDependentsFontFactor));
  // Makes the new top inset take effect on the next layout pass.
  header->setNeedsUpdateConstraints();
  return header;
}

// Repeats the fonts set when the headers were built, so both headers follow the current text size:
// regular for the main header, scaled bold for dependents.
void DataSharingVC::applyHeaderFonts() {
  const auto size = settingsListHeaderTextSize();
  mainSectionHeader_->label()->setFont(ui::Font::systemFont(size));
  dependentsSectionHeader_->label()->setFont(
      ui::Font::boldSystemFont(size * kDependentsFontFactor));
}

// ---- loading

void DataSharingVC::fetchHIEConsentDecisions() {
  const auto ports = uikit::installedEffectPorts();
  // The HUD is captured on its own below, so it is dismissed even when the screen is already gone.
  if (ports.hud) ports.hud->showThemed(true);
  core::getHIEConsentDecisions(
      uikit::ThemeConfiguration::container(), ports,
      [weak = std::weak_ptr(self()),
       hud = ports.hud](std::optional<model::HIEConsentPatient> answer) {
        data_sharing_screen_detail::onMain([weak, hud, answer = std::move(answer)] {
          if (hud) hud->dismissThemed();
          if (const auto screen = weak.lock()) screen->decisionsLoaded(answer);
        });
      });
}

void DataSharingVC::decisionsLoaded(const std::optional<model::HIEConsentPatient>& answer) {
  // The refresh spinner stops whatever the answer; updateTable then ignores a missing answer, so a
  // failure keeps the old rows.
  refreshControl_->endRefreshing();
  updateTable(answer);
}

void DataSharingVC::updateTable(const std::optional<model::HIEConsentPatient>& answer) {
  if (!answer) return;
  const std::string identifier = DataSharingTableViewCell::kReuseIdentifier;
  // The data-source section numbers match the table sections that numberOfRowsInSection asks them
  // for.
  primaryRows_->dataSource().update(0, {{*answer, identifier}});
  uikit::DataSource<model::HIEConsentPatient::HIEDependent>::Section dependents;
  // Each dependent becomes one row; with no dependents, section 1 is empty and its header
  // collapses.
  for (const auto& dependent : answer->dependents) dependents.emplace_back(dependent, identifier);
  dependentRows_->dataSource().update(1, std::move(dependents));
  reloadLater();
}

void DataSharingVC::reloadLater() {
  data_sharing_screen_detail::onMain([weak = std::weak_ptr(self())] {
    if (const auto screen = weak.lock()) screen->reloadTable();
  });
}

// ---- table

std::size_t DataSharingVC::numberOfSections(ui::TableView&) {
  // Always two sections, even when section 1 has no rows.
  return 2;
}

std::size_t DataSharingVC::numberOfRowsInSection(ui::TableView& tableView, std::size_t section) {
  switch (section) {
    case 0:
      return primaryRows_->numberOfRowsInSection(tableView, 0);
    case 1:
      return dependentRows_->numberOfRowsInSection(tableView, 1);
    default:
      return 0;
  }
}

std::shared_ptr<ui::TableViewCell> DataSharingVC::cellForRowAt(ui::TableView& tableView,
                                                               ui::IndexPath indexPath) {
  std::shared_ptr<ui::TableViewCell> cell;
  // Any other section leaves cell null, which the type check below turns into a blank cell.
  if (indexPath.section == 0) cell = primaryRows_->cellForRowAt(tableView, indexPath);
  if (indexPath.section == 1) cell = dependentRows_->cellForRowAt(tableView, indexPath);
  const auto row = std::dynamic_pointer_cast<DataSharingTableViewCell>(cell);
  // A blank cell keeps the table from getting null when a data source returns no cell or a cell of
  // another type.
  if (!row) return std::make_shared<ui::TableViewCell>();
  // The delegate is set on every dequeue because cells are reused across rows.
  row->setDelegate(self());
  const auto& person = row->patientModel();
  // Loading is recomputed here so a reused or newly scrolled-in cell matches optingOut_;
  // showOptOutLoading handles cells already on screen.
  row->optOutButton()->setLoading(optingOut_ && person && person->id == *optingOut_);
  return row;
}

std::shared_ptr<ui::View> DataSharingVC::viewForHeaderInSection(ui::TableView& tableView,
                                                                std::size_t section) {
  if (section == 0) return mainSectionHeader_;
  // The dependents header appears only when there are dependent rows; otherwise the height below
  // is 0.
  if (section == 1 && numberOfRowsInSection(tableView, 1) > 0) return dependentsSectionHeader_;
  return nullptr;
}

std::optional<ui::CGFloat> DataSharingVC::heightForHeaderInSection(ui::TableView& tableView,
                                                                   std::size_t section) {
  if (section == 0) return ui::TableView::automaticDimension;
  if (section == 1 && numberOfRowsInSection(tableView, 1) > 0) {
    return ui::TableView::automaticDimension;
  }
  return 0;
}

bool DataSharingVC::shouldHighlightRowAt(ui::TableView&, ui::IndexPath) {
  // Rows never highlight or select; every action comes through the cell's buttons.
  return false;
}

std::optional<ui::IndexPath> DataSharingVC::willSelectRowAt(ui::TableView&, ui::IndexPath) {
  return std::nullopt;
}

// ---- opting out

void DataSharingVC::didTapOptOut(const HIEPerson& patient) {
  using data_sharing_screen_detail::Strings;
  // One opt-out at a time: the HUD lets taps through while it runs.
  if (optingOut_) return;
  uikit::presentNoYesAlert(
      self(), texts::localized(Strings::optOutAlertTitle, "Opt-out?"),
      texts::localized(Strings::optOutAlertMessage, "Are you sure you want to opt-out?"),
      ui::AlertActionStyle::destructive, [weak = std::weak_ptr(self()), id = patient.id] {
        // Only the id and a weak pointer are kept, so the alert neither holds the screen nor
        // depends on the row still existing.
        if (const auto screen = weak.lock()) screen->optOut(id);
      });
}

void DataSharingVC::optOut(std::int64_t patientId) {
  // Checked again because optingOut_ may have been set while the alert was open.
  if (optingOut_) return;
  // Set before the request, so the tapped row's button shows loading right away.
  optingOut_ = patientId;
  showOptOutLoading();
  const auto ports = uikit::installedEffectPorts();
  if (ports.hud) ports.hud->showThemed(true);
  const std::weak_ptr<DataSharingVC> weak = self();
  core::submitHIEConsent(
      uikit::ThemeConfiguration::container(), ports, patientId,
      data_sharing_screen_detail::optOutBody(), {},
      [weak, ports](std::optional<net::EmptyApiResponse> answer) {
        data_sharing_screen_detail::onMain([weak, ports, sent = answer.has_value()] {
          if (ports.hud) ports.hud->dismissThemed();
          // No response counts as a failed send, and the loading ends at once.
          if (!sent) {
            if (const auto screen = weak.lock()) screen->optOutEnded();
            return;
          }
          // After a successful send the current user is fetched again, and the new version reaches
          // currentUserChanged, which reloads the list; the loading ends when that fetch returns,
          // whatever its result.
          core::fetchCurrentUser(uikit::ThemeConfiguration::container(), ports, [weak](bool) {
            data_sharing_screen_detail::onMain([weak] {
              if (const auto screen = weak.lock()) screen->optOutEnded();
            });
          });
        });
      });
  // The click is tracked when the request starts, not when it succeeds.
  trackConsentClick(core::AnalyticsClickType::optOut);
}

void DataSharingVC::optOutEnded() {
  optingOut_.reset();
  showOptOutLoading();
}

// The row of the person being opted out shows its OPT-OUT loading; every other row shows it idle.
void DataSharingVC::showOptOutLoading() {
  if (!list_) return;
  for (const auto& cell : list_->table()->visibleCells()) {
    const auto row = std::dynamic_pointer_cast<DataSharingTableViewCell>(cell);
    if (!row) continue;
    const auto& person = row->patientModel();
    row->optOutButton()->setLoading(optingOut_ && person && person->id == *optingOut_);
  }
}

// ---- the consent form

void DataSharingVC::didTapNeedsReview(const HIEPerson& patient) {
  // Needs-review and revise open the same form; only the tracked click type differs.
  fetchHIEConsentForm(patient.id);
  trackConsentClick(core::AnalyticsClickType::needsReview);
}

void DataSharingVC::didTapRevise(const HIEPerson& patient) {
  fetchHIEConsentForm(patient.id);
  trackConsentClick(core::AnalyticsClickType::revise);
}

void DataSharingVC::fetchHIEConsentForm(std::int64_t hiePaitent) {
  const auto ports = uikit::installedEffectPorts();
  // The patient id travels through the callback so the loaded form is tied to the person whose row
  // was tapped.
  if (ports.hud) ports.hud->showThemed(true);
  core::getHIEConsentForm(
      uikit::ThemeConfiguration::container(), ports, hiePaitent,
      [weak = std::weak_ptr(self()), hud = ports.hud,
       hiePaitent](std::optional<model::ActionMessages> form) {
        data_sharing_screen_detail::onMain([weak, hud, hiePaitent, form = std::move(form)] {
          if (hud) hud->dismissThemed();
          if (const auto screen = weak.lock()) screen->consentFormLoaded(hiePaitent, form);
        });
      });
}

void DataSharingVC::consentFormLoaded(std::int64_t patientId,
                                      const std::optional<model::ActionMessages>& form) {
  // A missing answer, a missing form or a form with no screens is only logged; the HUD has already
  // been dismissed, so nothing else appears.
  if (!form || !form->form || form->form->screens.empty()) {
    data_sharing_screen_detail::logHIEConsentFormNotParsed("fetchHIEConsentForm(hiePaitent:)");
    return;
  }
  // Once the decision went through, the HUD covers the wait for the list to reload.
  auto model = std::make_shared<forms::ActionMessageFormModel>(
      *form, forms::FormModel::Answers{}, patientId, [] {
        // The HUD is looked up when the model calls back, not captured now, and shown on the main
        // queue.
        data_sharing_screen_detail::onMain([] {
          if (const auto hud = uikit::installedEffectPorts().hud) hud->showThemed(true);
        });
      });
  // The empty check above makes front() valid.
  const auto first = std::make_shared<forms::ActionMessageFormScreenVC>(form->form->screens.front(),
                                                                        std::move(model));
  const auto wrapper = uikit::styled(first);
  // Form sheet on iPad and full screen elsewhere.
  wrapper->setModalPresentationStyle(traitCollection().userInterfaceIdiom ==
                                             ui::UserInterfaceIdiom::pad
                                         ? ui::ModalPresentationStyle::formSheet
                                         : ui::ModalPresentationStyle::fullScreen);
  present(wrapper, uikit::transitionsAnimate());
}

// ---- the signed document

void DataSharingVC::didTapView(const HIEPerson& patient) {
  const auto& decision = patient.hieConsentDecision;
  const auto& url = decision ? decision->pdfUrl : std::nullopt;
  // No decision, no URL, or a URL without a scheme all get the "still generating" alert instead of
  // the viewer.
  if (!url || !data_sharing_screen_detail::isDocumentAddress(*url)) {
    showAlert(texts::localized(
        data_sharing_screen_detail::Strings::pdfGeneratingAlertMessage,
        "We are working on generating your PDF. Please wait a moment and reload the page"));
    return;
  }
  // The screen is passed as the viewer's delegate, so failures come back to
  // pdfViewControllerDidFail; the view click is tracked only when the viewer opens.
  records::presentDocumentViewer(*this, *url, data_sharing_screen_detail::kConsentFileName, self());
  trackConsentClick(core::AnalyticsClickType::view);
}

// The viewer reports once it has gone, so the alert comes up over this screen.
void DataSharingVC::pdfViewControllerDidFail() {
  showAlert(texts::localized(
      texts::MedicalRecordsStrings::pdfDownloadFailedAlertMessage,
      "There was an error accessing your form, please reload the page and try again"));
}

void DataSharingVC::showAlert(const std::string& message) {
  const auto builder =
      uikit::alertBuilder()->init(self(), std::nullopt, message, ui::AlertControllerStyle::alert);
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                             ui::AlertActionStyle::defaultStyle, nullptr));
  builder->present();
}

// ---- analytics

void DataSharingVC::trackConsentClick(core::AnalyticsClickType click) const {
  // Page and activity are fixed for every click on this screen; only the button type changes with
  // the click.
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = "data_sharing_settings";
  metadata.activityType = "hie_consent";
  metadata.buttonType = std::string(core::analyticsClickText(click));
  core::sendSegmentEvent({"product_patient_settings_click", std::move(metadata)}, *analytics_);
}

}  // namespace halvoran::settings
