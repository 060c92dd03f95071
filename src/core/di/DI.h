#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace halvoran {

class ArchiverStore;
namespace platform {
class Runtime;
}

// The process-wide service container. On first use it builds every long-lived service in a fixed
// order and keeps it under its `DI::Name`; the table never changes afterwards, so look-ups from any
// thread take no lock. Services are taken as the type they were registered as.
class DI {
 public:
  enum class Name {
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

  // What the registrations build their services from.
  struct Context {
    std::shared_ptr<platform::Runtime> runtime;
    std::shared_ptr<ArchiverStore> archiverStore;  // the container's own, for the session gateway
  };

  struct Registration {
    Name name;
    std::function<std::any(const Context&)> make;
  };

  // A registration of a service taken as `T`: `make` returns something convertible to
  // std::shared_ptr<T>.
  template <class T, class Make>
  static Registration service(Name name, Make make) {
    return {name, [make = std::move(make)](const Context& context) -> std::any {
              return std::shared_ptr<T>(make(context));
            }};
  }

  // The container of the process, built on first use (once, also when threads race for it).
  static const DI& shared();

  // The library's services, in the order they are built.
  static std::vector<Registration> registrations();

  // Builds every registration in list order; tests build containers of fakes this way.
  DI(const std::vector<Registration>& registrations, Context context);

  // The service under `name` when it was registered as a `T`, else null.
  template <class T>
  const std::shared_ptr<T>& resolve(Name name) const {
    static const std::shared_ptr<T> none;
    const auto* service = std::any_cast<std::shared_ptr<T>>(&dependencies_[index(name)]);
    return service ? *service : none;
  }

  const std::shared_ptr<ArchiverStore>& archiverStore() const noexcept {
    return context_.archiverStore;
  }

 private:
  static constexpr std::size_t index(Name name) noexcept { return static_cast<std::size_t>(name); }

  const Context context_;
  std::array<std::any, kNameCount> dependencies_;
};

}  // namespace halvoran
