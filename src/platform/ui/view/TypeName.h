#pragma once

#include <string>
#include <typeinfo>

namespace halvoran::ui {

// The qualified name of a dynamic type ("halvoran::ui::Label").
std::string qualifiedTypeName(const std::type_info& type);
// The bare class name of a dynamic type ("Label", not "halvoran::ui::Label").
std::string bareTypeName(const std::type_info& type);

}  // namespace halvoran::ui
