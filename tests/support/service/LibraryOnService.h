#pragma once

#include <halvoran/HalvoranResult.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/di/DI.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/service/LocalService.h"

namespace halvoran::testing_service {

// The library's own store, transport and dispatcher on a threaded runtime (installed as the
// process's while this lives), pinned to a local service's test CA, with the container the UI
// kit reads; screens run on the runtime's main thread. Made in a test's SetUp, after
// `pythonAvailable()`.
class LibraryOnService {
 public:
  // Whether the container holds the real-time socket, which then connects to the service while
  // the patient is signed in; without it nothing opens a socket.
  enum class Socket { none, live };

  explicit LibraryOnService(LocalService::Options options = {}, Socket socket = Socket::none);
  ~LibraryOnService();
  LibraryOnService(const LibraryOnService&) = delete;
  LibraryOnService& operator=(const LibraryOnService&) = delete;

  LocalService& service() { return service_; }
  core::DI& container() { return *container_; }
  const std::shared_ptr<Facade>& facade() const { return facade_; }
  const std::shared_ptr<platform::Runtime>& runtime() const { return runtime_; }

  // Runs `work` on the main thread and waits for it; false when it did not run within 30 s. On
  // the main thread already (inside a check of `eventually`), it runs `work` at once.
  bool onMain(const std::function<void()>& work);
  // Asks `check` on the main thread until it holds or ten seconds pass, a millisecond apart: what
  // it waits for comes from the service's process and the library's own threads, which a
  // waiter asking without pause would starve of the processor on a small machine.
  bool eventually(const std::function<bool()>& check);
  // Configures the facade with the service's token and waits for the answer (none after 30 s).
  std::optional<HalvoranResult> signIn();

 private:
  LocalService service_;
  test_support::TemporaryDirectory resources_;
  test_support::TemporaryDirectory archive_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_;
  std::unique_ptr<core::DI> container_;
  std::shared_ptr<Facade> facade_;
};

}  // namespace halvoran::testing_service
