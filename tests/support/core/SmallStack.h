#pragma once

#include <cstddef>
#include <functional>

#include "support/Layers.h"

namespace halvoran::test_support {

// Runs `work` on a thread of its own with a stack of `bytes`, as small as some hosts give their
// threads, and waits for it. Work that needs more stack than that crashes the test program.
void onSmallStack(std::size_t bytes, const std::function<void()>& work);

}  // namespace halvoran::test_support
