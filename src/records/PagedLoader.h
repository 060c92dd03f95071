#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/control/RefreshControl.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::records {

// The paged loading of one list of records: a first page, then, each time the list's last row is
// about to show, the page that the latest answer named as the next one. The loader decides which
// requests go out and which answers still count; what an answer does to the list (its groups,
// placeholders and empty state) stays with the screen, as its `Rules`.
//
// - A first load (the screen appearing, a pull to refresh, a new query such as another status)
//   supersedes every load before it: their answers are dropped when they come.
// - One request per page at a time: a next page is asked for only while no first load and no
//   other page is on its way, and its answer counts only while no first load started after it.
//   So an answer is applied only to the rows it was asked for, and never replaces a newer list.
//   A page asked for before a first load stays on its way until it answers: a last row that
//   shows meanwhile asks for the next page once that answer came (and was dropped).
// - A failed load changes nothing: the rows and the next page stay, and that page is asked for
//   again the next time the last row shows.
// - The refresh control, when given, stops refreshing once the latest first load has answered,
//   whether it brought rows, none or a failure.
//
// `Answer` is the decoded record of one page. Requests may answer on any thread; answers are
// handled on the main queue, and dropped once the loader is gone. Main thread only otherwise.
template <class Answer>
class PagedLoader {
 public:
  using Page = std::int64_t;
  // Takes the answer of one request, or nothing when it failed. Call it exactly once, from any
  // thread (also for a request that could not be sent).
  using Reply = std::function<void(std::optional<Answer>)>;
  // Sends one request for the list's query as it is now: the first page when `page` is empty,
  // else page `page`.
  using Fetch = std::function<void(std::optional<Page> page, Reply reply)>;

  // What the screen does with answers that still count. A rule that changes the page to ask for
  // next sets it with `setNextPage` before it shows the rows: the table may display the last row
  // while the rule reloads it, and that display asks for the page known then. A rule that leaves
  // the page as it was (an empty page, asked for again at the next display) does not set it.
  struct Rules {
    // Shows a first page in place of the list.
    std::function<void(Answer answer)> first;
    // Shows page `asked` after the rows the list had when it was asked for (they are unchanged).
    std::function<void(Answer answer, Page asked)> next;
    // Optional: runs on the main queue for every reply as it arrives, counted, dropped or failed,
    // with the page it was asked for (nothing for a first page); for instance to take down
    // progress that the request showed.
    std::function<void(std::optional<Page> page)> arrived;
  };

  PagedLoader(Fetch fetch, Rules rules)
      : state_(std::make_shared<State>(std::move(fetch), std::move(rules))) {}

  // The control whose refreshing the first loads end; held weakly.
  void setRefreshControl(std::weak_ptr<ui::RefreshControl> control) {
    state_->refreshControl = std::move(control);
  }

  // Asks for the first page, superseding every load on its way.
  void loadFirst() {
    auto& state = *state_;
    ++state.generation;
    state.firstLoading = true;
    state.wantsNext = false;
    state.fetch(std::nullopt, state.reply(std::nullopt));
  }

  // Row `row` of the paged list, which has `rowCount` rows, is about to show: the last row asks
  // for the next page.
  void rowWillDisplay(std::size_t row, std::size_t rowCount) {
    if (rowCount > 0 && row == rowCount - 1) loadNext();
  }

  // Asks for the next page, when there is one and nothing is on its way.
  void loadNext() { state_->loadNext(); }

  // The page to ask for next; nothing before the first answer and after the last page.
  std::optional<Page> nextPage() const { return state_->next; }
  // Sets the page to ask for next (nothing ends paging); for the rules, before they show rows.
  void setNextPage(std::optional<Page> page) { state_->next = page; }
  // Whether a first load is on its way.
  bool isLoadingFirst() const { return state_->firstLoading; }
  // The next page on its way, if any.
  std::optional<Page> pageLoading() const { return state_->pageLoading; }

 private:
  struct State : std::enable_shared_from_this<State> {
    State(Fetch f, Rules r) : fetch(std::move(f)), rules(std::move(r)) {}

    void loadNext() {
      if (!next || firstLoading) return;
      if (pageLoading) {
        wantsNext = true;  // asked for once the page on its way has answered
        return;
      }
      const Page page = *next;
      pageLoading = page;
      wantsNext = false;
      fetch(page, reply(page));
    }

    // One reply of the load of `generation` for `page` (nothing: the first page).
    void take(std::uint64_t from, std::optional<Page> page, std::optional<Answer> answer) {
      if (rules.arrived) rules.arrived(page);
      if (page) pageLoading.reset();  // the only page on its way
      if (from != generation) {       // superseded
        if (page && wantsNext) loadNext();
        return;
      }
      if (!page) return takeFirst(std::move(answer));
      wantsNext = false;
      if (!answer) return;  // asked for again at the next display
      rules.next(std::move(*answer), *page);
    }

    void takeFirst(std::optional<Answer> answer) {
      firstLoading = false;
      if (const auto control = refreshControl.lock()) control->endRefreshing();
      if (answer) rules.first(std::move(*answer));
    }

    Fetch fetch;
    Rules rules;
    std::weak_ptr<ui::RefreshControl> refreshControl;
    std::uint64_t generation = 0;
    bool firstLoading = false;
    std::optional<Page> pageLoading;
    // The last row showed while a superseded page was still on its way.
    bool wantsNext = false;
    std::optional<Page> next;

    Reply reply(std::optional<Page> page) {
      return
          [weak = this->weak_from_this(), from = generation, page](std::optional<Answer> answer) {
            uikit::runOnMain([weak, from, page, answer = std::move(answer)]() mutable {
              if (const auto state = weak.lock()) state->take(from, page, std::move(answer));
            });
          };
    }
  };

  std::shared_ptr<State> state_;
};

}  // namespace halvoran::records
