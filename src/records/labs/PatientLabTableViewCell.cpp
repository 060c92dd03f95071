/*
 * Builds and fills the card row of the labs list. make() creates the cell and runs setupView,
 * which places a rounded card with a coloured strip along its trailing edge. Inside the card is a
 * horizontal stack holding a vertical stack of five text lines, followed by a chevron; the order
 * of the setup steps fixes their left-to-right order. configure() either fills the texts for a
 * real record or turns the cell into a placeholder that hides most lines and ignores touches.
 * prepareForReuse() puts back the state setupView left, which configure depends on: configure does
 * not show again the ordered-on, laboratory and chevron views a placeholder hid.
 */
#include "records/labs/PatientLabTableViewCell.h"

#include <utility>

#include "platform/texts/RecordsTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace lab_cell_detail {

// Scales applied by sized(): the bold test-name line is drawn larger than the body lines beneath
// it.
constexpr ui::CGFloat kTitleFactor = 1.2;
constexpr ui::CGFloat kLineFactor = 0.9;

// Derives a point size from the user's current body text size, two points smaller and then scaled.
// With a 17-point body font, 1.2 gives 18 points and 0.9 gives 13.5. The size is read when called,
// so labels keep the size they were given at setup.
ui::CGFloat sized(ui::CGFloat factor) {
  return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * factor;
}

// Autoresizing masks must be off on every view placed with anchors, or the constraints they
// generate conflict with the ones activated below.
void useConstraints(ui::View& view) {
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
}

// A left-aligned line that keeps its height.
void setUpLine(ui::Label& label, const ui::Font& font, int lines, ui::LineBreakMode mode) {
  label.setFont(font);
  // Zero lines lets a label wrap without limit.
  label.setNumberOfLines(lines);
  label.setLineBreakMode(mode);
  label.setTextAlignment(ui::TextAlignment::left);
  label.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
}

// Joins the test names with ", ", adding the separator only once the text is non-empty. {"CBC",
// "Lipid panel"} gives "CBC, Lipid panel", no parts gives an empty string, and an empty first name
// leaves no comma before the second.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace lab_cell_detail

// Tag is private, so cells are built only through make(), which finishes the setup that needs
// shared ownership.
PatientLabTableViewCell::PatientLabTableViewCell(Tag, ui::TableViewCellStyle style,
                                                 std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<PatientLabTableViewCell> PatientLabTableViewCell::make(
    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<PatientLabTableViewCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                        reuseIdentifier);
  cell->setupView();  // constraints need the cell owned
  return cell;
}

void PatientLabTableViewCell::setupView() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  // Interaction is on by default; configure turns it off for a placeholder and prepareForReuse
  // turns it back on.
  setUserInteractionEnabled(true);
  // placeCard must come first: it puts the main stack in the card, and the next two steps fill
  // that stack, texts before chevron, which sets their left-to-right order.
  placeCard();
  setupTexts();
  setupChevron();
}

// The card 12 points inside the row above and below, the strip on its trailing edge, and the
// content from 25 below its top, reaching 12 points into the strip.
void PatientLabTableViewCell::placeCard() {
  using lab_cell_detail::useConstraints;
  auto& card = *cardView_;
  card.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The clipping below makes the strip follow the card's rounded corners.
  card.layer().cornerRadius = kCornerRadius;
  card.layer().borderColor = uikit::Styles::color(uikit::Styles::Color::border).cgColor();
  card.layer().borderWidth = 1;
  card.setClipsToBounds(true);
  card.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  // The default strip colour, the same one prepareForReuse restores.
  trailingLineView_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::saphire_50));
  const auto content = contentView();
  // The main stack is wrapped as a plain view pointer so all four fit one initializer list.
  for (const ui::ViewPtr& v :
       {cardView_, trailingLineView_, contentContainerView_, ui::ViewPtr(mainStackView_)}) {
    useConstraints(*v);
  }
  // Views are added to their parents before activation, since anchors of views without a common
  // ancestor cannot be constrained.
  content->addSubview(cardView_);
  card.addSubview(trailingLineView_);
  card.addSubview(contentContainerView_);
  contentContainerView_->addSubview(mainStackView_);
  // The card's bottom uses a negative constant so the 12-point gap falls inside the row. The
  // content container has no bottom anchor, so its height comes from the main stack alone.
  ui::LayoutConstraint::activate({
      card.leadingAnchor().constraintEqualTo(content->leadingAnchor()),
      card.trailingAnchor().constraintEqualTo(content->trailingAnchor()),
      card.topAnchor().constraintEqualTo(content->topAnchor(), kCardInset),
      card.bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kCardInset),
      trailingLineView_->widthAnchor().constraintEqualToConstant(kLineWidth),
      trailingLineView_->topAnchor().constraintEqualTo(card.topAnchor()),
      trailingLineView_->bottomAnchor().constraintEqualTo(card.bottomAnchor()),
      trailingLineView_->trailingAnchor().constraintEqualTo(card.trailingAnchor()),
      contentContainerView_->topAnchor().constraintEqualTo(card.topAnchor(), kContentTop),
      contentContainerView_->leadingAnchor().constraintEqualTo(card.leadingAnchor(),
                                                               kContentLeading),
      contentContainerView_->trailingAnchor().constraintEqualTo(trailingLineView_->leadingAnchor(),
                                                                kStripOverlap),
      mainStackView_->topAnchor().constraintEqualTo(contentContainerView_->topAnchor()),
      mainStackView_->bottomAnchor().constraintEqualTo(contentContainerView_->bottomAnchor()),
      mainStackView_->leadingAnchor().constraintEqualTo(contentContainerView_->leadingAnchor()),
      mainStackView_->trailingAnchor().constraintEqualTo(contentContainerView_->trailingAnchor()),
  });
  mainStackView_->setAxis(ui::LayoutAxis::horizontal);
  mainStackView_->setAlignment(ui::StackAlignment::leading);  // top, on a horizontal stack
  mainStackView_->setDistribution(ui::StackDistribution::fill);
  // Required vertical hugging keeps the stack at its content's height instead of stretching.
  mainStackView_->setContentHuggingPriority(ui::LayoutPriority::required(),
                                            ui::LayoutAxis::vertical);
}

void PatientLabTableViewCell::setupTexts() {
  using lab_cell_detail::kLineFactor;
  using lab_cell_detail::setUpLine;
  using lab_cell_detail::sized;
  auto& stack = *verticalStackView_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::leading);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(kTextSpacing);
  // Added first, so the texts sit to the left of the chevron that setupChevron appends.
  mainStackView_->addArrangedSubview(verticalStackView_);
  // An 8-point gap between the texts and the chevron.
  mainStackView_->setCustomSpacing(kStackGap, stack);
  const auto wrap = ui::LineBreakMode::byWordWrapping;
  // The test names get at most four bold lines and are cut at the end; the other lines wrap with
  // no limit.
  setUpLine(*labTypesLabel_, ui::Font::boldSystemFont(sized(lab_cell_detail::kTitleFactor)),
            kTypeLines, ui::LineBreakMode::byTruncatingTail);
  setUpLine(*orderedOnLabel_, ui::Font::italicSystemFont(sized(kLineFactor)), 0, wrap);
  setUpLine(*recievedOnLabel_, ui::Font::italicSystemFont(sized(kLineFactor)), 0, wrap);
  setUpLine(*orderedByLabel_, ui::Font::systemFont(sized(kLineFactor)), 0, wrap);
  setUpLine(*labOraganizationLabel_, ui::Font::boldSystemFont(sized(kLineFactor)), 0, wrap);
  // Hidden until configure finds a results date.
  recievedOnLabel_->setHidden(true);
  // The order here is the order shown from top to bottom.
  for (const auto& label : {labTypesLabel_, orderedOnLabel_, recievedOnLabel_, orderedByLabel_,
                            labOraganizationLabel_}) {
    stack.addArrangedSubview(label);
  }
  // 16-point gaps after the test names and after the orderer set those lines apart; the rest are 6
  // points apart.
  stack.setCustomSpacing(kGroupGap, *labTypesLabel_);
  stack.setCustomSpacing(kGroupGap, *orderedByLabel_);
}

// Without "rightChevronIcon" in the bundle (one error line names it) the chevron shows nothing.
void PatientLabTableViewCell::setupChevron() {
  auto& stack = *rightChevronStackView_;
  stack.setAxis(ui::LayoutAxis::horizontal);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  const auto tint = uikit::Styles::color(uikit::Styles::Color::text);
  // The tint is baked into the image when it exists, and set on the view as well.
  if (const auto picture = uikit::Styles::bundleImage("rightChevronIcon")) {
    chevronImageView_->setImage(picture->withTintColor(tint));
  }
  chevronImageView_->setTintColor(tint);
  // Required hugging on both axes keeps the chevron at its image size, so the text stack takes the
  // remaining width.
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    chevronImageView_->setContentHuggingPriority(ui::LayoutPriority::required(), axis);
  }
  stack.addArrangedSubview(chevronImageView_);
  // Appended after the text stack, so it sits at the trailing edge.
  mainStackView_->addArrangedSubview(rightChevronStackView_);
}

void PatientLabTableViewCell::configure(const ui::Color& lineColor,
                                        const model::PatientLab::Data& lab) {
  // The strip colour comes from the caller; the screen passes one colour for orders and another
  // for results.
  trailingLineView_->setBackgroundColor(lineColor);
  // A placeholder reuses the title and orderer lines for a fixed "Labs" heading and its message,
  // hides the rest, and returns before any record field is read.
  if (lab.emptyStateText) {
    labTypesLabel_->setText(texts::localized(texts::MedicalRecordsStrings::labsTitleLabel, "Labs"));
    orderedByLabel_->setText(*lab.emptyStateText);
    for (const ui::ViewPtr& v :
         {ui::ViewPtr(orderedOnLabel_), ui::ViewPtr(recievedOnLabel_),
          ui::ViewPtr(labOraganizationLabel_), ui::ViewPtr(rightChevronStackView_)}) {
      v->setHidden(true);
    }
    // Touches are off so the row cannot be opened. prepareForReuse restores them, along with the
    // hidden views, which the record path below does not show again.
    setUserInteractionEnabled(false);
    return;
  }
  const auto types = lab_cell_detail::joined(lab.labTypes);
  labTypesLabel_->setText(types);
  // The joined names are also what a screen reader announces, matching the visible title.
  labTypesLabel_->setAccessibilityLabel(types);
  orderedOnLabel_->setText(texts::localizedFormat(texts::MedicalRecordsStrings::orderedAtLabelText,
                                                  "Ordered %@", {lab.orderedAt}));
  // Shown only with a results date. The text is set only then, and prepareForReuse clears it
  // before the next use.
  recievedOnLabel_->setHidden(!lab.resultsIssuedAt);
  if (lab.resultsIssuedAt) {
    recievedOnLabel_->setText(texts::localizedFormat(
        texts::MedicalRecordsStrings::recievedOnLabelText, "Received %@", {*lab.resultsIssuedAt}));
  }
  orderedByLabel_->setText(texts::localizedFormat(texts::MedicalRecordsStrings::orderedByLabelText,
                                                  "Ordered by %@", {lab.orderedBy}));
  labOraganizationLabel_->setText(lab.labOrganization);
}

void PatientLabTableViewCell::prepareForReuse() {
  // Resets what configure may have changed: touches, strip colour, the received line hidden again,
  // the other lines cleared and shown, and the chevron shown. The title is left alone, since
  // configure always rewrites it.
  ui::TableViewCell::prepareForReuse();
  setUserInteractionEnabled(true);
  trailingLineView_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::saphire_50));
  recievedOnLabel_->setText(std::string());
  recievedOnLabel_->setHidden(true);
  for (const auto& label : {orderedOnLabel_, orderedByLabel_, labOraganizationLabel_}) {
    label->setText(std::string());
    label->setHidden(false);
  }
  rightChevronStackView_->setHidden(false);
}

}  // namespace halvoran::records
