/*
 * Maps handles to pens, brushes, fonts and bitmaps, and selects them into device contexts.
 * Creation functions build an Object and pass it to AddObject, and later calls reach it again
 * through FindObject. A context stores both the handle and a shared reference, so an object
 * deleted while selected loses its handle but can still be drawn with. Stock objects and system
 * colour brushes are made on first request, cached by index and kept for the rest of the run.
 */
#include "platform/winapi/GdiObjects.h"

#include "platform/winapi/Handles.h"

#include <cstring>
#include <map>

namespace win {

namespace gdi {
namespace {

std::map<HGDIOBJ, ObjectPtr>& Objects() {
    static std::map<HGDIOBJ, ObjectPtr> objects;
    return objects;
}

// The classic scheme, as COLORREF values.
constexpr COLORREF kSysColors[] = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3-D dark shadow
    0xC0C0C0,  // 3-D light
    0x000000,  // tooltip text
    0xE1FFFF,  // tooltip background
    0x000000,  // (unused)
    0x800000,  // hot-tracked item
    0xD08410,  // gradient of the active caption
    0xB5B5B5,  // gradient of the inactive caption
    0x800000,  // highlighted menu item
    0xC0C0C0,  // menu bar
};
// Taken from the table, whose position is the system colour index. Adding or removing an entry
// shifts the indices after it and moves the bounds checks along.
constexpr int kSysColorCount = static_cast<int>(sizeof(kSysColors) / sizeof(kSysColors[0]));

ObjectPtr NewPen(int style, int width, COLORREF color) {
    auto o = std::make_shared<Object>();
    o->type = OBJ_PEN;
    // An unknown style becomes a solid pen and a negative width becomes 0, so creating a pen does
    // not fail.
    o->penStyle = (style >= PS_SOLID && style <= PS_INSIDEFRAME) ? style : PS_SOLID;
    o->penWidth = width < 0 ? 0 : width;
    o->color = color;
    return o;
}

// Stores its arguments unchecked. Callers have to validate style and hatch first.
ObjectPtr NewBrush(UINT style, COLORREF color, int hatch) {
    auto o = std::make_shared<Object>();
    o->type = OBJ_BRUSH;
    o->brushStyle = style;
    o->color = color;
    o->hatch = hatch;
    return o;
}

ObjectPtr NewFont(const char* face, LONG height, LONG weight) {
    auto o = std::make_shared<Object>();
    o->type = OBJ_FONT;
    o->font.lfHeight = height;
    o->font.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters, which leaves the last byte for the terminator.
    std::strncpy(o->font.lfFaceName, face, LF_FACESIZE - 1);
    return o;
}

// The stock mark makes DeleteObject keep the entry and LiveObjectCount pass over it.
HGDIOBJ AddStock(ObjectPtr o) {
    o->stock = true;
    return AddObject(std::move(o));
}

}  // namespace

// For example 0x80000005 selects index 5 and gives white, while 0x02123456 becomes 0x123456. An
// index outside the table gives 0, black.
COLORREF Resolve(COLORREF c) {
    if ((c >> 24) == 0x80) return GetSysColor(static_cast<int>(c & 0xFF));
    return c & 0x00FFFFFF;
}

// The table takes a share in the object under a fresh handle. Handles come from the same source as
// those of contexts, so the two cannot collide.
HGDIOBJ AddObject(ObjectPtr o) {
    HGDIOBJ h = detail::NewHandle();
    Objects()[h] = std::move(o);
    return h;
}

// A handle of the wrong kind is treated like an unknown one. The result shares ownership, so the
// object stays alive for the caller even if its handle is deleted meanwhile.
ObjectPtr FindObject(HGDIOBJ h, DWORD type) {
    auto it = Objects().find(h);
    if (it == Objects().end()) return nullptr;
    if (type != 0 && it->second->type != type) return nullptr;
    return it->second;
}

// Unlike DeleteObject, this checks neither the stock mark nor the kind, so it also removes icons.
// An unknown handle is ignored.
void RemoveObject(HGDIOBJ h) { Objects().erase(h); }

int LiveObjectCount() {
    int n = 0;
    for (auto& [h, o] : Objects())
        if (!o->stock) ++n;
    return n;
}

}  // namespace gdi

using namespace gdi;

HPEN CreatePen(int style, int width, COLORREF color) { return AddObject(NewPen(style, width, color)); }

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return 0;
    // Only the x part of the width counts.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddObject(NewBrush(BS_SOLID, color, 0)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    return AddObject(NewBrush(BS_HATCHED, color, hatch));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    // The hatch field is read for hatched brushes only. Styles other than these three give 0.
    switch (brush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(brush->lbColor);
        case BS_NULL: return AddObject(NewBrush(BS_NULL, 0, 0));
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        default: return 0;
    }
}

// The width, escapement and orientation of the LOGFONT are kept but ignored when drawing.
HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    auto o = std::make_shared<Object>();
    o->type = OBJ_FONT;
    o->font = *font;
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(std::move(o));
}

// Repeated calls with one index return the same handle. Indices that share a font description
// still get separate objects, because the cache is keyed by index.
HGDIOBJ GetStockObject(int index) {
    static std::map<int, HGDIOBJ> stock;
    auto it = stock.find(index);
    if (it != stock.end()) return it->second;
    HGDIOBJ h = 0;
    switch (index) {
        case WHITE_BRUSH: h = AddStock(NewBrush(BS_SOLID, 0xFFFFFF, 0)); break;
        case LTGRAY_BRUSH: h = AddStock(NewBrush(BS_SOLID, 0xC0C0C0, 0)); break;
        case GRAY_BRUSH: h = AddStock(NewBrush(BS_SOLID, 0x808080, 0)); break;
        case DKGRAY_BRUSH: h = AddStock(NewBrush(BS_SOLID, 0x404040, 0)); break;
        case BLACK_BRUSH: h = AddStock(NewBrush(BS_SOLID, 0x000000, 0)); break;
        case NULL_BRUSH: h = AddStock(NewBrush(BS_NULL, 0, 0)); break;
        case WHITE_PEN: h = AddStock(NewPen(PS_SOLID, 0, 0xFFFFFF)); break;
        case BLACK_PEN: h = AddStock(NewPen(PS_SOLID, 0, 0x000000)); break;
        case NULL_PEN: h = AddStock(NewPen(PS_NULL, 0, 0)); break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT: h = AddStock(NewFont("Courier New", -13, FW_NORMAL)); break;
        case ANSI_VAR_FONT:
        case DEFAULT_GUI_FONT: h = AddStock(NewFont("MS Sans Serif", -11, FW_NORMAL)); break;
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT: h = AddStock(NewFont("System", 16, FW_BOLD)); break;
        // Returns at once, so an unknown index is not cached.
        default: return 0;
    }
    stock[index] = h;
    return h;
}

int GetObject(HGDIOBJ h, int size, void* out) {
    ObjectPtr o = FindObject(h, 0);
    if (!o) return 0;
    // With no buffer the result is the size needed. A buffer that is too small gets nothing and
    // yields 0, so a structure is not written in part.
    auto copy = [&](const auto& value) {
        int n = static_cast<int>(sizeof(value));
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, &value, sizeof(value));
        return n;
    };
    switch (o->type) {
        case OBJ_FONT: return copy(o->font);
        case OBJ_PEN: {
            LOGPEN p;
            p.lopnStyle = static_cast<UINT>(o->penStyle);
            p.lopnWidth.x = o->penWidth;
            p.lopnColor = o->color;
            return copy(p);
        }
        case OBJ_BRUSH: {
            LOGBRUSH b;
            b.lbStyle = o->brushStyle;
            b.lbColor = o->color;
            b.lbHatch = static_cast<uintptr_t>(o->hatch);
            return copy(b);
        }
        case OBJ_ICON_STANDIN:
        case OBJ_BITMAP: {
            BITMAP b;
            b.bmWidth = o->raster->width;
            b.bmHeight = o->raster->height;
            b.bmWidthBytes = o->raster->width * 4;
            // Only DIB bitmaps expose their pixels. The pointer leads into the raster's own
            // storage and must not be used once that is gone or reallocated.
            b.bmBits = o->dib ? o->raster->pixels.data() : nullptr;
            return copy(b);
        }
        default: return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h) {
    // Contexts are looked up first, since they live in a table of their own.
    if (FindDc(h)) return FindDc(h)->memory ? DWORD{OBJ_MEMDC} : DWORD{OBJ_DC};
    ObjectPtr o = FindObject(h, 0);
    // Icons share the object table but are reported as no drawing object.
    if (!o || o->type == OBJ_ICON_STANDIN) return 0;
    return o->type;
}

// The object's type decides which slot is replaced, and the previous handle is returned so the
// caller can put it back. Handle and reference must change together, because drawing uses the
// reference while callers see the handle. The first selection into a new context returns 0.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ h) {
    Dc* d = FindDc(dc);
    ObjectPtr o = FindObject(h, 0);
    if (!d || !o) return 0;
    DcState& s = d->state;
    HGDIOBJ old = 0;
    switch (o->type) {
        case OBJ_PEN:
            old = s.pen;
            s.pen = h;
            s.penObj = o;
            return old;
        case OBJ_BRUSH:
            old = s.brush;
            s.brush = h;
            s.brushObj = o;
            return old;
        case OBJ_FONT:
            old = s.font;
            s.font = h;
            s.fontObj = o;
            return old;
        case OBJ_BITMAP:
            // Window and screen contexts draw on their own surface, so a bitmap fits only a memory
            // context.
            if (!d->memory) return 0;
            old = s.bitmap;
            s.bitmap = h;
            s.bitmapObj = o;
            return old;
        default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    Dc* d = FindDc(dc);
    if (!d) return 0;
    switch (type) {
        case OBJ_PEN: return d->state.pen;
        case OBJ_BRUSH: return d->state.brush;
        case OBJ_FONT: return d->state.font;
        // Stays 0 for window and screen contexts, as SelectObject accepts no bitmap for them.
        case OBJ_BITMAP: return d->state.bitmap;
        default: return 0;
    }
}

BOOL DeleteObject(HGDIOBJ h) {
    ObjectPtr o = FindObject(h, 0);
    if (!o || o->type == OBJ_ICON_STANDIN) return FALSE;
    // Deleting a stock object reports success but changes nothing, which keeps the cached stock
    // handles valid. For others only the table's share is dropped, and contexts that selected the
    // object keep theirs.
    if (!o->stock) Objects().erase(h);
    return TRUE;
}

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return 0;
    return kSysColors[index];
}

// One brush is kept for each index. It is added as stock so that a caller's DeleteObject cannot
// leave a dead handle in this cache.
HBRUSH GetSysColorBrush(int index) {
    static std::map<int, HBRUSH> brushes;
    if (index < 0 || index >= kSysColorCount) return 0;
    auto it = brushes.find(index);
    if (it != brushes.end()) return it->second;
    HBRUSH h = AddStock(NewBrush(BS_SOLID, kSysColors[index], 0));
    brushes[index] = h;
    return h;
}

}  // namespace win
