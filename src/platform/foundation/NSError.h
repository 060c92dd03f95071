#pragma once

// The error value is public (the host's delegate receives it): its home is include/.
#include <halvoran/platform/NSError.h>
