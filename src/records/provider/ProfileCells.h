#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/Label.h"
#include "uikit/images/RemoteImageView.h"

namespace halvoran::records {

// "Meet <name>" in large bold type.
class ProfileIntroductionCell : public ui::TableViewCell {
 public:
  static constexpr ui::CGFloat kFactor = 1.5;
  static constexpr ui::EdgeInsets kInsets{20, 15, 8, 15};

  explicit ProfileIntroductionCell(std::string reuseIdentifier);
  static std::shared_ptr<ProfileIntroductionCell> make(const std::string& reuseIdentifier);
  // The text and what a screen reader reads; none without a name.
  void configure(const std::optional<std::string>& name);
  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  void setUp();
  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
};

// The provider's photo, square at the row's width.
class ProfileImageCell : public ui::TableViewCell {
 public:
  explicit ProfileImageCell(std::string reuseIdentifier);
  static std::shared_ptr<ProfileImageCell> make(const std::string& reuseIdentifier);
  void configure(const std::optional<std::string>& imageUrl);
  const std::shared_ptr<uikit::RemoteImageView>& photo() const { return photo_; }

 private:
  void setUp();
  const std::shared_ptr<uikit::RemoteImageView> photo_ = std::make_shared<uikit::RemoteImageView>();
};

// A text of any length, such as the biography.
class ProfileTextAreaCell : public ui::TableViewCell {
 public:
  static constexpr ui::EdgeInsets kInsets{8, 15, 8, 15};

  explicit ProfileTextAreaCell(std::string reuseIdentifier);
  static std::shared_ptr<ProfileTextAreaCell> make(const std::string& reuseIdentifier);
  void configure(const std::optional<std::string>& text);
  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  void setUp();
  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
};

}  // namespace halvoran::records
