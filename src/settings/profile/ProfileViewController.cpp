/*
 * Builds and drives the profile screen. The constructor splits the inputs into the table's field
 * rows and the header's picture and name inputs, then records the parameters as the baseline for
 * unsaved changes. viewDidLoad builds a scroll view holding the header over a table that does not
 * scroll itself and whose height tracks its content, then wires the save item, header and image
 * picker. Edits come back through the editor delegate, the picker delegate and the save item's
 * listener, which reload the rows or move the baseline. Going back compares the current parameters
 * with that baseline and asks before dropping changes.
 */
#include "settings/profile/ProfileViewController.h"

#include <utility>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/StackView.h"
#include "settings/profile/EditProfileFieldViewController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"

namespace halvoran::settings {
namespace profile_view_controller_detail {

FormFieldInputPtr fieldInput(const std::shared_ptr<FormInput>& input) {
  // The result is empty when the input is not a field row, and also when the input itself is null.
  return std::dynamic_pointer_cast<FormFieldInput>(input);
}

// The rows, when every one of them is a field row; none otherwise.
std::vector<FormFieldInputPtr> fieldRows(const std::vector<std::shared_ptr<FormInput>>& fields) {
  std::vector<FormFieldInputPtr> rows;
  for (const auto& field : fields) {
    auto row = fieldInput(field);
    // All or nothing: if any input is not a field row, for example the third of three, the result
    // is empty and the table lists no rows rather than a partial set.
    if (!row) return {};
    rows.push_back(std::move(row));
  }
  return rows;
}

std::shared_ptr<const model::Patient> signedInPatient() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // With no main store registered there is no current user, and the initials fall back to empty
  // unless a dependent supplies them.
  return store ? store->state()->currentUser.value() : nullptr;
}

ui::Color backgroundDark() {
  return uikit::Styles::color(uikit::Styles::Color::backgroundDark);
}

}  // namespace profile_view_controller_detail

ProfileViewController::ProfileViewController(Tag, Parts parts)
    : currentUser_(profile_view_controller_detail::signedInPatient()),
      imagePicker_(std::move(parts.imagePicker)),
      dependent_(std::move(parts.dependent)),
      showSaveButton_(parts.showSaveButton) {
  using profile_view_controller_detail::fieldInput;
  // Only the field rows reach the table's collection; the header inputs are handled apart below.
  collection_->add(profile_view_controller_detail::fieldRows(parts.fields));
  avatarInput_ = fieldInput(parts.avatarInput);
  firstInput_ = fieldInput(parts.firstInput);
  lastInput_ = fieldInput(parts.lastInput);
  // The header inputs become the collection's extra inputs only as a full set of three field rows.
  // The short make passes three nulls, so nothing is added there.
  if (avatarInput_ && firstInput_ && lastInput_) {
    collection_->extraInputs =
        std::vector<FormFieldInputPtr>{avatarInput_, firstInput_, lastInput_};
  }
  // The baseline is taken after the extras are set, so it covers the same inputs that shouldGoBack
  // compares later.
  initialAttributes_ = collection_->parameters();
}

std::shared_ptr<ProfileViewController> ProfileViewController::make(
    std::vector<std::shared_ptr<FormInput>> fields,
    std::shared_ptr<conversation::ImagePicker> imagePicker, bool showSaveButton) {
  return make(nullptr, nullptr, nullptr, std::move(fields), nullptr, std::move(imagePicker),
              showSaveButton);
}

std::shared_ptr<ProfileViewController> ProfileViewController::make(
    std::shared_ptr<FormInput> avatarInput, std::shared_ptr<FormInput> firstInput,
    std::shared_ptr<FormInput> lastInput, std::vector<std::shared_ptr<FormInput>> fields,
    std::shared_ptr<const model::Dependent> dependent,
    std::shared_ptr<conversation::ImagePicker> imagePicker, bool showSaveButton) {
  auto screen = std::make_shared<ProfileViewController>(
      Tag{},
      Parts{std::move(avatarInput), std::move(firstInput), std::move(lastInput), std::move(fields),
            std::move(dependent), std::move(imagePicker), showSaveButton});
  // This runs after construction because the back arrow needs the screen's shared pointer. The
  // arrow reaches this screen only through a weak delegate.
  screen->backButton_ = uikit::addBackArrow(screen);
  screen->backButton_->setDelegate(std::weak_ptr<uikit::BackArrowViewControllerDelegate>(screen));
  return screen;
}

std::shared_ptr<ProfileViewController> ProfileViewController::self() {
  // This is only valid once make has wrapped the screen in a shared_ptr, so it must never be
  // called from the constructor.
  return std::static_pointer_cast<ProfileViewController>(shared_from_this());
}

void ProfileViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setUpLayout();
  if (showSaveButton_) setUpSaveButton();
  // The delegate is set before setUpHeader builds the header, so avatar taps reach this screen
  // from the start.
  header_->setDelegate(self());
  setUpHeader();
  // Child containment order: the picker is added as a child first, then told it moved to this
  // parent, then given its delegate.
  addChild(imagePicker_);
  imagePicker_->didMove(self());
  imagePicker_->setDelegate(self());
}

// Header and table in one vertical stack inside a scroll view as wide as the screen.
void ProfileViewController::setUpLayout() {
  const auto& root = view();
  root->setBackgroundColor(profile_view_controller_detail::backgroundDark());
  auto scroll = std::make_shared<ui::ScrollView>();
  auto content = std::make_shared<ui::View>();
  auto container = std::make_shared<ui::View>();
  // The table is placed into `container` later, in setUpTable, once this layout exists.
  auto stack = ui::StackView::make({header_, container});
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::fill);
  stack->setDistribution(ui::StackDistribution::fill);
  root->addSubview(scroll);
  scroll->addSubview(content);
  content->addSubview(stack);
  for (const auto& view : std::vector<ui::ViewPtr>{scroll, content, stack}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // Equal widths at each level keep the content as wide as the screen, so the scroll view only
  // scrolls vertically. Pinning the stack's bottom to the content gives the scrollable height.
  ui::LayoutConstraint::activate({
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->widthAnchor().constraintEqualTo(root->widthAnchor()),
      content->topAnchor().constraintEqualTo(scroll->topAnchor()),
      content->bottomAnchor().constraintEqualTo(scroll->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scroll->trailingAnchor()),
      content->widthAnchor().constraintEqualTo(scroll->widthAnchor()),
      stack->topAnchor().constraintEqualTo(content->topAnchor()),
      stack->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      stack->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
      stack->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
  });
  setUpTable(container);
}

// The table never scrolls itself: its height follows its content, so the rows scroll with the
// header. The observer is set before the footer, whose size report makes the height constraint.
void ProfileViewController::setUpTable(const std::shared_ptr<ui::View>& container) {
  tableView_->setDelegate(self());
  // The collection is both the table's data source and the source of Save's parameters, so the
  // rows shown are the values sent.
  tableView_->setDataSource(collection_);
  tableView_->setBackgroundColor(profile_view_controller_detail::backgroundDark());
  tableView_->setScrollEnabled(false);
  // The table belongs to this screen, so a strong capture here would form a cycle of screen, table
  // and observer.
  tableView_->setContentSizeObserver([weak = std::weak_ptr(self())](ui::Size size) {
    if (const auto screen = weak.lock()) screen->tableContentSizeChanged(size);
  });
  auto footer = uikit::BrandedFooterView::make();
  // The branded footer is kept for its spacing, but its logo is hidden.
  footer->logo()->setHidden(true);
  tableView_->setTableFooterView(footer);
  container->addSubview(tableView_);
  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      tableView_->topAnchor().constraintEqualTo(container->topAnchor()),
      tableView_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      tableView_->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
      tableView_->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
  });
}

void ProfileViewController::tableContentSizeChanged(ui::Size size) {
  // The first report creates the height constraint; later reports only change its constant. For
  // example, rows growing from 300 to 360 points update the same constraint instead of adding a
  // second, conflicting one.
  if (tableHeight_) {
    tableHeight_->setConstant(size.height);
    return;
  }
  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  tableHeight_ = tableView_->heightAnchor().constraintEqualToConstant(size.height);
  tableHeight_->setActive(true);
}

void ProfileViewController::setUpSaveButton() {
  // The button is given the root view so a failed family-member save can find this controller for
  // its alert. That is also why it is created in viewDidLoad and not in the constructor.
  saveButton_ = ProfileUpdateButton::make(collection_, view(), dependent_);
  // What this screen saved is the new state to compare against; an edit made while the save ran
  // was not sent and stays unsaved.
  saveButton_->setOnSaveEnded(
      [weak = std::weak_ptr(self())](bool saved, const core::ProfileAttributes& sent) {
        const auto screen = weak.lock();
        if (screen && saved) screen->initialAttributes_ = sent;
      });
  navigationItem()->setRightBarButtonItem(saveButton_);
}

void ProfileViewController::setUpHeader() {
  // Screens made without name inputs hide the whole header, and the picture is hidden with it.
  if (!firstInput_ || !lastInput_) {
    header_->setHidden(true);
    return;
  }
  // The fields must be set before setUpView, which builds nothing without them.
  header_->setFirstNameField(firstInput_);
  header_->setLastNameField(lastInput_);
  header_->setUpView();
  header_->setHidden(false);
}

void ProfileViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The rows and picture are refreshed on every appearance. The store observation resumes here and
  // is cancelled in viewWillDisappear.
  reloadFields();
  backButton_->observeStore();
}

void ProfileViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The back arrow observes the store again on the next appearance.
  backButton_->cancellables().cancelAll();
}

// The rows the table lists, which leave pictures out, decide what a tap opens.
void ProfileViewController::didSelectRowAt(ui::TableView& /*tableView*/, ui::IndexPath indexPath) {
  const auto listed = collection_->listedInputs();
  // An index at or past the end of the listed rows is ignored.
  if (indexPath.row >= listed.size()) return;
  const auto& input = listed[indexPath.row];
  // Disabled rows open nothing.
  if (!input->disabled()) presentEditor(input);
}

void ProfileViewController::presentEditor(const FormFieldInputPtr& input) {
  auto editor = EditProfileFieldViewController::make(input);
  // The editor reports back through didUpdateField. It holds this screen weakly, so it doesn't
  // keep the screen alive.
  editor->setDelegate(std::weak_ptr<EditProfileFieldViewControllerDelegate>(self()));
  auto wrapper = uikit::styled(editor);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  wrapper->setPreferredContentSize(kEditorSize);
  // The editor is shown as a 500 by 500 form sheet; without a navigation controller, nothing is
  // presented.
  if (const auto navigation = navigationController()) {
    navigation->present(wrapper, uikit::transitionsAnimate());
  }
}

void ProfileViewController::didUpdateField() {
  reloadFields();
}

std::string ProfileViewController::initials() const {
  // A dependent's initials win. With neither a dependent nor a signed-in patient, the avatar gets
  // an empty string.
  if (dependent_) return dependent_->initials;
  return currentUser_ ? currentUser_->initials : std::string();
}

void ProfileViewController::reloadFields() {
  tableView_->reloadData();
  auto& avatar = *header_->avatar();
  const auto* picture =
      avatarInput_ ? std::get_if<field_type::Image>(&avatarInput_->fieldType()) : nullptr;
  const auto& profileImage = picture ? picture->image : nullptr;
  // A picture picked on this screen still holds its pixels and is shown directly. Otherwise the
  // avatar loads the stored URL, if any, with the initials as fallback; for example, a profile
  // without a picture shows only the initials.
  if (profileImage && profileImage->image) {
    avatar.setImage(
        ui::Image::bitmap(std::make_shared<const platform::Bitmap>(*profileImage->image)));
    return;
  }
  avatar.configure(profileImage ? profileImage->url : std::nullopt, initials());
}

void ProfileViewController::didTapAvatar() {
  // Taps are ignored without a picture input or when that input is disabled. The picker is
  // anchored to the avatar view.
  if (!avatarInput_ || avatarInput_->disabled()) return;
  present(imagePicker_->present(header_->avatar()), uikit::transitionsAnimate());
}

void ProfileViewController::imagePickerDidSelect(
    const std::shared_ptr<conversation::ImagePicker>& /*picker*/, const ui::Image& image) {
  // The picked image replaces the picture input's value as pixels with no URL, which reloadFields
  // then shows directly. An image without pixel data leaves the input unchanged, but the rows are
  // still reloaded.
  if (avatarInput_ && image.pixels()) {
    avatarInput_->setFieldType(
        FieldType::image(std::make_shared<model::ProfileImage>(*image.pixels(), std::nullopt)));
  }
  reloadFields();
}

bool ProfileViewController::shouldGoBack() {
  // If the values equal the baseline, the back arrow may pop. Any difference keeps the screen and
  // asks instead.
  if (collection_->parameters() == initialAttributes_) return true;
  showUnsavedChangesAlert();
  return false;
}

void ProfileViewController::showUnsavedChangesAlert() {
  const auto builder = uikit::alertBuilder();
  builder->init(self(), texts::localized(texts::ProfileStrings::goBackAlertTitle, "Are you sure?"),
                texts::localized(texts::ProfileStrings::goBackAlertBody,
                                 "Would you like to save your changes before going back?"),
                ui::AlertControllerStyle::alert);
  // The alert's actions hold the screen weakly, so a dismissed screen is not kept alive by its own
  // alert.
  const std::weak_ptr<ProfileViewController> weak = self();
  const auto& alert = builder->alert();
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::discardButtonTitle, "Discard"),
                             ui::AlertActionStyle::destructive, [weak](ui::AlertAction&) {
                               // Discard pops without saving and without touching the rows.
                               if (const auto screen = weak.lock()) screen->pop();
                             }));
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::saveButtonTitle, "Save"),
                             ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
                               const auto screen = weak.lock();
                               // Save only starts the request and the screen stays. A successful
                               // save moves the baseline, so the next back tap leaves. On screens
                               // made without a save item, nothing happens.
                               if (screen && screen->saveButton_) screen->saveButton_->didTapSave();
                             }));
  builder->present();
}

void ProfileViewController::cancelPressed() {
  // Cancel pops straight away, with no comparison against the baseline.
  pop();
}

void ProfileViewController::pop() {
  if (const auto navigation = navigationController()) {
    navigation->popViewController(uikit::transitionsAnimate());
  }
}

}  // namespace halvoran::settings
