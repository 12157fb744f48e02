/*
 * Draws a family of simple controls on their canvases and keeps the little state that drawing
 * needs: the chosen item, the current page, the section widths. Methods that change this state
 * store it and call Invalidate, and Paint later works out the layout afresh from the fields. The
 * User methods stand for acts of the user: they check that the control can be reached or focused,
 * then go through the same setters as code does. Frame3D shrinks the rectangle it is given, so
 * successive calls work from the outside inwards.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/ClassicLook.h"

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TRect TPanel::AdjustClientRect() const {
    TRect r = ClientRect();
    // Must take off the same widths as the frames in Paint, or children would cover the bevels.
    // With the default raised outer bevel of width 1 and no border the inset is 1, so a client
    // area of 185 by 41 leaves 183 by 39.
    int inset = BorderWidth + (BorderStyle == bsSingle ? 1 : 0);
    if (BevelOuter != bvNone) inset += BevelWidth;
    if (BevelInner != bvNone) inset += BevelWidth;
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    return r;
}

void TPanel::Paint() {
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        // A bvSpace bevel takes up its width like the others but is drawn in the face colour, so
        // it shows only as a gap.
        if (cut == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, BevelWidth);
    };
    if (BorderStyle == bsSingle) Frame3D(c, r, cl3DDkShadow, cl3DDkShadow, 1);
    bevel(BevelOuter);
    // The border lies between the two bevels and has the colour of the face. After the inner
    // bevel, r is what remains for the face and the caption.
    Frame3D(c, r, Color(), Color(), BorderWidth);
    bevel(BevelInner);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.Font().Assign(Font());
    DrawCaptionIn(c, r, GetText(), Alignment, tlCenter, false, Enabled());
}

// ---------------------------------------------------------------- TPaintBox

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    // Each paint starts from the box's font and colour; the pen stays as the
    // last drawing left it.
    Canvas().Font().Assign(Font());
    Canvas().Brush().SetColor(Color());
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------- TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
    // Runs on each change of the picture. An empty picture has no size to adopt, so the image then
    // keeps its bounds. AutoSize is a plain field: setting it resizes nothing until the picture
    // next changes.
    picture_.OnChange = [this](TPicture*) {
        if (AutoSize && picture_.Width() > 0 && picture_.Height() > 0)
            SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
        Invalidate();
    };
}

void TImage::Paint() {
    TGraphic* g = picture_.Graphic();
    if (!g || g->Empty()) return;
    // The graphic's own flag is borrowed for this one drawing and put back at the end. Transparent
    // can only add transparency: when it is false, a graphic that is transparent itself stays so.
    bool wasTransparent = g->Transparent;
    if (Transparent) g->Transparent = true;
    // Stretch takes precedence over Center and fills the client area whatever the picture's
    // proportions.
    if (Stretch) {
        Canvas().StretchDraw(ClientRect(), g);
    } else {
        // A picture 25 wide in an image 105 wide starts at 40; one 205 wide starts at -50, so
        // equal parts fall outside on both sides.
        int x = Center ? (Width() - g->Width()) / 2 : 0;
        int y = Center ? (Height() - g->Height()) / 2 : 0;
        Canvas().Draw(x, y, g);
    }
    g->Transparent = wasTransparent;
}

// ---------------------------------------------------------------- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner) { TabStop = true; }

void TCustomRadioGroup::SetItemIndex(int index) {
    // An index outside the list clears the choice instead of being refused. The comparison uses
    // ItemIndex(), which reads -1 when the list has shrunk below the stored index. The click comes
    // last, so its handler already sees the new choice.
    if (index < -1 || index >= items_.Count()) index = -1;
    if (index == ItemIndex()) return;
    itemIndex_ = index;
    Invalidate();
    Click();
}

bool TCustomRadioGroup::UserChoose(std::string_view item) {
    int i = FindUserItem(items_, item);
    // The group must take the focus before the choice changes; if it cannot, nothing is altered.
    // Choosing the item already chosen succeeds without a click.
    if (i < 0 || !FocusByUser()) return false;
    SetItemIndex(i);
    return true;
}

void TCustomRadioGroup::Paint() {
    TCustomGroupBox::Paint();
    int n = items_.Count();
    if (n == 0) return;
    TCanvas& c = Canvas();
    // Laid out as the class library lays out its buttons: in columns below
    // the caption, each item as high as the room allows.
    int columns = std::max(Columns, 1);
    // Rounded up, so that every item finds a place: 7 items in 3 columns give 3 to a column,
    // filled 3, 3 and 1.
    int perColumn = (n + columns - 1) / columns;
    int columnWidth = (Width() - 10) / columns;
    int th = c.TextHeight("0");
    int room = Height() - th - 5;
    // The division's remainder is shared between top and bottom. For a height of 100, a text
    // height of 13 and 4 items a column, room is 82, each item gets 20 and the 2 left over move
    // the first item down by 1, to 15. The minimum of 1 keeps rows apart in a box too short for
    // them.
    int itemHeight = std::max(room / perColumn, 1);
    int topMargin = th + 1 + (room % perColumn) / 2;
    for (int i = 0; i < n; ++i) {
        // Items run down a column before the next begins: with 3 to a column, item 4 stands in
        // column 1, row 1, both counted from 0.
        int x = (i / perColumn) * columnWidth + 8;
        int y = (i % perColumn) * itemHeight + topMargin;
        DrawRadioMark(c, x, y + (itemHeight - 12) / 2, i == ItemIndex(), Enabled());
        TRect text{x + 16, y, x + columnWidth, y + itemHeight};
        DrawCaptionIn(c, text, items_.Strings(i), taLeftJustify, tlCenter, false, Enabled());
    }
}

std::string TCustomRadioGroup::UserValue() const {
    int i = ItemIndex();
    return i >= 0 ? items_.Strings(i) : std::string();
}

// ---------------------------------------------------------------- TTabbedNotebook

TTabbedNotebook::TTabbedNotebook(TComponent* owner) : TCustomControl(owner) {
    ControlStyle.Include(csAcceptsControls);
    TabStop = true;
    SetColor(clBtnFace);
    SetBounds(0, 0, 300, 250);
}

namespace {

// A page: a face in the notebook's colour; its caption names its tab.
class TTabPage : public TCustomControl {
public:
    explicit TTabPage(TComponent* owner) : TCustomControl(owner) {
        ControlStyle = {csAcceptsControls, csOpaque};
        SetColor(clBtnFace);
    }
    std::string ClassName() const override { return "TTabPage"; }

protected:
    void Paint() override {
        Canvas().Brush().SetColor(Color());
        Canvas().FillRect(ClientRect());
    }
};

}  // namespace

TWinControl* TTabbedNotebook::AddPage(std::string_view caption) {
    // The notebook owns the page and is also its parent; pages_ merely refers to it, in the order
    // of the tabs.
    auto* page = new TTabPage(this);
    page->SetParent(this);
    page->SetAlign(alClient);
    page->SetCaption(caption);
    pages_.push_back(page);
    // The first page becomes current and stays visible, later ones start hidden. This keeps
    // exactly the current page showing without a call to SetPageIndex.
    if (pageIndex_ < 0)
        pageIndex_ = 0;
    else
        page->SetVisible(false);
    Invalidate();
    return page;
}

void TTabbedNotebook::SetPageIndex(int index) {
    // An index out of range is ignored and the current page stays, unlike in the radio group,
    // where it clears the choice.
    if (index < 0 || index >= PageCount() || index == pageIndex_) return;
    pageIndex_ = index;
    for (int i = 0; i < PageCount(); ++i) Page(i)->SetVisible(i == index);
    Invalidate();
}

bool TTabbedNotebook::UserChoose(std::string_view item) {
    // The captions are gathered anew for each call, as a page's caption may change at any time.
    // Their positions match those in pages_, so the index found is the page index.
    TStringList captions;
    for (TWinControl* page : pages_) captions.Add(page->Caption());
    int i = FindUserItem(captions, item);
    if (i < 0 || !UserCanReach()) return false;
    // The result is not tested: a reachable tab changes the page even if the notebook does not
    // take the focus.
    FocusByUser();
    if (i != pageIndex_) {
        SetPageIndex(i);
        Click();
    }
    return true;
}

std::string TTabbedNotebook::UserValue() const { return pageIndex_ >= 0 ? Page(pageIndex_)->Caption() : std::string(); }

TRect TTabbedNotebook::AdjustClientRect() const {
    TRect r = ClientRect();
    // Pages are aligned to this area, below the tabs and inside the frame. A client area of 300 by
    // 250 leaves 4 to 296 across and 24 to 246 down.
    return TRect{r.left + 4, r.top + TabHeight + 4, r.right - 4, r.bottom - 4};
}

void TTabbedNotebook::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    TRect frame{0, TabHeight, Width(), Height()};
    Frame3D(c, frame, clBtnHighlight, clBtnShadow, 2);
    c.Font().Assign(Font());
    int x = 2;
    for (int i = 0; i < PageCount(); ++i) {
        const std::string caption = Page(i)->Caption();
        int w = CaptionExtent(c, caption).x + 12;
        // The current tab runs from 0 to 22, the others from 2 to 20. Its two extra rows at the
        // bottom cover the frame's upper edge, which is why the frame is drawn before the tabs.
        TRect tab{x, i == pageIndex_ ? 0 : 2, x + w, TabHeight + (i == pageIndex_ ? 2 : 0)};
        TRect inner = tab;
        Frame3D(c, inner, clBtnHighlight, clBtnShadow, 1);
        c.FillRect(inner);
        DrawCaptionIn(c, tab, caption, taCenter, tlCenter, false, Enabled());
        x += w;
    }
}

// ---------------------------------------------------------------- THeader

THeader::THeader(TComponent* owner) : TCustomControl(owner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 250, 25);
}

int THeader::SectionWidth(int index) const {
    if (index < 0 || index >= sections_.Count()) return 0;
    // Sections are added through the string list without notice to widths_, which may therefore be
    // shorter; a section with no stored width counts as 0.
    return index < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(index)] : 0;
}

void THeader::SetSectionWidth(int index, int width) {
    if (index < 0 || index >= sections_.Count()) return;
    // Grows just far enough, with zeros for the sections between: setting section 2 first makes
    // three entries, 0, 0 and the new width.
    if (static_cast<int>(widths_.size()) <= index) widths_.resize(static_cast<size_t>(index) + 1, 0);
    widths_[static_cast<size_t>(index)] = std::max(0, width);
    Invalidate();
}

void THeader::SizeByUser(int section, int width) {
    if (section < 0 || section >= sections_.Count() || !UserCanReach()) return;
    SetSectionWidth(section, width);
    // Reports the width as stored, not as asked for: dragging to -5 reports 0. SetSectionWidth
    // called from code does not fire the event.
    if (OnSized) OnSized(this, section, SectionWidth(section));
}

void THeader::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    c.Font().Assign(Font());
    int x = 0;
    for (int i = 0; i < sections_.Count(); ++i) {
        int w = SectionWidth(i);
        // Cells follow one another from the left by their widths: with widths of 100 and 60, the
        // second spans 100 to 160.
        TRect cell{x, 0, x + w, Height()};
        TRect inner = cell;
        Frame3D(c, inner, clBtnHighlight, clBtnShadow, 1);
        DrawCaptionIn(c, TRect{cell.left + 2, cell.top, cell.right - 2, cell.bottom}, sections_.Strings(i),
                      taLeftJustify, tlCenter, false, Enabled());
        x += w;
    }
}

}  // namespace vcl
