/*
 * Shows the session's captions in a vertically flipped table and answers its data-source and
 * delegate calls. Because of the flip, section 0 draws at the bottom, and each cell copies the
 * table's transform so its text reads upright again. Each section holds exactly one row. In
 * transcript mode there is one section per caption. In the large layout there is a single section,
 * and it shows the latest caption. Both the counts and the cells read one snapshot from
 * captions(). When no caption fits a row, the cell shows emptyCaption().
 */
#include "platform/ui/table/TableViewCell.h"
#include "video/captions/CaptionCell.h"
#include "video/captions/CaptionsModel.h"
#include "video/screen/VideoSessionViewController.h"

// The captions table: a flipped list, so that its first section lies at the bottom. The large
// layout shows the newest caption alone; the transcription layout shows them all, newest first.
namespace halvoran::video {

void VideoSessionViewController::configureTableView() {
  auto& table = *tableView_;
  // A y-scale of -1 moves section 0 to the bottom edge. cellForRowAt gives each cell the same
  // transform, and the two flips cancel.
  table.setTransform(ui::AffineTransform::scale(1, -1));
  table.setScrollsToTop(false);
  table.setBackgroundColor(ui::Color::clear());
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
  table.setAllowsSelection(false);
  table.setAllowsMultipleSelection(false);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  // Automatic heights let captions of different lengths size their own rows, starting from
  // kEstimatedRowHeight.
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kEstimatedRowHeight);
  table.registerFactory(reuseID, [](const std::string& id) { return CaptionCell::make(id); });
  table.setSectionHeaderTopPadding(0);
}

// The captions model's last delivery, so the count and the rows of one pass agree.
std::shared_ptr<const std::vector<CaptionPtr>> VideoSessionViewController::captions() const {
  const auto& model = connection_->captionsModel();
  // With no captions model, the list is empty. Counts then come out as 0, and the large layout's
  // one cell shows emptyCaption().
  return model ? model->captions() : std::make_shared<const std::vector<CaptionPtr>>();
}

// The placeholder caption is spoken by a system user with no role. It is used whenever no caption
// matches the row.
Caption VideoSessionViewController::emptyCaption() {
  Caption caption;
  caption.speaker.id = 0;
  caption.speaker.attendeeId = "0";
  caption.speaker.role = model::ProviderRole::none;
  caption.speaker.type = model::UserType::system;
  return caption;
}

std::size_t VideoSessionViewController::numberOfSections(ui::TableView&) {
  // One section per caption in transcript mode. Every other mode has a single section.
  return transcriptMode_ == VideoChatMode::transcriptMode ? captions()->size() : 1;
}

std::size_t VideoSessionViewController::numberOfRowsInSection(ui::TableView&, std::size_t) {
  return 1;
}

std::shared_ptr<ui::TableViewCell> VideoSessionViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto cell = std::dynamic_pointer_cast<CaptionCell>(tableView.dequeueReusableCell(reuseID));
  if (!cell) return CaptionCell::make(reuseID);
  const auto all = captions();
  const auto count = all->size();
  const auto section = indexPath.section;
  CaptionPtr shown;
  if (transcriptMode_ == VideoChatMode::transcriptMode) {
    // Sections map to captions from the end. With 3 captions, section 0 gets index 2 (the newest)
    // and section 2 gets index 0. A section at or past the count, possible if the list shrank
    // since numberOfSections, leaves `shown` empty.
    if (section < count) shown = (*all)[count - 1 - section];
  } else if (count > 0) {
    // In the large layout, every section shows the newest caption.
    shown = all->back();
  }
  // Copying the table's flip cancels it within the cell, so the text is not drawn upside down.
  cell->setTransform(tableView.transform());
  cell->configure(shown ? *shown : emptyCaption(), indexPath);
  return cell;
}

std::optional<ui::CGFloat> VideoSessionViewController::heightForHeaderInSection(ui::TableView&,
                                                                                std::size_t) {
  // Headers space the captions apart only in transcript mode. In the large layout they take no
  // height.
  return transcriptMode_ == VideoChatMode::transcriptMode ? kTranscriptHeaderHeight : 0;
}

std::shared_ptr<ui::View> VideoSessionViewController::viewForHeaderInSection(ui::TableView&,
                                                                             std::size_t) {
  // The header is clear, so the spacing shows whatever lies behind the table.
  auto header = std::make_shared<ui::View>();
  header->setBackgroundColor(ui::Color::clear());
  return header;
}

}  // namespace halvoran::video
