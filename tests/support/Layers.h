#pragma once

// Test programs read the names of every layer of the library without their namespace: a test names
// what it checks, and its layer is plain from the file's folder.
namespace halvoran::logging {}
namespace halvoran::model::json {}
namespace halvoran::net {}
namespace halvoran::core {}
namespace halvoran::uikit {}
namespace halvoran::realtime {}

namespace halvoran {
using namespace halvoran::logging;
using namespace halvoran::model;
using namespace halvoran::net;
using namespace halvoran::core;
using namespace halvoran::uikit;
using namespace halvoran::realtime;
}  // namespace halvoran
