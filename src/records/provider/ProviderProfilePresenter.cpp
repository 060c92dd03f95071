/*
 * Turns the provider of the open stream's active encounter into table rows and fills the matching
 * cells. `sections` builds two sections of (Entry, reuse identifier) pairs, with the identifier
 * picked by `reuseIdentifier`. The table dequeues cells from the factories that `registerCells`
 * installs, and `cell` fills whichever of the three cell types came back. Both header heights come
 * from the small bold font's line height, but only section 1 gets a header view.
 */
#include "records/provider/ProviderProfilePresenter.h"

#include "conversation/views/SmallBodySize.h"
#include "model/Encounter.h"
#include "model/Provider.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/values/Font.h"
#include "records/provider/ProfileCells.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::records {
namespace provider_profile_detail {

// One font serves both the header height and the header label, so the height always tracks the
// text it holds.
ui::Font headerFont() {
  return ui::Font::boldSystemFont(conversation::smallBodySize());
}

// "About Your Provider", across the table, in the page's dark colour.
std::shared_ptr<ui::View> aboutHeader(ui::CGFloat width) {
  // The header is as wide as the table and two header lines tall. For example, a line height of 20
  // gives a height of 40, with the text starting 10 below the top and 10 short of the right edge.
  const auto height = ProviderProfilePresenter::headerHeight();
  auto label = std::make_shared<uikit::InsetLabel>(ui::Rect{0, 0, width, height});
  const auto half = headerFont().lineHeight() / 2;
  label->setInsets({half, ProviderProfilePresenter::kHeaderLeftInset, 0, half});
  auto text =
      texts::localized(texts::ProviderStrings::aboutYourProviderTitle, "About Your Provider");
  label->setText(text);
  label->setAccessibilityLabel(std::move(text));
  label->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  label->setNumberOfLines(1);
  // The title stays on one line and shrinks to as little as 0.8 of the font size to fit a narrow
  // table.
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(ProviderProfilePresenter::kHeaderMinimumScale);
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label->setFont(headerFont());
  return label;
}

}  // namespace provider_profile_detail

void ProviderProfilePresenter::setStream(std::shared_ptr<const model::MembershipStream> stream) {
  // A null stream becomes an empty one, so `sections` can always dereference stream_.
  stream_ = stream ? std::move(stream) : std::make_shared<const model::MembershipStream>();
}

void ProviderProfilePresenter::registerCells(ui::TableView& tableView) {
  // Each identifier maps to a factory that builds its cell through `make`, so dequeued cells are
  // already set up. These identifiers must match the ones `reuseIdentifier` returns.
  tableView.registerFactory(std::string(kIntroductionCell), [](const std::string& id) {
    return ProfileIntroductionCell::make(id);
  });
  tableView.registerFactory(std::string(kImageCell),
                            [](const std::string& id) { return ProfileImageCell::make(id); });
  tableView.registerFactory(std::string(kTextAreaCell),
                            [](const std::string& id) { return ProfileTextAreaCell::make(id); });
}

std::string_view ProviderProfilePresenter::reuseIdentifier(const Entry& entry) {
  // Order matters: an entry with a name is an introduction even if it also has an image or text.
  // An entry with neither name nor image, including an all-empty one, gets the text cell.
  if (entry.name) return kIntroductionCell;
  if (entry.imageUrl) return kImageCell;
  return kTextAreaCell;
}

std::vector<std::vector<ProviderProfilePresenter::Row>> ProviderProfilePresenter::sections() const {
  const auto& encounter = stream_->activeEncounter;
  const auto& provider = encounter ? encounter->provider : nullptr;
  // Without an encounter or a provider there are still two sections, each with no rows.
  if (!provider) return {{}, {}};
  const auto row = [](Entry entry) {
    auto id = std::string(reuseIdentifier(entry));
    return Row{std::move(entry), std::move(id)};
  };
  std::vector<Row> introduction;
  // An empty URL means no photo row. With a URL the first section is photo then name (two rows),
  // otherwise only the name.
  if (!provider->profileImageUrl.empty()) {
    introduction.push_back(row(Entry{std::nullopt, provider->profileImageUrl, std::nullopt}));
  }
  introduction.push_back(row(Entry{provider->name, std::nullopt, std::nullopt}));
  // The biography row has neither name nor image set, so `reuseIdentifier` picks the text-area
  // cell.
  return {std::move(introduction), {row(Entry{std::nullopt, std::nullopt, provider->bio})}};
}

std::shared_ptr<ui::TableViewCell> ProviderProfilePresenter::cell(
    const Entry& entry, const uikit::TableViewProperties& properties) {
  const auto& cell = properties.dequeuedCell;
  // Filling goes by the dequeued cell's actual type. A cell of none of the three types is returned
  // unchanged.
  if (const auto intro = std::dynamic_pointer_cast<ProfileIntroductionCell>(cell)) {
    intro->configure(entry.name);
  } else if (const auto image = std::dynamic_pointer_cast<ProfileImageCell>(cell)) {
    image->configure(entry.imageUrl);
  } else if (const auto text = std::dynamic_pointer_cast<ProfileTextAreaCell>(cell)) {
    text->configure(entry.text);
  }
  return cell;
}

ui::CGFloat ProviderProfilePresenter::headerHeight() {
  // For example, a line height of 17 gives a 34-point header.
  return 2 * provider_profile_detail::headerFont().lineHeight();
}

std::optional<ui::CGFloat> ProviderProfilePresenter::heightForHeaderInSection(ui::TableView&,
                                                                              std::size_t) {
  // Every section gets this height, so section 0 has a blank band of the same size above the
  // photo.
  return headerHeight();
}

std::shared_ptr<ui::View> ProviderProfilePresenter::viewForHeaderInSection(ui::TableView& tableView,
                                                                           std::size_t section) {
  // Only section 1 has a header view, the "About Your Provider" label.
  if (section != 1) return nullptr;
  return provider_profile_detail::aboutHeader(tableView.bounds().size.width);
}

std::optional<ui::CGFloat> ProviderProfilePresenter::heightForFooterInSection(ui::TableView&,
                                                                              std::size_t) {
  // kFooterHeight is 0.001, just above zero, so footers take practically no room.
  return kFooterHeight;
}

}  // namespace halvoran::records
