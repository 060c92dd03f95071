#include <halvoran/Halvoran.h>

#include "core/di/DI.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/LiveMonitor.h"
#include "uikit/theme/Styles.h"

namespace halvoran {

namespace {

// The process's container, with the services of the layers above the core.
const core::DI& processContainer() {
  core::DI::setUpperRegistrations(
      [] { return std::vector{realtime::liveWebSocketMonitorRegistration(nullptr)}; });
  return core::DI::shared();
}

}  // namespace

struct Halvoran::Impl {
  std::shared_ptr<Facade> facade =
      std::make_shared<Facade>(processContainer(), platform::Runtime::shared()->mainQueue());
};

Halvoran::Halvoran() : impl_(std::make_shared<Impl>()) {
  // The bundle's icon font and pictures are known before any screen exists.
  uikit::registerIconFont();
  uikit::registerBundleImages();
}

Halvoran& Halvoran::singleton() {
  static Halvoran instance;
  return instance;
}

void Halvoran::configureWithToken(const std::string& token, const std::string& secret,
                                  Completion completion) {
  impl_->facade->configureWithToken(token, secret, std::move(completion));
}

HalvoranTokenState Halvoran::tokenState() const {
  return impl_->facade->tokenState();
}

std::vector<HalvoranChannel> Halvoran::channels() const {
  return impl_->facade->channels();
}

void Halvoran::logOut() {
  impl_->facade->logOut();
}

void Halvoran::shutdown() {
  impl_->facade->end();
  platform::Runtime::shared()->stop();
}

}  // namespace halvoran
