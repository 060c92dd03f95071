/*
 * Loads and saves the signed-in patient's profile and the customer record, and coalesces sign-ins.
 * authenticateCurrentUser registers its caller in a process-wide list guarded by a mutex, keyed by
 * store, session, token and credential; only the first caller for a key sends the profile GET, and
 * its answer reaches every caller that joined meanwhile. Sign-in results go to the store as
 * accessGranted or accessDenied and to the host delegate; the other effects dispatch
 * updateCurrentUser or updateCustomer. updateProfile wraps upload fields under "profile[...]" and
 * reports success on the main thread.
 */
#include "core/effects/ProfileEffects.h"

#include <halvoran/HalvoranDelegate.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/effects/EffectSupport.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/SecStore.h"
#include "model/Customer.h"
#include "net/GetProfileApiResponse.h"
#include "platform/texts/AccountTexts.h"

namespace halvoran::core {
namespace {

using ProfileResponse = net::NetworkResponse<net::GetProfileApiResponse>;

void sendProfileGet(const EffectRun& run, std::function<void(ProfileResponse)> then) {
  // Profile reads are always sent silently.
  run.send<net::GetProfileApiResponse>(net::HTTPMethod::get, net::Endpoint::profile(), nullptr,
                                       true, std::move(then));
}

void tellLoggedIn(const EffectPorts& ports, const model::Patient& user) {
  // The delegate getter may be unset or return nothing; in both cases nobody is told.
  if (!ports.delegate) return;
  if (auto delegate = ports.delegate()) {
    delegate->userLoggedIn(user.credentialId, user.analyticsTrackerId);
  }
}

// The fields of a patient upload travel as "profile[<key>]".
net::Parameters wrappedForUpload(const net::Parameters& fields) {
  // Null fields give an empty object; {"name": "A"} becomes {"profile[name]": "A"}.
  auto wrapped = std::make_shared<boost::json::object>();
  if (fields) {
    for (const auto& [key, value] : *fields) {
      wrapped->emplace("profile[" + std::string(key) + "]", value);
    }
  }
  return wrapped;
}

// What a sign-in is: one store's, in one session, with one token and credential of the secure
// store (held weakly, so that a sign-in whose token or store is gone is nobody's to join).
struct SignInKey {
  std::weak_ptr<AppStore> store;
  std::uint64_t session = 0;
  std::weak_ptr<const net::HalvoranJWT> token;
  std::weak_ptr<const net::SDKCredential> credential;
};

template <class T>
bool sameOwner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
  // Pointers are equal when they share an owner, even after it expired; two empty pointers are
  // equal too.
  return !a.owner_before(b) && !b.owner_before(a);
}

bool operator==(const SignInKey& a, const SignInKey& b) {
  return sameOwner(a.store, b.store) && a.session == b.session && sameOwner(a.token, b.token) &&
         sameOwner(a.credential, b.credential);
}

SignInKey signInOf(const DI& container, const EffectRun& run) {
  const auto& secure = container.resolve(DI::Name::secStore);
  // Without a secure store the token and credential are empty, which still makes a valid key.
  return {run.store(), run.session(), secure ? secure->jwt() : nullptr,
          secure ? secure->credential() : nullptr};
}

// The sign-ins on their way, with everyone waiting for each.
using SignInWaiters = std::vector<std::function<void(SignInOutcome)>>;
struct SignIn {
  SignInKey key;
  SignInWaiters waiting;
};
// Shared by every store in the process; each access to the list takes this lock.
std::mutex signInMutex;
std::vector<SignIn> signIns;

// Adds `done` to the sign-in `key`: true when none was on its way, so this one sends. A sign-in of
// the same store in another session is forgotten: its session has ended and its answer never comes.
bool joinSignIn(const SignInKey& key, std::function<void(SignInOutcome)> done) {
  const std::lock_guard lock(signInMutex);
  // Entries of dead stores and of another session of the same store are dropped before the lookup.
  std::erase_if(signIns, [&key](const SignIn& entry) {
    return entry.key.store.expired() ||
           (sameOwner(entry.key.store, key.store) && entry.key.session != key.session);
  });
  const auto entry = std::ranges::find(signIns, key, &SignIn::key);
  if (entry != signIns.end()) {
    entry->waiting.push_back(std::move(done));
    return false;
  }
  // A new entry means this caller sends the request.
  signIns.push_back({key, {std::move(done)}});
  return true;
}

// Ends the sign-in `key`, answering who waited for it.
SignInWaiters takeSignIn(const SignInKey& key) {
  const std::lock_guard lock(signInMutex);
  const auto entry = std::ranges::find(signIns, key, &SignIn::key);
  // The entry may already be gone, pruned by a sign-in of a newer session; then nobody is answered
  // here.
  if (entry == signIns.end()) return {};
  // The waiters are moved out under the lock and answered after it is released, since a callback
  // that starts another sign-in would lock the same non-recursive mutex again.
  auto waiting = std::move(entry->waiting);
  signIns.erase(entry);
  return waiting;
}

}  // namespace

const platform::Bitmap* ProfileAttributes::upload() const {
  const auto picture = images.find("profile_image");
  // No entry, a null picture, or a picture without an image all mean no upload.
  if (picture == images.end() || !picture->second || !picture->second->image) return nullptr;
  return &*picture->second->image;
}

bool operator==(const ProfileAttributes& a, const ProfileAttributes& b) {
  // Missing fields compare like an empty object.
  static const boost::json::object kNone;
  const auto& fieldsA = a.fields ? *a.fields : kNone;
  const auto& fieldsB = b.fields ? *b.fields : kNone;
  // Pictures compare by pointer, so an identical copy still counts as a change.
  return fieldsA == fieldsB && a.images == b.images;
}

void authenticateCurrentUser(const DI& container, const EffectPorts& ports,
                             std::function<void(SignInOutcome)> done) {
  const EffectRun run(container, ports);
  const auto key = signInOf(container, run);
  // A later caller with the same key only waits for the first caller's answer.
  if (!joinSignIn(key, std::move(done))) return;
  sendProfileGet(run, [run, key](ProfileResponse response) {
    // The entry is removed before anything is dispatched, so a sign-in started from there sends
    // its own request.
    const auto waiting = takeSignIn(key);
    const auto tell = [&waiting](SignInOutcome outcome) {
      for (const auto& done : waiting) answer(done, outcome);
    };
    if (const auto* error = std::get_if<net::CError>(&response)) {
      run.store()->dispatch(App::Action::accessDenied(*error));
      return tell(SignInOutcome::failed);
    }
    // Any answer that is not an error holds the profile.
    const auto user = std::get<net::GetProfileApiResponse>(response).currentUser;
    run.store()->dispatch(App::Action::accessGranted(user));
    run.store()->dispatch(App::Action::updateStreamViewModels());
    if (user) tellLoggedIn(run.ports(), *user);
    // The service may answer without a patient; waiters then get noUser.
    tell(user ? SignInOutcome::signedIn : SignInOutcome::noUser);
  });
}

void fetchCurrentUser(const DI& container, const EffectPorts& ports,
                      std::function<void(bool)> done) {
  fetchCurrentUserRecord(container, ports,
                         [done = std::move(done)](std::shared_ptr<const model::Patient> user) {
                           answer(done, user != nullptr);
                         });
}

void fetchCurrentUserRecord(const DI& container, const EffectPorts& ports,
                            std::function<void(std::shared_ptr<const model::Patient>)> done) {
  const EffectRun run(container, ports);
  sendProfileGet(run, [store = run.store(), done = std::move(done)](ProfileResponse response) {
    auto* profile = std::get_if<net::GetProfileApiResponse>(&response);
    auto user = profile ? std::move(profile->currentUser) : nullptr;
    // The store is only updated when the answer holds a patient; `done` gets null otherwise.
    if (user) store->dispatch(App::Action::updateCurrentUser(user));
    answer(done, std::move(user));
  });
}

void fetchCustomer(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  run.send<model::Customer>(net::HTTPMethod::get, net::Endpoint::customer(), nullptr, true,
                            [store = run.store(), done = std::move(done)](auto response) {
                              if (auto customer = recordOf(std::move(response))) {
                                store->dispatch(App::Action::updateCustomer(
                                    std::make_shared<const model::Customer>(std::move(*customer))));
                              }
                              answer(done);
                            });
}

void updateProfile(const DI& container, const EffectPorts& ports, ProfileAttributes attrs,
                   bool silent, std::function<void(std::variant<bool, net::CError>)> done) {
  const EffectRun run(container, ports);
  const auto* image = attrs.upload();
  // For an upload the fields are wrapped as "profile[key]"; without a picture they go as they are.
  auto request = run.request(net::HTTPMethod::put, net::Endpoint::profile(),
                             image ? wrappedForUpload(attrs.fields) : attrs.fields);
  run.showProgress();
  auto then = [run, done = std::move(done)](ProfileResponse response) {
    if (auto* error = std::get_if<net::CError>(&response)) {
      // On failure the progress is dismissed and the error itself is handed to `done`.
      run.dismissProgress();
      answer(done, std::move(*error));
      return;
    }
    const auto text = texts::localized(texts::ProfileStrings::profileUpdatedTitle,
                                       "Your information was updated");
    run.showSuccess(text);
    const auto user = std::get<net::GetProfileApiResponse>(response).currentUser;
    // The announcement, the store update and `done` run together on the main thread, after the
    // success notice.
    run.onMain([run, text, user, done] {
      if (auto announcer = run.ports().announcer) announcer->announce(text);
      if (user) run.store()->dispatch(App::Action::updateCurrentUser(user));
      // Success answers true even when the answer held no patient.
      answer(done, true);
    });
  };
  run.sendOrUpload<net::GetProfileApiResponse>(std::move(request), image, "profile[profile_image]",
                                               silent, std::move(then));
}

}  // namespace halvoran::core
