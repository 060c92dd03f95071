/*
 * Pairs each HTTP method with its wire text in one constant table. rawValue and
 * httpMethodFromRawValue both look up that table, in opposite directions, and both are constexpr.
 */
#pragma once

#include <optional>
#include <string_view>

#include "net/RawValueTable.h"

namespace halvoran::net {

// The HTTP method; its raw value is the text sent on the wire.
enum class HTTPMethod { options, get, head, post, put, patch, delete_, trace, connect };

// Has nine entries, one for each enumerator. delete_ carries a trailing underscore because delete
// is a keyword, but it still sends "DELETE".
inline constexpr RawValueTable<HTTPMethod, 9> kHTTPMethodTexts{{{
    {HTTPMethod::options, "OPTIONS"},
    {HTTPMethod::get, "GET"},
    {HTTPMethod::head, "HEAD"},
    {HTTPMethod::post, "POST"},
    {HTTPMethod::put, "PUT"},
    {HTTPMethod::patch, "PATCH"},
    {HTTPMethod::delete_, "DELETE"},
    {HTTPMethod::trace, "TRACE"},
    {HTTPMethod::connect, "CONNECT"},
}}};

constexpr std::string_view rawValue(HTTPMethod m) {
  return kHTTPMethodTexts.text(m);
}
// The result is optional, so a caller must handle a text that names no method.
constexpr std::optional<HTTPMethod> httpMethodFromRawValue(std::string_view text) {
  return kHTTPMethodTexts.value(text);
}

}  // namespace halvoran::net
