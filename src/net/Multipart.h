#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/ApiRequest.h"
#include "net/NSError.h"
#include "net/URLRequest.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::net {

using Bytes = std::vector<std::uint8_t>;
using MultipartResult = std::variant<URLRequest, NSError>;

// Where a multipart body gets its randomness and its image bytes; tests replace them to get
// exact bodies.
struct MultipartSeams {
  std::function<std::uint32_t()> random32;  // boundary digits
  std::function<std::string()> uuid;        // file names
  std::function<std::optional<Bytes>(const platform::Bitmap&)> jpeg;
  std::function<std::optional<Bytes>(const platform::Bitmap&)> png;
};

// The system's random source, new UUIDs, JPEG at quality 0.9 and PNG.
MultipartSeams defaultMultipartSeams();

// `request` turned into a multipart/form-data upload of one JPEG image under `fieldName`,
// followed by the parameters as text parts in ascending key order. Fails with the image error
// (code -111) when the image cannot be encoded.
MultipartResult multipartRequest(const URLRequest& request, const platform::Bitmap& image,
                                 std::string_view fieldName, const Parameters& parameters,
                                 const MultipartSeams& seams = defaultMultipartSeams());

// The same with PNG images, one part per entry, each under its own field name. An empty map fails
// like an image that cannot be encoded.
MultipartResult multipartRequest(const URLRequest& request,
                                 const std::map<std::string, platform::Bitmap>& images,
                                 const Parameters& parameters,
                                 const MultipartSeams& seams = defaultMultipartSeams());

// `Content-Disposition: form-data; name="<name>"[; filename="<fileName>"]` and CRLF. A quotation
// mark, CR or LF inside a name is written %22, %0D or %0A so that it cannot end the name or the
// line.
Bytes contentDispositionHeader(std::string_view name, const std::optional<std::string>& fileName);
// `Content-Type: <mediaType>`, CRLF and the empty line.
Bytes contentTypeHeader(std::string_view mediaType);

}  // namespace halvoran::net
