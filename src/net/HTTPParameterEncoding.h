#pragma once

#include <optional>
#include <string_view>

#include "net/RawValueTable.h"

namespace halvoran::net {

// Where a request's parameters go; the raw value is the Content-Type sent with it.
enum class HTTPParameterEncoding { url, json };

inline constexpr RawValueTable<HTTPParameterEncoding, 2> kHTTPParameterEncodingTexts{{{
    {HTTPParameterEncoding::url, "application/x-www-form-urlencoded; charset=utf-8"},
    {HTTPParameterEncoding::json, "application/json"},
}}};

constexpr std::string_view rawValue(HTTPParameterEncoding e) {
  return kHTTPParameterEncodingTexts.text(e);
}
constexpr std::optional<HTTPParameterEncoding> httpParameterEncodingFromRawValue(
    std::string_view text) {
  return kHTTPParameterEncodingTexts.value(text);
}

}  // namespace halvoran::net
