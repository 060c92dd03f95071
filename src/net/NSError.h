#pragma once

#include <halvoran/platform/NSError.h>

namespace halvoran::net {

using platform::NSError;

}  // namespace halvoran::net
