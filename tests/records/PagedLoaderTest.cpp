#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/control/RefreshControl.h"
#include "records/PagedLoader.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace paged_loader_test {

// One page of a list of numbers.
struct Numbers {
  std::vector<int> rows;
  std::optional<std::int64_t> next;
};
using Loader = PagedLoader<Numbers>;

// A loader over requests the test answers, showing its list in `rows`; an answer whose next
// page is 0 keeps the current number. With `fitsTheScreen`, the list shows all its rows at once
// as a rule shows them, as a table whose rows all fit its screen does.
class PagedLoaderTest : public ::testing::Test {
 protected:
  struct Request {
    std::optional<Loader::Page> page;
    Loader::Reply reply;
  };

  std::unique_ptr<Loader> makeLoader() {
    Loader::Rules rules;
    rules.first = [this](Numbers answer) {
      shown->setNextPage(answer.next);
      rows = answer.rows;
      display();
    };
    rules.next = [this](Numbers answer, Loader::Page) {
      if (answer.next != 0) shown->setNextPage(answer.next);
      rows.insert(rows.end(), answer.rows.begin(), answer.rows.end());
      display();
    };
    rules.arrived = [this](std::optional<Loader::Page> page) { arrived.push_back(page); };
    auto loader = std::make_unique<Loader>(
        [this](std::optional<Loader::Page> page, Loader::Reply reply) {
          requests.push_back({page, std::move(reply)});
        },
        std::move(rules));
    loader->setRefreshControl(refresh);
    shown = loader.get();
    return loader;
  }
  void display() {
    if (!fitsTheScreen) return;
    for (std::size_t row = 0; row < rows.size(); ++row) shown->rowWillDisplay(row, rows.size());
  }
  // Answers request `index` and lets the answer reach the loader.
  void answer(std::size_t index, std::optional<Numbers> numbers) {
    requests.at(index).reply(std::move(numbers));
    ui::test_support::pump();
  }

  const ui::test_support::UiEnvironment env_;
  const std::shared_ptr<ui::RefreshControl> refresh = std::make_shared<ui::RefreshControl>();
  std::vector<Request> requests;
  std::vector<int> rows;
  std::vector<std::optional<Loader::Page>> arrived;
  bool fitsTheScreen = false;
  Loader* shown = nullptr;
};

// Only the latest first load counts, and only it ends refreshing.
TEST_F(PagedLoaderTest, ALaterFirstLoadSupersedesAnEarlierOne) {
  const auto loader = makeLoader();
  loader->loadFirst();
  refresh->beginRefreshing();
  loader->loadFirst();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[1].page, std::nullopt);
  answer(0, Numbers{{1, 2}, 2});
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(refresh->isRefreshing());
  EXPECT_TRUE(loader->isLoadingFirst());
  answer(1, Numbers{{7}, 4});
  EXPECT_EQ(rows, std::vector<int>{7});
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_EQ(loader->nextPage(), 4);
  // Every reply arrived, counted or not.
  EXPECT_EQ(arrived, (std::vector<std::optional<Loader::Page>>{std::nullopt, std::nullopt}));
}

TEST_F(PagedLoaderTest, PagesGoOneAtATimeOnlyFromTheLastRow) {
  const auto loader = makeLoader();
  loader->rowWillDisplay(0, 1);  // nothing known of a next page yet
  loader->loadFirst();
  loader->rowWillDisplay(0, 0);
  answer(0, Numbers{{1, 2, 3}, 2});
  loader->rowWillDisplay(1, 3);  // not the last row
  EXPECT_EQ(requests.size(), 1U);
  loader->rowWillDisplay(2, 3);
  loader->rowWillDisplay(2, 3);
  loader->loadNext();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[1].page, 2);
  EXPECT_EQ(loader->pageLoading(), 2);
  // An answer that keeps the number is asked for again at the next display.
  answer(1, Numbers{{}, 0});
  EXPECT_EQ(loader->nextPage(), 2);
  EXPECT_EQ(loader->pageLoading(), std::nullopt);
  loader->rowWillDisplay(2, 3);
  ASSERT_EQ(requests.size(), 3U);
  answer(2, std::nullopt);  // a failure keeps everything
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(loader->nextPage(), 2);
  loader->rowWillDisplay(2, 3);
  ASSERT_EQ(requests.size(), 4U);
  answer(3, Numbers{{4}, std::nullopt});
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(loader->nextPage(), std::nullopt);
  loader->rowWillDisplay(3, 4);
  EXPECT_EQ(requests.size(), 4U);
  EXPECT_EQ(arrived.back(), 2);
}

// Rows that all fit the screen show while the rule shows them: their last row asks for the next
// page the answer named, page after page until the last one, each once.
TEST_F(PagedLoaderTest, AListThatFitsTheScreenAsksForEachPageAsItShows) {
  fitsTheScreen = true;
  const auto loader = makeLoader();
  loader->loadFirst();
  answer(0, Numbers{{1, 2}, 2});
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[1].page, 2);
  answer(1, Numbers{{3}, 3});
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[2].page, 3);
  answer(2, Numbers{{4}, std::nullopt});
  EXPECT_EQ(requests.size(), 3U);
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(loader->nextPage(), std::nullopt);
}

// The list appearing again while its page 2 is on its way: the new first page's last row asks for
// page 2 only once the earlier request has answered (and been dropped), never two at a time.
TEST_F(PagedLoaderTest, APageOnItsWayWhenTheListLoadsAgainIsNotAskedForTwiceAtOnce) {
  fitsTheScreen = true;
  const auto loader = makeLoader();
  loader->loadFirst();
  answer(0, Numbers{{1, 2}, 2});
  ASSERT_EQ(requests.size(), 2U);
  loader->loadFirst();
  answer(2, Numbers{{1, 2}, 2});
  EXPECT_EQ(requests.size(), 3U);
  EXPECT_EQ(loader->pageLoading(), 2);
  answer(1, Numbers{{3}, std::nullopt});
  EXPECT_EQ(rows, (std::vector<int>{1, 2}));
  ASSERT_EQ(requests.size(), 4U);
  EXPECT_EQ(requests[3].page, 2);
  answer(3, Numbers{{3}, std::nullopt});
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(requests.size(), 4U);
}

// A failed first load keeps the rows and the next page, and still ends refreshing.
TEST_F(PagedLoaderTest, AFailedFirstLoadKeepsTheListAndEndsRefreshing) {
  const auto loader = makeLoader();
  loader->loadFirst();
  answer(0, Numbers{{1}, 2});
  refresh->beginRefreshing();
  loader->loadFirst();
  answer(1, std::nullopt);
  EXPECT_EQ(rows, std::vector<int>{1});
  EXPECT_EQ(loader->nextPage(), 2);
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_FALSE(loader->isLoadingFirst());
}

// The loader's owner holds it: a reply that comes after it went reaches nothing.
TEST_F(PagedLoaderTest, RepliesAfterTheLoaderWentAreDropped) {
  auto loader = makeLoader();
  loader->loadFirst();
  loader.reset();
  answer(0, Numbers{{1}, 2});
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(arrived.empty());
}

}  // namespace paged_loader_test
}  // namespace halvoran::records
