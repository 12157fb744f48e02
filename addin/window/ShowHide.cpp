/*
 * Runs the dialog that switches nets in and out of the ratsnest, with a page each for nets, net
 * classes and components. FormActivate serves both the form's activation and the page tabs: it
 * fills Rows with names and pointers to the model's records, and DrawGridDrawCell and ToggleRow
 * cast those pointers back by CurrentPage. A double click or the bulk button changes the model's
 * flags at once through the helpers at the top, while Apply is what repaints the board. The marks
 * are worked out from the flags at each paint, so a change needs no more than an Invalidate.
 */
#include "addin/window/ShowHide.h"

#include "addin/engine/EngineHooks.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/framework/FormBuilding.h"

#include <algorithm>
#include <unordered_set>

namespace tarnvell {

TShow_Hide* Show_Hide = nullptr;

namespace {

// Both the grid's row height and the divisor in HeaderSized's test for a scroll bar; the two must
// stay equal.
constexpr int RowHeight = 15;
constexpr int ScrollBarRoom = 17;

struct TPageText {
    const char* Caption;
    const char* Fourth;  // caption of the header's fourth section
};
// Indexed by page number, so the order has to follow the Page constants and the AddPage calls in
// the constructor.
constexpr TPageText PageTexts[3] = {
    {"Show/Hide net", "Class"},
    {"Show/Hide net class", "Comment"},
    {"Show/Hide connections on component", "Footprint"},
};

// Null for a missing list or an index outside 0 to Count - 1, so a record without a class needs no
// check of its own at the caller. T must be the type the list really holds, since the cast is
// unchecked.
template <class T>
T* ListItem(vcl::TList* list, int32_t index) {
    return list && index >= 0 && index < list->Count() ? static_cast<T*>(list->Get(index)) : nullptr;
}

// The colour of the component's decoupling group or class, window colour
// when it has none.
int32_t ComponentSwatch(const TCompRec* comp) {
    // ClassIndex counts in one of two lists, and DecouplingMember tells which; reading it against
    // the other list would give an unrelated colour.
    const TCompClassRec* k = comp->DecouplingMember ? ListItem<TCompClassRec>(DecouplingList, comp->ClassIndex)
                                                    : ListItem<TCompClassRec>(CompClassList, comp->ClassIndex);
    return k ? k->Color : vcl::clWindow;
}

// Calls f once per connected pin, so a net with three pins on the component comes three times; a
// caller that minds must filter repeats itself.
template <class F>
void ForEachPinNet(const TCompRec* comp, F f) {
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
        if (pin->Net) f(pin->Net);
}

}  // namespace

// ---------------------------------------------------------------- model operations

void SetComponentNetsVisible(TCompRec* comp) {
    if (!comp) return;
    // A set of its own marks the nets seen: TreeBuilt tells how a net's
    // nodes are linked, and changing it would make its tree unreadable.
    std::unordered_set<const TNetRec*> seen;
    ForEachPinNet(comp, [&](TNetRec* net) {
        // Power nets leave here before they are marked as seen, so neither their flag nor their
        // class is touched.
        if (seen.count(net) || IsPowerNetName(net)) return;
        if (!net->PlaneNet) {
            net->InRatsnest = comp->RatsnestVisible;
            // Display becomes 1 even when the component's nets are being hidden.
            // ComponentNetsAllVisible also asks for a shown class: were the class left off, a
            // shown component would go on counting as partly hidden, and each double click would
            // set its flag to 1 again instead of clearing it.
            if (TNetClassRec* k = FindNetClassOfNet(net)) k->Display = 1;
        }
        seen.insert(net);
    });
}

// Copies Display down to the nets, so the caller sets Display first. Members holds names, and a
// name that FindNet does not resolve is passed over.
void SetClassNetsVisible(TNetClassRec* netClass) {
    if (!netClass) return;
    for (int i = 0; i < netClass->Members.Count(); ++i)
        if (TNetRec* net = FindNet(netClass->Members.Strings(i))) net->InRatsnest = netClass->Display;
}

// True also for null, for an empty class and for one whose names match no net, as nothing is
// hidden then. A double click on such a class simply flips its Display.
bool ClassNetsAllVisible(const TNetClassRec* netClass) {
    if (!netClass) return true;
    for (int i = 0; i < netClass->Members.Count(); ++i) {
        const TNetRec* net = FindNet(netClass->Members.Strings(i));
        if (net && !net->InRatsnest) return false;
    }
    return true;
}

// Power and plane nets don't count, because SetComponentNetsVisible leaves their flags alone and
// the component could otherwise never reach the full state. A component without other nets is
// therefore fully visible.
bool ComponentNetsAllVisible(const TCompRec* comp) {
    if (!comp) return true;
    bool all = true;
    ForEachPinNet(comp, [&](const TNetRec* net) {
        // The pin walk can't be stopped from inside, so once one hidden net is found the remaining
        // calls return at once.
        if (!all || IsPowerNetName(net) || net->PlaneNet) return;
        const TNetClassRec* k = FindNetClassOfNet(net);
        if (!net->InRatsnest || (k && !k->Display)) all = false;
    });
    return all;
}

void DrawVisibilityMark(vcl::TCanvas& canvas, const vcl::TRect& rect, int kind) {
    const int l = rect.left, t = rect.top, b = rect.bottom;
    canvas.Pen().SetStyle(vcl::psSolid);
    canvas.Pen().SetMode(vcl::pmCopy);
    switch (kind) {
        case 0:
            // Colours are written blue, green, red from the high byte down, so 0x0000FF below is
            // red and 0x00FFFF yellow.
            canvas.Pen().SetColor(0x008000);
            canvas.Pen().SetWidth(2);
            canvas.MoveTo(l + 4, t + 4);
            canvas.LineTo(l + 8, b - 2);
            canvas.LineTo(l + 12, t + 2);
            canvas.LineTo(l + 15, t + 2);
            break;
        case 1:
            canvas.Pen().SetColor(0x0000FF);
            canvas.Pen().SetWidth(2);
            canvas.MoveTo(l + 4, t + 4);
            canvas.LineTo(l + 12, t + 12);
            canvas.MoveTo(l + 12, t + 4);
            canvas.LineTo(l + 4, t + 12);
            break;
        default:
            canvas.Pen().SetColor(0x00FFFF);
            canvas.Pen().SetWidth(4);
            canvas.MoveTo(l + 4, t + 6);
            canvas.LineTo(l + 12, t + 6);
            break;
    }
    // The canvas is shared with the cells painted next, so the thick pen must not stay behind.
    canvas.Pen().SetWidth(1);
}

// ---------------------------------------------------------------- the dialog

TShow_Hide::TShow_Hide(vcl::TComponent* owner) : TMyForm(owner) {
    SetBounds(200, 100, 253, 355);
    SetUpDialog(this, "Show_Hide", "Show/Hide ratsnest", 245, 325);

    rgType = AddControl<vcl::TTabbedNotebook>(this, this, "rgType", 0, 0, 245, 26);
    for (const char* page : {"Nets", "Net classes", "Components"}) rgType->AddPage(page);
    // A page change runs the same handler as activation, which tells the two apart by comparing
    // the page with CurrentPage.
    rgType->OnClick = vcl::Method(this, &TShow_Hide::FormActivate);

    Header = AddControl<vcl::THeader>(this, this, "Header", 0, 28, 245, 20);
    AddItems(Header->Sections(), {"Name", "Col.", "Vis.", "Comment"});
    const int widths[4] = {82, 26, 27, 157};
    for (int i = 0; i < 4; ++i) Header->SetSectionWidth(i, widths[i]);
    Header->OnSized = vcl::Method(this, &TShow_Hide::HeaderSized);

    DrawGrid = AddControl<vcl::TDrawGrid>(this, this, "DrawGrid", 0, 48, 245, 210);
    DrawGrid->SetColCount(4);
    DrawGrid->SetFixedCols(1);
    DrawGrid->SetFixedRows(0);
    DrawGrid->SetDefaultColWidth(50);
    DrawGrid->SetDefaultRowHeight(RowHeight);
    DrawGrid->SetScrollBars(vcl::ssVertical);
    DrawGrid->SetOptions(vcl::TGridOptions{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine,
                                           vcl::goHorzLine, vcl::goRowSelect});
    // The grid paints nothing in the cells itself; DrawGridDrawCell has to fill the background,
    // highlight included.
    DrawGrid->DefaultDrawing = false;
    DrawGrid->OnDrawCell = vcl::Method(this, &TShow_Hide::DrawGridDrawCell);
    DrawGrid->OnDblClick = vcl::Method(this, &TShow_Hide::DrawGridDblClick);

    Rats_disp = AddControl<vcl::TCheckBox>(this, this, "Rats_disp", 8, 264, 160, 17, "Display ratsnest");
    bSelAll = AddControl<vcl::TButton>(this, this, "bSelAll", 8, 292, 72, 25, "Hide All");
    bSelAll->OnClick = vcl::Method(this, &TShow_Hide::bSelAllClick);
    bApply = AddControl<vcl::TButton>(this, this, "bApply", 86, 292, 72, 25, "Apply");
    bApply->OnClick = vcl::Method(this, &TShow_Hide::bApplyClick);
    bClose = AddControl<vcl::TButton>(this, this, "bClose", 164, 292, 72, 25, "Close");
    bClose->Default = true;
    bClose->OnClick = vcl::Method(this, &TShow_Hide::bCloseClick);

    // Names may repeat, and a sorted string list would by default drop the second of two equal
    // ones, leaving its record without a row.
    Rows.Duplicates = vcl::TDuplicates::dupAccept;
    OnCreate = vcl::Method(this, &TShow_Hide::FormCreate);
    OnActivate = vcl::Method(this, &TShow_Hide::FormActivate);
}

TShow_Hide::~TShow_Hide() { ForgetForm(Show_Hide, this); }

void TShow_Hide::FormCreate(vcl::TObject*) {
    Rows.Clear();
    Rows.SetSorted(true);
    // No page has the number -1, so the first FormActivate sees a page change and fills the rows.
    CurrentPage = -1;
    BulkValue = 0;
}

// CurrentPage must be set before this runs, as it picks the list and thereby the type behind each
// row's pointer. Sorting moves name and pointer together, so a row number is no index into the
// model's list.
void TShow_Hide::FillRows() {
    Rows.Clear();
    auto add = [&](vcl::TList* list, auto name) {
        if (!list) return;
        for (void* p : list->Items())
            if (p) Rows.AddObject(name(p), p);
    };
    int count = 0;
    switch (CurrentPage) {
        case PageNets:
            add(NetList, [](void* p) { return static_cast<TNetRec*>(p)->Name; });
            count = NetList ? NetList->Count() : 0;
            break;
        case PageNetClasses:
            add(NetClassList, [](void* p) { return static_cast<TNetClassRec*>(p)->Name; });
            count = NetClassList ? NetClassList->Count() : 0;
            break;
        default:
            add(CompList, [](void* p) { return static_cast<TCompRec*>(p)->Designator; });
            count = CompList ? CompList->Count() : 0;
            break;
    }
    // The count takes in null entries that got no row: with 5 entries, one of them null, 4 rows
    // have text and the fifth stays blank. The grid keeps at least one row, so an empty list shows
    // one blank row.
    DrawGrid->SetRowCount(std::max(count, 1));
}

void TShow_Hide::FormActivate(vcl::TObject*) {
    const int page = rgType->PageIndex();
    if (page != CurrentPage) {
        CurrentPage = page;
        const TPageText& texts = PageTexts[std::clamp(page, 0, 2)];
        SetCaption(texts.Caption);
        Header->Sections().SetString(3, texts.Fourth);
        Header->Invalidate();
        FillRows();
        DrawGrid->Invalidate();
    }
    // Runs on every activation, since a refill may have changed the row count and with it the room
    // the scroll bar takes.
    HeaderSized(Header, 0, Header->SectionWidth(0));
    Rats_disp->SetChecked(ShowRatsnest != 0);
}

// The mark and colour columns are put back to 24 whatever the user dragged, and the name column is
// held between 40 and 120. The section and width passed in are not used; the header itself is
// read.
void TShow_Hide::HeaderSized(vcl::TObject*, int, int) {
    Header->SetSectionWidth(1, 24);
    Header->SetSectionWidth(2, 24);
    Header->SetSectionWidth(0, std::clamp(Header->SectionWidth(0), 40, 120));
    for (int i = 0; i < 4; ++i) DrawGrid->SetColWidths(i, Header->SectionWidth(i) - 1);
    // The grid is 210 high, so 210 / 15 = 14 rows fit; from 15 rows on the last column gives up 17
    // pixels to the scroll bar.
    if (DrawGrid->Height() / RowHeight < DrawGrid->RowCount())
        DrawGrid->SetColWidths(3, DrawGrid->ColWidths(3) - ScrollBarRoom);
}

void TShow_Hide::DrawGridDrawCell(vcl::TObject*, int col, int row, vcl::TRect rect, vcl::TGridDrawState state) {
    vcl::TCanvas& c = DrawGrid->Canvas();
    const bool selected = state.Contains(vcl::gdSelected);
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(selected ? vcl::clHighlight : vcl::clWindow);
    c.FillRect(rect);
    c.Font().SetName("Arial");
    c.Font().SetSize(8);
    c.Font().SetStyle(col == 0 ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
    c.Font().SetColor(selected ? vcl::clWhite : vcl::clWindowText);
    // Comes after the background fill, so a grid row without an entry in Rows is painted blank
    // rather than left with old pixels.
    if (row < 0 || row >= Rows.Count()) return;
    void* item = Rows.Objects(row);
    std::string text;
    int32_t swatch = vcl::clWindow;
    int mark = 0;
    switch (CurrentPage) {
        case PageNets: {
            auto* net = static_cast<TNetRec*>(item);
            const TNetClassRec* k = FindNetClassOfNet(net);
            swatch = k ? k->Color : net->HostColor;
            mark = net->InRatsnest ? 0 : 1;
            text = col == 0 ? net->Name : col == 3 && k ? k->Name : std::string();
            break;
        }
        case PageNetClasses: {
            auto* k = static_cast<TNetClassRec*>(item);
            swatch = k->Color;
            // A class that is off gets the cross whatever its nets do; one that is on gets the
            // tick, or the bar when at least one member is hidden. The component page follows the
            // same scheme, while a single net knows just tick and cross.
            mark = !k->Display ? 1 : ClassNetsAllVisible(k) ? 0 : 2;
            text = col == 0 ? k->Name : col == 3 ? k->Description : std::string();
            break;
        }
        default: {
            auto* comp = static_cast<TCompRec*>(item);
            swatch = ComponentSwatch(comp);
            mark = !comp->RatsnestVisible ? 1 : ComponentNetsAllVisible(comp) ? 0 : 2;
            text = col == 0 ? comp->Designator : col == 3 ? comp->FootprintName : std::string();
            break;
        }
    }
    if (col == 1) {
        c.Brush().SetColor(swatch);
        c.FillRect(rect);
    } else if (col == 2) {
        DrawVisibilityMark(c, rect, mark);
    } else {
        // With a clear brush the text leaves the highlight or window colour beneath it untouched.
        c.Brush().SetStyle(vcl::bsClear);
        c.TextOut(rect.left + 2, rect.top, text);
    }
}

void TShow_Hide::DrawGridDblClick(vcl::TObject*) { ToggleRow(); }

void TShow_Hide::ToggleRow() {
    const int row = DrawGrid->Row();
    if (row < 0 || row >= Rows.Count()) return;
    void* item = Rows.Objects(row);
    switch (CurrentPage) {
        case PageNets: {
            auto* net = static_cast<TNetRec*>(item);
            net->InRatsnest = net->InRatsnest ? 0 : 1;
            break;
        }
        case PageNetClasses: {
            auto* k = static_cast<TNetClassRec*>(item);
            // A partly hidden class is first made whole, and only a whole one is flipped. With
            // Display 1 and one of three nets hidden, the first double click keeps Display at 1
            // and shows all three; the second sets it to 0 and hides them.
            k->Display = ClassNetsAllVisible(k) ? (k->Display ? 0 : 1) : 1;
            SetClassNetsVisible(k);
            break;
        }
        default: {
            auto* comp = static_cast<TCompRec*>(item);
            // The same two-step rule as for classes; the flag is set first because
            // SetComponentNetsVisible copies it to the nets.
            comp->RatsnestVisible = ComponentNetsAllVisible(comp) ? (comp->RatsnestVisible ? 0 : 1) : 1;
            SetComponentNetsVisible(comp);
            break;
        }
    }
    DrawGrid->Invalidate();
}

void TShow_Hide::bSelAllClick(vcl::TObject*) {
    // Taken before the loops and passed by value, so the whole run uses one setting although
    // BulkValue flips at the end.
    const uint8_t v = BulkValue;
    auto each = [](vcl::TList* list, auto f) {
        if (list)
            for (void* p : list->Items())
                if (p) f(p);
    };
    switch (CurrentPage) {
        case PageNets:
            each(NetList, [v](void* p) {
                auto* net = static_cast<TNetRec*>(p);
                if (!IsPowerNetName(net)) net->InRatsnest = v;
            });
            break;
        case PageNetClasses:
            each(NetClassList, [v](void* p) {
                auto* k = static_cast<TNetClassRec*>(p);
                if (IsPowerName(k->Name)) return;
                k->Display = v;
                SetClassNetsVisible(k);
            });
            break;
        default:
            each(CompList, [v](void* p) {
                auto* comp = static_cast<TCompRec*>(p);
                comp->RatsnestVisible = v;
                SetComponentNetsVisible(comp);
            });
            break;
    }
    // The caption names what the next press will do. At the start BulkValue is 0 under "Hide All":
    // that press hides, stores 1 and shows "Show All".
    BulkValue = v ? 0 : 1;
    bSelAll->SetCaption(v ? "Hide All" : "Show All");
    DrawGrid->Invalidate();
}

void TShow_Hide::bApplyClick(vcl::TObject*) {
    // The row changes are in the model already; this takes over the check box and redraws,
    // provided there is a board canvas.
    ShowRatsnest = Rats_disp->Checked() ? 1 : 0;
    if (BoardCanvas) ViewPaintBoard(BoardCanvas);
}

void TShow_Hide::bCloseClick(vcl::TObject*) {
    // Takes the check box as Apply does, but leaves the repaint to others; setting ModalResult
    // ends a modal showing.
    ShowRatsnest = Rats_disp->Checked() ? 1 : 0;
    ModalResult = vcl::mrOk;
}

}  // namespace tarnvell
