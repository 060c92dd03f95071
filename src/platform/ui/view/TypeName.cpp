/*
 * Turns a std::type_info name into readable text with the Itanium ABI demangler, falling back to
 * the raw name, and can strip the namespace qualifiers in front of the class name.
 */
#include "platform/ui/view/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace halvoran::ui {

std::string qualifiedTypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : type.name();
}

std::string bareTypeName(const std::type_info& type) {
  const std::string full = qualifiedTypeName(type);
  const auto template_at = full.find('<');
  // Searching back from the first '<' keeps template arguments whole: "a::Box<a::Item>" gives
  // "Box<a::Item>".
  const auto colon = full.rfind("::", template_at);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace halvoran::ui
