/*
 * Decodes stored image files and image attachments, where size and type are required and the url
 * and the three renditions are optional, and chooses which address to show.
 */
#include "model/Attachment.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

Decoded<Attachment> Attachment::fromJson(const JsonValue& value) {
  Attachment a;
  ObjectReader in(value);
  in.required("size", a.size).required("type", a.type).optional("url", a.url);
  return in.finish(std::move(a));
}

// Only the picked image is set; size stays 0, type stays "unknown", and the url and renditions
// stay empty.
ImageAttachment ImageAttachment::local(std::shared_ptr<const ui::Image> image) {
  ImageAttachment a;
  a.image = std::move(image);
  return a;
}

Decoded<ImageAttachment> ImageAttachment::fromJson(const JsonValue& value) {
  ImageAttachment a;
  ObjectReader in(value);
  in.required("size", a.size)
      .required("type", a.type)
      .optional("url", a.url)
      .optional("thumb", a.thumb)
      .optional("preview", a.preview)
      .optional("large", a.large);
  return in.finish(std::move(a));
}

// A rendition without a url is passed over. For example, a preview with no url and a large
// rendition with one gives the large rendition's url.
std::string ImageAttachment::displayURL() const {
  if (preview && preview->url) return *preview->url;
  if (large && large->url) return *large->url;
  return url.value_or(std::string());
}

}  // namespace halvoran::model
