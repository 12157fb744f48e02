// Panels, paint boxes, images, radio groups and headers.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    std::string ClassName() const override { return "TPanel"; }

    TAlignment Alignment = taCenter;
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    int BevelWidth = 1;
    int BorderWidth = 0;
    TBorderStyle BorderStyle = bsNone;

protected:
    // Aligned children lie inside the bevels and the border.
    TRect AdjustClientRect() const override;
    // The bevels, the border and the face, with the caption in the middle.
    void Paint() override;
};

// A surface that its OnPaint handler draws.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    std::string ClassName() const override { return "TPaintBox"; }
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    std::string ClassName() const override { return "TImage"; }
    TPicture& Picture() { return picture_; }
    bool Stretch = false;
    bool Center = false;
    bool Transparent = false;
    bool AutoSize = false;

protected:
    void Paint() override;

private:
    TPicture picture_;
};

class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* owner);
    std::string ClassName() const override { return "TCustomRadioGroup"; }

    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }
    // Clicks (OnClick) only when the choice changes, in code as by the user.
    void SetItemIndex(int index);
    int Columns = 1;

    // The user clicks one of the items.
    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override;

protected:
    bool WantsKey(int vk) const override { return vk >= win::VK_LEFT && vk <= win::VK_DOWN; }
    // The group box with one radio mark and caption an item, in columns.
    void Paint() override;

private:
    TStringList items_;
    int itemIndex_ = -1;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
    std::string ClassName() const override { return "TRadioGroup"; }
};

}  // namespace vcl

namespace vcl {

using TSectionEvent = std::function<void(TObject* sender, int section, int width)>;

// A row of titled sections over a list or grid, each as wide as its width;
// the user drags a section's right edge to resize it, which fires OnSizing
// while it moves and OnSized when it is let go.
class THeader : public TCustomControl {
public:
    explicit THeader(TComponent* owner);
    std::string ClassName() const override { return "THeader"; }

    // The section captions; a section without a width of its own is 50 wide.
    TStringList& Sections() { return sections_; }
    const TStringList& Sections() const { return sections_; }
    // Out of range: 0 to read, nothing to write. Setting fires no event.
    int SectionWidth(int section) const;
    void SetSectionWidth(int section, int width);
    bool AllowResize = true;

    TSectionEvent OnSizing;
    TSectionEvent OnSized;

    // The user drags the right edge of a section: "SECTION=WIDTH".
    bool UserSet(std::string_view value) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // Each section a raised face with its caption, left-aligned.
    void Paint() override;

private:
    int SectionRight(int section) const;
    // The section whose right edge lies within reach of x, -1 for none.
    int EdgeAt(int x) const;
    TStringList sections_;
    mutable std::vector<int> widths_;
    int sizing_ = -1;
    int sizingOffset_ = 0;
};

}  // namespace vcl
