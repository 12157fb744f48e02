#include "platform/vcl/Grids.h"

#include "platform/vcl/ClassicLook.h"

#include <algorithm>
#include <charconv>

namespace vcl {

namespace {

constexpr int BarWidth = ScrollBarWidth;
// How near a column's line the mouse must be to size the column.
constexpr int SizingSlack = 2;

// Leaves the canvas brush solid and in this colour, so a caller that needs another brush must set
// it again afterwards.
void Fill(TCanvas& c, const TRect& r, TColor color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(color);
    c.FillRect(r);
}

// No overlap gives the all-zero rectangle, never an inverted one; callers test for right <= left
// or bottom <= top.
TRect Clip(const TRect& r, const TRect& to) {
    TRect out{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
              std::min(r.bottom, to.bottom)};
    if (out.right <= out.left || out.bottom <= out.top) return TRect{};
    return out;
}


}  // namespace

// ---------------------------------------------------------------- TCustomGrid

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
    TabStop = true;
    // The widths and heights must exist before the bounds are set: Resize clamps the top row, and
    // MaxTopRow reads the height of the last row.
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
}

void TCustomGrid::SetColCount(int n) {
    if (n < 1) n = 1;
    if (n == ColCount()) return;
    // At least one column stays unfixed: with 2 fixed columns, a count of 2 leaves 1 fixed. This
    // comes before the clamp of col_, which needs fixedCols_ <= n - 1.
    if (n <= fixedCols_) fixedCols_ = n - 1;
    colWidths_.resize(static_cast<size_t>(n), defaultColWidth_);
    col_ = std::clamp(col_, fixedCols_, n - 1);
    Invalidate();
}

void TCustomGrid::SetRowCount(int n) {
    if (n < 1) n = 1;
    if (n == RowCount()) return;
    if (n <= fixedRows_) fixedRows_ = n - 1;
    rowHeights_.resize(static_cast<size_t>(n), defaultRowHeight_);
    row_ = std::clamp(row_, fixedRows_, n - 1);
    // Only after the resize and the new fixed count, as MaxTopRow reads both. Rows that remain
    // keep their heights; added ones get the default.
    ClampTopRow();
    Invalidate();
}

void TCustomGrid::SetFixedCols(int n) {
    if (n < 0 || n >= ColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = n;
    // The current cell goes to the first unfixed column, even if it was already in a valid one,
    // and no Click is fired.
    col_ = n;
    Invalidate();
}

void TCustomGrid::SetFixedRows(int n) {
    if (n < 0 || n >= RowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = n;
    row_ = n;
    // The scroll position starts over too, at the first row below the fixed ones.
    topRow_ = n;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor c) {
    fixedColor_ = c;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions o) {
    options_ = o;
    ClampTopRow();
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    // The top row needs no clamping here: the bar takes width only, and MaxTopRow depends on
    // height.
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle s) {
    // A style other than bsSingle counts as no border.
    borderStyle_ = s == bsSingle ? bsSingle : bsNone;
    ClampTopRow();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int w) {
    defaultColWidth_ = std::max(w, 0);
    // Overwrites the widths of all columns, including those set one by one or dragged with the
    // mouse.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    ColWidthsChanged();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = std::max(h, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    ClampTopRow();
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const {
    // An index outside the grid reads as 0 instead of throwing; the setter likewise ignores it.
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : 0;
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    width = std::max(width, 0);
    // An unchanged width ends here, so ColWidthsChanged is not called for it.
    if (colWidths_[static_cast<size_t>(col)] == width) return;
    colWidths_[static_cast<size_t>(col)] = width;
    ColWidthsChanged();
    Invalidate();
}

int TCustomGrid::RowHeights(int row) const {
    return row >= 0 && row < RowCount() ? rowHeights_[static_cast<size_t>(row)] : 0;
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= RowCount()) return;
    rowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
    ClampTopRow();
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int w) {
    gridLineWidth_ = std::max(w, 0);
    ClampTopRow();
    Invalidate();
}

// Counts the line below each fixed row as well, so the scrolling rows start exactly this far below
// the border. One fixed row of 24 with a 1-pixel line gives 25.
int TCustomGrid::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r) h += rowHeights_[static_cast<size_t>(r)] + HorzLine();
    return h;
}

int TCustomGrid::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c) w += colWidths_[static_cast<size_t>(c)] + VertLine();
    return w;
}

bool TCustomGrid::VerticalBarShown() const {
    if (scrollBars_ != ssVertical && scrollBars_ != ssBoth) return false;
    // Worked out from height_ and not from ClientRect, which itself asks whether the bar is shown
    // and would recurse without end. With 95 pixels of room, four rows of 24 with 1-pixel lines
    // use 100; less the last line that is 99, so the bar appears.
    const int room = height_ - 2 * Border() - FixedHeight();
    int used = 0;
    for (int r = fixedRows_; r < RowCount(); ++r) used += rowHeights_[static_cast<size_t>(r)] + HorzLine();
    // The last row's line may fall outside.
    return used - HorzLine() > room;
}

// The size inside the border and beside the bar, with its origin at 0, 0. Callers add Border() to
// get control coordinates.
TRect TCustomGrid::ClientRect() const {
    const int b = Border();
    return TRect{0, 0, std::max(0, width_ - 2 * b - (VerticalBarShown() ? BarWidth : 0)), std::max(0, height_ - 2 * b)};
}

// Walks up from the last row for as long as whole rows still fit. With 5 rows of 24, 1 of them
// fixed, 1-pixel lines and 95 pixels of room, rows 4, 3 and 2 use 74 and row 1 would make 99, so
// the answer is 2. The last row counts even when it does not fit, so the result is a usable index.
int TCustomGrid::MaxTopRow() const {
    const int room = ClientRect().bottom - FixedHeight();
    int t = RowCount() - 1;
    int used = rowHeights_[static_cast<size_t>(t)];
    while (t - 1 >= fixedRows_ && used + HorzLine() + rowHeights_[static_cast<size_t>(t - 1)] <= room) {
        --t;
        used += HorzLine() + rowHeights_[static_cast<size_t>(t)];
    }
    return std::max(t, fixedRows_);
}

// The clamp needs its lower bound not to exceed its upper one; MaxTopRow sees to that by never
// returning less than fixedRows_.
void TCustomGrid::ClampTopRow() { topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow()); }

// Takes any number and pulls it into range, so the scroll bar code can pass topRow_ - 1 or a whole
// page without checking.
void TCustomGrid::SetTopRow(int row) {
    int old = topRow_;
    topRow_ = row;
    ClampTopRow();
    if (topRow_ != old) Invalidate();
}

int TCustomGrid::VisibleRowCount() const {
    int room = ClientRect().bottom - FixedHeight();
    int n = 0;
    for (int r = topRow_; r < RowCount(); ++r) {
        room -= rowHeights_[static_cast<size_t>(r)];
        if (room < 0) break;
        ++n;
        room -= HorzLine();
    }
    // Only rows that fit whole are counted, but a top row too tall for the room still counts as
    // one. Page keys therefore always move, and the scrolling loop in MoveCurrent stops at the
    // current row at the latest.
    return std::max(n, topRow_ < RowCount() ? 1 : 0);
}

// Callers must pass an unfixed cell inside the grid, and fire Click themselves. Returns whether
// the cell changed; it scrolls the cell into view and repaints either way.
bool TCustomGrid::MoveCurrent(int col, int row) {
    const bool moved = col != col_ || row != row_;
    col_ = col;
    row_ = row;
    // Upwards the row simply becomes the top one. Downwards the top row advances step by step,
    // because rows may differ in height and the visible count changes with each step.
    if (row_ < topRow_) topRow_ = row_;
    while (topRow_ < row_ && row_ >= topRow_ + VisibleRowCount()) ++topRow_;
    // May lower the top row again to avoid empty space at the end. The current row stays in view,
    // since from MaxTopRow on the remaining rows fit.
    ClampTopRow();
    Invalidate();
    return moved;
}

void TCustomGrid::SetRow(int row) {
    // Setting the current row again does nothing; a real change fires Click, just as a choice by
    // mouse does.
    if (row == row_) return;
    if (row < fixedRows_ || row >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
    MoveCurrent(col_, row);
    Click();
}

void TCustomGrid::SetCol(int col) {
    if (col == col_) return;
    if (col < fixedCols_ || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
    MoveCurrent(col, row_);
    Click();
}

// In control coordinates, border included and grid lines left out. A cell cut by the client's edge
// comes back shortened; one outside it, or scrolled off above, comes back as the zero rectangle.
TRect TCustomGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return TRect{};
    const int b = Border();
    const TRect client{b, b, b + ClientRect().right, b + ClientRect().bottom};
    int y = b;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += rowHeights_[static_cast<size_t>(r)] + HorzLine();
    } else {
        if (row < topRow_) return TRect{};
        y += FixedHeight();
        // Rows between the fixed ones and topRow_ take no space, so counting starts at the top
        // row.
        for (int r = topRow_; r < row; ++r) y += rowHeights_[static_cast<size_t>(r)] + HorzLine();
    }
    int x = b;
    for (int c = 0; c < col; ++c) x += colWidths_[static_cast<size_t>(c)] + VertLine();
    return Clip(TRect{x, y, x + colWidths_[static_cast<size_t>(col)], y + rowHeights_[static_cast<size_t>(row)]}, client);
}

// Gives either a whole cell or -1 for both. Points on the border, on a grid line or beyond the
// cells hit nothing.
void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
    col = -1;
    row = -1;
    auto hit = [&](int r) {
        const TRect cell = CellRect(0, r);
        return cell.bottom > cell.top && y >= cell.top && y < cell.bottom;
    };
    for (int r = 0; r < fixedRows_ && row < 0; ++r)
        if (hit(r)) row = r;
    for (int r = topRow_; r < RowCount() && row < 0; ++r)
        if (hit(r)) row = r;
    if (row < 0) return;
    for (int c = 0; c < ColCount() && col < 0; ++c) {
        const TRect cell = CellRect(c, row);
        if (cell.right > cell.left && x >= cell.left && x < cell.right) col = c;
    }
    // A row found without a column is no hit, so the row is taken back.
    if (col < 0) row = -1;
}

// The column whose right-hand line is near x, or -1; only within the height of the fixed rows, and
// only for unfixed columns. With no border, columns of 64 and 1-pixel lines, column 1 ends at 129
// and answers to x from 127 to 132. Where two lines are close together the left column wins.
int TCustomGrid::SizingColumn(int x, int y) const {
    if (!options_.Contains(goColSizing)) return -1;
    const int b = Border();
    if (y < b || y >= b + FixedHeight()) return -1;
    int right = b;
    for (int c = 0; c < ColCount(); ++c) {
        right += colWidths_[static_cast<size_t>(c)];
        if (c >= fixedCols_ && x >= right - SizingSlack && x <= right + VertLine() + SizingSlack) return c;
        right += VertLine();
    }
    return -1;
}

// The codes of the four arrow keys are consecutive (left, up, right, down), so a range test covers
// them.
bool TCustomGrid::WantsKey(int vk) const { return vk >= win::VK_LEFT && vk <= win::VK_DOWN; }

void TCustomGrid::NativeKeyDown(win::WORD key) {
    const bool rowSelect = options_.Contains(goRowSelect);
    const bool ctrl = KeyboardShiftState().Contains(ssCtrl);
    int row = row_;
    int col = col_;
    switch (key) {
        case win::VK_UP: --row; break;
        case win::VK_DOWN: ++row; break;
        // The steps may run past either end here; the clamps after the switch bring them back, so
        // a page down near the end lands on the last row.
        case win::VK_PRIOR: row -= VisibleRowCount(); break;
        case win::VK_NEXT: row += VisibleRowCount(); break;
        case win::VK_HOME:
            // With whole rows selected the column has no meaning to the user, so Home and End move
            // by row, as they do with Ctrl.
            if (rowSelect || ctrl)
                row = fixedRows_;
            else
                col = fixedCols_;
            break;
        case win::VK_END:
            if (rowSelect || ctrl)
                row = RowCount() - 1;
            else
                col = ColCount() - 1;
            break;
        case win::VK_LEFT:
            if (!rowSelect) --col;
            break;
        case win::VK_RIGHT:
            if (!rowSelect) ++col;
            break;
        default: return;
    }
    row = std::clamp(row, fixedRows_, RowCount() - 1);
    col = std::clamp(col, fixedCols_, ColCount() - 1);
    // A key that leads nowhere, such as Up in the first row, still scrolls the current cell into
    // view but fires no Click.
    if (MoveCurrent(col, row)) Click();
}

void TCustomGrid::WMLButtonDown(TMessage& m) {
    const int b = Border();
    const TRect client = ClientRect();
    const int x = m.XPos(), y = m.YPos();
    // Presses on the bar are handled here and not passed on, so they neither select a cell nor
    // start sizing a column.
    if (VerticalBarShown() && x >= b + client.right && x < b + client.right + BarWidth && y >= b &&
        y < b + client.bottom) {
        ScrollBarClick(y - b);
        return;
    }
    TCustomControl::WMLButtonDown(m);
}

void TCustomGrid::ScrollBarClick(int y) {
    const int first = VerticalScrollBarPress(ClientRect().bottom, y, topRow_ - fixedRows_, MaxTopRow() - fixedRows_,
                                             VisibleRowCount(), RowCount() - fixedRows_);
    SetTopRow(first + fixedRows_);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // A double press neither selects nor starts sizing.
        if (shift.Contains(ssDouble)) {
            DblClick();
        } else if (int k = SizingColumn(x, y); k >= 0) {
            int right = Border();
            for (int c = 0; c < k; ++c) right += colWidths_[static_cast<size_t>(c)] + VertLine();
            right += colWidths_[static_cast<size_t>(k)];
            sizingCol_ = k;
            // Remembers how far from the column's edge the mouse took hold, so the width does not
            // jump at the first move. With the edge at 129 and a press at 131 the offset is 2;
            // moving to 141 widens the column by exactly 10.
            sizingOffset_ = x - right;
        } else {
            int col = -1, row = -1;
            MouseToCell(x, y, col, row);
            // Fixed cells are not selected, and a miss (-1) fails here too. Click waits for the
            // button to come up.
            if (col >= fixedCols_ && row >= fixedRows_) {
                selecting_ = true;
                MoveCurrent(col, row);
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    if (sizingCol_ >= 0) {
        int left = Border();
        for (int c = 0; c < sizingCol_; ++c) left += colWidths_[static_cast<size_t>(c)] + VertLine();
        const int width = std::max(0, x - sizingOffset_ - left);
        if (width != colWidths_[static_cast<size_t>(sizingCol_)]) {
            // Written straight into the array instead of through SetColWidths, so ColWidthsChanged
            // is not called at every move but once, when the button is released.
            colWidths_[static_cast<size_t>(sizingCol_)] = width;
            Invalidate();
        }
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && sizingCol_ >= 0) {
        sizingCol_ = -1;
        ColWidthsChanged();
    } else if (button == mbLeft && selecting_) {
        selecting_ = false;
        // Fires even when the press landed on the cell that was already current.
        Click();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::WMSetFocus(TMessage& m) {
    TCustomControl::WMSetFocus(m);
    // Cells are painted differently with gdFocused, so both gaining and losing the focus need a
    // repaint.
    Invalidate();
}

void TCustomGrid::WMKillFocus(TMessage& m) {
    TCustomControl::WMKillFocus(m);
    Invalidate();
}

void TCustomGrid::Resize() {
    // A taller control fits more rows, which lowers MaxTopRow; the top row is pulled back before
    // the inherited Resize runs.
    ClampTopRow();
    TCustomControl::Resize();
}

// Reads the item as a row number. The whole text must be digits with at most a leading minus:
// "12a", an empty text or a number too large for an int gives -1. The caller checks the range.
int TCustomGrid::FindUserRow(std::string_view item) const {
    int n = -1;
    auto [end, err] = std::from_chars(item.data(), item.data() + item.size(), n);
    if (err != std::errc() || end != item.data() + item.size()) return -1;
    return n;
}

bool TCustomGrid::UserChoose(std::string_view item) {
    const int row = FindUserRow(item);
    // The row is checked before the focus is asked for, so an item that names no selectable row
    // leaves the focus where it was.
    if (row < fixedRows_ || row >= RowCount() || !FocusByUser()) return false;
    MoveCurrent(col_, row);
    Click();
    return true;
}

void TCustomGrid::Paint() {
    TCanvas& c = Canvas();
    const int b = Border();
    const TRect whole{0, 0, width_, height_};
    if (b > 0) DrawFieldEdge(c, whole);
    const TRect size = ClientRect();
    const TRect client{b, b, b + size.right, b + size.bottom};
    // Covers the whole client first, so the area beyond the last column and row has the grid's
    // colour.
    Fill(c, client, Color());

    const bool rowSelect = options_.Contains(goRowSelect);
    const bool focused = Focused();
    auto paintRow = [&](int row) {
        for (int col = 0; col < ColCount(); ++col) {
            const TRect where = CellRect(col, row);
            if (where.right <= where.left || where.bottom <= where.top) break;
            const bool fixed = col < fixedCols_ || row < fixedRows_;
            TGridDrawState state;
            if (fixed) state.Include(gdFixed);
            // With goRowSelect every unfixed cell of the current row is selected, but only the
            // current cell itself can be focused.
            if (!fixed && row == row_ && (rowSelect || col == col_)) state.Include(gdSelected);
            if (!fixed && row == row_ && col == col_ && focused) state.Include(gdFocused);
            if (DefaultDrawing) {
                // Set anew for each cell, because the highlight colour or a drawing handler may
                // have changed the canvas font for the one before. The brush set below stays in
                // place for DrawCell, whose text background then matches the cell.
                c.Font().Assign(Font());
                c.Brush().SetStyle(bsSolid);
                if (fixed) {
                    c.Brush().SetColor(fixedColor_);
                } else if (state.Contains(gdSelected)) {
                    c.Brush().SetColor(clHighlight);
                    c.Font().SetColor(clHighlightText);
                } else {
                    c.Brush().SetColor(Color());
                }
                c.FillRect(where);
            }
            DrawCell(col, row, where, state);
            // The cell's lines: below and to its right.
            const bool fixedLines = fixed;
            const TColor vertColour =
                fixedLines ? (options_.Contains(goFixedVertLine) ? clBlack : Color()) : (options_.Contains(goVertLine) ? clSilver : Color());
            const TColor horzColour =
                fixedLines ? (options_.Contains(goFixedHorzLine) ? clBlack : Color()) : (options_.Contains(goHorzLine) ? clSilver : Color());
            // The right and bottom of where may have been cut at the client's edge, but its left
            // and top never are. The true edges are therefore measured from those, and Clip drops
            // any line that falls outside.
            TRect full = where;
            full.right = where.left + colWidths_[static_cast<size_t>(col)];
            full.bottom = where.top + rowHeights_[static_cast<size_t>(row)];
            // Reaches down past the horizontal line, so the corner pixels where the two meet take
            // the vertical line's colour.
            if (VertLine() > 0) Fill(c, Clip(TRect{full.right, where.top, full.right + VertLine(), full.bottom + HorzLine()}, client), vertColour);
            if (HorzLine() > 0) Fill(c, Clip(TRect{where.left, full.bottom, full.right, full.bottom + HorzLine()}, client), horzColour);
            if (DefaultDrawing && fixed && (options_.Contains(goFixedVertLine) || options_.Contains(goFixedHorzLine))) {
                TRect edge = where;
                Frame3D(c, edge, clBtnHighlight, clBtnShadow, 1);
            }
        }
    };
    for (int row = 0; row < fixedRows_; ++row) paintRow(row);
    // Continues at the top row; unfixed rows above it are scrolled off and skipped.
    for (int row = topRow_; row < RowCount(); ++row) {
        const TRect first = CellRect(0, row);
        if (first.bottom <= first.top) break;
        paintRow(row);
    }
    if (VerticalBarShown()) PaintScrollBar(c);
}

void TCustomGrid::PaintScrollBar(TCanvas& c) {
    const int b = Border();
    const TRect size = ClientRect();
    DrawVerticalScrollBar(c, TRect{b + size.right, b, b + size.right + BarWidth, b + size.bottom}, topRow_ - fixedRows_,
                          MaxTopRow() - fixedRows_, VisibleRowCount(), RowCount() - fixedRows_);
}

// ---------------------------------------------------------------- TDrawGrid

void TDrawGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
    // With DefaultDrawing the background is already filled, so a handler draws on top of it;
    // without it the handler must paint the cell itself.
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

// ---------------------------------------------------------------- TStringGrid

std::string TStringGrid::Cells(int col, int row) const {
    // A cell without stored text reads as empty, and so does any position outside the grid.
    auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    // Only negative positions are refused. Text beyond the present counts is kept, and shows once
    // the grid grows to include it.
    if (col < 0 || row < 0) throw EInvalidGridOperation("Grid index out of range");
    // Empty text removes the entry, so the map holds only cells that have something in them.
    if (text.empty())
        cells_.erase({col, row});
    else
        cells_[{col, row}] = std::string(text);
    if (col < ColCount() && row < RowCount()) Invalidate();
}

void TStringGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
    // The text goes first and the inherited call second, so an OnDrawCell handler can draw over
    // it.
    if (DefaultDrawing) Canvas().TextRect(rect, rect.left + 2, rect.top + 2, Cells(col, row));
    TDrawGrid::DrawCell(col, row, rect, state);
}

int TStringGrid::FindUserRow(std::string_view item) const {
    // A text in column 0 takes precedence over a row number: "3" picks the row labelled 3,
    // wherever it stands, and counts as an index only when no label matches. Fixed rows are not
    // searched.
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (!item.empty() && CompareText(Cells(0, r), item) == 0) return r;
    return TDrawGrid::FindUserRow(item);
}

}  // namespace vcl
