#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/di/MainStoreHandle.h"
#include "core/state/app/SessionTokenProbe.h"
#include "core/state/app/ThemeColourCacheHook.h"

namespace halvoran::platform {
class DateProvider;
class Runtime;
}  // namespace halvoran::platform
namespace halvoran::net {
class ApiService;
class ReachabilityHandler;
}  // namespace halvoran::net

namespace halvoran::core {

class ArchiverStore;
class DataCache;
class HalvoranImageCache;
class SecStore;
template <class S>
class Store;
namespace App {
struct State;
}

// The process-wide service container. On first use it builds every long-lived service in a fixed
// order and keeps it in its slot; the table never changes afterwards, so look-ups from any thread
// take no lock. A service is registered and looked up with a key that carries its type, so taking
// it as another type does not compile.
class DI {
 public:
  // The slots of the table, in this order.
  enum class Slot {
    alertBuilder,
    apiService,
    dateProvider,
    imageCache,
    pdfCache,
    mainStore,
    reachability,
    sessionGateway,
    secStore,
    streamAssociator,
    webSocketMonitor,
    videoConnectionPool,
  };
  static constexpr std::size_t kNameCount = 12;

  // A slot and the type that its service is registered and taken as.
  template <class T>
  struct Key {
    using Service = T;
    Slot slot;
  };

  // The keys of the services built in this layer. The key of a service of a higher layer is
  // declared beside that service, once, as `DI::Key<Service>{DI::Slot::...}`.
  struct Name {
    static constexpr Key<platform::DateProvider> dateProvider{Slot::dateProvider};
    static constexpr Key<HalvoranImageCache> imageCache{Slot::imageCache};
    static constexpr Key<DataCache> pdfCache{Slot::pdfCache};
    static constexpr Key<Store<App::State>> mainStore{Slot::mainStore};
    static constexpr Key<SecStore> secStore{Slot::secStore};
    static constexpr Key<net::ApiService> apiService{Slot::apiService};
    static constexpr Key<net::ReachabilityHandler> reachability{Slot::reachability};
  };

  // What the registrations build their services from.
  struct Context {
    std::shared_ptr<platform::Runtime> runtime;
    std::shared_ptr<ArchiverStore> archiverStore;  // the container's own, for the session gateway
    // Where the theme registers how its colour cache is emptied; the main store runs it.
    std::shared_ptr<ThemeColourCacheHook> themeColourCacheHook =
        std::make_shared<ThemeColourCacheHook>();
    // What the secure store reports to the main store's debug texts about the session token.
    std::shared_ptr<SessionTokenProbe> sessionTokenProbe = std::make_shared<SessionTokenProbe>();
    // Where the main store leaves a weak handle of itself when it is made.
    std::shared_ptr<MainStoreHandle> mainStoreHandle = std::make_shared<MainStoreHandle>();
  };

  struct Registration {
    Slot slot;
    std::function<std::any(const Context&)> make;
    // The same service as a base class, for a key of that type on the same slot; may be empty.
    std::function<std::any(const std::any&)> asBase;
  };

  // A registration of the service of `key`: `make` returns something convertible to
  // std::shared_ptr<T>.
  template <class T, class Make>
  requires std::convertible_to<std::invoke_result_t<const Make&, const Context&>,
                               std::shared_ptr<T>>
  static Registration service(Key<T> key, Make make) {
    return {key.slot,
            [make = std::move(make)](const Context& context) -> std::any {
              return std::shared_ptr<T>(make(context));
            },
            nullptr};
  }

  // A registration of the service of `key` that a key of its base class on the same slot finds
  // too (a lower layer's interface of a service built above it).
  template <class T, class Base, class Make>
  requires std::derived_from<T, Base>
  static Registration service(Key<T> key, Key<Base> base, Make make) {
    auto registration = service(key, std::move(make));
    if (base.slot == key.slot) {
      registration.asBase = [](const std::any& made) -> std::any {
        return std::shared_ptr<Base>(std::any_cast<std::shared_ptr<T>>(made));
      };
    }
    return registration;
  }

  // Registrations of the layers above this one, which the container of the process adds to its
  // own; the facade sets them once, before the container is first used.
  static void setUpperRegistrations(std::function<std::vector<Registration>()> registrations);

  // The container of the process, built on first use (once, also when threads race for it).
  static const DI& shared();

  // The library's services, in the order they are built.
  static std::vector<Registration> registrations();

  // Builds every registration in list order; tests build containers of fakes this way.
  DI(const std::vector<Registration>& registrations, Context context);

  // The service of `key`; null when its slot was never registered.
  template <class T>
  const std::shared_ptr<T>& resolve(Key<T> key) const {
    static const std::shared_ptr<T> none;
    const auto* service = std::any_cast<std::shared_ptr<T>>(&dependencies_[index(key.slot)]);
    if (!service) service = std::any_cast<std::shared_ptr<T>>(&bases_[index(key.slot)]);
    return service ? *service : none;
  }

  const std::shared_ptr<ArchiverStore>& archiverStore() const noexcept {
    return context_.archiverStore;
  }
  const std::shared_ptr<ThemeColourCacheHook>& themeColourCacheHook() const noexcept {
    return context_.themeColourCacheHook;
  }
  const std::shared_ptr<SessionTokenProbe>& sessionTokenProbe() const noexcept {
    return context_.sessionTokenProbe;
  }

 private:
  static constexpr std::size_t index(Slot slot) noexcept { return static_cast<std::size_t>(slot); }

  const Context context_;
  std::array<std::any, kNameCount> dependencies_;
  std::array<std::any, kNameCount> bases_;  // the services of the slots as their base classes
};

}  // namespace halvoran::core
