#pragma once

#include "platform/foundation/NSError.h"

namespace halvoran {

using platform::NSError;

}  // namespace halvoran
