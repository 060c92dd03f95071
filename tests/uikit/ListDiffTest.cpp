/*
 * Checks diff against fixed letter cases, long lists with a few changes, and a reference table
 * walk over random lists. plainDiff fills a longest-common-subsequence table and walks it
 * backwards, so each expected script comes from one tie rule. diff must match that script step for
 * step, including for Event, whose equality is not transitive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/Layers.h"
#include "uikit/lists/ListDiff.h"

namespace halvoran::uikit {
namespace {

// The steps as "+B@1 -C@2", for letters that are equal only to themselves.
std::string texts(const std::vector<DiffStep<char>>& steps) {
  std::string out;
  // Joins the steps with single spaces and no leading space, matching the expected strings below.
  for (const auto& step : steps) out += (out.empty() ? "" : " ") + step.debugDescription();
  return out;
}

std::vector<char> letters(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(ListDiff, StepsOfTheComparisonWalk) {
  struct Case {
    const char* from;
    const char* to;
    const char* steps;
  };
  // Deletions are numbered by position in the old list and insertions by position in the new one.
  // Steps are listed front to back, as ABCD → XBCY shows, with each delete before the insert that
  // replaces it.
  const Case cases[] = {
      {"ABC", "ACD", "-B@1 +D@2"},
      {"A", "B", "-A@0 +B@0"},
      {"AB", "BA", "-A@0 +A@1"},
      {"AB", "CD", "-A@0 -B@1 +C@0 +D@1"},
      {"", "", ""},
      {"", "ABC", "+A@0 +B@1 +C@2"},
      {"ABC", "", "-A@0 -B@1 -C@2"},
      {"ABC", "ABC", ""},
      {"AA", "A", "-A@1"},  // a suffix trim would delete position 0
      {"A", "AA", "+A@1"},
      {"AAB", "AB", "-A@1"},
      {"XABC", "ABCX", "-X@0 +X@3"},
      {"ABCD", "XBCY", "-A@0 +X@0 -D@3 +Y@3"},
      {"ABAB", "BABA", "-A@0 +A@3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(texts(diff(letters(c.from), letters(c.to))), c.steps);
  }
}

TEST(ListDiff, LongListsWithAFewChanges) {
  std::vector<int> rows(10'000);
  for (int i = 0; i < 10'000; ++i) rows[static_cast<std::size_t>(i)] = i + 1;
  std::vector<int> newest = rows;
  // One item at the front shifts all 10,000, yet the expected script is a single insertion at 0.
  newest.insert(newest.begin(), 0);
  EXPECT_EQ(diff(rows, newest), (std::vector{DiffStep<int>::insert(0, 0)}));

  std::vector<int> paged = rows;
  std::vector<DiffStep<int>> expected;
  for (int i = 0; i < 50; ++i) {
    paged.push_back(-i);
    expected.push_back(DiffStep<int>::insert(10'000 + i, -i));
  }
  EXPECT_EQ(diff(rows, paged), expected);
  EXPECT_EQ(diff(paged, rows).size(), 50u);
  EXPECT_TRUE(diff(paged, paged).empty());
}

// The comparison table and its walk exactly as designed, to hold the faster form against.
template <class T>
std::vector<DiffStep<T>> plainDiff(const std::vector<T>& o, const std::vector<T>& w) {
  const std::size_t m = o.size(), n = w.size();
  // table[i][j] is the length of the longest common subsequence of the first i items of o and the
  // first j items of w; row 0 and column 0 stay 0.
  std::vector<std::vector<std::int64_t>> table(m + 1, std::vector<std::int64_t>(n + 1, 0));
  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t j = 1; j <= n; ++j) {
      table[i][j] = o[i - 1] == w[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  std::vector<DiffStep<T>> steps;
  // Recursing before each push_back emits the steps front to back, even though the walk starts at
  // the end of both lists.
  const std::function<void(std::size_t, std::size_t)> walk = [&](std::size_t i, std::size_t j) {
    const auto insert = [&] {
      walk(i, j - 1);
      steps.push_back(DiffStep<T>::insert(static_cast<std::int64_t>(j - 1), w[j - 1]));
    };
    const auto remove = [&] {
      walk(i - 1, j);
      steps.push_back(DiffStep<T>::delete_(static_cast<std::int64_t>(i - 1), o[i - 1]));
    };
    if (i == 0 && j == 0) return;
    if (i == 0) return insert();
    if (j == 0) return remove();
    // Ties prefer an insertion, then a deletion. When table[i][j] exceeds both neighbours the two
    // items must be equal, so the walk steps diagonally and emits no step.
    if (table[i][j] == table[i][j - 1]) return insert();
    if (table[i][j] == table[i - 1][j]) return remove();
    walk(i - 1, j - 1);
  };
  walk(m, n);
  return steps;
}

// Items compared like events: by id when both have one, else by local id (not transitive).
struct Event {
  int id = 0;
  int localId = 0;
  friend bool operator==(const Event& a, const Event& b) {
    return a.id != 0 && b.id != 0 ? a.id == b.id : a.localId == b.localId;
  }
};

template <class T, class Make>
void compareWithPlainDiff(int rounds, std::size_t maxLength, Make make) {
  // A fixed seed makes every round, and the round number reported on failure, reproducible.
  std::mt19937 random(20'240'305);
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  for (int round = 0; round < rounds; ++round) {
    std::vector<T> from(length(random)), to(length(random));
    for (auto& item : from) item = make(random);
    for (auto& item : to) item = make(random);
    // Half the rounds edit a copy of the old list, so that long common runs occur.
    if (round % 2 == 1) {
      to = from;
      // Makes zero to four edits, each erasing or inserting at a random position; the loop stops
      // early if the list empties.
      for (std::size_t edits = random() % 5; edits > 0 && !to.empty(); --edits) {
        const auto at = to.begin() + static_cast<std::ptrdiff_t>(random() % to.size());
        random() % 2 ? void(to.erase(at)) : void(to.insert(at, make(random)));
      }
    }
    const auto fast = diff(from, to);
    if (fast != plainDiff(from, to)) {
      ADD_FAILURE() << "round " << round << ": lists of " << from.size() << " and " << to.size();
      // Stops at the first mismatch so that one fault is reported only once.
      return;
    }
  }
}

TEST(ListDiff, SameStepsAsThePlainTableWalk) {
  // Three values over short lists give many equal items and tied paths; 500 values over 300 items
  // give mostly distinct ones.
  compareWithPlainDiff<int>(20'000, 10, [](std::mt19937& r) { return int(r() % 3); });
  compareWithPlainDiff<int>(2'000, 120, [](std::mt19937& r) { return int(r() % 8); });
  compareWithPlainDiff<int>(300, 300, [](std::mt19937& r) { return int(r() % 500); });
  compareWithPlainDiff<Event>(20'000, 10, [](std::mt19937& r) {
    return Event{int(r() % 3), int(r() % 3)};
  });
}

// A run inserted into or deleted from one place leaves a common head and tail; where the run's
// items repeat those around it, the walk may leave the tail, and the trimmed form must follow it.
TEST(ListDiff, TrimmedEndsGiveTheStepsOfTheWholeWalk) {
  struct Case {
    const char* from;
    const char* to;
  };
  // For AA → AAAA the walk gives +A@2 +A@3, keeping the common head; trimming the common tail
  // first would give +A@0 +A@1 instead.
  const Case cases[] = {
      {"AC", "XAAC"}, {"XAAC", "AC"}, {"AC", "XYAC"},  {"BA", "ABA"},   {"ABA", "BA"},
      {"AB", "BAB"},  {"AAA", "AA"},  {"AA", "AAAA"},  {"ABC", "ABAC"}, {"ABAC", "ABC"},
      {"A", "BA"},    {"BA", "A"},    {"ABC", "CABC"}, {"CABC", "ABC"}, {"ABCD", "AXBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(diff(letters(c.from), letters(c.to)), plainDiff(letters(c.from), letters(c.to)));
  }

  std::mt19937 random(20'261'213);
  for (int round = 0; round < 20'000; ++round) {
    // Odd rounds draw from 3 values, so the run often repeats its neighbours; even rounds draw
    // from 6.
    const auto item = [&] { return int(random() % (round % 2 ? 3 : 6)); };
    std::vector<int> from(random() % 12);
    for (auto& value : from) value = item();
    std::vector<int> to = from;
    const auto at = static_cast<std::ptrdiff_t>(random() % (from.size() + 1));
    const auto run = static_cast<std::ptrdiff_t>(1 + random() % 4);
    // Erases only when the run fits inside the list; otherwise it inserts the run at that
    // position.
    if (random() % 2 && at + run <= std::ssize(from)) {
      to.erase(to.begin() + at, to.begin() + at + run);
    } else {
      for (std::ptrdiff_t k = 0; k < run; ++k) to.insert(to.begin() + at, item());
    }
    // Swapping half the time turns insertions into deletions and the reverse.
    if (random() % 2) std::swap(from, to);
    if (diff(from, to) != plainDiff(from, to)) {
      ADD_FAILURE() << "round " << round << ": lists of " << from.size() << " and " << to.size();
      return;
    }
  }
}

}  // namespace
}  // namespace halvoran::uikit
