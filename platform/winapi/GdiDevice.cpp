// Device contexts: window surfaces, memory contexts, and the drawing state.
#include "platform/winapi/GdiObjects.h"

#include "platform/winapi/Handles.h"

#include <algorithm>
#include <limits>
#include <map>

namespace win {

namespace gdi {
namespace {

// Owns the live contexts. A pointer taken from here stays valid while others are added or removed,
// and dies when its own entry is erased by ReleaseDC or DeleteDC.
std::map<HDC, std::unique_ptr<Dc>>& Dcs() {
    static std::map<HDC, std::unique_ptr<Dc>> dcs;
    return dcs;
}

// Pixels persist here between paints, keyed by window. The pointers are shared, so a context that
// is still open keeps its raster after ForgetSurface has dropped the entry.
std::map<HWND, std::shared_ptr<Raster>>& Surfaces() {
    static std::map<HWND, std::shared_ptr<Raster>> surfaces;
    return surfaces;
}

// The colour a window's surface starts with: its class background.
uint32_t BackgroundOf(HWND h) {
    WNDCLASS cls;
    std::string name = GetClassNameStr(h);
    if (!name.empty() && GetClassInfo(name.c_str(), &cls) && cls.hbrBackground != 0) {
        uint32_t b = cls.hbrBackground;
        // A class background is either a brush handle or a system colour index plus one, so that 0
        // can mean none. For example 6 gives index 5, the window colour, which is white. Handles
        // start well above this small range.
        if (b <= static_cast<uint32_t>(COLOR_MENUBAR) + 1) return ToPixel(GetSysColor(static_cast<int>(b) - 1));
        ObjectPtr brush = FindObject(b, OBJ_BRUSH);
        if (brush && brush->brushStyle == BS_SOLID) return ToPixel(brush->color);
    }
    return 0xFFFFFF;
}

// One 1x1 bitmap serves every new memory context. It is marked as stock, so DeleteObject leaves it
// in place and it does not count as a live object.
HGDIOBJ DefaultBitmap() {
    static HGDIOBJ h = 0;
    if (!h) {
        auto o = std::make_shared<Object>();
        o->type = OBJ_BITMAP;
        o->stock = true;
        o->raster = std::make_shared<Raster>(1, 1, 0);
        h = AddObject(std::move(o));
    }
    return h;
}

Dc* NewDc(HWND window, bool memory, std::shared_ptr<Raster> surface) {
    auto d = std::make_unique<Dc>();
    d->handle = detail::NewHandle();
    d->window = window;
    d->memory = memory;
    d->surface = std::move(surface);
    Dc* p = d.get();
    // The context must be in the map before the selections below, because SelectObject finds it by
    // handle. The memory flag must also be set by then, or the default bitmap would be refused.
    Dcs()[p->handle] = std::move(d);
    SelectObject(p->handle, GetStockObject(BLACK_PEN));
    SelectObject(p->handle, GetStockObject(WHITE_BRUSH));
    SelectObject(p->handle, GetStockObject(SYSTEM_FONT));
    if (memory) SelectObject(p->handle, DefaultBitmap());
    return p;
}

std::shared_ptr<Raster>& ScreenSurface() {
    static auto screen = std::make_shared<Raster>(1, 1, 0xFFFFFF);
    return screen;
}

// Stands for "unlimited" in a clip rectangle. Device coordinates are sums of three 32-bit values
// and stay far below 2^62, so intersecting with this rectangle changes nothing.
constexpr int64_t kFar = int64_t{1} << 62;

std::vector<Rect64> CurrentClip(const Dc& d) {
    if (d.state.clip) return *d.state.clip;
    return {Rect64{-kFar, -kFar, kFar, kFar}};
}

// Converts logical corners to device coordinates and orders them, since callers may pass them
// reversed. With a window origin of x = 10 and a viewport origin of 0, left 50 and right 20 become
// 40 and 10, then 10 to 40.
Rect64 DeviceRect(const Dc& d, int left, int top, int right, int bottom) {
    int64_t l = d.DevX(left), r = d.DevX(right), t = d.DevY(top), b = d.DevY(bottom);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return Rect64{l, t, r, b};
}

// Classifies the clip of the finished target rather than the stored list. Because it goes through
// TargetOf, changing a window context's clip also reports the window to the display.
int ClipKind(const Dc& d) {
    raster::Target t = TargetOf(d);
    if (t.clip.empty()) return NULLREGION;
    return t.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// The map keeps ownership. Callers must not hold the pointer across a call that may release the
// context.
Dc* FindDc(HDC h) {
    auto it = Dcs().find(h);
    return it == Dcs().end() ? nullptr : it->second.get();
}

int LiveDcCount() { return static_cast<int>(Dcs().size()); }

// Every target for a window context is reported to the display here, before any pixel changes. A
// null clip means the whole surface, whereas an empty list means that nothing may be drawn. The
// clip pointer refers into the context's own state.
raster::Target TargetOf(const Dc& dc) {
    if (!dc.memory && dc.window) detail::SurfaceDrawn(dc.window);
    return raster::MakeTarget(dc.Target(), dc.state.clip ? &*dc.state.clip : nullptr);
}

// On false `out` is left untouched and the caller should fill nothing. Background mode and colour
// matter only for hatched brushes, where OPAQUE also paints the gaps between the lines.
bool BrushPaint(const Dc& dc, const Object* brush, int rop2, raster::Paint& out) {
    if (!brush || brush->brushStyle == BS_NULL) return false;
    out = raster::Paint{};
    out.rop2 = rop2;
    out.color = ToPixel(brush->color);
    if (brush->brushStyle == BS_HATCHED) {
        out.hatch = brush->hatch;
        out.opaqueGaps = dc.state.bkMode == OPAQUE;
        out.gapColor = ToPixel(dc.state.bkColor);
    }
    return true;
}

std::shared_ptr<Raster> ExistingSurface(HWND h) {
    auto it = Surfaces().find(h);
    return it == Surfaces().end() ? nullptr : it->second;
}

std::shared_ptr<Raster> SurfaceOf(HWND h) {
    RECT client;
    // Checked before the map is touched, so a bad window leaves no empty entry behind.
    if (!GetClientRect(h, &client)) return nullptr;
    // This is a reference into the map, so the raster made below is stored as well as returned. An
    // existing raster is resized in place, which lets contexts that already share it see the new
    // size.
    std::shared_ptr<Raster>& s = Surfaces()[h];
    uint32_t fill = BackgroundOf(h);
    if (!s)
        s = std::make_shared<Raster>(client.right, client.bottom, fill);
    else
        s->Resize(client.right, client.bottom, fill);
    return s;
}

void Compose(uint32_t* base, int64_t stride, HWND h, int64_t ox, int64_t oy, const Rect64& clip,
             bool (*apart)(HWND)) {
    std::shared_ptr<Raster> s = SurfaceOf(h);
    if (!s) return;
    // All loops below run inside this intersection, so `clip` must lie within the buffer at
    // `base`. Children receive `area` as their clip and therefore cannot paint outside their
    // parent.
    Rect64 area = raster::Intersect(clip, Rect64{ox, oy, ox + s->width, oy + s->height});
    for (int64_t y = area.t; y < area.b; ++y) {
        const uint32_t* src = s->Row(y - oy);
        uint32_t* dst = base + y * stride;
        // The high byte is cleared, so only the colour reaches the destination.
        for (int64_t x = area.l; x < area.r; ++x) dst[x] = src[x - ox] & 0x00FFFFFF;
    }
    RECT self;
    GetWindowRect(h, &self);
    for (HWND c : detail::ChildWindows(h)) {
        // Skipping a child skips its whole subtree, because its own children are reached only
        // through the recursive call.
        if (!(GetWindowLongPtr(c, GWL_STYLE) & WS_VISIBLE) || (apart && apart(c))) continue;
        RECT r;
        GetWindowRect(c, &r);
        // The child's place is its screen offset from the parent, added to the parent's position.
        // With the parent at x = 100, the child at 130 and ox = 20, the child lands at 50.
        Compose(base, stride, c, ox + (r.left - self.left), oy + (r.top - self.top), area, apart);
    }
}

}  // namespace gdi

namespace detail {
void ForgetSurface(HWND h) { gdi::Surfaces().erase(h); }
}  // namespace detail

using namespace gdi;

// Each call makes a new context with default state, to be given back with ReleaseDC. Contexts of
// the same window share one surface, and window 0 means the screen.
HDC GetDC(HWND h) {
    if (h == 0) return NewDc(0, false, ScreenSurface())->handle;
    std::shared_ptr<Raster> s = SurfaceOf(h);
    if (!s) return 0;
    detail::SurfaceDrawn(h);
    return NewDc(h, false, std::move(s))->handle;
}

int ReleaseDC(HWND h, HDC dc) {
    (void)h;
    Dc* d = FindDc(dc);
    // Memory contexts are refused here and must be ended with DeleteDC.
    if (!d || d->memory) return 0;
    if (d->window) detail::SurfaceDrawn(d->window);
    Dcs().erase(dc);
    return 1;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
    if (!ps || !IsWindow(h)) return 0;
    *ps = PAINTSTRUCT{};
    RECT update;
    // The update area is read before ValidateRect clears it. Without one, rcPaint stays empty.
    bool needed = GetUpdateRect(h, &update, FALSE) != FALSE;
    ps->hdc = GetDC(h);
    ps->rcPaint = needed ? update : RECT{};
    bool erase = detail::TakeEraseRequest(h);
    ValidateRect(h, nullptr);
    // fErase tells the painter that the erase was asked for but not done.
    // What the erase does to the context's state (its clip) stays with it.
    if (erase && ps->hdc) {
        // Restoring to this exact level also drops any saves the erase handler left on the stack.
        int saved = SaveDC(ps->hdc);
        ps->fErase = SendMessage(h, WM_ERASEBKGND, ps->hdc, 0) == 0 ? TRUE : FALSE;
        RestoreDC(ps->hdc, saved);
    }
    return ps->hdc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    ReleaseDC(h, ps->hdc);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->window : 0;
}

// The new context draws on the shared 1x1 bitmap until the caller selects one of its own. The
// argument has no influence on the result.
HDC CreateCompatibleDC(HDC dc) {
    (void)dc;
    return NewDc(0, true, nullptr)->handle;
}

// Destroying the context also releases its references to selected objects, including those held by
// saved states.
BOOL DeleteDC(HDC dc) { return Dcs().erase(dc) ? TRUE : FALSE; }

int GetDeviceCaps(HDC dc, int index) {
    Dc* d = FindDc(dc);
    if (!d) return 0;
    Raster* r = d->Target();
    // The screen reports a fixed 1024 by 768, whatever the size of its raster. Other contexts
    // report the size of the raster they draw on.
    bool screen = !d->memory && d->window == 0;
    switch (index) {
        case HORZRES: return screen ? 1024 : (r ? r->width : 0);
        case VERTRES: return screen ? 768 : (r ? r->height : 0);
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        default: return 0;
    }
}

int SetROP2(HDC dc, int mode) {
    Dc* d = FindDc(dc);
    // Valid modes start at 1, so a return of 0 can only mean failure.
    if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = d->state.rop2;
    d->state.rop2 = mode;
    return old;
}

int GetROP2(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->state.rop2 : 0;
}

int SetBkMode(HDC dc, int mode) {
    Dc* d = FindDc(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->state.bkMode;
    d->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->state.bkMode : 0;
}

// The colour is stored as given. A system colour is resolved by ToPixel when it is used. Failure
// is CLR_INVALID because 0 is a valid colour, black.
COLORREF SetBkColor(HDC dc, COLORREF color) {
    Dc* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->state.bkColor;
    d->state.bkColor = color;
    return old;
}

COLORREF GetBkColor(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->state.bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    Dc* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->state.textColor;
    d->state.textColor = color;
    return old;
}

COLORREF GetTextColor(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->state.textColor : CLR_INVALID;
}

int SetPolyFillMode(HDC dc, int mode) {
    Dc* d = FindDc(dc);
    if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = d->state.polyFill;
    d->state.polyFill = mode;
    return old;
}

int GetPolyFillMode(HDC dc) {
    Dc* d = FindDc(dc);
    return d ? d->state.polyFill : 0;
}

// The point is stored as passed, without applying the origins. `old` may be null.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    if (old) *old = d->state.pos;
    d->state.pos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* p) {
    Dc* d = FindDc(dc);
    if (!d || !p) return FALSE;
    *p = d->state.pos;
    return TRUE;
}

namespace {

// The member pointer chooses between viewport and window origin, so both pairs of functions share
// this code. Only later conversions are affected: a clip already set is in device coordinates and
// stays where it is.
BOOL SetOrigin(HDC dc, POINT DcState::*which, int x, int y, POINT* old) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    if (old) *old = d->state.*which;
    d->state.*which = POINT{x, y};
    return TRUE;
}

BOOL GetOrigin(HDC dc, POINT DcState::*which, POINT* p) {
    Dc* d = FindDc(dc);
    if (!d || !p) return FALSE;
    *p = d->state.*which;
    return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return SetOrigin(dc, &DcState::viewportOrg, x, y, old); }
BOOL GetViewportOrgEx(HDC dc, POINT* p) { return GetOrigin(dc, &DcState::viewportOrg, p); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return SetOrigin(dc, &DcState::windowOrg, x, y, old); }
BOOL GetWindowOrgEx(HDC dc, POINT* p) { return GetOrigin(dc, &DcState::windowOrg, p); }

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    Dc* d = FindDc(dc);
    if (!d) return ERROR;
    Rect64 r = DeviceRect(*d, left, top, right, bottom);
    std::vector<Rect64> next;
    for (const Rect64& c : CurrentClip(*d)) {
        Rect64 i = raster::Intersect(c, r);
        if (!i.Empty()) next.push_back(i);
    }
    // If nothing overlaps, this stores an empty list, which blocks all drawing. It is not the same
    // as having no clip.
    d->state.clip = std::move(next);
    return ClipKind(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    Dc* d = FindDc(dc);
    if (!d) return ERROR;
    Rect64 r = DeviceRect(*d, left, top, right, bottom);
    std::vector<Rect64> next;
    // Each rectangle is replaced by its parts outside `r`. Cutting a hole out of the middle of one
    // leaves several pieces, so the clip can grow with each call.
    for (const Rect64& c : CurrentClip(*d)) raster::Subtract(c, r, next);
    d->state.clip = std::move(next);
    return ClipKind(*d);
}

// Regions exist only as a context's clip: only 0, which removes it, is taken.
int SelectClipRgn(HDC dc, HRGN region) {
    Dc* d = FindDc(dc);
    if (!d || region != 0) return ERROR;
    d->state.clip.reset();
    return ClipKind(*d);
}

int GetClipBox(HDC dc, RECT* r) {
    Dc* d = FindDc(dc);
    if (!d || !r) return ERROR;
    raster::Target t = TargetOf(*d);
    if (t.clip.empty()) {
        *r = RECT{};
        return NULLREGION;
    }
    // These undo DevX and DevY, since callers expect logical coordinates. With a viewport origin
    // of 5 and a window origin of 20, device x 0 becomes 15, and DevX(15) is 0 again.
    auto lx = [&](int64_t x) { return static_cast<int32_t>(x - d->state.viewportOrg.x + d->state.windowOrg.x); };
    auto ly = [&](int64_t y) { return static_cast<int32_t>(y - d->state.viewportOrg.y + d->state.windowOrg.y); };
    *r = RECT{lx(t.box.l), ly(t.box.t), lx(t.box.r), ly(t.box.b)};
    return t.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Returns the new depth, counted from 1, which RestoreDC accepts as a level. The copy shares
// ownership of the selected objects, so they outlive DeleteObject while saved.
int SaveDC(HDC dc) {
    Dc* d = FindDc(dc);
    if (!d) return 0;
    d->saved.push_back(d->state);
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    Dc* d = FindDc(dc);
    if (!d || saved == 0) return FALSE;
    // Positive values name a level and negative ones count back from the latest. With three saves,
    // -1 gives 3 - 1 + 1 = 3, the newest, and -3 gives level 1.
    int64_t level = saved > 0 ? saved : static_cast<int64_t>(d->saved.size()) + saved + 1;
    if (level < 1 || level > static_cast<int64_t>(d->saved.size())) return FALSE;
    d->state = d->saved[static_cast<size_t>(level - 1)];
    // Drops the restored level and all above it. The state has to be copied out first, as this
    // destroys it.
    d->saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

COLORREF Stub_GetSurfacePixel(HWND h, int x, int y) {
    // Uses the surface as it stands, so that looking at a pixel neither creates nor resizes it.
    std::shared_ptr<Raster> s = ExistingSurface(h);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    return ToColor(s->Row(y)[x]);
}

int Stub_GdiObjectCount() { return LiveObjectCount() + LiveDcCount(); }

}  // namespace win
