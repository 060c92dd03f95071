/*
 * Checks that qualifiedTypeName keeps every namespace, including those inside template arguments,
 * while bareTypeName strips only the outer type's own namespaces.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/view/Label.h"
#include "platform/ui/view/TypeName.h"

namespace halvoran::ui {
namespace type_name_test {

template <class T>
struct Boxed : View {};

TEST(TypeName, QualifiedNamesKeepTheNamespacesAndBareNamesDropThem) {
  const std::shared_ptr<View> label = std::make_shared<Label>();
  const std::shared_ptr<View> boxed = std::make_shared<Boxed<Label>>();
  // typeid on a reference to a polymorphic View reports the dynamic type, Label or Boxed<Label>,
  // not View.
  const View& labelView = *label;
  const View& boxedView = *boxed;
  EXPECT_EQ(qualifiedTypeName(typeid(labelView)), "halvoran::ui::Label");
  EXPECT_EQ(bareTypeName(typeid(labelView)), "Label");
  EXPECT_EQ(qualifiedTypeName(typeid(boxedView)),
            "halvoran::ui::type_name_test::Boxed<halvoran::ui::Label>");
  EXPECT_EQ(bareTypeName(typeid(boxedView)), "Boxed<halvoran::ui::Label>");
  EXPECT_EQ(qualifiedTypeName(typeid(int)), "int");
}

}  // namespace type_name_test
}  // namespace halvoran::ui
