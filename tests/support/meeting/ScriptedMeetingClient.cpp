/*
 * Implements a scripted meeting client. Sessions made through the factory each own one audio-video
 * facade, and that facade holds the client. Each facade call appends a Call to the client's
 * journal under its mutex and answers from a copy of the current Answers. Observer registrations
 * are stored weakly in a shared Observers object, one list per observer kind. Each injector,
 * generated by a macro, hands an event lambda to deliver. deliver runs that lambda on every
 * observer of the matching kind that is still alive, either on the injecting thread or on a worker
 * thread it joins. InstalledScriptedMeetingClient swaps the client in as the session factory and
 * puts the old factory back afterwards.
 */
#include "support/meeting/ScriptedMeetingClient.h"

#include <thread>
#include <tuple>
#include <utility>

namespace halvoran::test_support {

using Call = ScriptedMeetingClient::Call;

// Keeps one vector of weak pointers per observer kind in a tuple, selected by type. Registering
// therefore does not keep an observer alive, and liveObserverCount can show that observers were
// released. Dead entries are skipped when read but never removed.
struct ScriptedMeetingClient::Observers {
  template <class Observer>
  void add(const std::shared_ptr<Observer>& observer) {
    const std::lock_guard lock(mutex);
    // std::get by type compiles only for the five kinds in the tuple, each of which appears once.
    std::get<std::vector<std::weak_ptr<Observer>>>(lists).push_back(observer);
  }

  // The registered observers still alive, in registration order; called outside the lock.
  template <class Observer>
  std::vector<std::shared_ptr<Observer>> alive() const {
    const std::lock_guard lock(mutex);
    // Strong pointers are returned so each observer stays alive while its event runs, even if its
    // owner drops it meanwhile.
    std::vector<std::shared_ptr<Observer>> found;
    for (const auto& weak : std::get<std::vector<std::weak_ptr<Observer>>>(lists)) {
      if (auto observer = weak.lock()) found.push_back(std::move(observer));
    }
    return found;
  }

  // Each kind is counted under its own lock, so observers registered or released while the count
  // runs can make the sum mix moments.
  std::size_t aliveCount() const {
    return alive<meeting::AudioVideoObserver>().size() +
           alive<meeting::VideoTileObserver>().size() + alive<meeting::RealtimeObserver>().size() +
           alive<meeting::TranscriptEventObserver>().size() +
           alive<meeting::DeviceChangeObserver>().size();
  }

  mutable std::mutex mutex;
  std::tuple<std::vector<std::weak_ptr<meeting::AudioVideoObserver>>,
             std::vector<std::weak_ptr<meeting::VideoTileObserver>>,
             std::vector<std::weak_ptr<meeting::RealtimeObserver>>,
             std::vector<std::weak_ptr<meeting::TranscriptEventObserver>>,
             std::vector<std::weak_ptr<meeting::DeviceChangeObserver>>>
      lists;
};

namespace {

// The calls of one scripted session: each is journalled, then answered from the client's script.
class ScriptedAudioVideo final : public meeting::AudioVideoFacade {
 public:
  // Holding the client keeps it, and its journal, alive as long as any session's facade.
  explicit ScriptedAudioVideo(std::shared_ptr<ScriptedMeetingClient> client)
      : client_(std::move(client)) {}

  void addAudioVideoObserver(const std::shared_ptr<meeting::AudioVideoObserver>& o) override {
    add("addAudioVideoObserver", o);
  }
  void addVideoTileObserver(const std::shared_ptr<meeting::VideoTileObserver>& o) override {
    add("addVideoTileObserver", o);
  }
  void addRealtimeObserver(const std::shared_ptr<meeting::RealtimeObserver>& o) override {
    add("addRealtimeObserver", o);
  }
  // This answer is read without journaling, so it never appears in calls().
  bool supportsTranscriptEvents() const override {
    return client_->answers().supportsTranscriptEvents;
  }
  void addRealtimeTranscriptEventObserver(
      const std::shared_ptr<meeting::TranscriptEventObserver>& o) override {
    add("addRealtimeTranscriptEventObserver", o);
  }
  void addDeviceChangeObserver(const std::shared_ptr<meeting::DeviceChangeObserver>& o) override {
    add("addDeviceChangeObserver", o);
  }

  // The answers are copied under the lock and the sleep happens after that lock is released. For
  // example, with startDuration at 50 ms, other threads can still journal calls or inject events
  // while start() blocks its caller.
  std::optional<platform::NSError> start() override {
    record("start");
    const auto answers = client_->answers();
    // The call is journaled before the sleep, so a test can see "start" in the journal while
    // start() has not yet returned.
    std::this_thread::sleep_for(answers.startDuration);
    return answers.startError;
  }
  std::optional<platform::NSError> startLocalVideo() override {
    record("startLocalVideo");
    const auto answers = client_->answers();
    std::this_thread::sleep_for(answers.startDuration);
    return answers.startLocalVideoError;
  }
  void startRemoteVideo() override { record("startRemoteVideo"); }
  void stop() override { record("stop"); }
  void stopLocalVideo() override { record("stopLocalVideo"); }
  void switchCamera() override { record("switchCamera"); }
  bool realtimeLocalMute() override {
    record("realtimeLocalMute");
    return client_->answers().muteAnswer;
  }
  bool realtimeLocalUnmute() override {
    record("realtimeLocalUnmute");
    return client_->answers().unmuteAnswer;
  }

  std::vector<meeting::MediaDevice> listAudioDevices() override {
    record("listAudioDevices");
    return client_->answers().devices;
  }
  void chooseAudioDevice(const meeting::MediaDevice& mediaDevice) override {
    // Only the device slot is filled. Call's defaulted equality compares it by value, while `view`
    // is compared by pointer identity.
    client_->record(Call{"chooseAudioDevice", std::nullopt, nullptr, mediaDevice});
  }
  std::optional<meeting::MediaDevice> getActiveCamera() override {
    record("getActiveCamera");
    return client_->answers().activeCamera;
  }

  void bindVideoView(const std::shared_ptr<meeting::DefaultVideoRenderView>& videoView,
                     int tileId) override {
    client_->record(Call{"bindVideoView", tileId, videoView, std::nullopt});
  }
  void unbindVideoView(int tileId) override {
    client_->record(Call{"unbindVideoView", tileId, nullptr, std::nullopt});
  }

 private:
  // Calls without arguments leave all three optional slots empty, so they compare equal to
  // Call{"name", {}, {}, {}}.
  void record(std::string name) { client_->record(Call{std::move(name), {}, {}, {}}); }
  template <class Observer>
  void add(std::string name, const std::shared_ptr<Observer>& observer) {
    // The registration is journaled before the observer is added, so the journal shows it even if
    // no event ever reaches that observer.
    record(std::move(name));
    client_->observers().add(observer);
  }

  std::shared_ptr<ScriptedMeetingClient> client_;
};

// A session returns the configuration and logger it was made with and a single facade. Every
// session of one client writes to the same journal and observer lists.
class ScriptedSession final : public meeting::MeetingSession {
 public:
  ScriptedSession(meeting::MeetingSessionConfiguration configuration,
                  std::shared_ptr<meeting::ConsoleLogger> logger,
                  std::shared_ptr<ScriptedMeetingClient> client)
      : configuration_(std::move(configuration)),
        logger_(std::move(logger)),
        audioVideo_(std::make_shared<ScriptedAudioVideo>(std::move(client))) {}

  const meeting::MeetingSessionConfiguration& configuration() const override {
    return configuration_;
  }
  std::shared_ptr<meeting::ConsoleLogger> logger() const override { return logger_; }
  std::shared_ptr<meeting::AudioVideoFacade> audioVideo() override { return audioVideo_; }

 private:
  meeting::MeetingSessionConfiguration configuration_;
  std::shared_ptr<meeting::ConsoleLogger> logger_;
  std::shared_ptr<meeting::AudioVideoFacade> audioVideo_;
};

}  // namespace

// The constructor is private so that every client is owned by a shared_ptr, which
// makeMeetingSession needs for shared_from_this. make() uses new because make_shared cannot reach
// a private constructor.
ScriptedMeetingClient::ScriptedMeetingClient() : observers_(std::make_shared<Observers>()) {}

std::shared_ptr<ScriptedMeetingClient> ScriptedMeetingClient::make() {
  return std::shared_ptr<ScriptedMeetingClient>(new ScriptedMeetingClient());
}

std::shared_ptr<meeting::MeetingSession> ScriptedMeetingClient::makeMeetingSession(
    meeting::MeetingSessionConfiguration configuration,
    std::shared_ptr<meeting::ConsoleLogger> logger) {
  {
    const std::lock_guard lock(mutex_);
    // A copy is kept in sessions_ before the configuration is moved into the session.
    sessions_.push_back(MadeSession{configuration, logger});
  }
  return std::make_shared<ScriptedSession>(std::move(configuration), std::move(logger),
                                           shared_from_this());
}

void ScriptedMeetingClient::setAnswers(Answers answers) {
  const std::lock_guard lock(mutex_);
  answers_ = std::move(answers);
}

// Returns a copy so the caller reads one consistent set of answers without holding the lock.
ScriptedMeetingClient::Answers ScriptedMeetingClient::answers() const {
  const std::lock_guard lock(mutex_);
  return answers_;
}

void ScriptedMeetingClient::setDelivery(Delivery delivery) {
  const std::lock_guard lock(mutex_);
  delivery_ = delivery;
}

std::vector<ScriptedMeetingClient::MadeSession> ScriptedMeetingClient::sessions() const {
  const std::lock_guard lock(mutex_);
  return sessions_;
}

std::vector<Call> ScriptedMeetingClient::journal() const {
  const std::lock_guard lock(mutex_);
  return journal_;
}

// The journal is copied first, so the lock is held only while copying and not while building the
// names.
std::vector<std::string> ScriptedMeetingClient::calls() const {
  std::vector<std::string> names;
  for (const Call& call : journal()) names.push_back(call.name);
  return names;
}

void ScriptedMeetingClient::clearJournal() {
  const std::lock_guard lock(mutex_);
  journal_.clear();
}

std::size_t ScriptedMeetingClient::liveObserverCount() const {
  return observers_->aliveCount();
}

void ScriptedMeetingClient::record(Call call) {
  const std::lock_guard lock(mutex_);
  journal_.push_back(std::move(call));
}

template <class Observer, class Event>
void ScriptedMeetingClient::deliver(Event&& event) {
  // The observers list is captured by shared pointer and the event by value, so the lambda carries
  // everything it uses. The live observers are listed when the lambda runs, so an observer
  // registered by a callback during delivery does not get the current event.
  auto run = [observers = observers_, event = std::forward<Event>(event)] {
    for (const auto& observer : observers->alive<Observer>()) event(*observer);
  };
  // The delivery mode is read under the lock, and the lock is released before any observer runs.
  // An observer that calls back into the client, for example through a facade call that journals,
  // would otherwise block on the non-recursive mutex_.
  Delivery delivery;
  {
    const std::lock_guard lock(mutex_);
    delivery = delivery_;
  }
  if (delivery == Delivery::callingThread) return run();
  // The worker is joined, so in both modes the injection returns only after every observer has
  // handled the event; only the thread they run on differs.
  std::thread worker(run);
  worker.join();
}

// clang-format off
#define HALVORAN_INJECT(Observer, event, Type, argument)                                  \
  void ScriptedMeetingClient::event(Type argument) {                                      \
    deliver<meeting::Observer>(                                                           \
        [argument = std::move(argument)](meeting::Observer& o) { o.event(argument); });   \
  }
// Events without an argument get an injector whose lambda captures nothing. Events with one,
// through the macro before, have their argument moved into the lambda once, and each observer is
// handed that same object.
#define HALVORAN_INJECT_BARE(Observer, event)                                              \
  void ScriptedMeetingClient::event() {                                                   \
    deliver<meeting::Observer>([](meeting::Observer& o) { o.event(); });                  \
  }
// clang-format on

HALVORAN_INJECT(AudioVideoObserver, audioSessionDidStartConnecting, bool, reconnecting)
HALVORAN_INJECT(AudioVideoObserver, audioSessionDidStart, bool, reconnecting)
HALVORAN_INJECT_BARE(AudioVideoObserver, audioSessionDidDrop)
HALVORAN_INJECT(AudioVideoObserver, audioSessionDidStopWithStatus, meeting::MeetingSessionStatus,
                sessionStatus)
HALVORAN_INJECT_BARE(AudioVideoObserver, audioSessionDidCancelReconnect)
HALVORAN_INJECT_BARE(AudioVideoObserver, connectionDidRecover)
HALVORAN_INJECT_BARE(AudioVideoObserver, connectionDidBecomePoor)
HALVORAN_INJECT_BARE(AudioVideoObserver, videoSessionDidStartConnecting)
HALVORAN_INJECT(AudioVideoObserver, videoSessionDidStartWithStatus, meeting::MeetingSessionStatus,
                sessionStatus)
HALVORAN_INJECT(AudioVideoObserver, videoSessionDidStopWithStatus, meeting::MeetingSessionStatus,
                sessionStatus)
HALVORAN_INJECT(AudioVideoObserver, remoteVideoSourcesDidBecomeAvailable,
                std::vector<meeting::RemoteVideoSource>, sources)
HALVORAN_INJECT(AudioVideoObserver, remoteVideoSourcesDidBecomeUnavailable,
                std::vector<meeting::RemoteVideoSource>, sources)
HALVORAN_INJECT(AudioVideoObserver, cameraSendAvailabilityDidChange, bool, available)
HALVORAN_INJECT(VideoTileObserver, videoTileDidAdd, meeting::VideoTileState, tileState)
HALVORAN_INJECT(VideoTileObserver, videoTileDidRemove, meeting::VideoTileState, tileState)
HALVORAN_INJECT(VideoTileObserver, videoTileDidPause, meeting::VideoTileState, tileState)
HALVORAN_INJECT(VideoTileObserver, videoTileDidResume, meeting::VideoTileState, tileState)
HALVORAN_INJECT(VideoTileObserver, videoTileSizeDidChange, meeting::VideoTileState, tileState)
HALVORAN_INJECT(RealtimeObserver, volumeDidChange, std::vector<meeting::VolumeUpdate>,
                volumeUpdates)
HALVORAN_INJECT(RealtimeObserver, signalStrengthDidChange, std::vector<meeting::SignalUpdate>,
                signalUpdates)
HALVORAN_INJECT(RealtimeObserver, attendeesDidJoin, std::vector<meeting::AttendeeInfo>,
                attendeeInfo)
HALVORAN_INJECT(RealtimeObserver, attendeesDidLeave, std::vector<meeting::AttendeeInfo>,
                attendeeInfo)
HALVORAN_INJECT(RealtimeObserver, attendeesDidDrop, std::vector<meeting::AttendeeInfo>,
                attendeeInfo)
HALVORAN_INJECT(RealtimeObserver, attendeesDidMute, std::vector<meeting::AttendeeInfo>,
                attendeeInfo)
HALVORAN_INJECT(RealtimeObserver, attendeesDidUnmute, std::vector<meeting::AttendeeInfo>,
                attendeeInfo)
HALVORAN_INJECT(TranscriptEventObserver, transcriptEventDidReceive, meeting::TranscriptEvent,
                transcriptEvent)
HALVORAN_INJECT(DeviceChangeObserver, audioDeviceDidChange, std::vector<meeting::MediaDevice>,
                freshAudioDeviceList)

#undef HALVORAN_INJECT
#undef HALVORAN_INJECT_BARE

InstalledScriptedMeetingClient::InstalledScriptedMeetingClient()
    : previous_(meeting::installMeetingSessionFactory(client_)) {}

// The constructor can pass client_ to installMeetingSessionFactory because client_ is declared
// before previous_ and is therefore already made. The destructor reinstalls whatever factory that
// call returned.
InstalledScriptedMeetingClient::~InstalledScriptedMeetingClient() {
  meeting::installMeetingSessionFactory(previous_);
}

}  // namespace halvoran::test_support
