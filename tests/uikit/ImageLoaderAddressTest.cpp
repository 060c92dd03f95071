/*
 * Checks, one table row per address, the four address helpers: whether it is a valid image
 * address, the cache key, whether it counts as secure, and the text that may be logged. The rows
 * show that the key drops only the query and keeps credentials and the fragment, that the logged
 * text also drops credentials and the fragment, that only https counts as secure, that data
 * addresses log just their scheme, and that relative or malformed text logs a fixed placeholder.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Layers.h"
#include "uikit/images/ImageAddress.h"

namespace halvoran::uikit {
namespace {

TEST(ImageLoaderAddress, ValidityCacheKeyAndLogText) {
  struct Case {
    const char* address;
    bool valid;
    const char* key;
    bool secure;
    const char* logged;
  } const cases[] = {
      {"https://h/p.png", true, "https://h/p.png", true, "https://h/p.png"},
      {"https://h/p.png?sig=1&exp=2", true, "https://h/p.png", true, "https://h/p.png"},
      {"https://h:8443/a/b.jpg?", true, "https://h:8443/a/b.jpg", true, "https://h:8443/a/b.jpg"},
      {"https://u:pw@h/p.png?sig=1#top", true, "https://u:pw@h/p.png#top", true, "https://h/p.png"},
      {"http://h/p.png?sig=1", true, "http://h/p.png", false, "http://h/p.png"},
      {"data:image/png;base64,AAAA", true, "data:image/png;base64,AAAA", false, "data:"},
      {"", false, "", false, "(not an address)"},
      {"not a url", false, "not a url", false, "(not an address)"},
      {"https://a b", false, "https://a b", false, "(not an address)"},
      {"/images/p.png?sig=1", false, "/images/p.png?sig=1", false, "(not an address)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(isValidImageAddress(c.address), c.valid);
    EXPECT_EQ(imageCacheKey(c.address), c.key);
    EXPECT_EQ(isSecureImageAddress(c.address), c.secure);
    EXPECT_EQ(loggableImageAddress(c.address), c.logged);
  }
}

}  // namespace
}  // namespace halvoran::uikit
