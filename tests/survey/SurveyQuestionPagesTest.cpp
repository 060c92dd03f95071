/*
 * Tests each question page on its own (stars, one choice from a list, thumbs, free text) by
 * presenting it alone with a RecordingPager as its delegate. Each test drives taps, typing and
 * stream updates, then checks what the page shows and which answers it reports. show() presents a
 * page, save() publishes a new active stream whose survey carries the given questions, and close()
 * dismisses the page and clears the survey. The helpers starsOf, checksOf, thumbOf, imageName and
 * treeSize turn page state into short strings or counts, so tables of cases can compare them. The
 * last test runs the real pager: it sends four answers, each in its type, and restores answers
 * from a later stream when the patient returns to each page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SurveyFixture.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/PageViewController.h"
#include "platform/ui/values/Traits.h"
#include "support/core/CapturedLog.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/PageDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey::testing {
namespace survey_question_pages_test {

namespace drive = ui::test_support;
using Direction = ui::PageViewController::Direction;

// Every answer a page reports, as "question value".
class RecordingPager final : public StarRatingViewControllerDelegate,
                             public SingleSelectListViewControllerDelegate,
                             public BinaryQuetionViewControllerDelegate,
                             public TextInputQuestionViewControllerDelegate {
 public:
  // A star report is recorded with its rating as a number, so rating 3 on "rating" gives "rating
  // 3".
  void starRatingQuestion(StarRatingViewController&, int didAnswer,
                          const std::string& questionName) override {
    calls.push_back(questionName + " " + std::to_string(didAnswer));
  }
  void singleSelectQuestion(SingleSelectListViewController&, const std::string& didAnswer,
                            const std::string& questionName) override {
    calls.push_back(questionName + " " + didAnswer);
  }
  void binaryQuestion(BinaryQuetionViewController&, bool didAnswer,
                      const std::string& questionName) override {
    // A thumb report is recorded as "true" or "false" after the question name.
    calls.push_back(questionName + " " + (didAnswer ? "true" : "false"));
  }
  void textInputQuestion(TextInputQuestionViewController&, const std::string& didAnswer,
                         const std::string& questionName) override {
    calls.push_back(questionName + " " + didAnswer);
  }

  // Kept for the whole test, so table tests clear it at the start of each case.
  std::vector<std::string> calls;
};

class SurveyPages : public SurveyFixture {
 protected:
  // Shows `page` alone, reporting to the recorder, as the page on screen.
  template <class Page>
  std::shared_ptr<Page> show(std::shared_ptr<Page> page) {
    // The delegate is set before presenting, and the run loop pumped, so the page has appeared and
    // follows the state when it is returned.
    page->setDelegate(recorder_);
    presenter_->present(page, false);
    drive::pump();
    return page;
  }
  // Takes the page away and the survey out of the state, so the next case starts afresh.
  void close() {
    presenter_->dismiss(false);
    drive::pump();
    // Publishing a stream without a survey keeps the next case from starting with this case's
    // saved answers.
    setStream(makeSurveyStream(std::nullopt));
  }
  // A new version of the active stream whose survey holds `questions`.
  void save(const std::vector<QuestionSpec>& questions) {
    setStream(makeSurveyStream(makeSurvey(questions)));
  }

  // One recorder serves every page a test shows.
  std::shared_ptr<RecordingPager> recorder_ = std::make_shared<RecordingPager>();
};

// "*" for a selected star, "." for the others.
std::string starsOf(const StarRatingViewController& page) {
  // The stars are read in button order, first star first, so a rating of 3 reads "***..".
  std::string stars;
  for (const auto& star : page.buttons()) stars += star->isSelected() ? '*' : '.';
  return stars;
}

// "x" for a row whose check mark shows, "." for the others.
std::string checksOf(SingleSelectListViewController& page) {
  // The rows are laid out first so their cells exist. A missing cell returns a text that fails any
  // expected pattern. For example, the second of three options checked reads ".x.".
  layOutOptions(page);
  std::string checks;
  for (std::size_t row = 0; row < page.options().size(); ++row) {
    const auto cell = std::dynamic_pointer_cast<SingleSelectTableViewCell>(
        page.tableView()->cellForRow({0, row}));
    if (!cell) return "row " + std::to_string(row) + " not shown";
    checks += cell->checkmarkImageView()->isHidden() ? '.' : 'x';
  }
  return checks;
}

// "agree", "disagree" or "none".
std::string thumbOf(const BinaryQuetionViewController& page) {
  // "both" is a state no case expects, so a page that selected both thumbs shows up as a mismatch.
  if (page.agreeButton()->isSelected())
    return page.disagreeButton()->isSelected() ? "both" : "agree";
  return page.disagreeButton()->isSelected() ? "disagree" : "none";
}

// "none" stands for a button with no image set for that state.
std::string imageName(const ui::Button& button, unsigned state) {
  const auto image = button.image(state);
  return image ? image->name() : "none";
}

// The views under `root` and the constraints they hold.
std::pair<std::size_t, std::size_t> treeSize(const ui::View& root) {
  // The root counts as one view, and the pair holds (views, constraints held by all of them).
  std::pair<std::size_t, std::size_t> size{1, root.constraints().size()};
  for (const auto& child : root.subviews()) {
    const auto inner = treeSize(*child);
    size.first += inner.first;
    size.second += inner.second;
  }
  return size;
}

// ---- stars

TEST_F(SurveyPages, StarsFollowTapsAndSavedRatingsAndOnlyTapsAreReported) {
  // In saved, the outer optional says whether a later stream arrives at all. The inner one says
  // whether that stream's question has a value. In word, std::nullopt means the footer has no
  // text, while "" means empty text.
  struct Case {
    const char* name;
    std::vector<int> taps;
    // A later stream with this saved value (its JSON), or with none.
    std::optional<std::optional<std::string>> saved;
    std::string stars;
    std::optional<std::string> word;
    std::vector<std::string> calls;
  };
  // Traces: tapping star 3 twice clears every star and the word, yet only the first tap is
  // reported. A saved "7" fills all five stars and leaves the footer without text. A saved "0"
  // after tapping 3 clears the stars without a report. A stream with no value keeps the patient's
  // three stars.
  const Case cases[] = {
      {"third star", {3}, std::nullopt, "***..", "\"Okay\"", {"rating 3"}},
      {"third star twice", {3, 3}, std::nullopt, ".....", "", {"rating 3"}},
      {"third then fifth",
       {3, 5},
       std::nullopt,
       "*****",
       "\"Excellent\"",
       {"rating 3", "rating 5"}},
      {"second star", {2}, std::nullopt, "**...", "\"Needs Improvemnt\"", {"rating 2"}},
      {"saved five", {}, "5", "*****", "\"Excellent\"", {}},
      {"saved zero after three", {3}, "0", ".....", "", {"rating 3"}},
      {"saved seven", {}, "7", "*****", std::nullopt, {}},
      {"no saved value after three",
       {3},
       std::optional<std::string>(),
       "***..",
       "\"Okay\"",
       {"rating 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_->calls.clear();
    const auto page = show(StarRatingViewController::make("rating"));
    // The question is saved before any tap, so the title comes from the state: "Question rating".
    save({{"rating", QuestionType::star}});
    for (const int tap : c.taps) tapStar(*page, tap);
    if (c.saved) save({{"rating", QuestionType::star, false, *c.saved}});
    EXPECT_EQ(starsOf(*page), c.stars);
    EXPECT_EQ(page->footerLabel()->text(), c.word);
    EXPECT_EQ(page->footerLabel()->accessibilityLabel(), c.word);
    EXPECT_EQ(recorder_->calls, c.calls);
    EXPECT_EQ(page->titleLabel()->text(), "Question rating");
    EXPECT_EQ(page->titleLabel()->accessibilityLabel(), "Question rating");
    close();
  }
}

// There are five buttons, labelled from 1 to 5. Each has exactly one width and one height
// constraint, both set to kStarSide. Ratings outside 0 to 5 have no word.
TEST_F(SurveyPages, EachStarNamesItsRatingAndIsFortyFourPointsSquare) {
  const auto page = StarRatingViewController::make("rating");
  ASSERT_EQ(page->buttons().size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& star = *page->buttons()[i];
    EXPECT_EQ(star.accessibilityLabel(), "Set " + std::to_string(i + 1) + " star rating.");
    for (const auto attribute : {ui::LayoutAttribute::width, ui::LayoutAttribute::height}) {
      const auto constraints = drive::constraintsOf(star, attribute);
      ASSERT_EQ(constraints.size(), 1U);
      EXPECT_EQ(constraints[0]->constant(), StarRatingViewController::kStarSide);
    }
  }
  EXPECT_EQ(StarRatingViewController::ratingWord(-1), std::nullopt);
  EXPECT_EQ(StarRatingViewController::ratingWord(6), std::nullopt);
}

// A page off screen does not follow the state; shown again, it catches up with the newest stream.
TEST_F(SurveyPages, APageFollowsTheStateOnlyWhileItIsShown) {
  const auto page = show(StarRatingViewController::make("rating"));
  close();
  save({{"rating", QuestionType::star, false, "4"}});
  EXPECT_EQ(starsOf(*page), ".....");
  presenter_->present(page, false);
  drive::pump();
  EXPECT_EQ(starsOf(*page), "****.");
  // Catching up with the state reports nothing to the delegate.
  EXPECT_TRUE(recorder_->calls.empty());
}

// ---- one choice from a list

TEST_F(SurveyPages, ChoosingARowChecksItAndReportsItsOptionOnce) {
  struct Step {
    const char* name;
    std::size_t row;
    std::string checks;
    std::optional<std::size_t> selectedRow;
    std::vector<std::string> calls;
  };
  // Tapping the checked row again unchecks it without a report, but selectedCellIndexPath still
  // names that row. A third tap leaves it unchecked. Tapping the first row again checks it and
  // reports Red a second time.
  const Step steps[] = {
      {"first row", 0, "x..", 0, {"colour Red"}},
      {"second row", 1, ".x.", 1, {"colour Red", "colour Green"}},
      {"second row again", 1, "...", 1, {"colour Red", "colour Green"}},
      {"second row a third time", 1, "...", 1, {"colour Red", "colour Green"}},
      {"first row again", 0, "x..", 0, {"colour Red", "colour Green", "colour Red"}},
  };
  const auto page = show(SingleSelectListViewController::make("colour"));
  // The fifth field carries the question's options, in row order.
  save({{"colour", QuestionType::select, false, {}, {{"Red", "Green", "Blue"}}}});
  EXPECT_EQ(page->titleLabel()->text(), "Question colour");
  EXPECT_EQ(page->titleLabel()->accessibilityLabel(), "Question colour");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    tapOption(*page, step.row);
    EXPECT_EQ(checksOf(*page), step.checks);
    const auto selected = page->selectedCellIndexPath();
    // Only the row is compared, so a missing selection matches std::nullopt.
    EXPECT_EQ(selected ? std::optional(selected->row) : std::nullopt, step.selectedRow);
    EXPECT_EQ(recorder_->calls, step.calls);
  }
}

TEST_F(SurveyPages, ASavedChoiceIsCheckedWithoutAReportAndAnUnknownOneChecksNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;
    std::string checks;
  };
  // A saved "Blue" checks the third row, while a value that is no option checks nothing. In every
  // case selectedCellIndexPath stays empty, because only a tap selects.
  const Case cases[] = {
      {"third option", R"("Blue")", "..x"},
      {"not an option", R"("Purple")", "..."},
      {"no saved value", std::nullopt, "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = show(SingleSelectListViewController::make("colour"));
    save({{"colour", QuestionType::select, false, c.saved, {{"Red", "Green", "Blue"}}}});
    EXPECT_EQ(checksOf(*page), c.checks);
    EXPECT_FALSE(page->selectedCellIndexPath());
    EXPECT_TRUE(recorder_->calls.empty());
    close();
  }
}

// With no options the title is unset or empty and the list has no rows, even though a value is
// saved.
TEST_F(SurveyPages, AQuestionWithoutOptionsLeavesTheListPageEmpty) {
  const auto page = show(SingleSelectListViewController::make("colour"));
  save({{"colour", QuestionType::select, false, R"("Red")"}});
  EXPECT_EQ(page->titleLabel()->text().value_or(""), "");
  EXPECT_EQ(page->tableView()->numberOfRows(0), 0U);
  EXPECT_TRUE(recorder_->calls.empty());
}

// The list never scrolls: it is as tall as its rows whenever it reports its height on screen.
TEST_F(SurveyPages, TheListIsAsTallAsItsRowsWhileShown) {
  const auto page = show(SingleSelectListViewController::make("colour"));
  const auto& height = *page->tableViewHeightConstraint();
  // Before any state arrives, the height is kInitialTableHeight.
  EXPECT_EQ(height.constant(), SingleSelectListViewController::kInitialTableHeight);
  EXPECT_FALSE(page->tableView()->isScrollEnabled());

  save({{"colour", QuestionType::select, false, {}, {{"Red", "Green"}}}});
  EXPECT_EQ(height.constant(), page->tableView()->contentSize().height);
  // Five long options make rows taller than one line. The height then has to follow the real
  // content size instead of a row count.
  const std::vector<std::string> longOptions(
      5, "An option long enough to wrap over several lines of the list on any phone");
  save({{"colour", QuestionType::select, false, {}, longOptions}});
  EXPECT_GT(page->tableView()->contentSize().height, 0);
  EXPECT_EQ(height.constant(), page->tableView()->contentSize().height);

  // The height reached on screen is kept. Configuring the page after it is closed must leave it
  // alone.
  const auto shown = height.constant();
  close();
  page->configure("Colour", {"Red"}, std::nullopt);
  EXPECT_EQ(height.constant(), shown);
}

// After a text-size change, row 1 is a new cell object and still shows its check. Its title uses
// the body size less two points, and no new report appears.
TEST_F(SurveyPages, ATextSizeChangeBuildsNewRowsAndKeepsTheCheckMark) {
  const auto page = show(SingleSelectListViewController::make("colour"));
  save({{"colour", QuestionType::select, false, {}, {{"Red", "Green"}}}});
  tapOption(*page, 1);
  const auto before = page->tableView()->cellForRow({0, 1});
  drive::setContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
  EXPECT_EQ(checksOf(*page), ".x");
  const auto after =
      std::dynamic_pointer_cast<SingleSelectTableViewCell>(page->tableView()->cellForRow({0, 1}));
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->titleLabel()->font().pointSize(),
            ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"colour Green"});
}

// ---- thumbs up or down

TEST_F(SurveyPages, ThumbsToggleAndReportOnlyANewAnswer) {
  struct Step {
    const char* name;
    bool agrees;
    std::string thumb;
    std::vector<std::string> calls;
  };
  // Tapping the selected thumb again clears it without a report. The next tap, coming from none,
  // reports true again. Disagreeing while agreeing switches the thumbs and reports false.
  const Step steps[] = {
      {"agree", true, "agree", {"recommend true"}},
      {"agree again", true, "none", {"recommend true"}},
      {"agree a third time", true, "agree", {"recommend true", "recommend true"}},
      {"disagree while agreeing",
       false,
       "disagree",
       {"recommend true", "recommend true", "recommend false"}},
  };
  const auto page = show(BinaryQuetionViewController::make("recommend"));
  save({{"recommend", QuestionType::binary}});
  EXPECT_EQ(page->titleLabel()->text(), "Question recommend");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    tapThumb(*page, step.agrees);
    EXPECT_EQ(thumbOf(*page), step.thumb);
    EXPECT_EQ(recorder_->calls, step.calls);
  }
}

TEST_F(SurveyPages, ASavedAnswerSelectsItsThumbWithoutAReport) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;
    std::string thumb;
  };
  // A saved value replaces the patient's thumb without a report. A stream without a value leaves
  // the patient's agree in place.
  const Case cases[] = {
      {"saved false", "false", "disagree"},
      {"saved true", "true", "agree"},
      {"no saved value keeps the patient's", std::nullopt, "agree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = show(BinaryQuetionViewController::make("recommend"));
    save({{"recommend", QuestionType::binary}});
    tapThumb(*page, true);
    recorder_->calls.clear();
    save({{"recommend", QuestionType::binary, false, c.saved}});
    EXPECT_EQ(thumbOf(*page), c.thumb);
    EXPECT_TRUE(recorder_->calls.empty());
    close();
  }
}

// The pictures follow the appearance; the page keeps its one set of views, constraints and
// button actions.
TEST_F(SurveyPages, TheThumbsFollowTheAppearanceWithoutGrowingThePage) {
  struct Case {
    ui::UserInterfaceStyle style;
    std::string suffix;
  };
  // Light, then dark, then light again. Dark adds "DarkMode" to each image name, and the return to
  // light must drop it.
  const Case cases[] = {
      {ui::UserInterfaceStyle::light, ""},
      {ui::UserInterfaceStyle::dark, "DarkMode"},
      {ui::UserInterfaceStyle::light, ""},
  };
  const auto page = show(BinaryQuetionViewController::make("recommend"));
  const auto size = treeSize(*page->view());
  // The log counts constraint events from this point, so any constraint activated by a style
  // change would show up.
  drive::ConstraintLog log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix.empty() ? "light" : "dark");
    drive::setStyle(c.style);
    const auto& down = *page->disagreeButton();
    const auto& up = *page->agreeButton();
    EXPECT_EQ(imageName(down, ui::controlStateNormal), "thumbsDownEmpty" + c.suffix);
    EXPECT_EQ(imageName(down, ui::controlStateSelected), "thumbsDownFilled" + c.suffix);
    EXPECT_EQ(imageName(up, ui::controlStateNormal), "thumbsUpEmpty" + c.suffix);
    EXPECT_EQ(imageName(up, ui::controlStateSelected), "thumbsUpFilled" + c.suffix);
    EXPECT_EQ(treeSize(*page->view()), size);
  }
  EXPECT_EQ(log.count(ui::LayoutConstraint::Event::activated), 0U);
  // One tap after three style changes gives exactly one report.
  tapThumb(*page, false);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"recommend false"});
  EXPECT_EQ(page->agreeButton()->accessibilityLabel(), "Agree.");
  EXPECT_EQ(page->disagreeButton()->accessibilityLabel(), "Disagree.");
}

// ---- free text

TEST_F(SurveyPages, EndingEditingReportsTheTextAsTypedOrBringsThePlaceholderBack) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<std::string> calls;
    std::string shown;
  };
  // Text that is empty or only whitespace is not reported and brings the placeholder back. Other
  // text is reported exactly as typed, spaces included, so "  word " becomes "comment   word ".
  // Typing the placeholder's own words is reported too.
  const Case cases[] = {
      {"nothing", "", {}, "Share feedback"},
      {"spaces and a new line", "  \n", {}, "Share feedback"},
      {"a word between spaces", "  word ", {"comment   word "}, "  word "},
      {"the placeholder's words", "Share feedback", {"comment Share feedback"}, "Share feedback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_->calls.clear();
    const auto page = show(TextInputQuestionViewController::make("comment"));
    const auto& text = *page->userInputView()->textView();
    // Before any typing, the field's text is the placeholder itself.
    EXPECT_EQ(text.text(), "Share feedback");
    // typeAnswer ends editing, so by the next line the field has lost focus.
    typeAnswer(*page, c.typed);
    EXPECT_FALSE(text.isFirstResponder());
    EXPECT_EQ(recorder_->calls, c.calls);
    EXPECT_EQ(text.text(), c.shown);
    // The placeholder, even one the patient typed, goes when editing begins again.
    ASSERT_TRUE(drive::focus(*page->userInputView()->textView()));
    // Focusing again empties a field that shows "Share feedback" and leaves other text in place.
    EXPECT_EQ(text.text(), c.shown == "Share feedback" ? "" : c.shown);
    close();
  }
}

TEST_F(SurveyPages, ASavedTextReplacesTheFieldAndNoSavedTextLeavesIt) {
  const auto page = show(TextInputQuestionViewController::make("comment"));
  const auto& text = *page->userInputView()->textView();
  // A stream without a saved value leaves the placeholder. One with "Kind staff" replaces it, and
  // a later stream without a value keeps "Kind staff".
  save({{"comment", QuestionType::text}});
  EXPECT_EQ(page->titleLabel()->text(), "Question comment");
  EXPECT_EQ(text.text(), "Share feedback");
  save({{"comment", QuestionType::text, false, R"("Kind staff")"}});
  EXPECT_EQ(text.text(), "Kind staff");
  save({{"comment", QuestionType::text}});
  EXPECT_EQ(text.text(), "Kind staff");
  EXPECT_TRUE(recorder_->calls.empty());
}

// The text view grows instead of scrolling and uses the body size less two points. Its input
// accessory is the field's toolbar, which is as wide as the main screen and has Done as its second
// item.
TEST_F(SurveyPages, TheFieldIsAGrowingTextViewWithIconUnderlineAndDone) {
  const auto field = TextInputQuestionViewController::make("comment")->userInputView();
  const auto& text = *field->textView();
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_TRUE(text.adjustsFontForContentSizeCategory());
  EXPECT_EQ(text.textColor(), uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_EQ(text.font()->pointSize(), ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
  ASSERT_TRUE(field->iconView()->image());
  EXPECT_EQ(field->iconView()->image()->name(), "chatBox");
  const auto underline = drive::constraintsOf(*field->underlineView(), ui::LayoutAttribute::height);
  ASSERT_EQ(underline.size(), 1U);
  EXPECT_EQ(underline[0]->constant(), UserInputView::kUnderlineHeight);
  EXPECT_EQ(text.inputAccessoryView(), field->toolbar());
  const auto& items = field->toolbar()->items();
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[1]->title(), "Done");
  EXPECT_EQ(field->toolbar()->frame().width(), ui::Screen::main().bounds().width());
}

// However editing ends, the pager hears the text once and sends it once.
TEST_F(SurveyPages, EditingEndedByDoneTheBackgroundOrAnotherInputIsReportedOnce) {
  struct Case {
    const char* name;
    std::function<void(PatientSatSurveyViewController&, UserInputView&)> end;
  };
  // Each case ends editing in a different way: the Done item, a tap on the pager's view, or focus
  // moving to another text view added to the pager.
  const Case cases[] = {
      {"Done",
       [](auto&, UserInputView& field) { ASSERT_TRUE(drive::tap(*field.toolbar()->items()[1])); }},
      {"a tap on the pager's background",
       [](PatientSatSurveyViewController& pager, auto&) {
         // fireTap must find something to fire on the pager's view, so the background tap is
         // handled.
         EXPECT_FALSE(drive::fireTap(*pager.view()).empty());
       }},
      {"another input",
       [](PatientSatSurveyViewController& pager, auto&) {
         auto other = std::make_shared<ui::TextView>();
         pager.view()->addSubview(other);
         ASSERT_TRUE(drive::focus(*other));
       }},
  };
  const auto survey = makeSurvey({{"comment", QuestionType::text}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pager = open(survey);
    // Requests sent while opening are counted first, so exactly one more must follow the typing.
    const auto before = session_->sent().size();
    auto& field = *pager->userInputViews().front()->userInputView();
    ASSERT_TRUE(drive::focus(*field.textView()));
    drive::type(*field.textView(), "Hello");
    c.end(*pager, field);
    drive::pump();
    EXPECT_FALSE(field.textView()->isFirstResponder());
    ASSERT_EQ(session_->sent().size(), before + 1);
    EXPECT_EQ(session_->sent().back(), R"(PATCH streams/s1/surveys {"comment":"Hello"})");
    // The request is left unanswered and dropped before the page closes.
    session_->drop();
    close();
  }
}

TEST_F(SurveyPages, AnAccessibilityTextSizeLetsTheFieldLeaveTheMiddle) {
  const auto page = show(TextInputQuestionViewController::make("comment"));
  // The centre constraint ties the field to the page's view. It is dropped at an accessibility
  // text size and restored at a normal one.
  const auto& centre = *page->centerConstraint();
  EXPECT_TRUE(centre.isActive());
  EXPECT_EQ(centre.firstItem(), page->userInputView());
  EXPECT_EQ(centre.secondItem(), page->view());
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityMedium);
  EXPECT_FALSE(centre.isActive());
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
  EXPECT_TRUE(centre.isActive());
}

// ---- every page

TEST_F(SurveyPages, EveryTitleTakesTheTextSizeAgain) {
  struct Case {
    const char* name;
    std::function<ui::ViewControllerPtr()> make;
    std::function<std::shared_ptr<ui::Label>(const ui::ViewControllerPtr&)> title;
  };
  const Case cases[] = {
      {"stars", [] { return StarRatingViewController::make("q"); },
       [](const auto& page) {
         return std::dynamic_pointer_cast<StarRatingViewController>(page)->titleLabel();
       }},
      {"list", [] { return SingleSelectListViewController::make("q"); },
       [](const auto& page) {
         return std::dynamic_pointer_cast<SingleSelectListViewController>(page)->titleLabel();
       }},
      {"thumbs", [] { return BinaryQuetionViewController::make("q"); },
       [](const auto& page) {
         return std::dynamic_pointer_cast<BinaryQuetionViewController>(page)->titleLabel();
       }},
      {"free text", [] { return TextInputQuestionViewController::make("q"); },
       [](const auto& page) {
         return std::dynamic_pointer_cast<TextInputQuestionViewController>(page)->titleLabel();
       }},
  };
  // Each title must become bold at 1.5 times (body size less two) at the largest non-accessibility
  // size. For example, a 23-point body font gives (23 - 2) × 1.5 = 31.5. The size goes back to
  // large before closing, so the next case starts from the default.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = c.make();
    presenter_->present(page, false);
    drive::pump();
    drive::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    const auto font = c.title(page)->font();
    EXPECT_EQ(font.pointSize(),
              (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 1.5);
    EXPECT_EQ(font, ui::Font::boldSystemFont(font.pointSize()));
    drive::setContentSizeCategory(ui::ContentSizeCategory::large);
    close();
  }
}

// ---- pictures

TEST_F(SurveyPages, TheShippedPicturesShowAndAMissingStarIsLoggedOnceByTheKit) {
  {
    test_support::CapturedLog log(HalvoranLogLevel::error);
    const auto stars = StarRatingViewController::make("rating");
    EXPECT_EQ(imageName(*stars->buttons()[0], ui::controlStateNormal), "starEmpty");
    EXPECT_EQ(imageName(*stars->buttons()[0], ui::controlStateSelected), "starFilled");
    const auto list = show(SingleSelectListViewController::make("colour"));
    save({{"colour", QuestionType::select, false, {}, {{"Red"}}}});
    layOutOptions(*list);
    const auto cell =
        std::dynamic_pointer_cast<SingleSelectTableViewCell>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->checkmarkImageView()->image());
    EXPECT_EQ(cell->checkmarkImageView()->image()->name(), "hlvCheckmark");
    EXPECT_EQ(cell->checkmarkImageView()->accessibilityLabel(), "Selected image.");
    const auto box = TextInputQuestionViewController::make("comment")->userInputView();
    EXPECT_EQ(box->iconView()->image()->name(), "chatBox");
    // The shipped pictures load without a single logged error.
    EXPECT_EQ(log.messages(), std::vector<std::string>{});
    close();
  }
  // Only the filled star is removed. Presenting stars must log exactly one error that names it in
  // quotes.
  ui::ImageCatalog::removeAsset("starFilled");
  test_support::CapturedLog log(HalvoranLogLevel::error);
  const auto stars = show(StarRatingViewController::make("rating"));
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("\"starFilled\""), std::string::npos);
  tapStar(*stars, 1);
  // A selected star has no filled picture of its own; the button falls back to its normal one.
  EXPECT_TRUE(stars->buttons()[0]->isSelected());
  EXPECT_EQ(imageName(*stars->buttons()[0], ui::controlStateSelected), "starEmpty");
  // Selecting a star afterwards does not log again.
  EXPECT_EQ(log.messages().size(), 1U);
}

// ---- with the real pager

TEST_F(SurveyPages, AFourQuestionSurveyAnsweredOnScreenSendsEachAnswerInItsTypeAndIsRestored) {
  const std::vector<std::string> colours{"Red", "Green", "Blue"};
  const auto survey = makeSurvey({{"q0", QuestionType::star},
                                  {"q1", QuestionType::select, false, {}, colours},
                                  {"q2", QuestionType::binary},
                                  {"q3", QuestionType::text}});
  const auto pager = open(survey);
  const auto& pages = pager->pages();
  ASSERT_EQ(pages.size(), 4U);
  const auto stars = std::dynamic_pointer_cast<StarRatingViewController>(pages[0]);
  const auto list = std::dynamic_pointer_cast<SingleSelectListViewController>(pages[1]);
  const auto thumbs = std::dynamic_pointer_cast<BinaryQuetionViewController>(pages[2]);
  const auto text = std::dynamic_pointer_cast<TextInputQuestionViewController>(pages[3]);
  // Each step answers the page on screen. The step pumps so the PATCH goes out, replies with the
  // unchanged survey, and waits 0.25 s for the next page.
  const std::vector<std::function<void()>> answers{
      [&] { tapStar(*stars, 4); },
      [&] { tapOption(*list, 1); },
      [&] { tapThumb(*thumbs, true); },
      [&] { typeAnswer(*text, "Kind \"staff\""); },
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i));
    // The page being answered must be the one shown, because each answer moves the pager on by
    // one.
    ASSERT_EQ(shownPage(*pager), static_cast<int>(i));
    answers[i]();
    drive::pump();
    ASSERT_TRUE(session_->answer(testing_net::httpAnswer(200, streamJson(survey))));
    drive::advance(0.25);
  }
  EXPECT_EQ(session_->sent(), (std::vector<std::string>{
                                  R"(PATCH streams/s1/surveys {"q0":4})",
                                  R"(PATCH streams/s1/surveys {"q1":"Green"})",
                                  R"(PATCH streams/s1/surveys {"q2":true})",
                                  R"(PATCH streams/s1/surveys {"q3":"Kind \"staff\""})",
                              }));
  // The fourth page is the last, so answering it leaves the pager there.
  EXPECT_EQ(shownPage(*pager), 3);

  // The service holds other answers than those on screen: each page shows the saved one when the
  // patient comes back to it, and nothing is sent.
  setStream(makeSurveyStream(makeSurvey({{"q0", QuestionType::star, false, "2"},
                                         {"q1", QuestionType::select, false, R"("Blue")", colours},
                                         {"q2", QuestionType::binary, false, "false"},
                                         {"q3", QuestionType::text, false, R"("Saved")"}})));
  // The text page is on screen, so it takes the saved text as soon as the stream arrives.
  EXPECT_EQ(text->userInputView()->textView()->text(), "Saved");
  // Three reverse swipes go from the last page back to the first. Each page takes the newest saved
  // value as it is shown again.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(drive::swipe(*pager->pageViewController(), Direction::reverse));
    drive::pump();
  }
  EXPECT_EQ(shownPage(*pager), 0);
  EXPECT_EQ(thumbOf(*thumbs), "disagree");
  EXPECT_EQ(checksOf(*list), "..x");
  EXPECT_EQ(starsOf(*stars), "**...");
  // Restoring answers sends nothing, so the four earlier PATCHes are still the only requests.
  EXPECT_EQ(session_->sent().size(), 4U);
}

}  // namespace survey_question_pages_test
}  // namespace halvoran::survey::testing
