#pragma once

// The colour value is public (the host's configuration holds colours): its home is include/.
#include <halvoran/ui/Color.h>
