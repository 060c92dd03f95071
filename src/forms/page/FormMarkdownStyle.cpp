// The style of the moment, kept apart from the renderer, which reads nothing but its arguments.
#include "forms/page/FormMarkdown.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

MarkdownStyle MarkdownStyle::current() {
  const auto text = uikit::Styles::color(uikit::Styles::Color::text);
  return {ui::Font::preferredFont(ui::TextStyle::body).pointSize(),
          ui::Color(text.resolve(ui::TraitCollection::current()))};
}

ui::AttributedString renderMarkdown(std::string_view markdown) {
  return renderMarkdown(markdown, MarkdownStyle::current());
}

}  // namespace halvoran::forms
