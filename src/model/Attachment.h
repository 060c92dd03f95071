#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::ui {
class Image;  // the UI kit's image handle
}

namespace halvoran::model {

// One stored file of an image.
struct Attachment {
  std::int64_t size = 0;
  std::string type = "unknown";
  std::optional<std::string> url;

  static json::Decoded<Attachment> fromJson(const json::JsonValue& value);
};

// An image posted into a conversation, with its renditions; a local upload carries the picked
// image itself.
struct ImageAttachment {
  std::int64_t size = 0;
  std::string type = "unknown";
  std::optional<std::string> url;
  std::shared_ptr<const ui::Image> image;
  std::shared_ptr<const Attachment> thumb;
  std::shared_ptr<const Attachment> preview;
  std::shared_ptr<const Attachment> large;

  static ImageAttachment local(std::shared_ptr<const ui::Image> image);
  static json::Decoded<ImageAttachment> fromJson(const json::JsonValue& value);

  // The preview's url, else the large rendition's, else the attachment's own, else empty.
  std::string displayURL() const;
};

}  // namespace halvoran::model
