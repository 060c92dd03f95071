/*
 * Shows the organisation's support contacts as a grouped, read-only table. viewDidLoad sets up the
 * table and fills sections_ from the store's current state. It then subscribes to the store on the
 * main queue, rebuilding sections_ and reloading the table for each customer version.
 * buildSections turns the customer into at most two sections of one row each. The data-source
 * methods only read sections_, answering out-of-range indexes with zero rows, a blank cell or an
 * untitled header.
 */
#include "settings/support/SupportViewController.h"

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "model/Customer.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"
#include "uikit/views/TextViewCell.h"

namespace halvoran::settings {

namespace support_screen_detail {
// Must match the identifier registered in setupTableView and dequeued in cellForRowAt.
constexpr const char* kCellIdentifier = "TextViewCell";
constexpr ui::CGFloat kHeaderTextSizeDrop = 2;

// Returns a reference to what the container holds, which may be null. Each caller checks it.
const std::shared_ptr<core::AppStore>& supportMainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}
}  // namespace support_screen_detail

std::shared_ptr<SupportViewController> SupportViewController::make() {
  return std::make_shared<SupportViewController>();
}

void SupportViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupTableView();
  // The first fill is done at once, so the table has rows before the subscription's first
  // delivery.
  if (const auto& store = support_screen_detail::supportMainStore()) {
    buildSections(*store->state());
  }
  observeCustomer();
}

void SupportViewController::setupTableView() {
  const auto& root = view();
  root->addSubview(tableView_);
  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      tableView_->topAnchor().constraintEqualTo(root->topAnchor()),
      tableView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      tableView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      tableView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  const auto self = std::static_pointer_cast<SupportViewController>(shared_from_this());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(self);
  // Selection is off for the whole table, and shouldHighlightRowAt and willSelectRowAt refuse it
  // as well. User interaction stays on, so the text in the cells can still be used.
  tableView_->setAllowsSelection(false);
  tableView_->setUserInteractionEnabled(true);
  tableView_->setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  tableView_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  // A 20-point-high header adds space above the first section.
  tableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{{0, 0}, {1, 20}}));
  tableView_->setCellLayoutMarginsFollowReadableWidth(false);
  const auto footer = uikit::BrandedFooterView::make();
  // The branded footer is shown without its logo.
  footer->logo()->setHidden(true);
  tableView_->setTableFooterView(footer);
  tableView_->registerFactory(support_screen_detail::kCellIdentifier,
                              [](const std::string& id) { return uikit::TextViewCell::make(id); });
  // With the pad idiom the screen gets a right cancel button as well as the back arrow.
  if (traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    uikit::addRightCancelButton(self);
  }
  backButton_ = uikit::addBackArrow(self);
}

// The screen's own subscription lives as long as the screen; each customer version rebuilds
// the rows once.
void SupportViewController::observeCustomer() {
  const auto& store = support_screen_detail::supportMainStore();
  if (!store) return;
  // The sink holds the screen weakly. cancellables_, which the screen owns, holds the sink, so a
  // strong capture would keep both alive.
  const auto weak = std::weak_ptr<SupportViewController>(
      std::static_pointer_cast<SupportViewController>(shared_from_this()));
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak](const core::AppStore::StatePtr& state) {
        const auto screen = weak.lock();
        if (!screen) return;
        // The block captures the delivered state, so it builds from exactly that state. It locks
        // the screen again itself rather than keeping the outer strong pointer.
        core::DoWithVersion(screen, state->customer, [weak, state] {
          if (const auto s = weak.lock()) {
            s->buildSections(*state);
            s->tableView_->reloadData();
          }
        });
      })
      .store(cancellables_);
}

void SupportViewController::buildSections(const core::App::State& state) {
  std::vector<Section> sections;
  const auto& customer = state.customer.value();
  // No customer gives an empty list: the table shows no sections, only its header and footer.
  if (customer) {
    if (customer->supportEmail && !customer->supportEmail->empty()) {
      const auto& email = *customer->supportEmail;
      // With a footer, the text is the footer, a space, the address and a full stop, so footer
      // "Write to" gives "Write to <address>.". Without one, the localized sentence is used.
      const auto text =
          customer->supportFooter
              ? *customer->supportFooter + " " + email + "."
              : texts::localizedFormat(texts::SupportStrings::technicalSupportSubtitle,
                                       "Contact Support at %@.", {email});
      sections.push_back({texts::localized(texts::SupportStrings::technicalSupportTitle,
                                           "Need Technical Support?"),
                          {{text}}});
    }
    // A missing or empty hotline drops this section. The localized title replaces the header only
    // when the customer has none, so an empty header string is kept.
    if (customer->patientConcernHotline && !customer->patientConcernHotline->empty()) {
      const auto title = customer->patientConcernHotlineHeader
                             ? *customer->patientConcernHotlineHeader
                             : texts::localized(texts::SupportStrings::medicalConcernTitle,
                                                "Report a Medical Care Concern?");
      sections.push_back({title, {{*customer->patientConcernHotline}}});
    }
  }
  // Replaced whole. buildSections does not reload the table; the subscription does that after
  // calling it.
  sections_ = std::move(sections);
}

void SupportViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (backButton_) backButton_->observeStore();
}

void SupportViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) {
    backButton_->cancellables().cancelAll();
  }
}

std::size_t SupportViewController::numberOfSections(ui::TableView&) {
  return sections_.size();
}

std::size_t SupportViewController::numberOfRowsInSection(ui::TableView&, std::size_t section) {
  // Out-of-range sections report no rows instead of indexing past the vector.
  return section < sections_.size() ? sections_[section].items.size() : 0;
}

std::shared_ptr<ui::TableViewCell> SupportViewController::cellForRowAt(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
  // The cell is dequeued even for an out-of-range path. Such a path, or a cell that is not a
  // TextViewCell, gets a blank plain cell.
  const bool named = indexPath.section < sections_.size() &&
                     indexPath.row < sections_[indexPath.section].items.size();
  const auto cell = std::dynamic_pointer_cast<uikit::TextViewCell>(
      tableView.dequeueReusableCell(support_screen_detail::kCellIdentifier));
  if (!named || !cell) return std::make_shared<ui::TableViewCell>();
  cell->textView()->setText(sections_[indexPath.section].items[indexPath.row].text);
  return cell;
}

std::shared_ptr<ui::View> SupportViewController::viewForHeaderInSection(ui::TableView&,
                                                                        std::size_t section) {
  return makeHeaderView(section);
}

std::shared_ptr<ui::View> SupportViewController::makeHeaderView(std::size_t section) const {
  auto header = std::make_shared<ui::View>();
  auto label = std::make_shared<ui::Label>();
  // Bold at 2 points under the body size: 15 points for a 17-point body.
  label->setFont(ui::Font::boldSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() -
                                          support_screen_detail::kHeaderTextSizeDrop));
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label->setNumberOfLines(0);
  if (section < sections_.size()) label->setText(sections_[section].title);
  header->addSubview(label);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = header->safeAreaLayoutGuide();
  // The label sits 4 points inside the top and bottom, 16 points inside the safe-area sides and is
  // at least 20 tall, so the header grows with a wrapped title.
  ui::LayoutConstraint::activate({
      label->topAnchor().constraintEqualTo(header->topAnchor(), 4),
      label->bottomAnchor().constraintEqualTo(header->bottomAnchor(), -4),
      label->leadingAnchor().constraintEqualTo(guide->leadingAnchor(), 16),
      label->trailingAnchor().constraintEqualTo(guide->trailingAnchor(), -16),
      label->heightAnchor().constraintGreaterThanOrEqualToConstant(20),
  });
  return header;
}

// Together with setAllowsSelection(false) and willSelectRowAt, rows never highlight.
bool SupportViewController::shouldHighlightRowAt(ui::TableView&, ui::IndexPath) {
  return false;
}

// Returning no path cancels every selection.
std::optional<ui::IndexPath> SupportViewController::willSelectRowAt(ui::TableView&, ui::IndexPath) {
  return std::nullopt;
}

}  // namespace halvoran::settings
