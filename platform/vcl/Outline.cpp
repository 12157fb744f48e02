#include "platform/vcl/Outline.h"

#include "platform/vcl/ClassicLook.h"

#include <algorithm>
#include <charconv>

namespace vcl {

TOutline::TOutline(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

void TOutline::Check(int index, bool allowZero) const {
    if ((index == 0 && allowZero) || (index >= 1 && index <= ItemCount())) return;
    throw EOutlineError("Invalid outline index");
}

TOutlineNode& TOutline::Items(int index) {
    Check(index, false);
    return items_[static_cast<size_t>(index - 1)];
}

const TOutlineNode& TOutline::Items(int index) const {
    Check(index, false);
    return items_[static_cast<size_t>(index - 1)];
}

int TOutline::EndOfSubtree(int index) const {
    const int level = Items(index).Level;
    int i = index + 1;
    while (i <= ItemCount() && items_[static_cast<size_t>(i - 1)].Level > level) ++i;
    return i;
}

bool TOutline::HasItems(int index) const { return index < ItemCount() && Items(index + 1).Level > Items(index).Level; }

int TOutline::Insert(int at, std::string_view text, void* data, int level, int parent) {
    for (TOutlineNode& n : items_)
        if (n.Parent >= at) ++n.Parent;
    if (selected_ >= at) ++selected_;
    items_.insert(items_.begin() + (at - 1), TOutlineNode{std::string(text), level, data, false, parent});
    Invalidate();
    return at;
}

int TOutline::AddObject(int index, std::string_view text, void* data) {
    Check(index, true);
    if (index == 0) return Insert(ItemCount() + 1, text, data, 1, 0);
    const int parent = Items(index).Parent;
    const int at = parent == 0 ? ItemCount() + 1 : EndOfSubtree(parent);
    return Insert(at, text, data, Items(index).Level, parent);
}

int TOutline::AddChildObject(int index, std::string_view text, void* data) {
    Check(index, true);
    if (index == 0) return AddObject(0, text, data);
    return Insert(EndOfSubtree(index), text, data, Items(index).Level + 1, index);
}

void TOutline::Clear() {
    items_.clear();
    selected_ = 0;
    topRow_ = 0;
    Invalidate();
}

void TOutline::FullExpand() {
    for (TOutlineNode& n : items_) n.Expanded = true;
    Invalidate();
}

void TOutline::FullCollapse() {
    for (TOutlineNode& n : items_) n.Expanded = false;
    Invalidate();
}

bool TOutline::Shown(int index) const {
    for (int p = Items(index).Parent; p != 0; p = Items(p).Parent)
        if (!Items(p).Expanded) return false;
    return true;
}

int TOutline::RowCount() const {
    int n = 0;
    for (int i = 1; i <= ItemCount(); ++i) n += Shown(i) ? 1 : 0;
    return n;
}

int TOutline::ItemOfRow(int row) const {
    if (row < 0) return 0;
    for (int i = 1; i <= ItemCount(); ++i)
        if (Shown(i) && row-- == 0) return i;
    return 0;
}

int TOutline::RowOfItem(int index) const {
    if (index < 1 || index > ItemCount() || !Shown(index)) return -1;
    int row = 0;
    for (int i = 1; i < index; ++i) row += Shown(i) ? 1 : 0;
    return row;
}

void TOutline::SetItemHeight(int h) {
    itemHeight_ = std::max(h, 1);
    ClampTopRow();
    Invalidate();
}

bool TOutline::VerticalBarShown() const {
    if (ScrollBars != ssVertical && ScrollBars != ssBoth) return false;
    return RowCount() * itemHeight_ > height_ - 2 * Border();
}

TRect TOutline::ClientRect() const {
    const int b = Border();
    return TRect{0, 0, std::max(0, width_ - 2 * b - (VerticalBarShown() ? ScrollBarWidth : 0)),
                 std::max(0, height_ - 2 * b)};
}

int TOutline::VisibleRowCount() const { return std::max(1, ClientRect().bottom / itemHeight_); }

void TOutline::ClampTopRow() { topRow_ = std::clamp(topRow_, 0, std::max(0, RowCount() - VisibleRowCount())); }

void TOutline::SetTopRow(int row) {
    const int old = topRow_;
    topRow_ = row;
    ClampTopRow();
    if (topRow_ != old) Invalidate();
}

void TOutline::ScrollIntoView(int index) {
    const int row = RowOfItem(index);
    if (row < 0) return;
    if (row < topRow_) SetTopRow(row);
    if (row >= topRow_ + VisibleRowCount()) SetTopRow(row - VisibleRowCount() + 1);
}

void TOutline::SetSelectedItem(int index) {
    Check(index, true);
    selected_ = index;
    ScrollIntoView(index);
    Invalidate();
}

void TOutline::NativeKeyDown(win::WORD key) {
    int row = RowOfItem(selected_);
    if (key == win::VK_UP) row = row < 0 ? 0 : row - 1;
    if (key == win::VK_DOWN) row = row + 1;
    const int item = ItemOfRow(std::clamp(row, 0, RowCount() - 1));
    if (item == 0 || item == selected_) return;
    SetSelectedItem(item);
    Click();
}

void TOutline::WMLButtonDown(TMessage& m) {
    const int b = Border();
    const TRect client = ClientRect();
    const int x = m.XPos(), y = m.YPos();
    if (VerticalBarShown() && x >= b + client.right && x < b + client.right + ScrollBarWidth && y >= b &&
        y < b + client.bottom) {
        SetTopRow(VerticalScrollBarPress(client.bottom, y - b, topRow_, std::max(0, RowCount() - VisibleRowCount()),
                                         VisibleRowCount(), RowCount()));
        return;
    }
    TCustomControl::WMLButtonDown(m);
}

void TOutline::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const int b = Border();
    if (button == mbLeft && y >= b && x >= b && x < b + ClientRect().right) {
        if (int item = ItemOfRow(topRow_ + (y - b) / itemHeight_); item != 0) {
            pressed_ = true;
            SetSelectedItem(item);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TOutline::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Click();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TOutline::WMSetFocus(TMessage& m) {
    TCustomControl::WMSetFocus(m);
    Invalidate();
}

void TOutline::WMKillFocus(TMessage& m) {
    TCustomControl::WMKillFocus(m);
    Invalidate();
}

void TOutline::Paint() {
    TCanvas& c = Canvas();
    const int b = Border();
    if (b > 0) DrawFieldEdge(c, TRect{0, 0, width_, height_});
    const TRect size = ClientRect();
    const TRect client{b, b, b + size.right, b + size.bottom};
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(client);
    const bool focused = Focused();
    for (int row = topRow_, y = client.top; y < client.bottom; ++row, y += itemHeight_) {
        const int item = ItemOfRow(row);
        if (item == 0) break;
        const TRect r{client.left, y, client.right, std::min(y + itemHeight_, client.bottom)};
        TOwnerDrawState state;
        if (item == selected_) state.Include(odSelected);
        if (item == selected_ && focused) state.Include(odFocused);
        c.Font().Assign(Font());
        if (Style == osOwnerDraw) {
            if (OnDrawItem) OnDrawItem(this, row, r, state);
            continue;
        }
        const bool selected = item == selected_;
        c.Brush().SetColor(selected ? clHighlight : Color());
        c.Font().SetColor(selected ? clHighlightText : Font().Color());
        c.TextRect(r, r.left + 2 + (Items(item).Level - 1) * 12, r.top, Items(item).Text);
    }
    if (VerticalBarShown())
        DrawVerticalScrollBar(c, TRect{client.right, b, client.right + ScrollBarWidth, client.bottom}, topRow_,
                              std::max(0, RowCount() - VisibleRowCount()), VisibleRowCount(), RowCount());
}

bool TOutline::UserChoose(std::string_view item) {
    int found = 0;
    for (int i = 1; i <= ItemCount() && found == 0; ++i)
        if (Shown(i) && CompareText(Items(i).Text, item) == 0) found = i;
    if (found == 0) {
        int n = 0;
        auto [end, err] = std::from_chars(item.data(), item.data() + item.size(), n);
        if (err == std::errc() && end == item.data() + item.size() && n >= 1 && n <= ItemCount() && Shown(n)) found = n;
    }
    if (found == 0 || !FocusByUser()) return false;
    SetSelectedItem(found);
    Click();
    return true;
}

std::string TOutline::UserValue() const { return selected_ ? Items(selected_).Text : std::string(); }

}  // namespace vcl
