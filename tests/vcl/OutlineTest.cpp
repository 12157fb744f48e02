// The outline and the speed button.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Outline.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Every test starts with an empty outline on a shown form. Items are numbered from 1 in tree order
// and 0 means no item, whereas rows are numbered from 0 and count only what is expanded.
class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 300);
        form->Show();
        outline = new TOutline(form);
        outline->SetName("Tree");
        outline->SetParent(form);
        // Room for four rows of 13 pixels plus a two-pixel edge above and below, 56 in all; the
        // scrolling test depends on exactly four rows fitting.
        outline->SetBounds(10, 10, 150, 4 * 13 + 4);
        outline->OnClick = [this](TObject*) { log.push_back("click " + std::to_string(outline->SelectedItem())); };
    }
    void TearDown() override {
        delete form;
        win::Stub_ClearMessageQueue();
    }
    // A whole click, press and release at one point, in the control's own coordinates.
    void Press(TWinControl* c, int x, int y) {
        win::SendMessage(c->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(x, y));
        win::SendMessage(c->Handle(), win::WM_LBUTTONUP, 0, win::MAKELPARAM(x, y));
    }
    // Puts the level before the text, so "2A1" is item A1 at level 2 and one comparison checks
    // both order and depth.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (int i = 1; i <= outline->ItemCount(); ++i)
            t.push_back(std::to_string(outline->Items(i).Level) + outline->Items(i).Text);
        return t;
    }
    TForm* form = nullptr;
    TOutline* outline = nullptr;
    std::vector<std::string> log;
};

TEST_F(OutlineTest, ChildrenAndSiblingsGoAfterTheSubtreeAndIndexesMoveUp) {
    int a = outline->AddObject(0, "A", nullptr);
    // b is a plain number and does not follow its item. It stays 2 while the three items added
    // under A push B to index 5, which is why B1 is added under b + 3.
    int b = outline->AddObject(0, "B", nullptr);
    int a1 = outline->AddChildObject(a, "A1", nullptr);
    outline->AddChildObject(a1, "A11", nullptr);
    // The sibling of A1 goes after A1's whole subtree, behind A11 at index 4. The address of log
    // merely serves as a pointer to recognise in Data.
    outline->AddObject(a1, "A2", &log);
    outline->AddChildObject(b + 3, "B1", nullptr);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1A", "2A1", "3A11", "2A2", "1B", "2B1"}));
    EXPECT_EQ(outline->Items(4).Data, &log);
    // Parent is an index too, and must have moved along with B from 2 to 5.
    EXPECT_EQ(outline->Items(6).Parent, 5);
    EXPECT_TRUE(outline->HasItems(2));
    EXPECT_FALSE(outline->HasItems(3));
    EXPECT_THROW(outline->Items(7), EOutlineError);
    EXPECT_THROW(outline->AddChildObject(9, "X", nullptr), EOutlineError);

    // Collapsed parents hide their rows.
    EXPECT_EQ(outline->RowCount(), 2);
    // Until here only A and B had rows, since new items start collapsed.
    outline->FullExpand();
    EXPECT_EQ(outline->RowCount(), 6);
    // Row 5 is the sixth row and so item 6; a row past the end gives 0.
    EXPECT_EQ(outline->ItemOfRow(5), 6);
    EXPECT_EQ(outline->ItemOfRow(6), 0);
    outline->Clear();
    EXPECT_EQ(outline->ItemCount(), 0);
    EXPECT_EQ(outline->SelectedItem(), 0);
}

TEST_F(OutlineTest, TheUserSelectsAndClicksCodeSelectsSilentlyAndScrolls) {
    for (const char* t : {"R1", "R2", "R3", "R4", "R5", "R6"}) outline->AddObject(0, t, nullptr);
    // The row heights in this test's sums rely on 13.
    outline->SetItemHeight(13);
    outline->SetSelectedItem(6);
    EXPECT_TRUE(log.empty()) << "selecting in code fires nothing";
    // With four rows fitting, rows 2 to 5 show items 3 to 6, the least scroll that shows item 6.
    EXPECT_EQ(outline->TopRow(), 2) << "the selection scrolled into view";
    EXPECT_TRUE(outline->VerticalBarShown());
    // y = 18 gives (18 - 2) / 13 = 1, the second shown row; with TopRow 2 that is row 3, item 4.
    Press(outline, 20, 2 + 13 + 3);  // the second shown row
    EXPECT_EQ(outline->SelectedItem(), 4);
    TUserActions user(*form);
    EXPECT_TRUE(user.Choose("Tree", "r2"));
    // No item has the text "5", so it is taken as an item number, counted from 1.
    EXPECT_TRUE(user.Choose("Tree", "5"));
    EXPECT_FALSE(user.Choose("Tree", "R9"));
    EXPECT_TRUE(user.PressKey(win::VK_DOWN));
    EXPECT_EQ(log, (std::vector<std::string>{"click 4", "click 2", "click 5", "click 6"}));
    // A press on the scroll bar's upper arrow goes up one row.
    const int top = outline->TopRow();
    // The bar lies along the right side, so x = 145 of 150 hits it and y = 4 its upper arrow. The
    // row is compared with the one read just before, whatever the earlier choices scrolled to.
    Press(outline, outline->Width() - 5, 4);
    EXPECT_EQ(outline->TopRow(), top - 1);
    EXPECT_THROW(outline->SetSelectedItem(7), EOutlineError);
}

TEST_F(OutlineTest, OwnerDrawnRowsAreDrawnByTheirHandler) {
    for (const char* t : {"R1", "R2"}) outline->AddObject(0, t, nullptr);
    outline->Style = osOwnerDraw;
    // Without the edge the first row starts at y = 0 and the second at 13.
    outline->BorderStyle = bsNone;
    outline->SetSelectedItem(2);
    std::vector<std::string> rows;
    // The handler receives the row, counted from 0, so selected item 2 arrives as index 1 with
    // odSelected.
    outline->OnDrawItem = [&](TWinControl*, int index, TRect r, TOwnerDrawState state) {
        rows.push_back(std::to_string(index) + "@" + std::to_string(r.top) + (state.Contains(odSelected) ? "s" : ""));
        outline->Canvas().Brush().SetColor(0x0000FF);
        outline->Canvas().FillRect(r);
    };
    outline->Invalidate();
    Application->ProcessMessages();
    // Exactly two entries also mean that the poll painted the outline once.
    EXPECT_EQ(rows, (std::vector<std::string>{"0@0", "1@13s"}));
    EXPECT_EQ(win::Stub_GetSurfacePixel(outline->Handle(), 5, 20), 0x0000FFu);
}

TEST_F(OutlineTest, SpeedButtonsOfAGroupHaveOneDown) {
    std::vector<TSpeedButton*> b;
    for (int i = 0; i < 3; ++i) {
        auto* s = new TSpeedButton(form);
        s->SetName("S" + std::to_string(i));
        s->SetParent(form);
        s->SetBounds(10 + 30 * i, 200, 25, 8);
        s->GroupIndex = 1;
        // i is captured by value because the handler outlives the loop's turn; log is captured by
        // reference so that entries reach the fixture.
        s->OnClick = [&log = log, i](TObject*) { log.push_back("s" + std::to_string(i)); };
        b.push_back(s);
    }
    b[1]->SetDown(true);
    EXPECT_TRUE(log.empty()) << "Down set in code fires nothing";
    TUserActions user(*form);
    // The first click takes Down from S1 to S2. The second leaves S2 down, yet OnClick fires both
    // times.
    EXPECT_TRUE(user.Click("S2"));
    EXPECT_TRUE(user.Click("S2"));
    EXPECT_FALSE(b[1]->Down());
    EXPECT_TRUE(b[2]->Down()) << "without AllowAllUp a down button stays down";
    EXPECT_EQ(log, (std::vector<std::string>{"s2", "s2"}));
}

}  // namespace
