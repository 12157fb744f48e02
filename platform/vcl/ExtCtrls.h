// Panels, paint boxes, images, radio groups, tabbed notebooks and headers.
#pragma once

#include "platform/vcl/StdCtrls.h"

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

// A notebook with a row of tabs across its top, one page a tab; only the
// page of the chosen tab shows. A page chosen in code fires nothing; a tab
// the user clicks makes its page current, then OnClick.
class TTabbedNotebook : public TCustomControl {
public:
    explicit TTabbedNotebook(TComponent* owner);
    std::string ClassName() const override { return "TTabbedNotebook"; }
    static constexpr int TabHeight = 20;

    // Appends a page named by its caption; controls are placed on it.
    TWinControl* AddPage(std::string_view caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TWinControl* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);

    // The user clicks a tab, by its caption (case-blind) or index.
    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override;

protected:
    TRect AdjustClientRect() const override;
    // The tabs, the current one raised and joined to its page's frame.
    void Paint() override;

private:
    std::vector<TWinControl*> pages_;
    int pageIndex_ = -1;
};

// A row of sections, each a caption and a width, over the columns of a list
// or grid. OnSized follows a width the user changes.
class THeader : public TCustomControl {
public:
    explicit THeader(TComponent* owner);
    std::string ClassName() const override { return "THeader"; }

    TStringList& Sections() { return sections_; }
    const TStringList& Sections() const { return sections_; }
    int SectionWidth(int index) const;
    void SetSectionWidth(int index, int width);
    std::function<void(TObject* sender, int section, int width)> OnSized;

    // The user drags the right edge of a section to a new width.
    void SizeByUser(int section, int width);

protected:
    // Raised cells with their captions.
    void Paint() override;

private:
    TStringList sections_;
    std::vector<int> widths_;
};

}  // namespace vcl
