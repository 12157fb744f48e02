// The tabbed notebook: pages one above the other, with a row of tabs, one a
// page, over them; only the current page shows. The user changes the page
// by a click on its tab (or by Ctrl+Tab); code by setting PageIndex. Both
// fire OnClick when the page changes.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TTabbedNotebook;

// One page of a notebook, owned by it: the parent of the controls it shows.
class TTabPage : public TWinControl {
public:
    explicit TTabPage(TTabbedNotebook* notebook);
    ~TTabPage() override;
    std::string ClassName() const override { return "TTabPage"; }

private:
    TTabbedNotebook* notebook_;
};

class TTabbedNotebook : public TCustomControl {
public:
    explicit TTabbedNotebook(TComponent* owner);
    ~TTabbedNotebook() override;
    std::string ClassName() const override { return "TTabbedNotebook"; }

    // Adds a page with its tab's caption; the first page added is current.
    TTabPage* AddPage(std::string_view caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabPage* Page(int index) const;
    // The page of a caption (case-blind), nil for none.
    TTabPage* FindPage(std::string_view caption) const;
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);  // out of range: ignored
    std::string ActivePage() const;

    // The rectangle of a tab in the notebook's client coordinates.
    TRect TabRect(int index) const;

    // The user clicks the tab of a page, named by caption or number.
    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override { return ActivePage(); }

protected:
    TRect AdjustClientRect() const override;
    bool WantsKey(int vk) const override { return vk == win::VK_TAB; }
    void NativeKeyDown(win::WORD key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Resize() override;
    // The raised page frame with the tabs on it, the current one joined to it.
    void Paint() override;

private:
    friend class TTabPage;
    // Lays the tabs out in rows that fit the width, first row at the top.
    void LayoutTabs() const;
    int TabRowHeight() const;
    std::vector<TTabPage*> pages_;
    mutable std::vector<TRect> tabs_;
    mutable int tabRows_ = 1;
    int pageIndex_ = -1;
};

}  // namespace vcl
