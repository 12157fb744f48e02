// Panels, paint boxes, images and radio groups.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <string>
#include <string_view>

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
