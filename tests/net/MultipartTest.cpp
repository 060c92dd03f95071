/*
 * Tests that multipartRequest turns a built JSON request into a multipart/form-data upload, and
 * that the image encoders work. Fixed seams make the boundary, file names and image bytes
 * predictable, so each body can be compared byte for byte with a stored fixture. Other checks
 * cover header fields and the error for images that cannot be encoded. Some bodies are also passed
 * to a Python peer script, so a second parser confirms the part names, types and bytes. The last
 * test checks the JPEG and PNG encoders on their own.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "net/GatewayError.h"
#include "net/Multipart.h"
#include "platform/graphics/ImageEncoding.h"
#include "support/Layers.h"
#include "support/net/PythonPeer.h"
#include "support/ui/PictureFixtures.h"

namespace halvoran {
namespace {
namespace multipart_test {

namespace bj = boost::json;

const Bytes kJpeg = [] {
  const std::string text = "\xff\xd8JPEG\r\n--not-a-boundary\r\n\xff\xd9";
  return Bytes(text.begin(), text.end());
}();

// Builds a width by height RGBA bitmap at scale 2.0 with four bytes per pixel, so the pixel
// buffer's size always fits the dimensions. Each pixel's first byte is shade + 7 per pixel index,
// wrapping as a uint8; with the default shade 90, pixel 3 gets 111.
platform::Bitmap bitmap(int width, int height, std::uint8_t shade = 90) {
  platform::Bitmap b{width, height, {}, 2.0};
  for (int i = 0; i < width * height; ++i) {
    const auto v = static_cast<std::uint8_t>(shade + i * 7);
    b.pixels.insert(b.pixels.end(), {v, static_cast<std::uint8_t>(255 - v), 40, 255});
  }
  return b;
}

// Fixed boundary digits and UUIDs; the "encoders" give fixed bytes (PNG-1, PNG-2, ...).
MultipartSeams fixedSeams() {
  // Queue of values handed to the random seam, first in first out. The two values become the two
  // eight-digit hex halves of the boundary.
  auto randoms =
      std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0xabcd, 0x12345678});
  // Queue of identifiers for the UUID seam, used up in order. The signatures case draws both of
  // them, one per image part.
  auto uuids = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "00000000-0000-4000-8000-000000000002"});
  // Shared counter, so successive PNG encodings from one seams object give PNG-1, then PNG-2. This
  // lets the two image parts of one body be told apart.
  auto pngCount = std::make_shared<int>(0);
  return MultipartSeams{
      [randoms] {
        // Each call removes the front value, so the seam gives a different value on each draw
        // within one request.
        const auto v = randoms->front();
        randoms->erase(randoms->begin());
        return v;
      },
      [uuids] {
        const auto v = uuids->front();
        uuids->erase(uuids->begin());
        return v;
      },
      [](const platform::Bitmap& b) { return b.isValid() ? std::optional(kJpeg) : std::nullopt; },
      [pngCount](const platform::Bitmap& b) -> std::optional<Bytes> {
        if (!b.isValid()) return std::nullopt;
        const auto text = "PNG-" + std::to_string(++*pngCount);
        return Bytes(text.begin(), text.end());
      },
  };
}

// A request as a JSON call would build it, with a lowercase content-type, auth, a body and a 30 s
// timeout. The tests check which of these multipartRequest keeps and which it replaces.
URLRequest builtRequest() {
  URLRequest r;
  r.url = "https://api.example.test/sdk/v2/streams/s1/messages";
  r.httpMethod = "POST";
  r.timeoutInterval = std::chrono::duration<double>(30.0);
  r.setValue("application/json", "content-type");
  r.setValue("Bearer abc", "Authorization");
  r.httpBody = Bytes{'{', '}'};
  return r;
}

// Wraps a JSON object as the shared, immutable parameter set that multipartRequest takes. A null
// Parameters means an upload with no form fields.
Parameters params(bj::object object) {
  return std::make_shared<const bj::object>(std::move(object));
}

Bytes fixture(const std::string& name) {
  const auto text = testing_net::readNetFixture(name);
  return Bytes(text.begin(), text.end());
}

// Unwraps a successful result. On an NSError it first records a test failure with the error text,
// and the following std::get then throws, ending the test.
const URLRequest& ok(const MultipartResult& result) {
  if (const auto* error = std::get_if<NSError>(&result)) {
    ADD_FAILURE() << error->localizedDescription();
  }
  return std::get<URLRequest>(result);
}

TEST(Multipart, BodiesMatchTheWireFormatByteForByte) {
  const auto image = bitmap(2, 2);
  struct Case {
    const char* fixture;
    MultipartResult result;
  };
  // Each case calls fixedSeams() anew, so every upload starts from the same random and UUID
  // queues. That is why all three cases expect one boundary.
  const Case cases[] = {
      {"multipart-attachment.bin",
       multipartRequest(builtRequest(), image, "message[attachment]",
                        params({{"message[message_type]", "Message"}, {"message[body]", ""}}),
                        fixedSeams())},
      {"multipart-jpeg-alone.bin",
       multipartRequest(builtRequest(), image, "profile_image", nullptr, fixedSeams())},
      {"multipart-signatures.bin",
       multipartRequest(builtRequest(), {{"signature", image}, {"guardian_signature", image}},
                        params({{"consent[decision]", true},
                                {"\xc3\xa9t\xc3\xa9", "summer"},
                                {"alpha", 1},
                                {"Zeta", "z"}}),
                        fixedSeams())},
  };
  // Besides the body, every case checks what carries over from the built request (URL, method,
  // Authorization) and what changes (content type, length, timeout).
  for (const auto& c : cases) {
    const auto& request = ok(c.result);
    EXPECT_EQ(request.httpBody, fixture(c.fixture)) << c.fixture;
    // The two random values 0xabcd and 0x12345678 are written as eight lowercase hex digits each:
    // 0000abcd followed by 12345678.
    EXPECT_EQ(request.value("Content-Type"),
              "multipart/form-data; boundary=halvoran.boundary.0000abcd12345678");
    EXPECT_EQ(request.value("Content-Length"), std::to_string(fixture(c.fixture).size()));
    // Uploads get a 60 s timeout in place of the 30 s set by builtRequest.
    EXPECT_EQ(request.timeoutInterval.count(), 60.0);
    EXPECT_EQ(request.value("Authorization"), "Bearer abc");
    EXPECT_EQ(request.url, builtRequest().url);
    EXPECT_EQ(request.httpMethod, "POST");
    // The multipart type must not be added as a second field beside the original lowercase
    // content-type entry.
    EXPECT_EQ(std::count_if(request.headerFields.begin(), request.headerFields.end(),
                            [](const auto& f) { return f.first == "content-type"; }),
              1);
  }
}

TEST(Multipart, ImagesThatCannotBeEncodedFailWithTheImageError) {
  // Its three pixel bytes are too few for a 3 by 3 RGBA bitmap, so it is not valid and both
  // encoders refuse it.
  const platform::Bitmap broken{3, 3, {1, 2, 3}, 1.0};
  // One bad image fails the whole upload, even when other images are fine. An empty image map
  // fails with the same error even when it has parameters.
  const MultipartResult results[] = {
      multipartRequest(builtRequest(), broken, "profile_image", nullptr),
      multipartRequest(builtRequest(), {{"a", bitmap(1, 1)}, {"b", broken}}, nullptr),
      multipartRequest(builtRequest(), std::map<std::string, platform::Bitmap>{},
                       params({{"k", "v"}})),
  };
  for (const auto& result : results) {
    ASSERT_TRUE(std::holds_alternative<NSError>(result));
    EXPECT_EQ(std::get<NSError>(result), makeImageError());
  }
}

TEST(Multipart, NamesCannotBreakOutOfTheirQuotesOrLines) {
  // Quotes become %22, CR %0D and LF %0A in both name and filename. The header can then end only
  // at its own closing quote and CRLF.
  const auto bytes = contentDispositionHeader("a\"; filename=\"x.exe\r\nX-Evil: 1", "f\"\n.png");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Content-Disposition: form-data; name=\"a%22; filename=%22x.exe%0D%0AX-Evil: 1\"; "
            "filename=\"f%22%0A.png\"\r\n");
  const auto type = contentTypeHeader("image/png");
  // The content-type line ends with the blank line that separates a part's headers from its data.
  EXPECT_EQ(std::string(type.begin(), type.end()), "Content-Type: image/png\r\n\r\n");
}

TEST(Multipart, EachUploadDrawsItsOwnBoundaryAndFileName) {
  const auto image = bitmap(4, 3);
  // Without seams the default random sources are used, so two uploads of the same image must
  // differ in boundary and body.
  const auto first = ok(multipartRequest(builtRequest(), image, "profile_image", nullptr));
  const auto second = ok(multipartRequest(builtRequest(), image, "profile_image", nullptr));
  EXPECT_NE(first.value("Content-Type"), second.value("Content-Type"));
  const auto boundary =
      first.value("Content-Type")->substr(std::string("multipart/form-data; boundary=").size());
  // The prefix halvoran.boundary. is 18 characters, followed by 16 hex digits from the two random
  // values: 34 in all.
  EXPECT_EQ(boundary.size(), 34U);
  EXPECT_EQ(boundary.find_first_not_of("0123456789abcdef", 18), std::string::npos) << boundary;
  EXPECT_NE(first.httpBody, second.httpBody);
}

// The body as Python's email parser sees it.
bj::array parsedParts(const URLRequest& request) {
  // Writes each byte as two lowercase hex digits, high nibble first (0xAB gives "ab"), the same
  // encoding as hexOf. This keeps binary data safe inside the JSON sent to the script.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const auto b : *request.httpBody) hex += {kHex[b >> 4], kHex[b & 0xF]};
  const auto input = bj::serialize(
      bj::object{{"content_type", *request.value("Content-Type")}, {"body_hex", hex}});
  // The script gets the content type and hex body as JSON on its input and answers with JSON
  // holding either parts or an error.
  const auto run = testing_net::runPeerScript("parse_multipart.py", input);
  EXPECT_EQ(run.exitCode, 0);
  const auto out = bj::parse(run.output).as_object();
  EXPECT_FALSE(out.contains("error")) << run.output;
  // On a failed run the expectations above have already reported it. Returning an empty array
  // makes the callers' size assertions stop the test.
  return out.contains("parts") ? out.at("parts").as_array() : bj::array{};
}

std::string hexOf(const Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const auto b : bytes) hex += {kHex[b >> 4], kHex[b & 0xF]};
  return hex;
}

TEST(Multipart, AnIndependentParserReadsRealImageUploads) {
  ASSERT_TRUE(testing_net::pythonAvailable()) << testing_net::kPython << " is missing";
  const auto image = bitmap(5, 4);
  // The name with a quote and CRLF checks that the escaped header still splits into exactly one
  // part per field.
  const auto jpeg = ok(multipartRequest(builtRequest(), image, "message[attachment]",
                                        params({{"message[body]", ""},
                                                {"message[message_type]", "Message"},
                                                {"odd \"name\"\r\nX: y", "v"}})));
  const auto parts = parsedParts(jpeg);
  ASSERT_EQ(parts.size(), 4U);
  EXPECT_EQ(parts[0].at("name").as_string(), "message[attachment]");
  EXPECT_EQ(parts[0].at("content_type").as_string(), "image/jpeg");
  // With no seams the real JPEG encoder runs at quality 0.9, so the part must equal a direct
  // encoding at that quality.
  EXPECT_EQ(parts[0].at("body_hex").as_string(), hexOf(*platform::jpegRepresentation(image, 0.9)));
  EXPECT_EQ(parts[1].at("name").as_string(), "message[body]");
  EXPECT_EQ(parts[1].at("body_hex").as_string(), "");
  EXPECT_EQ(parts[2].at("name").as_string(), "message[message_type]");
  // The parser returns the escaped text, not the raw name, which shows that no extra header line
  // X: y was created.
  EXPECT_EQ(parts[3].at("name").as_string(), "odd %22name%22%0D%0AX: y");

  const auto png =
      ok(multipartRequest(builtRequest(), {{"b", image}, {"a", bitmap(1, 1)}}, nullptr));
  const auto pngParts = parsedParts(png);
  ASSERT_EQ(pngParts.size(), 2U);
  std::set<std::string> fileNames;
  for (const auto& part : pngParts) {
    EXPECT_EQ(part.at("content_type").as_string(), "image/png");
    fileNames.insert(std::string(part.at("filename").as_string()));
  }
  // Two distinct file names confirm that each image part draws its own name.
  EXPECT_EQ(fileNames.size(), 2U);
  EXPECT_EQ(pngParts[1].at("body_hex").as_string(), hexOf(*platform::pngRepresentation(image)));
}

TEST(ImageEncoding, EncodersWriteTheirFormatsAndRefuseBrokenBitmaps) {
  const auto image = bitmap(16, 9);
  const auto jpeg = platform::jpegRepresentation(image, 0.9);
  ASSERT_TRUE(jpeg.has_value());
  // JPEG data starts with FF D8 and ends with D9.
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  EXPECT_EQ(jpeg->back(), 0xD9);
  const auto png = platform::pngRepresentation(image);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(Bytes(png->begin(), png->begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ((*png)[19], 16);  // IHDR width, low byte
  EXPECT_EQ((*png)[23], 9);   // IHDR height, low byte
  // Only IHDR and an sRGB chunk with value 0 come before the image data.
  EXPECT_EQ(test_support::pngPreamble(*png), (std::vector<std::string>{"IHDR", "sRGB 0"}));

  // Zero size, too few pixel bytes and a negative width are all refused by both encoders.
  const platform::Bitmap broken[] = {{0, 0, {}, 1.0}, {2, 2, {1, 2, 3}, 1.0}, {-1, 4, {}, 1.0}};
  for (const auto& b : broken) {
    EXPECT_FALSE(platform::jpegRepresentation(b, 0.9).has_value());
    EXPECT_FALSE(platform::pngRepresentation(b).has_value());
  }
  // A JPEG quality above 1.0 is refused even for a valid bitmap.
  EXPECT_FALSE(platform::jpegRepresentation(image, 1.5).has_value());
}

}  // namespace multipart_test
}  // namespace
}  // namespace halvoran
