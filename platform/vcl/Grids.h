// The grids: a table of cells in columns and rows, the first rows and
// columns fixed as titles, a current cell (or row) that the user moves with
// the mouse and the arrow keys, and a vertical scroll bar. The draw grid's
// cells are painted by its OnDrawCell handler; the string grid keeps a text
// for each cell and paints it.
//
// Contract (as the class library has it):
// - ColCount and RowCount are never below 1; a count that falls to the fixed
//   count or below takes the fixed count down to one less. FixedRows and
//   FixedCols must stay below their counts (EInvalidGridOperation).
// - Row and Col name the current cell, never a fixed one. Setting them in
//   code to a new value moves the current cell, scrolls it into view and
//   fires OnClick, as a click or an arrow key does; a value outside the
//   grid's other cells is refused (EInvalidGridOperation).
// - TopRow, the first non-fixed row shown, is clamped between FixedRows and
//   the last top row that still fills the grid.
// - Setting DefaultColWidth (DefaultRowHeight) gives every column (row) that
//   width (height). A grid line follows each cell when its option is on.
// - With DefaultDrawing each cell is filled first: fixed cells in
//   FixedColor, selected cells (the current row with goRowSelect, else the
//   current cell) in the highlight colour with the highlight text colour,
//   others in Color; then the cell is drawn (OnDrawCell; the string grid its
//   text first, at 2 pixels from the cell's top left); fixed cells get a
//   raised edge.
// - The mouse: a press on a non-fixed cell makes it current, its release
//   fires OnClick; a double click fires OnDblClick. With goColSizing a column
//   is resized by dragging its line within the fixed rows. A press on the
//   scroll bar's arrows scrolls by a row, on its track by a page.
// - The keys: Up, Down, Page Up, Page Down, Home and End move the current
//   row (Left and Right the current column without goRowSelect) after
//   OnKeyDown has seen them; other keys (Enter among them) go to OnKeyDown
//   and to the form.
// - A user chooses a row (UserChoose, UserSet) by the text of its first cell
//   in a string grid, else by its number; the grid's user value is the
//   current row's number.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

class EInvalidGridOperation : public EInvalidOperation {
public:
    using EInvalidOperation::EInvalidOperation;
};

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

using TDrawCellEvent = std::function<void(TObject* sender, int col, int row, TRect rect, TGridDrawState state)>;

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* owner);
    std::string ClassName() const override { return "TCustomGrid"; }

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int n);
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor c);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions o);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    bool DefaultDrawing = true;

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h);
    // Out of range: 0 to read, nothing to write.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int w);

    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // The non-fixed rows wholly shown from TopRow (at least 1 while there is
    // one).
    int VisibleRowCount() const;
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);

    // The cell's rectangle on the canvas; empty when the cell is not shown.
    TRect CellRect(int col, int row) const;
    // The cell under a point of the canvas; -1, -1 where there is none.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // Without the border and the scroll bar.
    TRect ClientRect() const override;
    bool VerticalBarShown() const;

    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override { return std::to_string(row_); }

protected:
    virtual void DrawCell(int col, int row, TRect rect, TGridDrawState state) {
        (void)col;
        (void)row;
        (void)rect;
        (void)state;
    }
    // The row a user names; -1 for none.
    virtual int FindUserRow(std::string_view item) const;
    // Columns or rows were resized by the user.
    virtual void ColWidthsChanged() {}

    void Paint() override;
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override;
    void NativeKeyDown(win::WORD key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WMLButtonDown(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void Resize() override;

private:
    int Border() const { return borderStyle_ == bsSingle ? 2 : 0; }
    int VertLine() const { return options_.Contains(goVertLine) ? gridLineWidth_ : 0; }
    int HorzLine() const { return options_.Contains(goHorzLine) ? gridLineWidth_ : 0; }
    int FixedHeight() const;
    int FixedWidth() const;
    int MaxTopRow() const;
    // The current cell moves (and is scrolled into view); false when it
    // stays where it was.
    bool MoveCurrent(int col, int row);
    void ClampTopRow();
    void ScrollBarClick(int y);
    void PaintScrollBar(TCanvas& c);
    // The column whose line lies under x within the fixed rows, -1 for none.
    int SizingColumn(int x, int y) const;

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    TColor fixedColor_ = clBtnFace;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle scrollBars_ = ssBoth;
    TBorderStyle borderStyle_ = bsSingle;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    int topRow_ = 1;
    int row_ = 1;
    int col_ = 1;
    bool selecting_ = false;
    int sizingCol_ = -1;
    int sizingOffset_ = 0;
};

class TDrawGrid : public TCustomGrid {
public:
    explicit TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}
    std::string ClassName() const override { return "TDrawGrid"; }

    TDrawCellEvent OnDrawCell;

protected:
    void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
};

class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* owner) : TDrawGrid(owner) {}
    std::string ClassName() const override { return "TStringGrid"; }

    // Any cell of non-negative column and row holds a text, also beyond the
    // counts; a cell never set is empty.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);

protected:
    void DrawCell(int col, int row, TRect rect, TGridDrawState state) override;
    int FindUserRow(std::string_view item) const override;

private:
    std::map<std::pair<int, int>, std::string> cells_;
};

}  // namespace vcl
