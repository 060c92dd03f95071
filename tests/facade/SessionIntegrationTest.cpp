/*
 * Integration tests that run the library's real container, store and effects on a two-thread
 * runtime against a local service started for each test, which needs Python. Each fixture instance
 * starts the service and copies its CA certificate into a temporary directory that it hands to the
 * library as the host certificate directory. It then runs the main queue on its own thread and
 * builds the DI container over an archive directory, with a facade on that queue. Tests sign in
 * through the facade and call conversation effects directly on the container. They check results
 * by waiting on published store states and by reading back the requests the service recorded.
 * TearDown ends the facade before stopping the runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <set>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EffectSupport.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"
#include "net/EmptyApiResponse.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/values/Image.h"
#include "realtime/LiveMonitor.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/service/LocalService.h"

namespace halvoran::testing_facade {
namespace {

using namespace std::chrono_literals;

using test_support::StateWaiter;

// The library's own services on a threaded runtime, pinned to the local service's test CA.
class SessionIntegrationTest : public ::testing::Test {
 protected:
  // Subclasses override this to start the service with failing paths or a survey stream; the
  // default gives the usual answers. SetUp calls it, not the constructor, so the subclass's
  // override is the one that runs.
  virtual testing_service::LocalService::Options serviceOptions() const { return {}; }
  void SetUp() override {
    // A fatal failure here stops SetUp and leaves service_, container_ and facade_ unset; TearDown
    // checks facade_, and runtime_ already exists from its member initializer.
    ASSERT_TRUE(testing_net::pythonAvailable());
    service_.emplace(serviceOptions());
    // The CA file must be in the directory before the directory is registered and before any
    // request, so that connections to the local service can verify its certificate.
    std::filesystem::copy_file(service_->caDer(), resources_.path() / "local-ca.der");
    ::halvoran::setHostCertificateDirectory(resources_.path());
    // The main queue runs on its own thread, so the test thread can block in waits while the store
    // and effects keep working.
    runtime_->runMainOnOwnThread();
    // Only the stock registrations are used here; the archive directory gives the ArchiverStore a
    // fresh place for each test.
    container_ = std::make_unique<DI>(
        DI::registrations(),
        DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
    facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  }
  void TearDown() override {
    // Ends the facade first so its work stops before the runtime that runs it; facade_ is null if
    // SetUp failed early.
    if (facade_) facade_->end();
    runtime_->stop();
  }

  // Configures the facade with the service's token; returns once the patient's cards are built.
  void signIn(StateWaiter& waiter) {
    // The completion callback sets this promise once; a second call of the callback would throw
    // from set_value.
    std::promise<std::vector<HalvoranResult>> heard;
    auto results = heard.get_future();
    facade_->configureWithToken(service_->token(), service_->secret(),
                                [&heard](HalvoranResult r) { heard.set_value({r}); });
    // Allows up to 30 seconds for the exchange with the service. A failed ASSERT returns only from
    // signIn, so callers check HasFatalFailure afterwards.
    ASSERT_EQ(results.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(results.get(), std::vector{HalvoranResult::success});
    EXPECT_EQ(facade_->tokenState(), HalvoranTokenState::valid);
    // A successful configuration does not yet mean the patient is loaded, so this waits for a
    // published state that has at least one stream view model.
    ASSERT_TRUE(waiter.waitFor(
        [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
  }

  // Signs in and opens the stream with the service's seeded messages.
  void openPrimaryStream(StateWaiter& waiter) {
    signIn(waiter);
    // Stops here if sign-in failed fatally, since the ASSERTs inside signIn only returned from
    // that helper.
    ASSERT_FALSE(HasFatalFailure());
    // Selecting the stream goes through the main store; the wait below confirms the reducer took
    // it before callers run stream effects.
    container_->resolve(DI::Name::mainStore)
        ->dispatch(EventStream::Action::setActiveStream("stream-primary"));
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
      const auto& open = s.activeStream->stream.value();
      return open && open->id == "stream-primary";
    }));
  }

  // Optional so that SetUp constructs it, after the Python check, with the options from
  // serviceOptions().
  std::optional<testing_service::LocalService> service_;
  test_support::TemporaryDirectory resources_;
  test_support::TemporaryDirectory archive_;
  // Built at construction with two threads, so TearDown can stop it even when SetUp failed.
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
};

TEST_F(SessionIntegrationTest, SignsInListsThePatientsChannelsAndLogsOut) {
  const auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  signIn(waiter);
  ASSERT_FALSE(HasFatalFailure());
  // Entries are sorted as name/id so the comparison does not depend on the order in which the
  // facade lists channels.
  auto channels = facade_->channels();
  std::vector<std::string> listed;
  for (const auto& channel : channels) listed.push_back(channel.name + "/" + channel.id);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed,
            (std::vector<std::string>{"Dermatology/dermatology", "Pediatrics/pediatrics",
                                      "Primary Care/primary-care", "Urgent Care/urgent-care",
                                      "Virtual Visit/virtual-visit", "Walk-In Clinic/walk-in"}));

  // Log-out is asynchronous. The wait needs a state with no user and unauthenticated access, and
  // the secure store must hold neither a credential nor a JWT.
  facade_->logOut();
  const auto& secStore = container_->resolve(DI::Name::secStore);
  ASSERT_TRUE(waiter.waitFor([&](const App::State& s) {
    return !s.currentUser.value() && s.access.value() == App::Access::unauthenticated &&
           !secStore->credential() && !secStore->jwt();
  }));
  // With the user gone the facade lists no channels, yet tokenState still reports valid.
  EXPECT_TRUE(facade_->channels().empty());
  EXPECT_EQ(facade_->tokenState(), HalvoranTokenState::valid);
}

// Runs one conversation effect and waits until it calls `done`.
void await(const std::function<void(std::function<void()> done)>& effect) {
  // done may run on another thread, and the promise carries that signal back. A second call of
  // done would throw from set_value. A timed-out wait returns only from await, so the caller
  // carries on.
  std::promise<void> finished;
  effect([&finished] { finished.set_value(); });
  ASSERT_EQ(finished.get_future().wait_for(30s), std::future_status::ready);
}

// The open conversation's events as "id@position", newest first.
std::vector<std::string> shownEvents(const App::State& state) {
  std::vector<std::string> out;
  for (const auto& e : state.activeStream->events.value()) {
    // std::to_string prints a double with six decimals, so 130.01 becomes "130.010000" and its
    // first six characters give "130.01"; 132.0 gives "132.00".
    out.push_back(std::to_string(e->id) + "@" + std::to_string(e->position).substr(0, 6));
  }
  return out;
}

// True once no fetch is in flight and the open stream holds exactly count events with the given
// all-loaded flag, so a check cannot pass on a page that is only half applied.
bool loadedIdle(const App::State& s, std::size_t count, bool allLoaded) {
  return !s.activeStream->fetchingEvents.value() && s.activeStream->events->size() == count &&
         s.activeStream->allLoaded == allLoaded;
}

TEST_F(SessionIntegrationTest, OpensAStreamPagesBackAndSendsAMessageThatStandsOnce) {
  auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  openPrimaryStream(waiter);
  ASSERT_FALSE(HasFatalFailure());
  // Default ports; the effects are called directly with the container rather than through the
  // facade.
  const core::EffectPorts ports;
  const auto& c = *container_;
  // Loads the open stream's details before its events are paged.
  await([&](auto done) { core::fetchActiveStream(c, ports, done); });

  // The service holds 130 messages: a first page of 100, then the 30 older ones.
  await([&](auto done) { core::fetchEvents(c, ports, done); });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return loadedIdle(s, 100, false); }));
  // Events are kept newest first, so the first page holds ids 130 down to 31 and its last entry is
  // 31.
  EXPECT_EQ(store.state()->activeStream->events->back()->id, 31);
  // Paging back adds the 30 older ids, 30 down to 1, and sets allLoaded, which leaves id 1 last.
  await([&](auto done) { core::fetchOlderEvents(c, ports, done); });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return loadedIdle(s, 130, true); }));
  EXPECT_EQ(store.state()->activeStream->events->back()->id, 1);

  // sent holds the flag that sendMessage reports; done is called only after the flag is stored.
  bool sent = false;
  await([&](auto done) {
    core::sendMessage(c, ports, "Hello from Ada", StreamEvent::empty(), [&sent, done](bool s) {
      sent = s;
      done();
    });
  });
  EXPECT_TRUE(sent);
  // Waits for 131 events with a nonzero id in front, the row that the checks below expect to carry
  // id 131.
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
    return s.activeStream->events->size() == 131 && s.activeStream->events->front()->id != 0;
  }));
  // Here the newest entry already carries the service's id 131 but keeps the position 130.01;
  // shown is reused after the refetch below.
  auto shown = shownEvents(*store.state());
  EXPECT_EQ(shown.front(), "131@130.01") << "the service's copy in the local event's row";
  EXPECT_EQ(store.state()->activeStream->events->front()->body, "Hello from Ada");
  // The set's size drops below the vector's on any repeated id@position, which would show a
  // message listed twice.
  EXPECT_EQ(std::set(shown.begin(), shown.end()).size(), shown.size());

  // Stored by the service, which answers it a moment later: a fresh first page brings both back,
  // and the message still stands once. (No socket here: pages are fetched until the answer is in.)
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Each pass refetches the first page and waits for it to settle. The loop stops at 132 events or
  // after 20 seconds, and the size is asserted afterwards either way.
  do {
    await([&](auto done) { core::fetchEvents(c, ports, done); });
    ASSERT_TRUE(waiter.waitFor(
        [](const App::State& s) { return !s.activeStream->fetchingEvents.value(); }));
  } while (store.state()->activeStream->events->size() < 132 &&
           std::chrono::steady_clock::now() < deadline);
  shown = shownEvents(*store.state());
  ASSERT_EQ(shown.size(), 132u);
  // After the refetch the sent message takes the service's position 131.00 in place of 130.01, and
  // the answer sits above it.
  EXPECT_EQ(shown[0], "132@132.00") << "the provider's answer";
  EXPECT_EQ(shown[1], "131@131.00");
  EXPECT_EQ(std::set(shown.begin(), shown.end()).size(), shown.size());
  // The shared model cache also counts 132: the 130 seeded messages, the sent one and its answer,
  // each held once.
  EXPECT_EQ(store.state()->models->streamEvents->size(), 132u);
}

// The live road: with the real socket in the container, the provider's answer reaches the open
// conversation through a "message:added" frame and the fetch it starts, with no page reloaded.
TEST_F(SessionIntegrationTest, AnAnswerArrivesThroughTheSocket) {
  // The facade from SetUp is ended before its container is replaced, because a second container
  // and facade are built here with the live socket monitor added.
  facade_->end();
  auto registrations = DI::registrations();
  // The factory captures this and reads container_ only when the monitor asks for the DI, so it
  // gets the container assigned below. The last argument is a predicate that always yields true.
  registrations.push_back(DI::service(
      realtime::webSocketMonitorKey, kRealtimeConnection, [this](const DI::Context& context) {
        return realtime::makeLiveWebSocketMonitor(
            context, [this]() -> const DI& { return *container_; }, [] { return true; });
      }));
  container_ =
      std::make_unique<DI>(std::move(registrations),
                           DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
  facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  signIn(waiter);
  ASSERT_FALSE(HasFatalFailure());
  const core::EffectPorts ports;
  const auto& c = *container_;
  store.dispatch(EventStream::Action::setActiveStream("stream-primary"));
  await([&](auto done) { core::fetchActiveStream(c, ports, done); });
  await([&](auto done) { core::fetchEvents(c, ports, done); });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return loadedIdle(s, 100, false); }));
  // The message is sent only after the socket reports itself authenticated, so the frame carrying
  // the answer has a connection to arrive on.
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return s.webSocketAuthenticated.value(); }))
      << "the socket did not open";

  await([&](auto done) {
    core::sendMessage(c, ports, "Over the socket", StreamEvent::empty(), [done](bool) { done(); });
  });
  // fetchEvents is not called again after the send, so the answer can reach the front of the list
  // only through the socket and the fetch it starts.
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
    const auto& events = s.activeStream->events.value();
    return !events.empty() && events.front()->body == "Thanks, I read: Over the socket";
  })) << "the answer did not arrive";
  const auto shown = shownEvents(*store.state());
  EXPECT_EQ(shown.size(), 102u);  // the first page, the message and its answer, each once
  EXPECT_EQ(std::set(shown.begin(), shown.end()).size(), shown.size());
}

// Every request the service took comes back from it in order, with its body: a JSON message and
// a picture sent as a multipart form, which an independent parser reads back.
TEST_F(SessionIntegrationTest, TheServiceHandsBackWhatItReceivedInOrder) {
  StateWaiter waiter(*container_->resolve(DI::Name::mainStore));
  openPrimaryStream(waiter);
  ASSERT_FALSE(HasFatalFailure());
  const core::EffectPorts ports;
  const auto& c = *container_;
  // Requests from sign-in and from opening the stream are already recorded. Indexes count from
  // here, and exactly two more requests are expected.
  const auto before = service_->received().size();
  await([&](auto done) {
    core::sendMessage(c, ports, "First", StreamEvent::empty(), [done](bool) { done(); });
  });
  // A 2 by 2 bitmap holding 16 bytes, four for each pixel, every byte set to 200.
  const auto picture = ui::Image::bitmap(std::make_shared<const platform::Bitmap>(
      platform::Bitmap{2, 2, std::vector<std::uint8_t>(16, 200), 1.0}));
  await([&](auto done) {
    core::sendAttachment(c, ports, picture, StreamEvent::empty(), [done](bool) { done(); });
  });

  const auto all = service_->received();
  ASSERT_EQ(all.size(), before + 2);
  const auto& json = all[before];
  const auto& multipart = all[before + 1];
  // Both requests go to the same messages path with a bearer token; only their bodies differ.
  for (const auto* r : {&json, &multipart}) {
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, "/api/sdk/v2/streams/stream-primary/messages");
    EXPECT_TRUE(r->header("authorization").value_or("").starts_with("Bearer "));
  }
  // Both sides are compared as parsed JSON, so key order and spacing do not matter.
  EXPECT_EQ(boost::json::parse(json.bodyText()),
            boost::json::parse(R"({"body":"First","message_type":"Message"})"));

  // The parser script receives the Content-Type, which carries the multipart boundary, and the
  // body as lowercase hex so binary bytes fit inside JSON text. For example, a byte of 200 (0xC8)
  // becomes "c8".
  boost::json::object asked{{"content_type", multipart.header("Content-Type").value_or("")}};
  std::string hex;
  for (const auto byte : multipart.body) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += {kHex[byte >> 4], kHex[byte & 0xF]};
  }
  asked["body_hex"] = hex;
  const auto parsed =
      testing_net::runPeerScript("parse_multipart.py", boost::json::serialize(asked));
  // A nonzero exit code means the script could not read the body as multipart.
  ASSERT_EQ(parsed.exitCode, 0);
  const auto parts = boost::json::parse(parsed.output).as_object().at("parts").as_array();
  std::vector<std::string> names;
  for (const auto& part : parts) {
    const auto& p = part.as_object();
    names.push_back(std::string(p.at("name").as_string()) + ":" +
                    std::string(p.at("content_type").as_string()));
  }
  // Each entry joins a part's name and its declared content type: the bitmap goes as a JPEG part
  // beside two plain-text parts.
  EXPECT_EQ(names,
            (std::vector<std::string>{"message[attachment]:image/jpeg", "message[body]:text/plain",
                                      "message[message_type]:text/plain"}));
}

// The service started with options: the sign-out's DELETE of the session fails with 500 and the
// dermatology stream carries a survey; every other answer is the usual one.
class ServiceOptionsIntegrationTest : public SessionIntegrationTest {
 protected:
  testing_service::LocalService::Options serviceOptions() const override {
    return {{{"DELETE", "sessions"}}, "stream-derm"};
  }
};

TEST_F(ServiceOptionsIntegrationTest, AFailedPathAnswers500AndTheSurveyStreamCarriesItsSurvey) {
  auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  signIn(waiter);  // the sign-in's own paths are unchanged
  ASSERT_FALSE(HasFatalFailure());
  // EffectRun sends typed requests, and each answer comes back as a NetworkResponse variant that
  // holds either the decoded value or an error.
  const core::EffectRun run(*container_, core::EffectPorts{});
  std::map<std::string, std::optional<model::MembershipStream::PatientSatSurvey>> surveys;
  // id is copied into the callback so that each answer is filed under its own stream.
  for (const std::string id : {"stream-derm", "stream-primary"}) {
    await([&](auto done) {
      run.send<model::MembershipStream>(
          net::HTTPMethod::get, net::Endpoint::Streams::stream(id), nullptr, true,
          [&, id, done](const net::NetworkResponse<model::MembershipStream>& answer) {
            // Only a decoded MembershipStream adds a map entry, so a failed request or decode
            // shows up as a missing key.
            if (const auto* s = std::get_if<model::MembershipStream>(&answer)) {
              surveys[id] = s->patientSatSurvey;
            }
            done();
          });
    });
  }
  // Because both keys are present, the operator[] calls below read existing entries instead of
  // inserting empty ones.
  ASSERT_EQ(surveys.size(), 2U) << "both streams decode";
  EXPECT_FALSE(surveys["stream-primary"].has_value());
  ASSERT_TRUE(surveys["stream-derm"].has_value());
  const auto& questions = surveys["stream-derm"]->questions;
  ASSERT_EQ(questions.size(), 2U);
  using Q = model::MembershipStream::PatientSatSurveyQuestionType;
  EXPECT_EQ(questions[0].type, Q::star);
  EXPECT_EQ(questions[1].type, Q::binary);
  EXPECT_TRUE(questions[0].isRequired && questions[1].isRequired);

  std::optional<net::HTTPStatus> status;
  await([&](auto done) {
    run.send<net::EmptyApiResponse>(
        net::HTTPMethod::delete_, net::Endpoint::session(), nullptr, true,
        [&, done](const net::NetworkResponse<net::EmptyApiResponse>& answer) {
          // Only an error answer sets status; a success leaves it empty, and the check below then
          // fails.
          if (const auto* e = std::get_if<net::CError>(&answer)) status = e->httpStatus;
          done();
        });
  });
  EXPECT_EQ(status, net::HTTPStatus::serverError);

  // The facade's log-out ends the session all the same.
  facade_->logOut();
  // Log-out still reaches the unauthenticated state even though its DELETE answered 500.
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
    return !s.currentUser.value() && s.access.value() == App::Access::unauthenticated;
  }));
  // The count should be two: the DELETE sent by hand above and the one made by the facade's
  // log-out.
  std::size_t deletes = 0;
  for (const auto& r : service_->received()) {
    deletes += r.method == "DELETE" && r.path == "/api/sdk/v2/sessions";
  }
  EXPECT_EQ(deletes, 2U);
}

}  // namespace
}  // namespace halvoran::testing_facade
