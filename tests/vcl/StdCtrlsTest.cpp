// The standard controls driven through user actions, with an event log.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Here controls are found by name through TUserActions, as a user would work them, and compared
// with the same change made in code. The log shows which of the two fires events; nothing in this
// fixture looks at pixels.
class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown leaves the queue alone, so this is what drops messages left over from the test
        // before.
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    void TearDown() override { delete form; }
    template <class T>
    T* Make(const char* name, TWinControl* parent = nullptr) {
        T* c = new T(form);
        c->SetName(name);
        // Without a parent given, the control goes directly on the form.
        c->SetParent(parent ? parent : form);
        return c;
    }
    // The handler keeps only the pointer to the text, so what has to outlive it; the tests pass
    // string literals, which do.
    TNotifyEvent Note(const char* what) {
        return [this, what](TObject*) { log.push_back(what); };
    }
    TForm* form = nullptr;
    std::vector<std::string> log;
};

TEST_F(StdCtrlsTest, AnEditSetInCodeReportsAChangeAndForgetsTheUsersEdit) {
    auto* edit = Make<TEdit>("Edit1");
    // Modified is read while the event runs, so the log shows that it is already true for typed
    // text and already cleared for text set in code.
    edit->OnChange = [&](TObject*) { log.push_back("change " + edit->Text() + (edit->Modified ? " modified" : "")); };
    TUserActions user(*form);
    // Type replaces the whole text and reports one change, not one per character.
    user.Type("Edit1", "4000");
    EXPECT_TRUE(edit->Modified);
    edit->SetText("3.000");
    EXPECT_FALSE(edit->Modified);
    edit->SetText("3.000");  // the same text again changes nothing
    EXPECT_EQ(log, (std::vector<std::string>{"change 4000 modified", "change 3.000"}));
    EXPECT_EQ(user.Value("Edit1"), "3.000");
    edit->MaxLength = 3;
    // The typed text is cut to MaxLength, so "123456" becomes "123".
    user.Type("Edit1", "123456");
    EXPECT_EQ(edit->Text(), "123");
    edit->ReadOnly = true;
    // A read-only field refuses typing and the action says so.
    EXPECT_FALSE(user.Type("Edit1", "9"));
}

TEST_F(StdCtrlsTest, AComboBoxChoiceInCodeIsSilentAndTheUsersFiresClickThenChange) {
    auto* combo = Make<TComboBox>("cbAngle");
    for (const char* a : {"0", "90", "180", "270"}) combo->Items().Add(a);
    combo->OnChange = Note("change");
    combo->OnClick = Note("click");
    // The text follows the index although neither event fires.
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "180");
    EXPECT_TRUE(log.empty());
    TUserActions user(*form);
    EXPECT_TRUE(user.Choose("cbAngle", "90"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The texts are tried first. None is "3", so it counts as an index from 0 and picks "270".
    EXPECT_TRUE(user.Choose("cbAngle", "3")) << "an index when no item has that text";
    EXPECT_EQ(combo->Text(), "270");
    // "45" is neither a text in the list nor an index within it.
    EXPECT_FALSE(user.Choose("cbAngle", "45"));
    EXPECT_TRUE(user.Set("cbAngle", "45")) << "typed into a drop-down combo box";
    EXPECT_EQ(combo->Text(), "45");
    // The typed text matches no item, so the earlier choice is dropped.
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Style = csDropDownList;
    EXPECT_FALSE(user.Set("cbAngle", "45"));
    // Each of the two choices gives click then change. The typed 45 gives only a change, and the
    // refused actions give nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"click", "change", "click", "change", "change"}));
}

TEST_F(StdCtrlsTest, BoxesSetInCodeClickOnlyWhenTheirStateChanges) {
    auto* box = Make<TCheckBox>("cbLarge");
    auto* group = Make<TRadioGroup>("rgPost");
    for (const char* i : {"None", "Spread", "Shrink"}) group->Items().Add(i);
    box->OnClick = Note("box");
    group->OnClick = Note("group");
    // Unlike a list or combo box, a check box or radio group fires OnClick when set in code, but
    // only if the state really changes: two calls, one entry.
    box->SetChecked(true);
    box->SetChecked(true);
    group->SetItemIndex(1);
    group->SetItemIndex(1);
    // Going from 1 to no choice is a change as well, which accounts for the second "group" in the
    // log.
    group->SetItemIndex(7);  // out of range: no choice
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"box", "group", "group"}));

    log.clear();
    TUserActions user(*form);
    // Tick asks for a state, so it succeeds without a click when the box already has it. Click
    // further down toggles instead.
    EXPECT_TRUE(user.Tick("cbLarge", true));  // already ticked: nothing to do
    EXPECT_TRUE(user.Set("cbLarge", "0"));
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(user.Click("cbLarge"));
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(user.Choose("rgPost", "shrink"));
    EXPECT_TRUE(user.Choose("rgPost", "Shrink"));  // the same choice: no click
    EXPECT_EQ(user.Value("rgPost"), "Shrink");
    // The box entries come from Set and Click; the group has one, as its second choice was already
    // made.
    EXPECT_EQ(log, (std::vector<std::string>{"box", "box", "group"}));
}

TEST_F(StdCtrlsTest, ARadioButtonClearsItsNeighboursAndClicksWhenChecked) {
    auto* a = Make<TRadioButton>("A");
    auto* b = Make<TRadioButton>("B");
    auto* panel = Make<TPanel>("Other");
    // The panel is its parent, which puts C in a group apart from A and B.
    auto* c = Make<TRadioButton>("C", panel);
    a->OnClick = Note("a");
    b->OnClick = Note("b");
    c->SetChecked(true);
    a->SetChecked(true);
    TUserActions user(*form);
    EXPECT_TRUE(user.Tick("B", true));
    EXPECT_FALSE(user.Tick("B", false)) << "a radio button cannot be cleared by clicking it";
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(c->Checked()) << "another parent, another group";
    a->SetChecked(false);  // unchecking fires nothing
    // Checking fires both from code (a) and from the user (b). Clearing A as B's neighbour adds no
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(StdCtrlsTest, AListBoxClicksWhenTheUserChooses) {
    auto* list = Make<TListBox>("lbComps");
    for (const char* i : {"C1", "R1", "U1"}) list->Items().Add(i);
    list->OnClick = Note("click");
    list->SetItemIndex(1);
    EXPECT_TRUE(log.empty());
    // A list box with single selection has no count of selected items and reports -1.
    EXPECT_EQ(list->SelCount(), -1);
    TUserActions user(*form);
    EXPECT_TRUE(user.Choose("lbComps", "u1"));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(user.Value("lbComps"), "U1");
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

TEST_F(StdCtrlsTest, AMemoHoldsItsLinesAndTakesEnterAsALineBreak) {
    auto* memo = Make<TMemo>("Memo1");
    auto* ok = Make<TButton>("OK");
    // A default button normally takes Enter, so without this the test would prove nothing about
    // the memo.
    ok->Default = true;
    ok->OnClick = Note("ok");
    memo->Lines().Add("first");
    memo->Lines().Add("second");
    // Lines are joined by CR LF with none after the last.
    EXPECT_EQ(memo->Text(), "first\r\nsecond");
    memo->SetText("a\r\nb\r\nc");
    EXPECT_EQ(memo->Lines().Count(), 3);
    memo->SetFocus();
    // Puts the caret right after "a", so Enter splits there and leaves an empty line between "a"
    // and "b": four lines.
    memo->SetSelStart(1);
    SendKeyPress(memo->Handle(), win::VK_RETURN);
    EXPECT_EQ(memo->Lines().Count(), 4);
    EXPECT_TRUE(log.empty()) << "the memo wants Enter; the default button does not get it";
}

TEST_F(StdCtrlsTest, AMemoWrapsItsLinesAtBlanksAndKeepsItsLineBreaks) {
    auto* memo = Make<TMemo>("Memo1");
    memo->SetBounds(0, 0, 80, 200);
    memo->SetText("one two three four five\r\n\r\nsix");
    TCanvas measure;
    // Widths agree with the memo's wrapping only if they are measured in its font.
    measure.Font().Assign(memo->Font());
    const std::vector<std::string> shown = memo->DisplayLines();
    std::string joined;
    // Puts the first paragraph together again from its wrapped rows and stops at the empty line,
    // so the comparison below shows that no word was lost or moved.
    for (const std::string& line : shown) {
        // A row has to fit the 80-pixel field less 8 pixels for its edge and margins.
        EXPECT_LE(measure.TextWidth(line), 80 - 8) << line;
        if (line == "six" || line.empty()) break;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "one two three four five");
    // Without wrapping there would be exactly three rows, the paragraph, the empty line and "six",
    // so more than three proves that it wrapped.
    EXPECT_GT(shown.size(), 3u);
    // Guards the index size() - 2 below.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "") << "the empty line stays";
    EXPECT_EQ(shown.back(), "six");

    // A word wider than the field stands alone; without wrapping the lines
    // are the memo's own.
    memo->SetText("a incomprehensibilities b");
    // Blanks at the wrapping points are dropped, and the long word is not broken up.
    EXPECT_EQ(memo->DisplayLines(), (std::vector<std::string>{"a", "incomprehensibilities", "b"}));
    memo->WordWrap = false;
    EXPECT_EQ(memo->DisplayLines(), (std::vector<std::string>{"a incomprehensibilities b"}));
}

// A word-wrapped label is as high as the lines it draws: each line break
// (CR LF, LF or a CR alone) starts a line, and long lines wrap at blanks.
TEST_F(StdCtrlsTest, AWrappedLabelCountsItsLineBreaksAndWrappedLines) {
    auto* label = Make<TLabel>("Label1");
    label->WordWrap = true;
    // Wide enough that none of the short captions wraps, so at first only line breaks count.
    label->SetWidth(400);
    label->SetCaption("x");
    // The height of one line is the unit for all cases, which keeps the test independent of the
    // font.
    const int line = label->Height();
    ASSERT_GT(line, 0);
    struct Case {
        const char* caption;
        int lines;
    } cases[] = {
        {"one\rtwo", 2}, {"one\r\ntwo", 2}, {"one\ntwo\n", 3}, {"one\r\rtwo", 3}, {"one two", 1},
    };
    // CR LF counts as one break but two CRs as two, leaving an empty line between the words. A
    // break at the end starts a last, empty line, so "one\ntwo\n" has three.
    for (const Case& c : cases) {
        label->SetCaption(c.caption);
        EXPECT_EQ(label->Height(), c.lines * line) << c.caption;
    }
    // Too narrow for two of the words side by side; the width stays as set and the height grows.
    label->SetWidth(30);
    label->SetCaption("alpha beta gamma");
    EXPECT_EQ(label->Height(), 3 * line) << "a word a line";
}

TEST_F(StdCtrlsTest, BitButtonKindsGiveCaptionResultAndRole) {
    auto* ok = Make<TBitBtn>("bkOk");
    // The kind alone sets the caption, the modal result and the default role.
    ok->SetKind(bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult, mrOk);
    EXPECT_TRUE(ok->Default);
    auto* close = Make<TBitBtn>("BitBtn1");
    close->SetKind(bkClose);
    // Set after the kind, which brings a caption of its own.
    close->SetCaption("Close");
    close->OnClick = Note("close click");
    TUserActions user(*form);
    EXPECT_TRUE(user.Click("BitBtn1"));
    EXPECT_FALSE(form->Visible()) << "a Close button closes its form";
    // The Close kind closes the form in place of running OnClick, so the handler is not called.
    EXPECT_TRUE(log.empty());
}

// These helpers need no form, so this is a plain test without the fixture.
TEST(UserItems, NamesAndTicks) {
    TStringList items;
    items.Add("Top");
    items.Add("Bottom");
    EXPECT_EQ(FindUserItem(items, "bottom"), 1);
    // No item is called "0", so it is an index. "2" is past the end of two items, and "1x" is not
    // wholly a number; both give -1.
    EXPECT_EQ(FindUserItem(items, "0"), 0);
    EXPECT_EQ(FindUserItem(items, "2"), -1);
    EXPECT_EQ(FindUserItem(items, "1x"), -1);
    for (const char* yes : {"1", "TRUE", "yes", "On", "checked"}) EXPECT_TRUE(ParseUserTick(yes)) << yes;
    // Whatever is not one of the words for yes counts as no, including an empty text and the
    // number 2.
    for (const char* no : {"0", "false", "no", "", "2"}) EXPECT_FALSE(ParseUserTick(no)) << no;
}

}  // namespace
