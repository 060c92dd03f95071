/*
 * Builds multipart/form-data upload requests. startUpload copies the request and sets a 60-second
 * timeout and a Content-Type naming a fresh boundary. appendImagePart adds each encoded image as a
 * part, and finishUpload adds parameter parts in sorted key order, the closing delimiter and
 * Content-Length, then moves the body into the request. Randomness, file names and image encoding
 * come only through MultipartSeams, so fixed seams give the same bytes every time.
 */
#include "net/Multipart.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <boost/json/object.hpp>
#include <cstdio>

#include "net/GatewayError.h"
#include "net/ParameterText.h"
#include "platform/foundation/Uuid.h"
#include "platform/graphics/ImageEncoding.h"

namespace halvoran::net {
namespace {

constexpr std::string_view kCRLF = "\r\n";
constexpr std::chrono::duration<double> kUploadTimeout{60.0};
constexpr double kJpegQuality = 0.9;

void append(Bytes& body, std::string_view text) {
  body.insert(body.end(), text.begin(), text.end());
}
void append(Bytes& body, const Bytes& bytes) {
  body.insert(body.end(), bytes.begin(), bytes.end());
}

// For example a"b becomes a%22b; other characters are copied as they are.
std::string escapedName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string makeBoundary(const MultipartSeams& seams) {
  std::array<char, 64> text{};
  const auto first = seams.random32();
  const auto second = seams.random32();
  // Two values as eight zero-padded hex digits each: 0x1a2b and 0xff give
  // "halvoran.boundary.00001a2b000000ff", 34 characters, well inside the buffer.
  std::snprintf(text.data(), text.size(), "halvoran.boundary.%08x%08x", first, second);
  return text.data();
}

struct Upload {
  URLRequest request;
  std::string boundary;
  Bytes body;
};

Upload startUpload(const URLRequest& request, const MultipartSeams& seams) {
  Upload upload{request, makeBoundary(seams), {}};
  upload.request.timeoutInterval = kUploadTimeout;
  upload.request.setValue("multipart/form-data; boundary=" + upload.boundary, "Content-Type");
  return upload;
}

void appendDelimiter(Upload& upload) {
  // The first delimiter opens the body; every later one needs a CRLF first to end the previous
  // part's data.
  if (!upload.body.empty()) append(upload.body, kCRLF);
  append(upload.body, "--" + upload.boundary);
  append(upload.body, kCRLF);
}

void appendImagePart(Upload& upload, std::string_view field, std::string_view mediaType,
                     const std::string& fileName, const Bytes& data) {
  appendDelimiter(upload);
  append(upload.body, contentDispositionHeader(field, fileName));
  // contentTypeHeader ends with the empty line, so the data follows it directly.
  append(upload.body, contentTypeHeader(mediaType));
  append(upload.body, data);
}

std::vector<std::pair<std::string, std::string>> sortedParameters(const Parameters& parameters) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!parameters) return out;
  for (const auto& member : *parameters) {
    // Each value becomes text through parameterText, whatever its JSON kind.
    out.emplace_back(std::string(member.key()), parameterText(member.value()));
  }
  // Byte order of UTF-8 keys is the order of their code points.
  std::sort(out.begin(), out.end());
  return out;
}

URLRequest finishUpload(Upload upload, const Parameters& parameters) {
  for (const auto& [key, value] : sortedParameters(parameters)) {
    appendDelimiter(upload);
    append(upload.body, contentDispositionHeader(key, std::nullopt));
    append(upload.body, contentTypeHeader("text/plain"));
    append(upload.body, value);
  }
  // The closing delimiter ends with two hyphens and a CRLF.
  append(upload.body, std::string(kCRLF) + "--" + upload.boundary + "--" + std::string(kCRLF));
  // The length counts every byte of the finished body, so it is set only after the closing
  // delimiter.
  upload.request.setValue(std::to_string(upload.body.size()), "Content-Length");
  upload.request.httpBody = std::move(upload.body);
  return std::move(upload.request);
}

std::uint32_t systemRandom32() {
  std::array<unsigned char, 4> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    const auto u = platform::Uuid::random();  // the process's own generator as a fallback
    return static_cast<std::uint32_t>(u.low);
  }
  // The four random bytes are read in big-endian order: 01 02 03 04 give 0x01020304.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

MultipartSeams defaultMultipartSeams() {
  return MultipartSeams{
      systemRandom32,
      platform::uuidString,
      [](const platform::Bitmap& image) {
        return platform::jpegRepresentation(image, kJpegQuality);
      },
      [](const platform::Bitmap& image) { return platform::pngRepresentation(image); },
  };
}

Bytes contentDispositionHeader(std::string_view name, const std::optional<std::string>& fileName) {
  std::string line = "Content-Disposition: form-data; name=\"" + escapedName(name) + "\"";
  if (fileName) line += "; filename=\"" + escapedName(*fileName) + "\"";
  line += kCRLF;
  return Bytes(line.begin(), line.end());
}

Bytes contentTypeHeader(std::string_view mediaType) {
  const std::string text = "Content-Type: " + std::string(mediaType) + "\r\n\r\n";
  return Bytes(text.begin(), text.end());
}

MultipartResult multipartRequest(const URLRequest& request, const platform::Bitmap& image,
                                 std::string_view fieldName, const Parameters& parameters,
                                 const MultipartSeams& seams) {
  // The boundary draws on random32 twice before the image is encoded, even when encoding then
  // fails.
  auto upload = startUpload(request, seams);
  const auto data = seams.jpeg(image);
  if (!data) return makeImageError();
  // uuid is called once, and only after the image has been encoded.
  appendImagePart(upload, fieldName, "image/jpeg", "iOS-" + seams.uuid() + ".jpg", *data);
  return finishUpload(std::move(upload), parameters);
}

MultipartResult multipartRequest(const URLRequest& request,
                                 const std::map<std::string, platform::Bitmap>& images,
                                 const Parameters& parameters, const MultipartSeams& seams) {
  auto upload = startUpload(request, seams);
  // std::map visits fields in ascending key order, so the parts appear in that order and uuid runs
  // once per image.
  for (const auto& [field, image] : images) {
    const auto data = seams.png(image);
    if (!data) return makeImageError();
    appendImagePart(upload, field, "image/png", "iOS-" + seams.uuid() + ".png", *data);
  }
  // The body can still be empty here only when the map was empty, since a failed encoding has
  // already returned.
  if (upload.body.empty()) return makeImageError();
  return finishUpload(std::move(upload), parameters);
}

}  // namespace halvoran::net
