// The drawing services' own bookkeeping: the objects behind pen, brush, font,
// bitmap and icon handles, and the device contexts with their state. Shared
// by the sources of the drawing services only.
#pragma once

#include "platform/winapi/Gdi.h"
#include "platform/winapi/Raster.h"

#include <memory>
#include <optional>
#include <vector>

namespace win::text {
class Font;
}

namespace win::gdi {

using raster::Raster;
using raster::Rect64;

constexpr DWORD OBJ_ICON_STANDIN = 0x100;  // icons are no drawing object of the system

// System colours (high byte 0x80) resolved; the high byte dropped otherwise.
COLORREF Resolve(COLORREF c);
inline uint32_t ToPixel(COLORREF c) {
    c = Resolve(c);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColor(uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

struct Object {
    DWORD type = 0;
    bool stock = false;
    // pen
    int penStyle = PS_SOLID;
    int penWidth = 0;
    // pen and brush
    COLORREF color = 0;
    // brush
    UINT brushStyle = BS_SOLID;
    int hatch = 0;
    // font
    LOGFONT font;
    std::shared_ptr<text::Font> face;  // opened on first use
    // bitmap and icon (an icon's pixels carry alpha in the high byte)
    std::shared_ptr<Raster> raster;
    bool dib = false;
};
using ObjectPtr = std::shared_ptr<Object>;

HGDIOBJ AddObject(ObjectPtr o);
ObjectPtr FindObject(HGDIOBJ h, DWORD type);  // type 0: any kind
void RemoveObject(HGDIOBJ h);
int LiveObjectCount();  // not counting stock objects
int LiveDcCount();
std::shared_ptr<text::Font> FaceOf(Object& font);

struct DcState {
    HGDIOBJ pen = 0, brush = 0, font = 0, bitmap = 0;
    ObjectPtr penObj, brushObj, fontObj, bitmapObj;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    int polyFill = ALTERNATE;
    POINT pos;
    POINT viewportOrg;
    POINT windowOrg;
    std::optional<std::vector<Rect64>> clip;  // device coordinates; none: the whole surface
};

struct Dc {
    HDC handle = 0;
    HWND window = 0;
    bool memory = false;
    std::shared_ptr<Raster> surface;  // window and screen contexts
    DcState state;
    std::vector<DcState> saved;

    Raster* Target() const {
        if (memory) return state.bitmapObj ? state.bitmapObj->raster.get() : nullptr;
        return surface.get();
    }
    int64_t DevX(int64_t x) const { return x - state.windowOrg.x + state.viewportOrg.x; }
    int64_t DevY(int64_t y) const { return y - state.windowOrg.y + state.viewportOrg.y; }
};

Dc* FindDc(HDC h);
raster::Target TargetOf(const Dc& dc);
// Brush as a paint for fills; false for the null brush.
bool BrushPaint(const Dc& dc, const Object* brush, int rop2, raster::Paint& out);

// A window's surface, made or resized to its client area.
std::shared_ptr<Raster> SurfaceOf(HWND h);
std::shared_ptr<Raster> ExistingSurface(HWND h);
// Lays the window's surface and those of its visible children, in z-order,
// onto the pixels at `base` (`stride` pixels a row) at (ox, oy), within
// `clip`; children for which `apart` answers true are left out (a display
// shows them in windows of their own).
void Compose(uint32_t* base, int64_t stride, HWND h, int64_t ox, int64_t oy, const Rect64& clip,
             bool (*apart)(HWND));

}  // namespace win::gdi
