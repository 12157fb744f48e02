/*
 * Paints congestion cells by comparing a load with the cell capacity, which decides both the fill
 * colour and whether the overflow is written. The two full maps differ in the load they read and
 * the threshold from which they paint, and both go through the same cell routine. The update
 * instead follows the cells' Dirty flags, then restores the keep-outs and components that the
 * fills covered, using the components' marks to collect each one once.
 */
#include "addin/display/CongestionMap.h"

#include "addin/display/BoardPainter.h"
#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "platform/vcl/Graphics.h"

#include <cstdio>

namespace tarnvell {

// Colours hold red in the lowest byte, so 0x0000C4 is a dark red.
int32_t ColorCongested = 0x0000C4;
int32_t ColorNearlyCongested = 0x4080FF;
int32_t ColorQuiteCongested = 0x80FFFF;
int32_t ColorFairlyFree = 0xBFFFFF;

int32_t CongestionColor(int32_t value, int32_t capacity) {
    // The difference is taken in 64 bits so that extreme loads cannot wrap. With a capacity of 10,
    // loads 12, 10, 9 and 8 take the four colours in turn, and 7 gives the background.
    const int64_t d = int64_t{value} - capacity;
    if (d > 0) return ColorCongested;
    if (d == 0) return ColorNearlyCongested;
    if (d == -1) return ColorQuiteCongested;
    if (d == -2) return ColorFairlyFree;
    return ColorBackground;
}

std::string CongestionText(int32_t overflow, int32_t unrouted) {
    // Two numbers of at most 11 characters, the parentheses and the terminator need 25 bytes, so
    // nothing is cut off.
    char text[32];
    if (unrouted != 0)
        std::snprintf(text, sizeof text, "%2d(%2d)", overflow, unrouted);
    else
        std::snprintf(text, sizeof text, "%2d", overflow);
    return text;
}

void DrawCongestionCell(int32_t value, int32_t capacity, vcl::TCanvas& canvas, const TCongCell* cell) {
    if (!cell) return;
    const int64_t d = int64_t{value} - capacity;
    const int32_t fill = CongestionColor(value, capacity);
    vcl::TPen& pen = canvas.Pen();
    pen.SetMode(vcl::pmCopy);
    // One pixel whatever an overlay left, so that a cell stays inside its
    // rectangle.
    pen.SetWidth(0);
    pen.SetColor(fill);
    canvas.Brush().SetColor(fill);
    canvas.Brush().SetStyle(vcl::bsSolid);
    const TRectangle& r = cell->Rect;
    canvas.Rectangle(BoardToScreenX(r.x1), BoardToScreenY(r.y1), BoardToScreenX(r.x2), BoardToScreenY(r.y2));
    canvas.Brush().SetStyle(vcl::bsClear);
    vcl::TFont& font = canvas.Font();
    font.SetName("Arial");
    font.SetSize(10);
    font.SetStyle(vcl::TFontStyles{vcl::fsItalic});
    // The text takes the inverse of the fill to stand out: 0x0000C4 gives 0xFFFF3B. ColorToRGB
    // comes first because a system colour is an index, not a colour value.
    font.SetColor(vcl::ColorToRGB(fill) ^ 0xFFFFFF);
    if (d <= 0) return;
    const std::string text = CongestionText(ClampToInt32(d), cell->UnroutedCount);
    const TIntPoint c = RectCentre(r);
    const int32_t w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    canvas.TextOut(ClampToInt32(int64_t{BoardToScreenX(c.x)} - w / 2), ClampToInt32(int64_t{BoardToScreenY(c.y)} - h / 2),
                   text);
}

void DrawFanoutMap(vcl::TCanvas& canvas) {
    for (const TCongCell* cell : Items<TCongCell>(CongCellList))
        if (int64_t{cell->FanoutIndex} >= int64_t{CongCapacity} - 2)
            DrawCongestionCell(cell->FanoutIndex, CongCapacity, canvas, cell);
}

void DrawCongestionMap(vcl::TCanvas& canvas) {
    // The threshold is one below the last coloured step, so a load of 7 against 10 is still
    // painted, in the background colour.
    for (const TCongCell* cell : Items<TCongCell>(CongCellList))
        if (int64_t{cell->Value} >= int64_t{CongCapacity} - 3) DrawCongestionCell(cell->Value, CongCapacity, canvas, cell);
}

void UpdateCongestionMap(vcl::TCanvas& canvas) {
    vcl::TList onCells;
    // Marks left from earlier work would make the loop skip components that need drawing again.
    ClearAllCompMarks();
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        if (!cell->Dirty) continue;
        // No threshold applies here: a cell whose load has dropped must be painted over with the
        // background.
        DrawCongestionCell(cell->Value, CongCapacity, canvas, cell);
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            // The mark keeps a component lying on three dirty cells from being collected three
            // times.
            if (c->Mark || !RectsOverlap(c->Rect, cell->Rect)) continue;
            c->Mark = 1;
            onCells.Add(c);
        }
        DrawGrid(cell->Rect, canvas);
    }
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) cell->Dirty = 0;
    DrawKeepOuts(canvas);
    // Components are drawn only after all cells are filled, since a later cell would cover one
    // drawn earlier.
    for (const TCompRec* c : Items<TCompRec>(onCells)) {
        DrawComponent(canvas, c, 1, DrawMode::Copy);
        DrawComponent(canvas, c, BottomLayer, DrawMode::Copy);
    }
}

}  // namespace tarnvell
