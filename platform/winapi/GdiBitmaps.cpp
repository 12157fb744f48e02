// Bitmaps and the block transfers between device contexts.
#include "platform/winapi/GdiObjects.h"

#include <algorithm>
#include <cstring>

namespace win {

using namespace gdi;

namespace {

// Pixels a bitmap may have, so that sizes never overflow.
constexpr int64_t kMaxPixels = int64_t{1} << 27;

// Returns 0 for an empty or oversized bitmap. The product is taken in 64 bits, so it cannot wrap
// before the comparison; 16384 x 8192 is exactly the limit and still passes.
HBITMAP NewBitmap(int width, int height, bool dib, bool bottomUp) {
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return 0;
    auto o = std::make_shared<Object>();
    o->type = OBJ_BITMAP;
    o->raster = std::make_shared<Raster>(width, height, 0);
    o->raster->bottomUp = bottomUp;
    o->dib = dib;
    return AddObject(std::move(o));
}

// A ternary raster operation: bit k of the code is the result for the
// pattern, source and destination bits (k = 4p + 2s + d).
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    // Shortcuts for frequent codes; they give the same colour bits as the loop below.
    switch (code) {
        case 0xCC: return s;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0xF0: return p;
        case 0x5A: return (p ^ d) & 0x00FFFFFF;
        default: break;
    }
    // Each set bit of the code adds the pixels' bits where pattern, source and destination match
    // k. Code 0x88 has bits 3 and 7, (~p & s & d) | (p & s & d), which is s & d. The final mask
    // drops the high byte that the complements set.
    uint32_t r = 0;
    for (int k = 0; k < 8; ++k)
        if ((code >> k) & 1) r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    return r & 0x00FFFFFF;
}

// The source matters if flipping its bit in k changes the result, so bits 2, 3, 6, 7 are compared
// with 0, 1, 4, 5. 0xCC gives 0x33 against 0 and needs a source; 0xF0 gives 0x30 on both sides and
// needs none.
bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
// The same test for the pattern: the upper four bits against the lower four.
bool UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

struct PatternSource {
    bool ok = false;
    raster::Paint paint;
    uint32_t At(int64_t x, int64_t y) const {
        // A negative hatch means one plain colour everywhere.
        if (paint.hatch < 0 || raster::HatchBit(paint.hatch, x, y)) return paint.color;
        return paint.gapColor;
    }
};

// Passes R2_COPYPEN whatever mix the context has, since that mix does not apply to blits. The gaps
// of a hatch take the context's background colour.
PatternSource PatternOf(const Dc& d) {
    PatternSource p;
    p.ok = BrushPaint(d, d.state.brushObj.get(), R2_COPYPEN, p.paint);
    p.paint.gapColor = ToPixel(d.state.bkColor);
    return p;
}

// Maps destination pixel i of n onto source pixel of m, nearest neighbour.
int64_t MapIndex(int64_t i, int64_t n, int64_t m, bool mirror) {
    // Samples at the centre of the destination pixel, (i + 1/2) * m / n rounded down. Stretching 2
    // pixels to 4 reads 0, 0, 1, 1; shrinking 4 to 2 reads 1 and 3; equal sizes map each pixel to
    // itself. The 128-bit product leaves room for large extents.
    int64_t s = static_cast<int64_t>((static_cast<__int128>(2 * i + 1) * m) / (2 * n));
    return mirror ? m - 1 - s : s;
}

// The common walk of every transfer: destination pixels inside the clip,
// each with its source pixel when there is a source. `put` returns false to
// leave the pixel alone.
template <typename Put>
BOOL Transfer(HDC dstDc, int x, int y, int w, int h, HDC srcDc, int sx, int sy, int sw, int sh, bool needSource, Put put) {
    Dc* d = FindDc(dstDc);
    if (!d) return FALSE;
    Dc* s = needSource ? FindDc(srcDc) : nullptr;
    if (needSource && (!s || !s->Target())) return FALSE;
    int64_t dx = d->DevX(x), dy = d->DevY(y), dw = w, dh = h;
    bool mirrorX = false, mirrorY = false;
    // A negative extent runs leftwards from dx: 10 with width -4 covers 6 to 9. The flag is
    // toggled, not set, so negative extents on both sides cancel out and the copy is not mirrored.
    if (dw < 0) {
        dx += dw;
        dw = -dw;
        mirrorX = !mirrorX;
    }
    if (dh < 0) {
        dy += dh;
        dh = -dh;
        mirrorY = !mirrorY;
    }
    int64_t ssx = 0, ssy = 0, ssw = sw, ssh = sh;
    if (s) {
        ssx = s->DevX(sx);
        ssy = s->DevY(sy);
        if (ssw < 0) {
            ssx += ssw;
            ssw = -ssw;
            mirrorX = !mirrorX;
        }
        if (ssh < 0) {
            ssy += ssh;
            ssh = -ssh;
            mirrorY = !mirrorY;
        }
        if (ssw == 0 || ssh == 0) return TRUE;
    }
    if (dw == 0 || dh == 0) return TRUE;
    raster::Target t = TargetOf(*d);
    if (t.clip.empty()) return TRUE;
    // A copy of the source, should it be the destination itself.
    Raster srcCopy;
    const Raster* src = s ? s->Target() : nullptr;
    // Compares rasters, not context handles. Without the copy, an overlapping move would read
    // pixels that this walk has already overwritten.
    if (src && src == t.raster) {
        srcCopy = *src;
        src = &srcCopy;
    }
    // Only the part inside the clip's box is walked: with dx = -5 and a box starting at 0, i
    // starts at 5. MapIndex still gets the full extent, so clipping does not shift the stretched
    // image.
    int64_t i0 = std::max<int64_t>(0, t.box.l - dx), i1 = std::min<int64_t>(dw, t.box.r - dx);
    int64_t j0 = std::max<int64_t>(0, t.box.t - dy), j1 = std::min<int64_t>(dh, t.box.b - dy);
    for (int64_t j = j0; j < j1; ++j) {
        int64_t py = dy + j;
        int64_t qy = src ? ssy + MapIndex(j, dh, ssh, mirrorY) : 0;
        // Destination pixels whose source lies outside the source raster keep their value.
        if (src && (qy < 0 || qy >= src->height)) continue;
        uint32_t* row = t.raster->Row(py);
        const uint32_t* srow = src ? src->Row(qy) : nullptr;
        for (int64_t i = i0; i < i1; ++i) {
            int64_t px = dx + i;
            if (!t.Contains(px, py)) continue;
            uint32_t sv = 0;
            if (src) {
                int64_t qx = ssx + MapIndex(i, dw, ssw, mirrorX);
                if (qx < 0 || qx >= src->width) continue;
                // The high byte is dropped so that only colour reaches `put`; TransparentBlt
                // compares this value with its key.
                sv = srow[qx] & 0x00FFFFFF;
            }
            uint32_t out = 0;
            if (put(px, py, sv, row[px], out)) row[px] = out;
        }
    }
    return TRUE;
}

BOOL RopTransfer(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    // Bits 16 to 23 of the operation hold its truth table: SRCCOPY, 0x00CC0020, gives 0xCC.
    uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
    PatternSource pat;
    if (UsesPattern(code)) {
        Dc* d = FindDc(dst);
        if (!d) return FALSE;
        pat = PatternOf(*d);
        // No brush to paint with counts as success with nothing drawn.
        if (!pat.ok) return TRUE;
    }
    // The pattern is looked up at device coordinates, not relative to the rectangle, so hatches of
    // neighbouring transfers line up.
    return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, UsesSource(code),
                    [&](int64_t px, int64_t py, uint32_t s, uint32_t d, uint32_t& out) {
                        out = Rop3(code, pat.ok ? pat.At(px, py) : 0, s, d);
                        return true;
                    });
}

}  // namespace

// Always a 32-bit colour bitmap, also for a memory context, where the system would give a monochrome one.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    (void)dc;
    // A zero or negative size still yields a usable 1x1 bitmap, while an oversized one gives 0.
    if (width <= 0 || height <= 0) return NewBitmap(1, 1, false, false);
    return NewBitmap(width, height, false, false);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) return 0;
    HBITMAP h = NewBitmap(width, height, false, false);
    if (!h || !bits) return h;
    Raster& r = *FindObject(h, OBJ_BITMAP)->raster;
    auto* p = static_cast<const uint8_t*>(bits);
    // Rows of a device bitmap are padded to 16 bits.
    size_t rowBytes = bitsPerPixel == 1 ? ((static_cast<size_t>(width) + 15) / 16) * 2
                      : bitsPerPixel == 24 ? ((static_cast<size_t>(width) * 3 + 1) / 2) * 2
                                           : static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // For example, 17 pixels take 4 bytes at 1 bit each, and 3 pixels take 10 bytes at 24
        // bits.
        const uint8_t* row = p + rowBytes * static_cast<size_t>(y);
        uint32_t* out = r.Row(y);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte. The wider formats store blue,
            // green, red; the fourth byte of a 32-bit pixel is ignored.
            if (bitsPerPixel == 1)
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
            else if (bitsPerPixel == 24)
                out[x] = row[x * 3] | (row[x * 3 + 1] << 8) | (static_cast<uint32_t>(row[x * 3 + 2]) << 16);
            else
                out[x] = (row[x * 4] | (row[x * 4 + 1] << 8) | (static_cast<uint32_t>(row[x * 4 + 2]) << 16));
        }
    }
    return h;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
    (void)dc;
    (void)usage;
    (void)offset;
    // Cleared first, so every failure below leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    if (!info || section != 0) return 0;
    const BITMAPINFOHEADER& bh = info->bmiHeader;
    if (bh.biBitCount != 32 || bh.biCompression != BI_RGB || bh.biPlanes != 1 || bh.biHeight == 0) return 0;
    // Widened before negating, as the lowest 32-bit height has no positive counterpart; the next
    // check then refuses it.
    int64_t height = bh.biHeight < 0 ? -int64_t{bh.biHeight} : bh.biHeight;
    if (height > INT32_MAX) return 0;
    HBITMAP h = NewBitmap(bh.biWidth, static_cast<int>(height), true, bh.biHeight > 0);
    if (h && bits) *bits = FindObject(h, OBJ_BITMAP)->raster->pixels.data();
    return h;
}

// Equal extents on both sides make this an unscaled copy, and a negative one cancels its own
// mirroring.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return RopTransfer(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    return RopTransfer(dst, x, y, width, height, src, sx, sy, sw, sh, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
    // There is no source context here, so operations that read one are refused.
    if (UsesSource(code)) return FALSE;
    return RopTransfer(dc, x, y, width, height, 0, 0, 0, width, height, rop);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
                    UINT transparent) {
    // Unlike StretchBlt, this refuses negative extents instead of mirroring, and empty ones fail.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return FALSE;
    // A COLORREF keeps red in the low byte and a pixel keeps it in the third, so the key must be
    // converted before comparing.
    uint32_t key = ToPixel(transparent);
    return Transfer(dst, x, y, width, height, src, sx, sy, sw, sh, true,
                    [key](int64_t, int64_t, uint32_t s, uint32_t, uint32_t& out) {
                        out = s;
                        return s != key;
                    });
}

// Hands out the raster's own storage, not a copy: writes change the bitmap, and the pointer must
// not outlive it. Either size pointer may be null; neither is written for an unknown handle.
uint32_t* Stub_BitmapPixels(HBITMAP h, int* width, int* height) {
    ObjectPtr o = FindObject(h, OBJ_BITMAP);
    if (!o) return nullptr;
    if (width) *width = o->raster->width;
    if (height) *height = o->raster->height;
    return o->raster->pixels.data();
}

}  // namespace win
