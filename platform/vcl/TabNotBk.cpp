#include "platform/vcl/TabNotBk.h"

#include "platform/vcl/ClassicLook.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>

namespace vcl {

namespace {
constexpr int TabPadding = 12;  // pixels beside a tab's caption
constexpr int Lift = 2;         // the current tab stands this much higher
}  // namespace

TTabPage::TTabPage(TTabbedNotebook* notebook) : TWinControl(notebook), notebook_(notebook) {
    ControlStyle = {csAcceptsControls, csOpaque};
    SetColor(clBtnFace);
}

TTabPage::~TTabPage() {
    auto& pages = notebook_->pages_;
    const auto at = std::find(pages.begin(), pages.end(), this);
    if (at == pages.end()) return;
    const int index = static_cast<int>(at - pages.begin());
    pages.erase(at);
    int& current = notebook_->pageIndex_;
    const bool wasCurrent = current == index;
    if (current >= index && current > 0) --current;
    if (pages.empty()) current = -1;
    if (wasCurrent && current >= 0 && !notebook_->Destroying()) pages[static_cast<size_t>(current)]->SetVisible(true);
}

TTabbedNotebook::TTabbedNotebook(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csAcceptsControls, csOpaque};
    TabStop = true;
    SetBounds(0, 0, 300, 250);
    SetColor(clBtnFace);
}

TTabbedNotebook::~TTabbedNotebook() {
    // The pages go while their list is still there for them to leave.
    BeginDestroy();
    DestroyComponents();
}

TTabPage* TTabbedNotebook::AddPage(std::string_view caption) {
    auto* page = new TTabPage(this);
    page->SetCaption(caption);
    page->SetVisible(pages_.empty());
    page->SetParent(this);
    page->SetAlign(alClient);
    pages_.push_back(page);
    if (pageIndex_ < 0) pageIndex_ = 0;
    Realign();
    Invalidate();
    return page;
}

TTabPage* TTabbedNotebook::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

TTabPage* TTabbedNotebook::FindPage(std::string_view caption) const {
    for (TTabPage* p : pages_)
        if (CompareText(p->Caption(), caption) == 0) return p;
    return nullptr;
}

std::string TTabbedNotebook::ActivePage() const {
    TTabPage* p = Page(pageIndex_);
    return p ? p->Caption() : std::string();
}

void TTabbedNotebook::SetPageIndex(int index) {
    if (index < 0 || index >= PageCount() || index == pageIndex_) return;
    TTabPage* old = Page(pageIndex_);
    pageIndex_ = index;
    Page(index)->SetVisible(true);
    if (old) old->SetVisible(false);
    Invalidate();
    Click();
}

int TTabbedNotebook::TabRowHeight() const {
    TCanvas measure;
    measure.Font().Assign(Font());
    return measure.TextHeight("Ag") + 6;
}

void TTabbedNotebook::LayoutTabs() const {
    TCanvas measure;
    measure.Font().Assign(Font());
    const int h = TabRowHeight();
    tabs_.clear();
    tabRows_ = 1;
    int x = Lift, row = 0;
    for (TTabPage* p : pages_) {
        const int w = CaptionExtent(measure, p->Caption()).x + TabPadding;
        if (x > Lift && x + w > width_ - Lift) {
            ++row;
            x = Lift;
        }
        tabs_.push_back(TRect{x, row * h, x + w, row * h + h});
        x += w;
    }
    tabRows_ = row + 1;
    // The first row added lies at the top; every tab is lifted above the page.
    for (TRect& r : tabs_) {
        r.top += Lift;
        r.bottom += Lift;
    }
}

TRect TTabbedNotebook::TabRect(int index) const {
    LayoutTabs();
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[static_cast<size_t>(index)] : TRect{};
}

TRect TTabbedNotebook::AdjustClientRect() const {
    LayoutTabs();
    const int top = Lift + tabRows_ * TabRowHeight();
    return TRect{4, top + 4, std::max(4, width_ - 4), std::max(top + 4, height_ - 4)};
}

void TTabbedNotebook::Resize() {
    Realign();
    TCustomControl::Resize();
}

void TTabbedNotebook::NativeKeyDown(win::WORD key) {
    if (key == win::VK_TAB && KeyboardShiftState().Contains(ssCtrl) && PageCount() > 0)
        SetPageIndex((pageIndex_ + 1) % PageCount());
}

void TTabbedNotebook::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        LayoutTabs();
        for (size_t i = 0; i < tabs_.size(); ++i) {
            const TRect& r = tabs_[i];
            if (x >= r.left && x < r.right && y >= r.top - Lift && y < r.bottom) {
                SetPageIndex(static_cast<int>(i));
                break;
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

bool TTabbedNotebook::UserChoose(std::string_view item) {
    TStringList captions;
    for (TTabPage* p : pages_) captions.Add(p->Caption());
    const int index = FindUserItem(captions, item);
    if (index < 0 || !UserCanReach()) return false;
    const TRect r = TabRect(index);
    const win::LPARAM at = win::MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    win::SendMessage(Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, at);
    win::SendMessage(Handle(), win::WM_LBUTTONUP, 0, at);
    return pageIndex_ == index;
}

void TTabbedNotebook::Paint() {
    TCanvas& c = Canvas();
    c.Font().Assign(Font());
    const TRect client = ClientRect();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(client);
    LayoutTabs();
    const int pageTop = Lift + tabRows_ * TabRowHeight();
    TRect frame{0, pageTop, width_, height_};
    Frame3D(c, frame, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, frame, cl3DLight, clBtnShadow, 1);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool current = static_cast<int>(i) == pageIndex_;
        TRect r = tabs_[i];
        if (current) r = TRect{r.left - Lift, r.top - Lift, r.right + Lift, r.bottom + 1};
        // Top and left light, right dark; no bottom edge, so the tab opens on its page.
        c.Pen().SetStyle(psSolid);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetWidth(1);
        c.Pen().SetColor(clBtnHighlight);
        c.MoveTo(r.left, r.bottom - 1);
        c.LineTo(r.left, r.top + 2);
        c.LineTo(r.left + 2, r.top);
        c.LineTo(r.right - 2, r.top);
        c.Pen().SetColor(cl3DDkShadow);
        c.MoveTo(r.right - 2, r.top + 1);
        c.LineTo(r.right - 1, r.top + 2);
        c.LineTo(r.right - 1, r.bottom);
        c.Pen().SetColor(clBtnShadow);
        c.MoveTo(r.right - 2, r.top + 2);
        c.LineTo(r.right - 2, r.bottom);
        if (current) {
            c.Brush().SetColor(clBtnFace);
            c.FillRect(TRect{r.left + 1, r.bottom - 1, r.right - 2, r.bottom + 1});
        }
        DrawCaptionIn(c, TRect{r.left + 1, r.top + 1, r.right - 2, r.bottom}, pages_[i]->Caption(), taCenter,
                      tlCenter, false, Enabled());
    }
}

}  // namespace vcl
