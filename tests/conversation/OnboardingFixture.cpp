/*
 * Builds the onboarding test fixture. The constructor creates one scripted URL session, builds a
 * store and container over it with `restart`, installs effect ports that run on the runtime's main
 * queue without animation, and puts the fake screen's controller in a key window. `restart` can
 * run again mid-test to replace the store and container, and it hands the same session to each new
 * store. The destructor reinstalls the ports that were active before and detaches the theme from
 * the container. `sent` and `profileAnswer` turn session traffic and fixture JSON into strings
 * that tests compare.
 */
#include "OnboardingFixture.h"

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/ui/app/Accessibility.h"
#include "support/core/EffectContainer.h"
#include "support/model/Fixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation::test_support {
namespace onboarding_fixture {

constexpr std::string_view kApiRoot = "https://api.example.test/sdk/v2/";

}  // namespace onboarding_fixture

OnboardingTest::OnboardingTest() {
  const auto& runtime = env.runtime();
  // The session must exist before `restart`, which passes `session_` to every new store container.
  session_ = std::make_shared<testing_net::FakeURLSession>(runtime);
  // Starts with an unedited patient, signed in and with "stream-1" open by the default arguments.
  restart([](model::Patient&) {});
  core::EffectPorts ports;
  ports.mainQueue = runtime->mainQueue();
  ports.animated = false;
  // Keeps the ports that were installed before so the destructor can put them back and later tests
  // don't run effects on this test's queue.
  previousPorts_ = uikit::installEffectPorts(ports);
  window_ = ui::test_support::makeKeyWindow(screen_->controller);
  ui::Accessibility::reset();
}

OnboardingTest::~OnboardingTest() {
  uikit::installEffectPorts(previousPorts_);
  uikit::ThemeConfiguration::useContainer(nullptr);
}

void OnboardingTest::restart(const std::function<void(model::Patient&)>& edit, bool signedIn,
                             bool streamOpen) {
  const auto& runtime = env.runtime();
  auto patient = *halvoran::test_support::makePatient(101);
  patient.firstName = "Ada";
  // The edit runs before the patient is moved into the state, so its changes are what
  // `currentUser` returns.
  if (edit) edit(patient);
  auto state = halvoran::test_support::signedIn(
      signedIn ? std::make_shared<const model::Patient>(std::move(patient)) : nullptr);
  if (streamOpen) {
    // "stream-1" for patient 101 matches the id the fake screen reports by default.
    state.activeStream = EventStream::State(halvoran::test_support::makeStream("stream-1", 101));
  }
  auto made = halvoran::test_support::makeStoreContainer(runtime, std::move(state), session_);
  store_ = std::move(made.store);
  container_ = std::move(made.container);
  uikit::ThemeConfiguration::useContainer(container_.get());
}

const model::Patient* OnboardingTest::currentUser() const {
  // A pointer into the store's current state, read fresh on each call so it follows any `restart`.
  return store_->state()->currentUser.value().get();
}

std::vector<std::string> OnboardingTest::sent() const {
  std::vector<std::string> lines;
  for (const auto& request : session_->requests()) {
    const auto& url = request.url;
    // Drops the API root so paths read short, for example "GET streams/stream-1/…"; URLs outside
    // the root are kept whole.
    const auto path = url.starts_with(onboarding_fixture::kApiRoot)
                          ? url.substr(onboarding_fixture::kApiRoot.size())
                          : url;
    const auto& body = request.httpBody;
    // The body follows after a space only when the request has one, giving lines such as `PUT
    // profile {...}`.
    lines.push_back(request.httpMethod + " " + path +
                    (body ? " " + std::string(body->begin(), body->end()) : std::string()));
  }
  return lines;
}

std::string OnboardingTest::profileAnswer(const std::string& location) {
  // Starts from the fixture patient JSON and replaces only its "current_location".
  auto profile = boost::json::parse(fixtures::kPatient).as_object();
  profile["current_location"] = location;
  return boost::json::serialize(profile);
}

}  // namespace halvoran::conversation::test_support
