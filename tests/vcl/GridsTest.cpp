// The string grid: counts, the current row, keys and scrolling.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Drives string and draw grids on a shown form and checks what they report, log and paint. Make
// builds a grid owned by the form and ties its click handlers to a shared log, so a test can
// compare the log with the exact run of clicks it expects. Mouse input goes to the grid's window
// handle, at points counted from its outer corner with the two-pixel border included. A column or
// row takes its own size plus one pixel for the line after it, and the points and sizes in the
// tests are built on that sum.
constexpr TColor Navy = 0x800000, White = 0xFFFFFF, Grey = 0x808080;

class GridsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->SetBounds(0, 0, 420, 320);
        form->Show();
    }
    void TearDown() override {
        // The grids have the form as their owner, so deleting it frees them too. The queue is
        // cleared after that, so that messages left over from the closing windows don't reach the
        // next test.
        delete form;
        win::Stub_ClearMessageQueue();
    }
    template <class T>
    T* Make(const char* name, int w, int h) {
        T* g = new T(form);
        g->SetName(name);
        g->SetParent(form);
        g->SetBounds(10, 10, w, h);
        // The row is read when the click comes, not when the handler is set, so the logged number
        // shows that the grid had already moved before it called OnClick.
        g->OnClick = [this](TObject*) { log.push_back("click " + std::to_string(Current()->Row())); };
        g->OnDblClick = [this](TObject*) { log.push_back("dblclick"); };
        current = g;
        return g;
    }
    TCustomGrid* Current() const { return current; }
    void Mouse(TCustomGrid* g, win::UINT msg, int x, int y) {
        // The button is down during a press, a double click and a drag but no longer at the
        // release, so WM_LBUTTONUP carries no button flag.
        win::SendMessage(g->Handle(), msg, msg == win::WM_LBUTTONUP ? win::WPARAM{0} : win::WPARAM{win::MK_LBUTTON}, win::MAKELPARAM(x, y));
    }
    void ClickAt(TCustomGrid* g, int x, int y) {
        Mouse(g, win::WM_LBUTTONDOWN, x, y);
        Mouse(g, win::WM_LBUTTONUP, x, y);
    }
    // A point inside the cell.
    static TPoint In(TCustomGrid* g, int col, int row) {
        TRect r = g->CellRect(col, row);
        return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    TColor Pixel(TCustomGrid* g, TPoint p) { return static_cast<TColor>(win::Stub_GetSurfacePixel(g->Handle(), p.x, p.y)); }

    TForm* form = nullptr;
    TCustomGrid* current = nullptr;
    std::vector<std::string> log;
};

TEST_F(GridsTest, CountsNeverFallBelowOneAndFixedCountsStayBelowThem) {
    auto* g = Make<TStringGrid>("Grid", 300, 200);
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->Row(), 1);
    // At least one row must stay free, so with a single row the fixed count drops from 1 to 0, and
    // the current row goes from 1 to 0 with it.
    g->SetRowCount(0);
    EXPECT_EQ(g->RowCount(), 1) << "a grid keeps one row";
    EXPECT_EQ(g->FixedRows(), 0) << "the fixed rows give way";
    EXPECT_EQ(g->Row(), 0);
    g->SetColCount(-3);
    EXPECT_EQ(g->ColCount(), 1);
    EXPECT_EQ(g->FixedCols(), 0);
    // With one row in all, a fixed one would leave none to select. This call throws, where the
    // counts above are clamped.
    EXPECT_THROW(g->SetFixedRows(1), EInvalidGridOperation);
    g->SetRowCount(13);
    g->SetColCount(8);
    g->SetFixedRows(1);
    // Row 0 was current and has just become fixed, so the current row moves on to 1. The empty log
    // below shows that neither this forced move nor a refused SetRow clicks.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_THROW(g->SetRow(0), EInvalidGridOperation) << "a fixed row is never current";
    EXPECT_THROW(g->SetRow(13), EInvalidGridOperation);
    EXPECT_TRUE(log.empty());
    g->SetRow(4);
    g->SetRow(4);
    EXPECT_EQ(log, (std::vector<std::string>{"click 4"})) << "a new row set in code clicks, as the library does";
    // Three rows are numbered 0 to 2, so row 4 is gone and the last row left becomes current.
    g->SetRowCount(3);
    EXPECT_EQ(g->Row(), 2) << "the current row follows a shrinking grid";

    g->SetDefaultColWidth(70);
    g->SetColWidths(0, 40);
    EXPECT_EQ(g->ColWidths(0), 40);
    EXPECT_EQ(g->ColWidths(1), 70);
    EXPECT_EQ(g->ColWidths(99), 0);
    g->SetColWidths(99, 10);  // ignored
    g->SetDefaultColWidth(60);
    EXPECT_EQ(g->ColWidths(0), 60) << "a new default width is every column's";

    // Texts aren't bound by the counts: row 40 is stored although the grid has 3 rows. A negative
    // index is refused, though.
    g->SetCells(3, 40, "kept beyond the counts");
    EXPECT_EQ(g->Cells(3, 40), "kept beyond the counts");
    EXPECT_EQ(g->Cells(2, 2), "");
    EXPECT_THROW(g->SetCells(-1, 0, "x"), EInvalidGridOperation);
}

TEST_F(GridsTest, TheMouseAndTheKeysMoveTheCurrentRowAndClick) {
    auto* g = Make<TStringGrid>("Grid", 300, 200);
    g->SetOptions(g->Options() + TGridOptions{goRowSelect});
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(20);
    std::vector<std::string> keys;
    g->OnKeyDown = [&](TObject*, win::WORD& key, TShiftState) {
        keys.push_back(std::to_string(key));
        if (key == 'X') key = 0;  // taken by the handler
    };
    ClickAt(g, In(g, 2, 3).x, In(g, 2, 3).y);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->Focused());
    ClickAt(g, In(g, 2, 0).x, In(g, 2, 0).y);
    EXPECT_EQ(g->Row(), 3) << "the fixed row is not selected";
    // The double click lands on row 2 but logs no click of its own. The Down key further on then
    // leads to row 4, so the current row was still 3.
    Mouse(g, win::WM_LBUTTONDBLCLK, In(g, 1, 2).x, In(g, 1, 2).y);
    Mouse(g, win::WM_LBUTTONUP, In(g, 1, 2).x, In(g, 1, 2).y);
    EXPECT_EQ(log, (std::vector<std::string>{"click 3", "dblclick"}));
    log.clear();
    SendKeyPress(g->Handle(), win::VK_DOWN);
    // Down has already reached row 4, the last of five, so End and the next Down log nothing. Home
    // then goes to row 1, the first below the fixed row.
    SendKeyPress(g->Handle(), win::VK_END);
    SendKeyPress(g->Handle(), win::VK_DOWN);  // at the end: nothing moves
    SendKeyPress(g->Handle(), win::VK_HOME);
    SendKeyPress(g->Handle(), win::VK_RIGHT);  // a row grid has no current column to move
    SendKeyPress(g->Handle(), 'X');
    EXPECT_EQ(log, (std::vector<std::string>{"click 4", "click 1"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"40", "35", "40", "36", "39", "88"})) << "OnKeyDown sees every key first";
}

TEST_F(GridsTest, EnterGoesToTheHandlerAndThenToTheFormsDefaultButton) {
    auto* g = Make<TDrawGrid>("Grid", 300, 200);
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetBounds(320, 10, 75, 25);
    ok->Default = true;
    ok->OnClick = [&](TObject*) { log.push_back("ok"); };
    g->OnKeyDown = [&](TObject*, win::WORD& key, TShiftState) {
        if (key == win::VK_RETURN) log.push_back("enter");
    };
    // PressKey names no control, so the grid needs the focus for its OnKeyDown to be the one that
    // gets the key.
    g->SetFocus();
    TUserActions user(*form);
    // The default button takes Enter before the grid does; if OnKeyDown ran as well, "enter" would
    // be in the log too.
    user.PressKey(win::VK_RETURN);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"})) << "Enter is the form's dialog key, as in the library";
    ok->Default = false;
    log.clear();
    user.PressKey(win::VK_RETURN);
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
}

TEST_F(GridsTest, TheTopRowIsClampedAndTheScrollBarScrollsIt) {
    // The height is 109, of which the border takes 4 and five rows of 21 the other 105. Row 0 is
    // fixed and four rows scroll, so with 20 rows the top row runs from 1 to 20 - 4 = 16.
    auto* g = Make<TStringGrid>("Grid", 200, 2 * 2 + 5 * 21);  // the fixed row and four rows of 20 and a line
    g->SetDefaultRowHeight(20);
    g->SetRowCount(20);
    ASSERT_TRUE(g->VerticalBarShown());
    EXPECT_EQ(g->ClientWidth(), 200 - 4 - 16);
    EXPECT_EQ(g->VisibleRowCount(), 4);
    g->SetTopRow(100);
    EXPECT_EQ(g->TopRow(), 16) << "the last four rows fill the grid";
    g->SetTopRow(-5);
    EXPECT_EQ(g->TopRow(), 1);
    // The bar is 16 wide and starts at 182, after the border and the 180 of the client area, so
    // 190 is its middle.
    const int bar = 2 + g->ClientWidth() + 8;
    ClickAt(g, bar, 2 + 4);  // the up arrow: nothing above
    EXPECT_EQ(g->TopRow(), 1);
    ClickAt(g, bar, g->Height() - 2 - 4);  // the down arrow
    EXPECT_EQ(g->TopRow(), 2);
    // A page is the four visible rows, which takes the top row from 2 to 6.
    ClickAt(g, bar, g->Height() - 2 - 20);  // the track below the thumb: a page
    EXPECT_EQ(g->TopRow(), 6);
    EXPECT_EQ(g->Row(), 1) << "scrolling leaves the current row";
    EXPECT_TRUE(log.empty());
    // Row 19 lies below the view and comes in at its foot, with rows 16 to 19 shown. Row 3 then
    // lies above the view and becomes the top row itself.
    g->SetRow(19);
    EXPECT_EQ(g->TopRow(), 16) << "a current row is scrolled into view";
    g->SetRow(3);
    EXPECT_EQ(g->TopRow(), 3);
    // Four rows of 21 need 84 of the 105 pixels, so the bar goes and its 16 pixels return to the
    // client area.
    g->SetRowCount(4);
    EXPECT_FALSE(g->VerticalBarShown());
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_EQ(g->ClientWidth(), 200 - 4);
}

TEST_F(GridsTest, CellsAreDrawnByTheirHandlerWithTheirState) {
    auto* g = Make<TDrawGrid>("Grid", 300, 120);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetOptions(g->Options() + TGridOptions{goRowSelect});
    std::vector<std::string> drawn;
    g->OnDrawCell = [&](TObject*, int col, int row, TRect r, TGridDrawState state) {
        std::string s = std::to_string(col) + "," + std::to_string(row);
        if (state.Contains(gdFixed)) s += " fixed";
        if (state.Contains(gdSelected)) s += " selected";
        // The corner is 2 + 51 + 51 = 104 across and 2 + 21 + 21 = 44 down. The line after the
        // cell isn't part of the rectangle, which is 50 by 20.
        if (col == 2 && row == 2)
            s += " at " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                 std::to_string(r.bottom);
        drawn.push_back(s);
    };
    g->SetRow(2);
    // Painting happens as messages are handled. The list must match exactly, so the twelve cells
    // are drawn once, row by row; a second paint would list them again. Column 0 of row 2 is fixed
    // and isn't marked as selected.
    Application->ProcessMessages();
    EXPECT_EQ(drawn, (std::vector<std::string>{"0,0 fixed", "1,0 fixed", "2,0 fixed", "0,1 fixed", "1,1", "2,1",
                                               "0,2 fixed", "1,2 selected", "2,2 selected at 104,44,154,64", "0,3 fixed", "1,3",
                                               "2,3"}));
}

TEST_F(GridsTest, AStringGridPaintsItsTextsTheSelectedRowAndTheFixedColour) {
    auto* g = Make<TStringGrid>("Grid", 300, 120);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(20);
    g->SetFixedColor(Grey);
    g->SetOptions(g->Options() + TGridOptions{goRowSelect});
    g->SetCells(0, 0, "Title");
    // Texts go into cells other than the three whose midpoints are sampled below, so those samples
    // meet plain background.
    g->SetCells(1, 3, "WWWW");
    g->SetRow(2);
    Application->ProcessMessages();
    EXPECT_EQ(Pixel(g, In(g, 2, 0)), Grey) << "a fixed cell";
    EXPECT_EQ(Pixel(g, In(g, 2, 2)), Navy) << "the selected row";
    EXPECT_EQ(Pixel(g, In(g, 2, 1)), White);
    int ink = 0;
    TRect text = g->CellRect(1, 3);
    // The right and bottom edges lie outside the cell, so both loops stop short of them. Each
    // pixel adds 0 or 1, and the low limit of 10 doesn't depend on exact letter shapes.
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) ink += Pixel(g, TPoint{x, y}) != White;
    EXPECT_GT(ink, 10) << "the cell's text";
    EXPECT_EQ(Pixel(g, TPoint{0, 0}), Grey) << "the sunken border";
}

TEST_F(GridsTest, AColumnIsSizedByDraggingItsLineInTheFixedRows) {
    auto* g = Make<TStringGrid>("Grid", 400, 120);
    g->SetDefaultColWidth(50);
    // This comes to 103, just after column 1, which covers 53 to 102. A drag of 30 from there
    // makes the column 50 + 30 = 80 wide.
    const int line = 2 + 50 + 1 + 50;  // the line after column 1
    Mouse(g, win::WM_LBUTTONDOWN, line, 10);
    Mouse(g, win::WM_MOUSEMOVE, line + 30, 10);
    Mouse(g, win::WM_LBUTTONUP, line + 30, 10);
    EXPECT_EQ(g->ColWidths(1), 50) << "without goColSizing";
    g->SetOptions(g->Options() + TGridOptions{goColSizing});
    Mouse(g, win::WM_LBUTTONDOWN, line, 10);
    Mouse(g, win::WM_MOUSEMOVE, line + 30, 10);
    Mouse(g, win::WM_LBUTTONUP, line + 30, 10);
    EXPECT_EQ(g->ColWidths(1), 80);
    // The line has moved to 133 with the wider column, but at a height of 40 the drag starts
    // outside the fixed row and sizes nothing.
    Mouse(g, win::WM_LBUTTONDOWN, 2 + 50 + 1 + 80, 40);  // the same line below the fixed row
    Mouse(g, win::WM_MOUSEMOVE, 2 + 50 + 1 + 100, 40);
    Mouse(g, win::WM_LBUTTONUP, 2 + 50 + 1 + 100, 40);
    EXPECT_EQ(g->ColWidths(1), 80);
}

TEST_F(GridsTest, AUserChoosesARowByItsFirstTextOrItsNumber) {
    auto* g = Make<TStringGrid>("FootprintGrid", 300, 200);
    g->SetCells(0, 2, "SO16");
    TUserActions user(*form);
    EXPECT_TRUE(user.Choose("FootprintGrid", "so16"));
    EXPECT_EQ(g->Row(), 2);
    // No row has "4" as its first text, so it is taken as a row number.
    EXPECT_TRUE(user.Set("FootprintGrid", "4"));
    EXPECT_EQ(user.Value("FootprintGrid"), "4");
    EXPECT_FALSE(user.Choose("FootprintGrid", "0")) << "the fixed row";
    EXPECT_FALSE(user.Choose("FootprintGrid", "DIP8"));
    EXPECT_EQ(log, (std::vector<std::string>{"click 2", "click 4"}));
}

}  // namespace
