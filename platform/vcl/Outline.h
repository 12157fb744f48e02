// The outline: a list of items in a tree, each with a text, a level, an
// object and an expanded flag, shown one row an item down to the collapsed
// ones, with a vertical scroll bar. Items are numbered from 1 in the order
// they are shown when everything is expanded; 0 names no item.
//
// Contract:
// - AddObject adds a sibling after the last child of the item's parent
//   (index 0: an item of the first level at the end); AddChildObject adds
//   the last child of the item (0: as AddObject). Both answer the new
//   item's index, which moves the later items up by one. An index out of
//   range is refused (EOutlineError).
// - SelectedItem is 0 when none is selected; setting it in code fires no
//   event, scrolls the item into view and refuses an index out of range.
//   Clear empties the outline and selects nothing.
// - The mouse: a left press on a row selects its item; its release fires
//   OnClick. Up and Down move the selection and fire OnClick. A press on the
//   scroll bar's arrows scrolls by a row, on its track by a page.
// - Drawing: the rows from TopRow, ItemHeight high, in Color. Owner-drawn,
//   OnDrawItem paints each row (index: the row, from 0); otherwise each
//   item's text stands indented 12 pixels a level, the selected one in the
//   highlight colours.
// - A user chooses an item by its text (case-blind) or its number.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class EOutlineError : public EInvalidOperation {
public:
    using EInvalidOperation::EInvalidOperation;
};

enum TOutlineStyle { osStandard, osOwnerDraw };
enum TOwnerDrawStateFlag { odSelected, odFocused };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent = std::function<void(TWinControl* control, int index, TRect rect, TOwnerDrawState state)>;

struct TOutlineNode {
    std::string Text;
    int Level = 1;
    void* Data = nullptr;
    bool Expanded = false;
    int Parent = 0;  // the parent's index, 0 at the first level
};

class TOutline : public TCustomControl {
public:
    explicit TOutline(TComponent* owner);
    std::string ClassName() const override { return "TOutline"; }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The item of that index, 1 to ItemCount (EOutlineError otherwise).
    TOutlineNode& Items(int index);
    const TOutlineNode& Items(int index) const;
    int AddObject(int index, std::string_view text, void* data);
    int AddChildObject(int index, std::string_view text, void* data);
    int Add(int index, std::string_view text) { return AddObject(index, text, nullptr); }
    int AddChild(int index, std::string_view text) { return AddChildObject(index, text, nullptr); }
    // True when an item follows the index with a deeper level.
    bool HasItems(int index) const;
    void Clear();
    void FullExpand();
    void FullCollapse();

    int SelectedItem() const { return selected_; }
    void SetSelectedItem(int index);

    // The rows shown when the items are expanded as they stand, and the item
    // of a row (from 0); 0 for none.
    int RowCount() const;
    int ItemOfRow(int row) const;
    int RowOfItem(int index) const;
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // Rows wholly shown, at least 1.
    int VisibleRowCount() const;

    TOutlineStyle Style = osStandard;
    // Separates the levels of an item's full path.
    std::string ItemSeparator = "\\";
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    TScrollStyle ScrollBars = ssBoth;
    TBorderStyle BorderStyle = bsSingle;
    TDrawItemEvent OnDrawItem;

    TRect ClientRect() const override;
    bool VerticalBarShown() const;

    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override;

protected:
    void Paint() override;
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override { return vk == win::VK_UP || vk == win::VK_DOWN; }
    void NativeKeyDown(win::WORD key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WMLButtonDown(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;

private:
    int Border() const { return BorderStyle == bsSingle ? 2 : 0; }
    bool Shown(int index) const;
    void ClampTopRow();
    void ScrollIntoView(int index);
    // The index after the last descendant of the item (ItemCount + 1 at the end).
    int EndOfSubtree(int index) const;
    int Insert(int at, std::string_view text, void* data, int level, int parent);
    void Check(int index, bool allowZero) const;

    std::vector<TOutlineNode> items_;
    int selected_ = 0;
    int topRow_ = 0;
    int itemHeight_ = 13;
    bool pressed_ = false;
};

}  // namespace vcl
