/*
 * Shows the components of HitList as rows of text beside the mouse and tracks the row the mouse is
 * on. OpenPickList must come first: it fills the texts and works out PickRect and PickRowHeight,
 * which the other routines read. The frame fills the whole rectangle, so the rows are drawn after
 * it. A row number stands for an entry of HitList, which therefore must not change while the popup
 * is open. ClosePickList turns the rectangle back into board coordinates to restore what it
 * covered.
 */
#include "addin/display/PickList.h"

#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/display/Overlays.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "platform/vcl/Graphics.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>

namespace tarnvell {

vcl::TStringList PickListItems;
TRectangle PickRect;
int32_t PickRowHeight = 0;

namespace {

void ListFont(vcl::TCanvas& canvas) {
    vcl::TFont& font = canvas.Font();
    font.SetStyle({});
    font.SetSize(8);
    font.SetName("Arial");
}

void CopyPen(vcl::TCanvas& canvas, vcl::TColor colour) {
    vcl::TPen& pen = canvas.Pen();
    pen.SetMode(vcl::pmCopy);
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    pen.SetColor(colour);
}

void Line(vcl::TCanvas& canvas, std::initializer_list<vcl::TPoint> points) {
    auto p = points.begin();
    canvas.MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p) canvas.LineTo(p->x, p->y);
}

}  // namespace

void OpenPickList(vcl::TCanvas& canvas) {
    PickListItems.Clear();
    PickListOpen = 1;
    // The font is set before the texts are measured, and DrawPickListItems sets the same one, so
    // that the sizes match what is drawn.
    ListFont(canvas);
    int32_t widest = 0;
    for (const TCompRec* c : Items<TCompRec>(HitList)) {
        PickListItems.Add(DescribeComponent(c));
        widest = std::max(widest, canvas.TextWidth(PickListItems.Strings(PickListItems.Count() - 1)));
    }
    const int rows = PickListItems.Count();
    PickRowHeight = canvas.TextHeight(rows > 0 ? PickListItems.Strings(rows - 1) : "Ag");
    const int64_t mx = MousePixel.x, my = MousePixel.y;
    // The 8 pixels are the margin of 4 on both sides: a widest text of 90 and three rows of 14
    // give a popup of 98 by 50.
    PickRect = TRectangle{MousePixel.x, MousePixel.y, ClampToInt32(mx + widest + 8),
                          ClampToInt32(my + int64_t{rows} * PickRowHeight + 8)};
}

void DrawPickListFrame(vcl::TCanvas& canvas) {
    win::POINT cursor{};
    if (win::GetCursorPos(&cursor)) CursorScreenPos = TIntPoint{cursor.x, cursor.y};
    const int32_t x1 = PickRect.x1, y1 = PickRect.y1, x2 = PickRect.x2, y2 = PickRect.y2;
    canvas.Brush().SetColor(vcl::clBtnFace);
    canvas.Brush().SetStyle(vcl::bsSolid);
    CopyPen(canvas, vcl::clBtnFace);
    canvas.Rectangle(x1, y1, x2, y2);
    canvas.Pen().SetColor(vcl::clWhite);
    Line(canvas, {{x1 + 1, y2 - 1}, {x1 + 1, y1 + 1}, {x2 - 1, y1 + 1}});
    canvas.Pen().SetColor(vcl::clGray);
    // Rectangle stops one pixel short of x2 and y2, so this line lies just outside the filled
    // area. That is why ClosePickList clears up to x2 + 1 and y2 + 1.
    Line(canvas, {{x1 + 1, y2}, {x2, y2}, {x2, y1}});
    Line(canvas, {{x1 + 2, y2 - 1}, {x2 - 1, y2 - 1}, {x2 - 1, y1 + 2}});
}

void DrawPickListItems(vcl::TCanvas& canvas) {
    PickListIndex = -1;
    const int64_t mx = MousePixel.x, my = MousePixel.y;
    if (mx > int64_t{PickRect.x1} + 4 && mx < int64_t{PickRect.x2} - 4 && my > int64_t{PickRect.y1} + 4 &&
        my < int64_t{PickRect.y2} - 4 && PickRowHeight > 0) {
        // With PickRect.y1 = 100 and rows of 14, a mouse y of 120 gives (120 - 104) / 14 = 1, the
        // second row. The test above keeps the dividend positive and the divisor above 0.
        const int64_t row = (my - PickRect.y1 - 4) / PickRowHeight;
        const int64_t count = HitList ? HitList->Count() : 0;
        PickListIndex = row < count ? static_cast<int32_t>(row) : -1;
    }
    canvas.Brush().SetStyle(vcl::bsSolid);
    CopyPen(canvas, vcl::clBtnFace);
    ListFont(canvas);
    for (int i = 0; i < PickListItems.Count(); ++i) {
        const bool chosen = i == PickListIndex;
        canvas.Font().SetColor(chosen ? vcl::clHighlightText : vcl::clBtnText);
        canvas.Brush().SetColor(chosen ? vcl::clHighlight : vcl::clBtnFace);
        canvas.TextOut(PickRect.x1 + 4, ClampToInt32(int64_t{PickRect.y1} + 4 + int64_t{i} * PickRowHeight),
                       PickListItems.Strings(i));
    }
}

void ClosePickList(vcl::TCanvas& canvas) {
    PickListOpen = 0;
    const int64_t scale = ViewScale, height = WindowSize.y;
    // One pixel is ViewScale / 10 board lengths, so 20 pixels at a scale of 50 are 100. Board y is
    // measured up from the window's lower edge, which makes the popup's top the larger y;
    // OrderRect puts the corners right afterwards.
    TRectangle under{ClampToInt32(ViewRect.x1 + PickRect.x1 * scale / 10),
                     ClampToInt32(ViewRect.y1 + (height - PickRect.y1) * scale / 10),
                     ClampToInt32(ViewRect.x1 + (int64_t{PickRect.x2} + 1) * scale / 10),
                     ClampToInt32(ViewRect.y1 + (height - PickRect.y2 + 1) * scale / 10)};
    OrderRect(under);
    vcl::TList found;
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (RectsOverlap(c->Rect, under)) found.Add(c);
    // The order counts from here on: the background wipes the popup, then the grid, the components
    // and the markers go on top of one another.
    CopyPen(canvas, ColorBackground);
    canvas.Brush().SetColor(ColorBackground);
    canvas.Brush().SetStyle(vcl::bsSolid);
    canvas.Rectangle(PickRect.x1, PickRect.y1, ClampToInt32(int64_t{PickRect.x2} + 1), ClampToInt32(int64_t{PickRect.y2} + 1));
    DrawGrid(under, canvas);
    for (const TCompRec* c : Items<TCompRec>(found)) {
        // Components are drawn whole, also where they reach beyond the popup, so the mode must be
        // copy; exclusive-or would wipe the parts still on screen.
        DrawComponent(canvas, c, 1, DrawMode::Copy);
        DrawComponent(canvas, c, BottomLayer, DrawMode::Copy);
    }
    DrawDrcMarkers(canvas);
}

}  // namespace tarnvell
