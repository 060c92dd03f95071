#pragma once

// The notification values are public (the host hands them over): their home is include/.
#include <halvoran/platform/UserNotifications.h>
