#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "platform/dispatch/Runtime.h"
#include "video/CaptionsEvents.h"
#include "video/captions/CaptionsModel.h"

namespace halvoran::video {
namespace captions_thread_test {

using namespace captions_events;

constexpr int kThreads = 4;
constexpr int kResultsPerThread = 25;

// Each thread speaks its own result ids, every event carrying a pair of results (a whole event
// always adds or refines both rows of its pair), each pair refined twice and then made final.
std::vector<meeting::TranscriptEvent> threadEvents(int thread) {
  std::vector<meeting::TranscriptEvent> events;
  for (int k = 0; k < kResultsPerThread; ++k) {
    const std::string id = std::to_string(thread) + "-" + std::to_string(k);
    for (const char* stage : {"a", "ab", "abc"}) {
      const bool partial = std::string_view(stage) != "abc";
      events.push_back(transcript({result(id + "/first", id + " " + stage, partial),
                                   result(id + "/second", id + " " + stage, partial)}));
    }
  }
  return events;
}

// Rows come in pairs of one event: the first and second result of one id, with one text.
bool isWhole(const CaptionsModel::Captions& captions) {
  if (captions.size() % 2 != 0) return false;
  for (std::size_t row = 0; row < captions.size(); row += 2) {
    if (captions[row]->content != captions[row + 1]->content) return false;
    if (captions[row]->isPartial != captions[row + 1]->isPartial) return false;
  }
  return true;
}

// The rows by content, which names the thread and the result: the order between threads is the
// queue's, within one thread it is the order of sending.
std::vector<std::string> sortedContents(const CaptionsModel::Captions& captions) {
  std::vector<std::string> out;
  for (const auto& caption : captions) out.push_back(caption->content);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CaptionsModelThreads, EventsFromFourThreadsGiveWholeSnapshotsAndTheOneByOneResult) {
  // The same events one by one, on the manual runtime.
  CaptionsModel::Captions expected;
  {
    const auto manual = platform::Runtime::makeManual();
    const auto before = platform::Runtime::install(manual);
    const auto model = CaptionsModel::make();
    for (int t = 0; t < kThreads; ++t) {
      for (const auto& event : threadEvents(t)) model->addTranscriptEvent(event);
    }
    manual->runUntilIdle();
    expected = *model->captions();
    platform::Runtime::install(before);
  }

  const auto runtime = platform::Runtime::makeThreaded(3);
  const auto before = platform::Runtime::install(runtime);
  const auto model = CaptionsModel::make();
  int earlyRefreshes = 0;
  int lateRefreshes = 0;
  model->setRefreshCaptionsTableHandler([&earlyRefreshes] { ++earlyRefreshes; });
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&model, t] {
      for (const auto& event : threadEvents(t)) model->addTranscriptEvent(event);
    });
  }
  // The main thread reads snapshots while events run, and swaps the handler half way.
  const int total = kThreads * kResultsPerThread * 3;
  bool swapped = false;
  bool allWhole = true;
  bool neverShrank = true;
  std::size_t lastCount = 0;
  while (earlyRefreshes + lateRefreshes < total) {
    runtime->pumpMain();
    const auto rows = model->captions();
    allWhole = allWhole && isWhole(*rows);
    neverShrank = neverShrank && rows->size() >= lastCount;  // a later snapshot loses no row
    lastCount = rows->size();
    if (!swapped && earlyRefreshes >= total / 2) {
      model->setRefreshCaptionsTableHandler([&lateRefreshes] { ++lateRefreshes; });
      swapped = true;
    }
    std::this_thread::yield();
  }
  for (auto& sender : senders) sender.join();
  const auto last = model->captions();
  runtime->stop();
  platform::Runtime::install(before);

  EXPECT_TRUE(allWhole);
  EXPECT_TRUE(neverShrank);
  EXPECT_EQ(earlyRefreshes + lateRefreshes, total);
  EXPECT_EQ(sortedContents(*last), sortedContents(expected));
  EXPECT_TRUE(std::all_of(last->begin(), last->end(), [](const auto& c) { return !c->isPartial; }));
  // Within each thread, its rows stand in the order it sent them.
  std::map<char, std::vector<std::string>> perThread;
  for (const auto& caption : *last) perThread[caption->content[0]].push_back(caption->content);
  for (const auto& [thread, contents] : perThread) {
    EXPECT_TRUE(std::is_sorted(contents.begin(), contents.end(), [](const auto& a, const auto& b) {
      return std::stoi(a.substr(2)) < std::stoi(b.substr(2));
    }));
  }
}

}  // namespace captions_thread_test
}  // namespace halvoran::video
