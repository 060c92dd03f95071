#pragma once

#include <set>
#include <string>

#include "core/state/app/AppState.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// The names of the fields of `after` that are not what `before` held: a versioned field with
// another version, a shared collection with another object, a plain field with another value.
std::set<std::string> changedFields(const App::State& before, const App::State& after);

}  // namespace halvoran::test_support
