/*
 * Checks the logger. The level table decides which log types are written, and a message is built
 * only for types that will be written. Category labels carry the type marker. Verbose lines add
 * file, line and function, while lower levels do not. Error entries join a prefix and the error
 * text. A new level applies from the next call on. LogText formatting of values and metadata and
 * the raw values of HalvoranLogLevel are also checked. CapturedLog collects the records at a
 * chosen level.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <system_error>

#include "logging/LogText.h"
#include "logging/Logger.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"

namespace halvoran {
namespace {

using platform::LogSeverity;
using test_support::CapturedLog;

// All six log types, so each level row is checked against every type.
constexpr std::array kAllTypes = {LogType::verbose, LogType::debug, LogType::info,
                                  LogType::error,   LogType::fault, LogType::store};

TEST(Logger, LevelTableDecidesWhichTypesAreWrittenAndWhenMessagesAreBuilt) {
  using enum LogType;
  // `networking` writes the same types as `debug`; only `verbose` adds `verbose` and `store`.
  const struct {
    HalvoranLogLevel level;
    std::set<LogType> written;
  } cases[] = {
      {HalvoranLogLevel::none, {}},
      {HalvoranLogLevel::error, {error, fault}},
      {HalvoranLogLevel::info, {error, fault, info}},
      {HalvoranLogLevel::debug, {error, fault, info, debug}},
      {HalvoranLogLevel::networking, {error, fault, info, debug}},
      {HalvoranLogLevel::verbose, {error, fault, info, debug, verbose, store}},
  };
  for (const auto& c : cases) {
    const CapturedLog log(c.level);
    std::set<LogType> built;
    for (const auto type : kAllTypes) {
      // Each builder records its type when called, so comparing `built` with `written` shows that
      // messages are built only for types that are written.
      Logger::log(
          [&built, type] {
            built.insert(type);
            return std::string("m");
          },
          type, LogCategory::none, "f");
    }
    std::set<LogType> written;
    for (const auto& record : log.records()) {
      for (const auto type : kAllTypes) {
        // A record's type is found by its marker in the category, for example `-INFO-` in the info
        // label.
        if (record.category.find(std::string("-") + std::string(logTypeName(type)) + "-") !=
            std::string::npos) {
          written.insert(type);
        }
      }
    }
    EXPECT_EQ(written, c.written) << "level " << rawValue(c.level);
    EXPECT_EQ(built, c.written) << "level " << rawValue(c.level);
  }
}

TEST(Logger, CategoryLabelsCarryTheTypeMarkerOnBothSides) {
  const struct {
    LogType type;
    LogCategory category;
    std::string label;
  } cases[] = {
      {LogType::error, LogCategory::none, "\u203C\uFE0FHalvoran-ERROR-none\u203C\uFE0F"},
      {LogType::info, LogCategory::webSocket, "\u2139\uFE0FHalvoran-INFO-webSocket\u2139\uFE0F"},
      {LogType::verbose, LogCategory::webSocket,
       "\U0001F5EF\uFE0FHalvoran-VERBOSE-webSocket\U0001F5EF\uFE0F"},
      {LogType::debug, LogCategory::networking, "\U0001F98BHalvoran-DEBUG-networking\U0001F98B"},
      {LogType::fault, LogCategory::certPinning, "\U0001F4A3Halvoran-FAULT-certPinning\U0001F4A3"},
      {LogType::store, LogCategory::storeDiff, "\U0001F538Halvoran-VXL-VXLdiff\U0001F538"},
      {LogType::store, LogCategory::storeAction, "\U0001F538Halvoran-VXL-VXLaction\U0001F538"},
      {LogType::store, LogCategory::storeTime, "\U0001F538Halvoran-VXL-VXLtime\U0001F538"},
      {LogType::info, LogCategory::pushNotification,
       "\u2139\uFE0FHalvoran-INFO-pushNotification\u2139\uFE0F"},
  };
  for (const auto& c : cases) EXPECT_EQ(logCategoryLabel(c.type, c.category), c.label);
}

// Below verbose the message has no location prefix, only the text between its markers, and an info
// entry keeps info severity.
TEST(Logger, LineWithoutLocationBelowVerbose) {
  const CapturedLog log(HalvoranLogLevel::info);
  Logger::log([] { return std::string("WebSocketMonitor disconnecting with close code: 1000"); },
              LogType::info, LogCategory::webSocket, "disconnect(withCloseCode:)");
  const auto records = log.records();
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].subsystem, "Halvoran");
  EXPECT_EQ(records[0].category, "\u2139\uFE0FHalvoran-INFO-webSocket\u2139\uFE0F");
  EXPECT_EQ(records[0].severity, LogSeverity::info);
  EXPECT_EQ(records[0].message,
            "\U0001F539WebSocketMonitor disconnecting with close code: 1000\U0001F539");
}

TEST(Logger, VerboseLinesStartWithFileLineAndFunction) {
  const CapturedLog log(HalvoranLogLevel::verbose);
  // The log call starts on the next line, so `__LINE__ + 1` is the line number expected in the
  // prefix.
  const unsigned line = __LINE__ + 1;
  Logger::log([] { return std::string("WebSocketMonitor sending ping."); }, LogType::verbose,
              LogCategory::webSocket, "ping()");
  Logger::log([] { return std::string("x"); }, LogType::debug, LogCategory::none,
              LogPosition{"/a/b/SessionGateway.cpp", "processChanges(appActive:access:)", 119});
  const auto records = log.records();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].message, "LoggerTest.cpp:" + std::to_string(line) +
                                    ":ping() \U0001F539WebSocketMonitor sending ping.\U0001F539");
  // A verbose entry is written with debug severity.
  EXPECT_EQ(records[0].severity, LogSeverity::debug);
  EXPECT_EQ(records[1].message,
            "SessionGateway.cpp:119:processChanges(appActive:access:) \U0001F539x\U0001F539");
}

TEST(Logger, ErrorEntryJoinsPrefixSpaceAndErrorText) {
  const CapturedLog log(HalvoranLogLevel::error);
  // The error code's message follows the prefix after one space, giving `...error: No such file or
  // directory`.
  Logger::logError(std::make_error_code(std::errc::no_such_file_or_directory),
                   "Failed to unarchive data with error:", LogCategory::none, "data(forKey:)");
  Logger::logError(std::string("boom"), std::nullopt, LogCategory::webSocket, "recieve()");
  const auto records = log.records();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].message,
            "\U0001F539Failed to unarchive data with error: No such file or directory\U0001F539");
  EXPECT_EQ(records[0].category, "\u203C\uFE0FHalvoran-ERROR-none\u203C\uFE0F");
  EXPECT_EQ(records[0].severity, LogSeverity::error);
  // With no prefix the text still starts with a space, so the message begins with the marker
  // followed by ` boom`.
  EXPECT_EQ(records[1].message, "\U0001F539 boom\U0001F539");
}

TEST(Logger, NothingAtAllIsWrittenAtNone) {
  const CapturedLog log(HalvoranLogLevel::none);
  Logger::logError(std::string("boom"), "prefix", LogCategory::none, "f");
  // Even a direct writeLog call writes nothing when the level is none.
  Logger::writeLog([] { return std::string("direct"); }, LogType::fault, LogCategory::none,
                   LogPosition{"F.cpp", "f", 1}, false);
  EXPECT_TRUE(log.records().empty());
}

// The level is read on each call: the first info call is dropped at error, the second is written
// at info, and the third is dropped at none.
TEST(Logger, ANewLevelAppliesToTheNextCall) {
  const CapturedLog log(HalvoranLogLevel::error);
  const auto info = [] {
    Logger::log([] { return std::string("i"); }, LogType::info, LogCategory::none, "f");
  };
  info();
  Logger::setLevel(HalvoranLogLevel::info);
  info();
  Logger::setLevel(HalvoranLogLevel::none);
  info();
  EXPECT_EQ(log.messages(), std::vector<std::string>{"\U0001F539i\U0001F539"});
}

TEST(LogText, ValuesAndMetadataTexts) {
  EXPECT_EQ(logText(true), "true");
  EXPECT_EQ(logText(false), "false");
  EXPECT_EQ(logText(std::optional<bool>{}), "nil");
  EXPECT_EQ(logText(std::optional<bool>{true}), "Optional(true)");
  EXPECT_EQ(logText(std::optional<std::string>{"wss://h/v1"}), "Optional(wss://h/v1)");
  // `addLength` records only the value's length, 6 bytes for "secret", never the value itself;
  // pairs are joined with ", " in the order they were added.
  const auto metadata = LogMetadata()
                            .add("event", "message:added")
                            .add("message_id", "42")
                            .addLength("data", "secret");
  EXPECT_EQ(metadata.text(), "event: message:added, message_id: 42, data: 6 bytes");
}

TEST(HalvoranLogLevel, RawValuesBothWays) {
  // Raw values 0 through 5 round-trip, and -1 and 6 are rejected.
  for (int raw = 0; raw <= 5; ++raw) EXPECT_EQ(rawValue(*makeHalvoranLogLevel(raw)), raw);
  EXPECT_EQ(makeHalvoranLogLevel(-1), std::nullopt);
  EXPECT_EQ(makeHalvoranLogLevel(6), std::nullopt);
}

// Test support lives in halvoran::test_support, so GoogleTest's namespace reads as plain
// `testing::` inside ours, with a support header included.
struct PlainGoogleTestNames : testing::Test {
  // Each test of this fixture gets a log captured at info level.
  test_support::CapturedLog log{HalvoranLogLevel::info};
};

TEST_F(PlainGoogleTestNames, ReachGoogleTestAndTheSupport) {
  Logger::log([] { return std::string("seen"); }, LogType::info, LogCategory::none, "f");
  EXPECT_THAT(log.messages(), testing::ElementsAre("\U0001F539seen\U0001F539"));
}

}  // namespace
}  // namespace halvoran
