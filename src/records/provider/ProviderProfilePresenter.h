#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/MembershipStream.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::records {

// Lays out the provider of the open stream's visit: the photo (when there is one) and "Meet
// <name>" in the first section; the biography under "About Your Provider" in the second. As the
// table's delegate it sizes the section headers and draws the second one.
class ProviderProfilePresenter : public ui::TableViewDelegate {
 public:
  // One row: the first of its fields that is set picks the cell.
  struct Entry {
    std::optional<std::string> name;
    std::optional<std::string> imageUrl;
    std::optional<std::string> text;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  using Model = Entry;
  using Row = std::pair<Entry, std::string>;

  static constexpr std::string_view kIntroductionCell = "ProfileIntroductionCell";
  static constexpr std::string_view kImageCell = "ProfileImageCell";
  static constexpr std::string_view kTextAreaCell = "ProfileTextAreaCell";
  static constexpr ui::CGFloat kFooterHeight = 0.001;
  static constexpr ui::CGFloat kHeaderLeftInset = 15;
  static constexpr ui::CGFloat kHeaderMinimumScale = 0.8;

  const std::shared_ptr<const model::MembershipStream>& stream() const { return stream_; }
  // None: the empty stream.
  void setStream(std::shared_ptr<const model::MembershipStream> stream);

  static void registerCells(ui::TableView& tableView);
  static std::string_view reuseIdentifier(const Entry& entry);
  // The rows of both sections; empty without a visit or a provider.
  std::vector<std::vector<Row>> sections() const;

  std::shared_ptr<ui::TableViewCell> cell(const Entry& entry,
                                          const uikit::TableViewProperties& properties);

  // Twice the line of the small bold text, for both headers; footers take no room.
  static ui::CGFloat headerHeight();
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForFooterInSection(ui::TableView& tableView,
                                                      std::size_t section) override;

 private:
  std::shared_ptr<const model::MembershipStream> stream_ =
      std::make_shared<const model::MembershipStream>();
};

}  // namespace halvoran::records
