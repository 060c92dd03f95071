#pragma once

#include <memory>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "net/ApiService.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// A container for effects under test: the given store and REST client, the runtime's clock, and a
// secure store signed in to "https://api.example.test/" with the fixture credential.
std::unique_ptr<DI> makeEffectContainer(const std::shared_ptr<platform::Runtime>& runtime,
                                        std::shared_ptr<AppStore> store,
                                        std::shared_ptr<net::ApiService> service);

}  // namespace halvoran::test_support
