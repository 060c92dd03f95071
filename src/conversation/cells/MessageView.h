#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "conversation/views/SecureTextView.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// A status panel: an optional picture, a title line and a block of message text. The event table
// shows it as the welcome of a stream without events; the message screen shows the error and
// logged-out panels.
class MessageView : public ui::View {
  struct Tag {};

 public:
  enum class Config { error, loggedOut, welcome };

  static constexpr ui::CGFloat kPictureHeight = 119;

  MessageView(Tag, ui::Rect frame);
  // A welcome panel.
  static std::shared_ptr<MessageView> make(ui::Rect frame = {});

  // The title line of `config`: the localised word of the error and logged-out panels (the name
  // is not shown there), or the welcome word, one blank and the name, all upper-cased.
  static std::string titleText(Config config, std::string_view name);
  // The bundle picture of `config`; none for the welcome.
  static std::optional<std::string_view> pictureName(Config config);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  // Shows the text, aligned left on the welcome panel and centred on the others.
  void setMessage(std::string message);
  Config config() const { return config_; }
  // Shows the configuration's picture and title and the message again; the message keeps its
  // alignment until the message is set.
  void setConfig(Config config);

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<SecureTextView>& messageTextView() const { return messageTextView_; }
  const ui::ConstraintPtr& pictureHeight() const { return pictureHeight_; }

 private:
  void setUp();
  void setUpTitle();
  void setUpMessage();
  void layOut();
  void updateContent();

  std::string title_;
  std::string message_;
  const std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
  Config config_ = Config::welcome;
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<SecureTextView> messageTextView_ = std::make_shared<SecureTextView>();
  ui::ConstraintPtr pictureHeight_;
};

}  // namespace halvoran::conversation
