#pragma once

#include <any>
#include <map>
#include <string>

namespace halvoran::core::App {

// The host's launch options: launch-option key to any value. Only their presence is ever compared.
using LaunchOptions = std::map<std::string, std::any>;

}  // namespace halvoran::core::App
