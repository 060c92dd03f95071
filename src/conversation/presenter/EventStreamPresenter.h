#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/StreamEvent.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::conversation {

// Fills the cells of a conversation's rows: each cell stands upright in the flipped table (it takes
// the table's transform), event cells carry their row's cache key, and message cells show the
// event's text. Made with the zone its times are read in and the screen it presents from (held
// weakly).
class EventStreamPresenter {
 public:
  using Model = model::StreamEventItem;

  EventStreamPresenter(std::string timeZone, std::weak_ptr<ui::ViewController> presenting);

  // The message, note and date-separator cells under their reuse identifiers.
  static void registerCells(ui::TableView& tableView);
  std::string_view reuseIdentifier(const Model& row) const;
  std::shared_ptr<ui::TableViewCell> cell(const Model& row,
                                          const uikit::TableViewProperties& properties);

  const std::string& timeZone() const { return timeZone_; }
  std::shared_ptr<ui::ViewController> presentingViewController() const {
    return presenting_.lock();
  }

 private:
  std::string timeZone_;
  std::weak_ptr<ui::ViewController> presenting_;
};

}  // namespace halvoran::conversation
