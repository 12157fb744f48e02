// The advisor's verdicts for each value, the memo's lines and the picture.
#include "addin/analysis/Advisor.h"

#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarnvell;

namespace {

// Returns the lines as they were stored in the memo, before any wrapping, so tests can index the
// parts of a verdict whatever the memo's width. The wrapped view comes from DisplayLines instead.
std::vector<std::string> MemoLines(const TAdvisorMemo& form) {
    std::vector<std::string> lines;
    for (int i = 0; i < form.advmemo->Lines().Count(); ++i) lines.push_back(form.advmemo->Lines().Strings(i));
    return lines;
}

// Joins the names of all visible pictures with "+". Comparing the result with one name thus checks
// that exactly this picture shows: a leftover one would give "OrloWorry+OrloHappy", and none at
// all gives "".
std::string Shown(const TAdvisorMemo& form) {
    std::string shown;
    for (const vcl::TImage* image : {form.OrloWorry, form.OrloHappy, form.OrloConcern, form.OrloStunt})
        if (image->Visible()) shown += (shown.empty() ? "" : "+") + image->Name();
    return shown;
}

TEST(Advisor, EachValueHasItsPictureWidthAndFirstWords) {
    std::unique_ptr<TAdvisorMemo> form(vcl::CreateForm<TAdvisorMemo>(nullptr));
    EXPECT_EQ(form->Caption(), "Dr Zibbo");
    // The rows sit on both sides of each change of verdict: 95 and 96, 99 and 100. The values -1
    // and -2 are messages of their own, while -7 falls in with the low values.
    struct Case {
        int32_t value;
        const char* picture;
        int width;
        const char* first;
    } cases[] = {
        {-1, "OrloWorry", 243, " Why don't you load a database first !"},
        {-2, "OrloWorry", 243, " You should run \"Congestion analysis\" to get my advice !"},
        {95, "OrloStunt", 98, " Your advisor is horryfied:"},
        {0, "OrloStunt", 98, " Your advisor is horryfied:"},
        {-7, "OrloStunt", 98, " Your advisor is horryfied:"},
        {96, "OrloConcern", 243, " Your advisor is really worried: "},
        {97, "OrloConcern", 243, " Your advisor is worried: "},
        {98, "OrloWorry", 243, " Your advisor is concerned: "},
        {99, "OrloWorry", 243, " Your advisor's feeling :"},
        {100, "OrloHappy", 243, " Your advisor is happy :"},
        {101, "OrloHappy", 243, " Your advisor is happy :"},
    };
    // One form serves all rows, so each verdict must also undo the one before it: the width goes
    // from 243 to 98 for the stunt picture and back to 243 at 96.
    for (const Case& c : cases) {
        form->ShowVerdict(c.value);
        const std::vector<std::string> lines = MemoLines(*form);
        // Stops the test here if the memo is too short, because the next lines index the first two
        // entries.
        ASSERT_GE(lines.size(), 2u) << c.value;
        EXPECT_EQ(lines[0], "") << c.value;
        EXPECT_EQ(lines[1], c.first) << c.value;
        EXPECT_EQ(Shown(*form), c.picture) << c.value;
        EXPECT_EQ(form->advmemo->Width(), c.width) << c.value;
        EXPECT_EQ(form->advmemo->Left(), 4);
        EXPECT_EQ(form->advmemo->Height(), 239);
        EXPECT_TRUE(form->advmemo->Visible());
    }
    EXPECT_EQ(form->OrloStunt->Width(), 331);
    // The narrow memo covers 4 to 102 (4 + 98), so the picture at 103 starts just beside it.
    EXPECT_EQ(form->OrloStunt->Left(), 103);
}

TEST(Advisor, TheMessagesArePartsOnLinesOfTheirOwnAndASecondVerdictReplacesTheFirst) {
    std::unique_ptr<TAdvisorMemo> form(vcl::CreateForm<TAdvisorMemo>(nullptr));
    form->ShowVerdict(100);
    form->ShowVerdict(96);
    // The whole list is compared, so a line left over from the verdict for 100 would show. Empty
    // lines separate the parts, which puts the heading at index 1 and the parts at 3, 5 and 7; the
    // checks below index by this layout.
    EXPECT_EQ(MemoLines(*form),
              (std::vector<std::string>{
                  "", " Your advisor is really worried: ", "",
                  " It is impossible to route this design as it is. You need 2 more layers or finer lines. ", "",
                  "  Are you sure of your set up ?", "", " Try the \"Tune\" command"}));
    form->ShowVerdict(97);
    EXPECT_EQ(MemoLines(*form)[5],
              " Check the gap between components or relax a little bit the clearanceTry the \"Tune\" command");
    form->ShowVerdict(99);
    EXPECT_EQ(MemoLines(*form)[3],
              " That one will be quite difficult,but you will probably be able to finish it by hand in a couple of "
              "hours.");
    form->ShowVerdict(95);
    EXPECT_EQ(MemoLines(*form), (std::vector<std::string>{"", " Your advisor is horryfied:", "",
                                                          " Where did you get such rules ?"}));
}

TEST(Advisor, OkClosesTheBox) {
    std::unique_ptr<TAdvisorMemo> form(vcl::CreateForm<TAdvisorMemo>(nullptr));
    form->ShowVerdict(98);
    // The hook has to be in place before ShowModal, which does not return until the box is closed.
    // It is cleared afterwards so that no later modal box runs this click.
    win::Stub_SetModalHook([](win::HWND, win::IUserActions& user) { EXPECT_TRUE(user.Click("bOk")); });
    EXPECT_EQ(form->ShowModal(), vcl::mrOk);
    win::Stub_SetModalHook(nullptr);
    // Closing leaves the form and its text alive, as the unique_ptr still owns it: an empty line,
    // the heading, an empty line and one part.
    EXPECT_EQ(form->advmemo->Lines().Count(), 4);
}

// The words of a text, in order.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        size_t i = 0;
        while (i < line.size()) {
            size_t end = line.find(' ', i);
            if (end == std::string::npos) end = line.size();
            // Leading or doubled blanks give an empty stretch, which is skipped. For "  Are you"
            // the blanks at 0 and 1 add nothing, then 2 to 5 gives "Are".
            if (end > i) words.push_back(line.substr(i, end - i));
            i = end + 1;
        }
    }
    return words;
}

// The memo shows every verdict whole: each of its lines wraps at blanks
// within the memo, no word is cut or lost, and the parts keep their lines.
TEST(Advisor, TheMemoShowsTheWholeVerdictCentredWithinItsWidth) {
    std::unique_ptr<TAdvisorMemo> form(vcl::CreateForm<TAdvisorMemo>(nullptr));
    EXPECT_EQ(form->advmemo->Alignment, vcl::taCenter);
    EXPECT_EQ(form->advmemo->BorderStyle, vcl::bsNone);
    vcl::TCanvas measure;
    // Widths depend on the font, so the canvas must measure with the memo's own.
    measure.Font().Assign(form->advmemo->Font());
    for (int32_t value : {-1, -2, 95, 96, 97, 98, 99, 100}) {
        form->ShowVerdict(value);
        const std::vector<std::string> shown = form->advmemo->DisplayLines();
        // Wrapping may move blanks and line ends but not words. A word cut in two would count as
        // two words here and fail.
        EXPECT_EQ(Words(shown), Words(MemoLines(*form))) << value;
        EXPECT_GT(shown.size(), MemoLines(*form).size()) << value << ": the long parts wrap";
        for (const std::string& line : shown) {
            // A single word has no blank to wrap at, so it may be wider than the memo and is
            // exempt. An empty line also counts as one word, since both searches then return npos.
            const bool oneWord = line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
            if (!oneWord) {
                EXPECT_LE(measure.TextWidth(line), form->advmemo->Width() - 4) << value << ": " << line;
            }
        }
    }
    // The verdict that was cut in the middle of a word.
    form->ShowVerdict(-2);
    const std::vector<std::string> shown = form->advmemo->DisplayLines();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "");
    // The break takes the place of one blank, so putting that blank back must restore the stored
    // line, its leading blank included.
    EXPECT_EQ(shown[1] + " " + shown[2], " You should run \"Congestion analysis\" to get my advice !");
}

}  // namespace
