#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "conversation/cells/NoteEventCellDelegate.h"
#include "model/StreamEvent.h"
#include "platform/time/DateProvider.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::core {
class AnalyticsSender;
}  // namespace halvoran::core

namespace halvoran::conversation {

// Fills the cells of a conversation's rows and answers the action buttons of its note rows. Every
// cell stands upright in the flipped table (it takes the table's transform); a day separator shows
// its day, event cells carry their row's cache key and show their event as a message or a note.
//
// Made with the zone its times and note dates are read in (empty: the device's, followed as it
// changes) and the screen it presents assessments from, held weakly: the screen's table owns the
// presenter, and the note cells hold it weakly too. Main thread only.
class EventStreamPresenter : public NoteEventCellDelegate,
                             public std::enable_shared_from_this<EventStreamPresenter> {
  struct Tag {};

 public:
  using Model = model::StreamEventItem;

  // The texts of one moment: its day ("December 10, 2025") and its time in the user's form.
  struct DateAndTime {
    std::string date;
    std::string time;
    friend bool operator==(const DateAndTime&, const DateAndTime&) = default;
  };

  static constexpr std::string_view kDatePattern = "MMMM d, yyyy";

  EventStreamPresenter(Tag, std::string timeZone, std::weak_ptr<ui::ViewController> presenting);
  static std::shared_ptr<EventStreamPresenter> make(
      std::string timeZone, std::weak_ptr<ui::ViewController> presenting = {});

  // The message, note and date-separator cells under their reuse identifiers.
  static void registerCells(ui::TableView& tableView);
  std::string_view reuseIdentifier(const Model& row) const;
  // Fills the dequeued cell for `row`; a cell of a class the row does not show is only turned.
  std::shared_ptr<ui::TableViewCell> cell(const Model& row,
                                          const uikit::TableViewProperties& properties);

  // In the presenter's zone; nothing is kept between calls.
  DateAndTime dateAndTime(platform::Date date) const;
  // A separator's day in the user's long form, in the device's zone of the moment.
  static std::string dateSeparatorText(platform::Date date);

  void noteEventCell(model::ActionButtonAction action, const std::optional<std::string>& streamId,
                     const std::optional<std::string>& actionMessageName) override;

  // Replaces where the assessment button's analytics event goes (the service by default).
  void setAnalytics(std::shared_ptr<core::AnalyticsSender> analytics) {
    analytics_ = std::move(analytics);
  }

  const std::string& timeZone() const { return timeZone_; }
  std::shared_ptr<ui::ViewController> presentingViewController() const {
    return presenting_.lock();
  }

 private:
  void fillSeparator(ui::TableViewCell& cell, platform::Date date) const;
  void fillEvent(const std::shared_ptr<ui::TableViewCell>& cell, const model::StreamEventRow& row,
                 const uikit::TableViewProperties& properties);
  static void navigate(const std::string& streamId);
  static void videoNow(const std::string& streamId);
  void assessment(const std::optional<std::string>& actionMessageName);
  void trackAssessmentClick(const std::optional<std::string>& actionMessageName);

  const std::string timeZone_;
  const std::weak_ptr<ui::ViewController> presenting_;
  std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::conversation
