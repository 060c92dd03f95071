#pragma once

#include "platform/foundation/NSError.h"

namespace halvoran::net {

using platform::NSError;

}  // namespace halvoran::net
