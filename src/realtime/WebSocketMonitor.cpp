/*
 * Runs one real-time socket at a time, numbering each with a serial kept under `mutex_`. `connect`
 * builds a signed opening request, takes a new serial and opens the transport with callbacks tied
 * to that serial. `forget` and `disconnect` move the serial on, so reports from a socket that is
 * no longer current are dropped. States arriving on the main queue through `observeState` feed
 * `updateState`, which starts pings and a refresh, schedules reconnects with back-off, or
 * subscribes the streams of newly added dependents. A ticker then pings and disconnects with 1005
 * once nothing has been received for more than five seconds.
 */
#include "realtime/WebSocketMonitor.h"

#include <algorithm>
#include <boost/url.hpp>

#include "core/di/TestSuiteFlag.h"
#include "core/state/OptionalText.h"
#include "core/state/app/AppAction.h"
#include "core/versions/DoWithVersion.h"
#include "logging/Logger.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/helpers/DecimalText.h"
#include "model/helpers/Iso8601.h"
#include "model/json/JsonDocument.h"
#include "net/NSError.h"
#include "net/NetTexts.h"

namespace halvoran::realtime {
namespace {

using logging::LogType;

// Every log line of this file goes to the webSocket category; `where` defaults to the caller's
// source line.
void log(LogType type, std::string text, std::string_view function,
         logging::SourceLine where = logging::SourceLine::current()) {
  logging::Logger::log([&text] { return text; }, type, logging::LogCategory::webSocket, function,
                       where);
}

// The error a rejected session ends in.
net::CError unauthorizedError() {
  net::NSError error;
  error.domain = "com.halvoran.apiGateway";
  error.code = 401;
  error.userInfo.localizedDescription = "Unauthorized. Please log in and try again.";
  return net::CError::make(net::net_texts::oopsSomethingWentWrong(), error);
}

// Only these two close codes get a name, and the `closed` callback reports both as the
// rejected-session error before it dispatches the disconnect.
std::optional<std::string_view> knownCloseName(int code) {
  if (code == 4001) return "unauthorized";
  if (code == 4022) return "unprocessableEntity";
  return std::nullopt;
}

// A text of a frame for a log line: at most 64 characters, control characters shown as "?".
std::string loggable(std::string_view text) {
  // For example, a 70-character text becomes its first 64 characters in quotes with "..." before
  // the closing quote, and a tab or newline inside becomes '?'.
  static constexpr std::size_t kMax = 64;
  std::string out(text.substr(0, kMax));
  for (auto& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return "\"" + out + (text.size() > kMax ? "...\"" : "\"");
}

// What a log line tells of a received frame: its event and channel, never its data.
std::string receivedSummary(std::string_view text) {
  const auto parsed = model::json::JsonDocument::parse(text);
  // Unparsable text, or JSON whose root is not an object, is logged by its size alone.
  if (!parsed || !parsed->root().isObject()) {
    return std::to_string(text.size()) + " bytes that are not a frame";
  }
  // A missing member, or one that is not a string, is shown as "none".
  const auto field = [&](std::string_view key) {
    const auto value = parsed->root().member(key);
    const auto found = value ? value->string() : std::nullopt;
    return found ? loggable(*found) : std::string("none");
  };
  return "event " + field("event") + " on channel " + field("channel");
}

// The positions of `now` that the ordered difference from `before` inserts: those outside a
// longest common subsequence, found as a difference that removes before it inserts. The common
// start is skipped; a middle too large to compare counts as inserted whole.
template <class T>
std::vector<std::size_t> insertedPositions(const std::vector<T>& before,
                                           const std::vector<T>& now) {
  // The table has (n + 1) * (m + 1) entries, so at most 2^20; two middles of 1024 elements each
  // (1025 * 1025) already exceed it.
  static constexpr std::size_t kMaxCells = std::size_t{1} << 20;
  // Elements are compared by the values they point to, not by pointer identity.
  const auto same = [](const T& a, const T& b) { return *a == *b; };
  std::size_t start = 0;
  while (start < before.size() && start < now.size() && same(before[start], now[start])) ++start;
  const std::size_t n = before.size() - start;
  const std::size_t m = now.size() - start;
  std::vector<std::size_t> inserted;
  // Past the limit, every element of `now` after the common start is reported, so each gets
  // treated as new.
  if ((n + 1) * (m + 1) > kMaxCells) {
    for (std::size_t j = start; j < now.size(); ++j) inserted.push_back(j);
    return inserted;
  }
  // common[i][j]: the longest common subsequence of before[start + i...] and now[start + j...].
  std::vector<std::size_t> common((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
    return common[i * (m + 1) + j];
  };
  // The table is filled from the end so that at(i + 1, ·) and at(·, j + 1) are ready; row n and
  // column m stay 0 (an empty side has nothing in common).
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      at(i, j) = same(before[start + i], now[start + j]) ? at(i + 1, j + 1) + 1
                                                         : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::size_t i = 0;
  std::size_t j = 0;
  // The walk ends once `now` is used up; elements left in `before` are removals and are not
  // reported. Example: before [A,B,C], now [A,X,B,C,Y] skips A, reports X at 1, matches B and C,
  // and reports Y at 4.
  while (j < m) {
    if (i < n && same(before[start + i], now[start + j])) {
      ++i;
      ++j;
    } else if (i < n && at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      inserted.push_back(start + j++);
    }
  }
  return inserted;
}

}  // namespace

std::string offlineSinceText(platform::Date date) {
  return model::formatInternetDateTime(date);
}

std::optional<OpeningRequest> openingRequest(const std::string& webSocketURL,
                                             platform::Date offlineSince,
                                             const SocketCredentials& credentials) {
  // "/v2" is added before parsing, so the version segment is part of the checked URL.
  const std::string text = webSocketURL + "/v2";
  auto parsed = boost::urls::parse_uri(text);
  if (!parsed) return std::nullopt;
  boost::urls::url url(*parsed);
  // Any query the parsed text carries is removed, so offline_since ends up the only parameter.
  url.remove_query();
  url.params().append({"offline_since", offlineSinceText(offlineSince)});
  // The Origin header is the root as given, without "/v2".
  return OpeningRequest{std::string(url.buffer()),
                        {{"Authorization", "Bearer " + credentials.bearerToken},
                         {"User-Agent", credentials.userAgent},
                         {"Origin", webSocketURL}}};
}

WebSocketMonitor::WebSocketMonitor(Parts parts) : parts_(std::move(parts)) {}

// Attempts 1, 2 and 3 wait 0, 3 and 5 seconds, and every later attempt waits 10; for example,
// attempt 2 reads kDelays[1] = 3 seconds.
std::optional<std::chrono::seconds> WebSocketMonitor::backoff(int retryAttempt) {
  if (retryAttempt < 1) return std::nullopt;
  static constexpr int kDelays[] = {0, 3, 5};
  return std::chrono::seconds(retryAttempt <= 3 ? kDelays[retryAttempt - 1] : 10);
}

void WebSocketMonitor::observeState(
    const platform::AnyPublisher<std::shared_ptr<const core::App::State>>& states) {
  // dropFirst leaves prevState_ null on the first handled state, so newDependents skips it. The
  // weak capture keeps the subscription from holding the monitor alive.
  subscriptions_.insert(
      states.dropFirst()
          .receive(parts_.runtime->mainQueue())
          .sink([weak = weak_from_this()](const std::shared_ptr<const core::App::State>& state) {
            if (auto self = weak.lock()) {
              // updateState sees the state from before this one; prevState_ moves on only
              // afterwards.
              self->updateState(self->prevState_, *state);
              self->prevState_ = state;
            }
          }));
}

void WebSocketMonitor::updateState(const std::shared_ptr<const core::App::State>& previous,
                                   const core::App::State& current) {
  // shared_from_this requires the monitor to be owned by a shared_ptr, or it throws bad_weak_ptr.
  const auto self = shared_from_this();
  core::DoWithVersion(self, current.webSocketAuthenticated,
                      [&] { authenticated(current.webSocketAuthenticated.value(), current); });
  core::DoWithVersion(self, current.webSocketRetries, [&] {
    reconnectWithBackoff(current.webSocketRetries.value(), current.webSocketLastReceivedTimestamp);
  });
  core::DoWithVersion(self, current.currentUser, [&] { newDependents(previous.get(), current); });
}

void WebSocketMonitor::newDependents(const core::App::State* previous,
                                     const core::App::State& current) {
  // A comparison needs both a previous state and a signed-in user on each side.
  if (!previous) return;
  const auto& before = previous->currentUser.value();
  const auto& now = current.currentUser.value();
  if (!before || !now) return;
  // Dependents that disappear cause nothing here, and a dependent that only moved in the list
  // counts as inserted and has its streams subscribed again.
  for (const auto position : insertedPositions(before->dependents, now->dependents)) {
    const auto& dependent = now->dependents[position];
    log(LogType::info,
        "WebSocketMonitor detected new depdnent " + std::to_string(dependent->id) +
            ". Subscribing to streams.",
        "updateState(previous:current:)");
    subscribe(dependent->streams);
  }
}

void WebSocketMonitor::connect(platform::Date offlineSince, const std::string& webSocketURL) {
  static constexpr std::string_view kFunction = "connect(offlineSince:webSocketURL:)";
  log(LogType::info, "WebSocketMonitor attempting to connect.", kFunction);
  // Credentials are read at connect time; without them the current socket, if any, is left as it
  // is.
  const auto credentials = parts_.credentials(parts_.runtime->dateProvider()->now());
  if (!credentials || credentials->bearerToken.empty()) {
    return log(LogType::error, "WebSocketMonitor missing necessary data to connect.", kFunction);
  }
  auto request = openingRequest(webSocketURL, offlineSince, *credentials);
  if (!request) {
    return log(LogType::error,
               "WebSocketMonitor failed to construct. " + webSocketURL + "/v2 is not a valid url.",
               kFunction);
  }
  // Closing with code 0 moves the serial on and dispatches no disconnect, so replacing a socket
  // does not start the retry path.
  if (isConnected()) disconnect(0);
  // The new socket is the current one before it is opened, so what it reports before `open`
  // returns (its opening, or its failure) is heard.
  std::uint64_t serial = 0;
  {
    const std::lock_guard lock(mutex_);
    // The serial is taken before `open`, so callbacks fired during `open` already count as
    // current.
    serial = ++serial_;
  }
  auto events = eventsFor(serial, request->url);
  // `open` runs outside the lock, because its callbacks call isCurrent, which takes the same
  // non-recursive mutex.
  auto connection = parts_.transport->open(std::move(*request), std::move(events));
  {
    const std::lock_guard lock(mutex_);
    // A changed serial means a close, failure, disconnect or newer connect ran during `open`.
    if (serial_ == serial) {
      connection_ = std::move(connection);
      return;
    }
  }
  // It ended, or was closed, before it could be kept: nothing may hold it open.
  connection->close(0);
}

// Every socket reports through its own serial number: a socket that is no longer the current one
// is heard no more.
SocketEvents WebSocketMonitor::eventsFor(std::uint64_t serial, std::string url) {
  // The callbacks hold the monitor weakly, so a socket never keeps it alive.
  const auto weak = weak_from_this();
  const auto live = [weak, serial]() -> std::shared_ptr<WebSocketMonitor> {
    auto self = weak.lock();
    return self && self->isCurrent(serial) ? self : nullptr;
  };
  SocketEvents events;
  events.opened = [live, url = std::move(url)] {
    auto self = live();
    if (!self) return;
    log(LogType::info,
        "WebSocketMonitor connected at url: " +
            core::state_text::optionalText(std::optional<std::string>(url)),
        "urlSession(_:webSocketTask:didOpenWithProtocol:)");
    // Stamping the receive time on opening gives the staleness check its starting point.
    self->parts_.store.dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
    self->parts_.store.dispatch(core::App::Action::webSocketAuthenticated());
  };
  events.text = [live](std::string text) {
    auto self = live();
    if (!self) return;
    // Every text frame counts as life on the socket, whether or not the handler can use it.
    self->parts_.store.dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
    log(LogType::info, "WebSocketMonitor received text: " + receivedSummary(text), "recieve()");
    self->parts_.payloadHandler->handle(text);
  };
  events.data = [live] {
    auto self = live();
    if (!self) return;
    // Binary frames refresh the receive time but are not handled.
    self->parts_.store.dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
    log(LogType::error, "WebSocketMonitor received unexpected data", "recieve()");
  };
  events.closed = [live, serial](int code) {
    auto self = live();
    if (!self) return;
    static constexpr std::string_view kFunction =
        "urlSession(_:webSocketTask:didCloseWith:reason:)";
    log(LogType::info, "WebSocketMonitor closed with code: " + std::to_string(code), kFunction);
    // The socket is forgotten before the disconnect is dispatched, so anything it reports later is
    // ignored.
    self->forget(serial);
    if (const auto name = knownCloseName(code)) {
      log(LogType::error,
          "WebSocketMonitor disconnected due to known error with code " + std::string(*name),
          kFunction);
      // For 4001 and 4022 the error is dispatched ahead of the disconnect.
      self->parts_.store.dispatch(core::App::Action::error(unauthorizedError()));
    }
    self->parts_.store.dispatch(core::App::Action::webSocketDisconnected());
  };
  // A socket that ends without a closing handshake (refused, TLS, DNS, a dropped connection)
  // counts as a disconnect, so the back-off goes on.
  events.failed = [live, serial](std::string reason) {
    auto self = live();
    if (!self) return;
    logging::Logger::logError(reason, "WebSocketMonitor encounter a failure during recieve.",
                              logging::LogCategory::webSocket, "recieve()");
    self->forget(serial);
    // The ticker stops here, so no staleness check runs against a dead socket.
    self->parts_.ticker->stop();
    self->parts_.store.dispatch(core::App::Action::webSocketDisconnected());
  };
  return events;
}

bool WebSocketMonitor::isCurrent(std::uint64_t serial) const {
  const std::lock_guard lock(mutex_);
  return serial_ == serial;
}

// A socket that ended is current no more.
void WebSocketMonitor::forget(std::uint64_t serial) {
  const std::lock_guard lock(mutex_);
  // A stale serial changes nothing, so a late report from an older socket cannot drop the current
  // one.
  if (serial_ != serial) return;
  ++serial_;
  connection_.reset();
}

bool WebSocketMonitor::isConnected() const {
  const std::lock_guard lock(mutex_);
  return connection_ != nullptr;
}

void WebSocketMonitor::disconnect(int closeCode) {
  static constexpr std::string_view kFunction = "disconnect(withCloseCode:)";
  std::shared_ptr<WebSocketConnection> connection;
  {
    const std::lock_guard lock(mutex_);
    connection = std::move(connection_);
    connection_.reset();
    // The serial moves on even when there is no socket, which silences any socket still being
    // opened.
    ++serial_;  // what the closed socket still reports is not heard
  }
  if (!connection) return log(LogType::info, "WebSocketMonitor already disconnected.", kFunction);
  log(LogType::info, "WebSocketMonitor disconnecting with close code: " + std::to_string(closeCode),
      kFunction);
  // The socket is closed outside the lock.
  connection->close(closeCode);
  parts_.ticker->stop();
  // Code 0 is the quiet close that connect uses; any other code, such as the 1005 from
  // checkTimestamp, reports the disconnect to the store.
  if (closeCode != 0) parts_.store.dispatch(core::App::Action::webSocketDisconnected());
}

bool WebSocketMonitor::publishTyping(const std::string& streamId, const std::string& name) {
  const auto payload = typingPayload(streamId, name);
  if (!payload) return false;
  publish(*payload);
  return true;
}

void WebSocketMonitor::publish(const WebSocketPayload& payload) {
  const auto frame = publishFrame(payload);
  if (!frame) {
    return log(LogType::error,
               "WebSocketMonitor failed to convert payload to JSON string for publishing",
               "publish(payload:)");
  }
  // The log summary names the event and channel through loggable, never the data.
  sendMessage(*frame, "publish of event " + loggable(WebSocketPayload::wireText(payload.event)) +
                          " on channel " + loggable(payload.channelId));
}

void WebSocketMonitor::subscribe(const std::vector<model::MembershipStream>& streams) {
  std::vector<std::string> channels;
  // Each stream becomes a "stream:<id>" channel; an empty list ends in the error log below.
  for (const auto& stream : streams) channels.push_back(outgoingChannel(stream.id));
  subscribeToChannels(channels);
}

void WebSocketMonitor::subscribeToChannels(const std::vector<std::string>& channels) {
  static constexpr std::string_view kFunction = "subscribe(toChannels:)";
  if (channels.empty()) {
    return log(LogType::error, "WebSocketMonitor cannot subscribe to empty channel IDs.",
               kFunction);
  }
  const auto frame = subscribeFrame(channels);
  if (!frame) {
    return log(LogType::error,
               "WebSocketMonitor failed to convert subscribe payload to JSON string", kFunction);
  }
  std::string list;
  // For example, channels stream:1 and stream:2 give the list "stream:1", "stream:2", each quoted.
  for (const auto& channel : channels) list += (list.empty() ? "" : ", ") + loggable(channel);
  log(LogType::info, "WebSocketMonitor subscribing to channels: [" + list + "]", kFunction);
  sendMessage(*frame, "subscribe to [" + list + "]");
}

// Frames are logged by what they are (event and channel), never their text: they carry names and
// messages.
void WebSocketMonitor::sendMessage(const std::string& text, std::string summary) {
  static constexpr std::string_view kFunction = "sendMessage(_:)";
  log(LogType::info, "WebSocketMonitor sending message: " + summary, kFunction);
  std::shared_ptr<WebSocketConnection> connection;
  {
    const std::lock_guard lock(mutex_);
    // The connection is copied under the lock and used outside it; with none, the frame is dropped
    // after the "sending" line.
    connection = connection_;
  }
  if (!connection) return;
  // The completion logs the summary, never the frame text.
  connection->send(text, [summary = std::move(summary)](std::optional<std::string> error) {
    if (error) {
      return logging::Logger::logError(*error,
                                       "WebSocketMonitor encountered error when sending message:",
                                       logging::LogCategory::webSocket, kFunction);
    }
    log(LogType::info, "WebSocketMonitor successfully sent message: " + summary, kFunction);
  });
}

void WebSocketMonitor::authenticated(bool value, const core::App::State& state) {
  // Losing authentication only stops the ticker.
  if (!value) return parts_.ticker->stop();
  // Pinging and the ticker start even when no user is signed in; only the refresh needs a user.
  ping();
  log(LogType::info, "WebSocketMonitor refreshing all user data", "authenticated");
  const auto& user = state.currentUser.value();
  if (!user) return;
  auto effects = parts_.effects;
  // The active stream is fetched only after the events fetch completes; the copied `effects` keeps
  // the effects object alive in that closure.
  effects->fetchEvents([effects] { effects->fetchActiveStream([] {}); });
  effects->fetchNotificationCount(user->id, [] {});
}

void WebSocketMonitor::ping() {
  sendPing();
  // One ping goes out at once; after that each tick pings and checks staleness.
  parts_.ticker->start([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->tick();
  });
}

void WebSocketMonitor::sendPing() {
  std::shared_ptr<WebSocketConnection> connection;
  {
    const std::lock_guard lock(mutex_);
    connection = connection_;
  }
  log(LogType::verbose, "WebSocketMonitor sending ping.", "ping()");
  if (connection) {
    // A pong stamps the receive time; an error only logs.
    connection->ping([weak = weak_from_this()](std::optional<std::string> error) {
      if (error) {
        return logging::Logger::logError(*error, "WebSocketMonitor received error instead of pong.",
                                         logging::LogCategory::webSocket, "ping()");
      }
      log(LogType::verbose, "WebSocketMonitor recieved pong.", "ping()");
      if (auto self = weak.lock()) {
        self->parts_.store.dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
      }
    });
  }
}

void WebSocketMonitor::tick() {
  sendPing();
  checkTimestamp();
}

void WebSocketMonitor::checkTimestamp() {
  const auto state = parts_.store.state();
  const std::chrono::duration<double> difference =
      parts_.runtime->dateProvider()->now() - state->webSocketLastReceivedTimestamp;
  // Exactly 5.0 seconds is still fresh. For example, a last receive at 10:00:00 checked at
  // 10:00:06 gives 6.0, which disconnects.
  if (difference.count() <= 5.0) return;
  log(LogType::info,
      "WebSocketMonitor timestamp is stale, difference: " + model::decimalText(difference.count()),
      "checkTimestamp()");
  disconnect(1005);
}

void WebSocketMonitor::reconnectWithBackoff(int retryAttempt, platform::Date offlineSince) {
  const auto delay = backoff(retryAttempt);
  // Attempts below 1 schedule nothing.
  if (!delay) return;
  // A reconnect that falls due after sign-out or backgrounding does nothing: the session gateway
  // connects again when the patient is back.
  auto reconnect = [weak = weak_from_this(), retryAttempt, offlineSince, delay = *delay] {
    auto self = weak.lock();
    if (!self) return;
    const auto state = self->parts_.store.state();
    // The state is read when the retry falls due, not when it is scheduled.
    if (state->access.value() != core::App::Access::authenticated ||
        state->appActiveState.value() != core::App::AppActiveState::active) {
      return;
    }
    static constexpr std::string_view kFunction =
        "reconnectWithBackoff(retryAttempt:offlineSince:)";
    log(LogType::info,
        "WebSocketMonitor attempting reconnect, attempt #" + std::to_string(retryAttempt),
        kFunction);
    log(LogType::info, "WebSocketMonitor delay was " + std::to_string(delay.count()) + ".0",
        kFunction);
    // Without a stored token the chain of retries ends here; with one but nothing to sign with,
    // the connect says what is missing.
    const auto credentials = self->parts_.credentials(self->parts_.runtime->dateProvider()->now());
    if (!credentials) return;
    self->connect(offlineSince, credentials->webSocketURL);
  };
  // A retry without delay is queued at once; the others wait on the scheduler.
  if (delay->count() == 0) return parts_.runtime->mainQueue()->async(std::move(reconnect));
  // The delayed work is kept in reconnects_ until it runs.
  reconnects_.insert(core::afterOnMain(*parts_.runtime, *delay, std::move(reconnect)));
}

}  // namespace halvoran::realtime
