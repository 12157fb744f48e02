// Bitmaps and icons from BMP and ICO files and from the modules' resource
// tables, and drawing icons.
#include "platform/winapi/GdiObjects.h"
#include "platform/winapi/PngFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace win {

using namespace gdi;

namespace {

// 64 MiB, the most ReadWholeFile will hold in memory.
constexpr size_t kMaxFileBytes = size_t{64} << 20;
// About 134 million pixels, or 512 MiB at four bytes each. The check on width times height keeps a
// small header from asking for a huge raster.
constexpr int64_t kMaxPixels = int64_t{1} << 27;

// Reads in chunks until fread returns nothing. On failure errno tells the reason: fopen's own
// value, EFBIG or EIO. A file of exactly the limit is still accepted.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > kMaxFileBytes) {
            std::fclose(f);
            // Set after fclose, which may change errno itself.
            errno = EFBIG;
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) errno = EIO;
    return ok;
}

// A view of bytes owned elsewhere; the buffer must outlive it. U16 and U32 read little-endian
// values without a range check, so callers go through Has first.
struct Bytes {
    const uint8_t* p;
    size_t n;
    // Compares len with what is left instead of adding at + len, which could wrap round for large
    // values taken from a file.
    bool Has(size_t at, size_t len) const { return at <= n && len <= n - at; }
    uint32_t U16(size_t at) const { return p[at] | (p[at + 1] << 8); }
    uint32_t U32(size_t at) const {
        // The top byte is widened to unsigned first, since shifting a value of 0x80 or more by 24
        // would overflow a signed int.
        return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
    }
};

struct Dib {
    int32_t width = 0, height = 0;  // height of the picture, without an icon's mask
    bool bottomUp = true;
    uint32_t bpp = 0, compression = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::vector<uint32_t> palette;     // 0x00RRGGBB
    size_t end = 0;                    // first byte after header, masks and palette
};

// A DIB header at the start of `b`; an icon's header counts its mask rows.
bool ParseDib(const Bytes& b, bool icon, Dib& d) {
    if (!b.Has(0, 4)) return false;
    uint32_t size = b.U32(0);
    // The whole header is known to be present from here on, so the fixed offsets below need no
    // check beyond the size class they belong to.
    if (size < 12 || !b.Has(0, size)) return false;
    int64_t w, h;
    // The 12-byte header has 16-bit dimensions and no compression field, so compression keeps its
    // default of zero.
    if (size == 12) {
        w = b.U16(4);
        h = static_cast<int16_t>(b.U16(6));
        d.bpp = b.U16(10);
    } else {
        if (size < 40) return false;
        w = static_cast<int32_t>(b.U32(4));
        h = static_cast<int32_t>(b.U32(8));
        d.bpp = b.U16(14);
        d.compression = b.U32(16);
    }
    // The colour rows and the mask rows are counted together: an icon 32 pixels high has 64 in its
    // header.
    if (icon) h /= 2;
    // A negative height means that the rows are stored top to bottom. The 64-bit type lets even
    // the smallest 32-bit height be negated.
    d.bottomUp = h > 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return false;
    d.width = static_cast<int32_t>(w);
    d.height = static_cast<int32_t>(h);
    size_t at = size;
    if (d.compression == 3) {  // bit fields
        // Headers of 52 bytes or more carry the colour masks inside, at offset 40, and from 56
        // bytes an alpha mask too. A shorter header has three masks right behind it, so `at` moves
        // 12 bytes on to reach the palette.
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i) d.masks[i] = b.U32(40 + 4 * static_cast<size_t>(i));
        } else {
            if (!b.Has(at, 12)) return false;
            for (int i = 0; i < 3; ++i) d.masks[i] = b.U32(at + 4 * static_cast<size_t>(i));
            at += 12;
        }
    } else if (d.compression != 0) {
        return false;  // run-length and embedded formats are not read
    } else if (d.bpp == 16) {
        // Uncompressed 16-bit pixels hold five bits per colour with the top bit unused.
        d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
    } else if (d.bpp == 32) {
        d.masks[0] = 0xFF0000, d.masks[1] = 0xFF00, d.masks[2] = 0xFF, d.masks[3] = 0xFF000000;
    }
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32) return false;
    if (d.compression == 3 && d.bpp != 16 && d.bpp != 32) return false;
    size_t colours = 0;
    if (d.bpp <= 8) {
        uint32_t used = size >= 40 ? b.U32(32) : 0;
        // A count of zero means a full palette. Larger claims are capped at what an index can
        // reach: 200 entries at 4 bits per pixel become 16.
        colours = used ? std::min<size_t>(used, size_t{1} << d.bpp) : size_t{1} << d.bpp;
    }
    // Entries take three bytes after a 12-byte header and four after the others, where the fourth
    // is ignored.
    size_t entry = size == 12 ? 3 : 4;
    if (!b.Has(at, colours * entry)) return false;
    for (size_t i = 0; i < colours; ++i) {
        const uint8_t* e = b.p + at + i * entry;
        d.palette.push_back(e[0] | (e[1] << 8) | (static_cast<uint32_t>(e[2]) << 16));
    }
    d.end = at + colours * entry;
    return true;
}

// Cuts out the bits under a mask and scales them to 0..255. For mask 0x7C00 the shift is 10 and
// the width 5 bits, so a value of 31 gives 255 and 16 gives (16 * 255 + 15) / 31 = 132. Fields of
// eight bits or more lose their low bits instead. A zero mask returns early, as the search for its
// lowest bit would find none.
uint32_t Field(uint32_t v, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t bits = 0;
    while (shift + static_cast<int>(bits) < 32 && ((mask >> (shift + static_cast<int>(bits))) & 1)) ++bits;
    uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return x >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (x * 255 + max / 2) / max;
}

// Rows are padded to four bytes: five pixels at 24 bits are 120 bits, or 15 bytes, and take 16.
size_t Stride(int64_t width, uint32_t bpp) { return static_cast<size_t>((width * bpp + 31) / 32) * 4; }

// Pixels 0xAARRGGBB; `alpha` tells whether any pixel had alpha of its own.
bool DecodePixels(const Bytes& b, size_t offset, const Dib& d, Raster& out, bool& alpha) {
    size_t stride = Stride(d.width, d.bpp);
    // Covers the full pixel block at once, so the loops below read without further checks.
    if (!b.Has(offset, stride * static_cast<size_t>(d.height))) return false;
    out = Raster(d.width, d.height, 0);
    alpha = false;
    for (int32_t row = 0; row < d.height; ++row) {
        const uint8_t* src = b.p + offset + stride * static_cast<size_t>(row);
        uint32_t* dst = out.Row(d.bottomUp ? d.height - 1 - row : row);
        for (int32_t x = 0; x < d.width; ++x) {
            uint32_t px = 0xFF000000;
            size_t sx = static_cast<size_t>(x);
            if (d.bpp <= 8) {
                uint32_t index;
                // Within a byte the leftmost pixel sits in the highest bits: at 4 bits x = 0 takes
                // the upper half and x = 1 the lower, and at 1 bit x = 0 is the top bit.
                if (d.bpp == 8)
                    index = src[sx];
                else if (d.bpp == 4)
                    index = (src[sx / 2] >> (sx % 2 ? 0 : 4)) & 0xF;
                else
                    index = (src[sx / 8] >> (7 - sx % 8)) & 1;
                // An index beyond a short palette gives black instead of reading past its end.
                px |= index < d.palette.size() ? d.palette[index] : 0;
            } else if (d.bpp == 24) {
                px |= src[sx * 3] | (src[sx * 3 + 1] << 8) | (static_cast<uint32_t>(src[sx * 3 + 2]) << 16);
            } else {
                uint32_t v = d.bpp == 16 ? (src[sx * 2] | (src[sx * 2 + 1] << 8)) : Bytes{src, stride}.U32(sx * 4);
                px = (Field(v, d.masks[0]) << 16) | (Field(v, d.masks[1]) << 8) | Field(v, d.masks[2]);
                if (d.masks[3]) {
                    uint32_t a = Field(v, d.masks[3]);
                    // One nonzero value is enough. If the alpha bytes are zero throughout, `alpha`
                    // stays false and an icon takes its transparency from the mask instead.
                    if (a) alpha = true;
                    px |= a << 24;
                } else {
                    px |= 0xFF000000;
                }
            }
            dst[x] = px;
        }
    }
    return true;
}

// Clears the top byte, so bitmap pixels are 0x00RRGGBB whatever the source held there. The object
// is not marked stock.
HBITMAP BitmapFromRaster(Raster&& r) {
    for (uint32_t& p : r.pixels) p &= 0x00FFFFFF;
    auto o = std::make_shared<Object>();
    o->type = OBJ_BITMAP;
    o->raster = std::make_shared<Raster>(std::move(r));
    return AddObject(std::move(o));
}

HICON IconFromRaster(Raster&& r, bool shared) {
    auto o = std::make_shared<Object>();
    o->type = OBJ_ICON_STANDIN;
    // The stock mark is what makes DestroyIcon leave a shared icon alone.
    o->stock = shared;
    o->raster = std::make_shared<Raster>(std::move(r));
    return AddObject(std::move(o));
}

HBITMAP LoadBmpFile(const char* path) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) return 0;
    Bytes b{data.data(), data.size()};
    if (!b.Has(0, 14) || data[0] != 'B' || data[1] != 'M') {
        errno = EINVAL;
        return 0;
    }
    Dib d;
    Raster r;
    bool alpha;
    // The header is parsed from behind the 14-byte file header, but the pixel offset stored at
    // byte 10 counts from the start of the file, so DecodePixels gets the whole file.
    if (!ParseDib(Bytes{data.data() + 14, data.size() - 14}, false, d) || !DecodePixels(b, b.U32(10), d, r, alpha)) {
        errno = EINVAL;
        return 0;
    }
    return BitmapFromRaster(std::move(r));
}

// One image of an icon file: PNG, or a DIB followed by its mask.
bool DecodeIconImage(const Bytes& b, Raster& out) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.Has(0, 8) && std::memcmp(b.p, kPng, 8) == 0) return png::Decode(b.p, b.n, out);
    Dib d;
    bool alpha;
    if (!ParseDib(b, true, d) || !DecodePixels(b, d.end, d, out, alpha)) return false;
    // The mask follows the colour rows and has its own padding. At 32 by 32 with 4 bits, the
    // colours take 16 * 32 = 512 bytes and the mask 4 * 32 = 128. If the mask is cut short or
    // absent, the icon becomes fully opaque unless it has alpha of its own.
    size_t maskAt = d.end + Stride(d.width, d.bpp) * static_cast<size_t>(d.height);
    size_t maskStride = Stride(d.width, 1);
    bool hasMask = b.Has(maskAt, maskStride * static_cast<size_t>(d.height));
    for (int32_t row = 0; row < d.height; ++row) {
        uint32_t* dst = out.Row(d.bottomUp ? d.height - 1 - row : row);
        const uint8_t* m = hasMask ? b.p + maskAt + maskStride * static_cast<size_t>(row) : nullptr;
        for (int32_t x = 0; x < d.width; ++x) {
            if (alpha) continue;  // the picture's own alpha wins over the mask
            bool transparent = m && ((m[x / 8] >> (7 - x % 8)) & 1);
            // A set mask bit means transparent. The result goes into the alpha byte, which
            // DrawIcon blends by.
            dst[x] = (dst[x] & 0x00FFFFFF) | (transparent ? 0 : 0xFF000000);
        }
    }
    return true;
}

HICON LoadIcoFile(const char* path, int cx, int cy) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) return 0;
    Bytes b{data.data(), data.size()};
    // Wants a zero word, the type 1 for icons and at least one entry, with the whole
    // 16-byte-per-entry directory present, so the loop below can read entries unchecked.
    if (!b.Has(0, 6) || b.U16(0) != 0 || b.U16(2) != 1 || b.U16(4) == 0 || !b.Has(6, 16 * size_t{b.U16(4)})) {
        errno = EINVAL;
        return 0;
    }
    // The entry nearest the size asked for (32 by default), deepest first.
    int wantW = cx > 0 ? cx : 32, wantH = cy > 0 ? cy : 32;
    size_t best = 0;
    int64_t bestScore = -1;
    for (size_t i = 0; i < b.U16(4); ++i) {
        size_t e = 6 + 16 * i;
        // A size byte cannot hold 256, so the format writes it as 0.
        int w = data[e] ? data[e] : 256, h = data[e + 1] ? data[e + 1] : 256;
        // A pixel of size difference costs 1000 and missing depth 64 at most, so depth only breaks
        // ties in size. For 32 by 32, a 48 by 48 entry at 32 bits scores 32032 and loses to a 32
        // by 32 entry at 8 bits with 56. Equal scores keep the earlier entry.
        int64_t score = (int64_t{std::abs(w - wantW)} + std::abs(h - wantH)) * 1000 + (64 - std::min<int>(64, static_cast<int>(b.U16(e + 6))));
        if (bestScore < 0 || score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    size_t len = b.U32(best + 8), at = b.U32(best + 12);
    Raster r;
    // The decoder gets a view of this image alone, so its range checks stop at the image's end and
    // not at the file's.
    if (!b.Has(at, len) || !DecodeIconImage(Bytes{data.data() + at, len}, r)) {
        errno = EINVAL;
        return 0;
    }
    return IconFromRaster(std::move(r), false);
}

struct Resource {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // COLORREF, alpha in the high byte for icons
    HICON shared = 0;              // icons: the one handle LoadIcon gives
};

// A name below 0x10000 is an integer id and not a pointer, so it must not be read as text: id 101
// becomes "#101", and the string "#101" finds the same resource. Other names are matched without
// regard to ASCII case.
std::string ResourceName(const char* name) {
    auto id = reinterpret_cast<uintptr_t>(name);
    if (id < 0x10000) return "#" + std::to_string(id);
    std::string r = name;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

using ResourceTable = std::map<std::pair<HINSTANCE, std::string>, Resource>;
ResourceTable& Bitmaps() {
    static ResourceTable t;
    return t;
}
ResourceTable& Icons() {
    static ResourceTable t;
    return t;
}

// Copies the pixels, so the caller may free its own. Bad arguments are ignored without an error,
// and registering a name again replaces the earlier entry.
void Register(ResourceTable& table, HINSTANCE instance, const char* name, int width, int height, const uint32_t* pixels) {
    if (!name || !pixels || width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return;
    Resource r;
    r.width = width;
    r.height = height;
    r.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    auto key = std::make_pair(instance, ResourceName(name));
    // The old shared icon goes before the entry is overwritten, or its handle would be lost with
    // it. The next LoadIcon makes one from the new pixels.
    if (table.count(key) && table[key].shared) RemoveObject(table[key].shared);
    table[key] = std::move(r);
}

// The top byte is masked off before ToPixel, so it is not taken as part of the colour, and is put
// back afterwards for icons. An icon pixel registered with a zero top byte is therefore invisible.
Raster FromColorrefs(const Resource& r, bool withAlpha) {
    Raster out(r.width, r.height, 0);
    for (size_t i = 0; i < r.pixels.size(); ++i)
        out.pixels[i] = ToPixel(r.pixels[i] & 0x00FFFFFF) | (withAlpha ? (r.pixels[i] & 0xFF000000) : 0);
    return out;
}

}  // namespace

void Stub_RegisterBitmapResource(HINSTANCE instance, const char* name, int width, int height, const uint32_t* pixels) {
    Register(Bitmaps(), instance, name, width, height, pixels);
}

void Stub_RegisterIconResource(HINSTANCE instance, const char* name, int width, int height, const uint32_t* pixels) {
    Register(Icons(), instance, name, width, height, pixels);
}

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    if (!name) return 0;
    auto it = Bitmaps().find(std::make_pair(instance, ResourceName(name)));
    if (it == Bitmaps().end()) return 0;
    // A new bitmap on each call, so drawing into it changes neither the table nor bitmaps loaded
    // earlier.
    return BitmapFromRaster(FromColorrefs(it->second, false));
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    if (!name) return 0;
    auto it = Icons().find(std::make_pair(instance, ResourceName(name)));
    if (it == Icons().end()) return 0;
    // Made on first use and kept in the entry, so repeated loads return the same handle instead of
    // adding objects.
    if (!it->second.shared) it->second.shared = IconFromRaster(FromColorrefs(it->second, true), true);
    return it->second.shared;
}

HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags) {
    if (!name) return 0;
    if (flags & LR_LOADFROMFILE) {
        // An integer id cannot be a path.
        if (reinterpret_cast<uintptr_t>(name) < 0x10000) return 0;
        if (type == IMAGE_BITMAP) return LoadBmpFile(name);
        // The wanted size counts here alone; bitmaps and registered resources come back at their
        // own size.
        if (type == IMAGE_ICON) return LoadIcoFile(name, cx, cy);
        return 0;
    }
    if (type == IMAGE_BITMAP) return LoadBitmap(instance, name);
    if (type == IMAGE_ICON) return LoadIcon(instance, name);
    return 0;
}

BOOL DestroyIcon(HICON icon) {
    ObjectPtr o = FindObject(icon, OBJ_ICON_STANDIN);
    if (!o) return FALSE;
    // A shared icon from LoadIcon stays alive, and the call still reports success.
    if (!o->stock) RemoveObject(icon);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    Dc* d = FindDc(dc);
    ObjectPtr o = FindObject(icon, OBJ_ICON_STANDIN);
    if (!d || !o) return FALSE;
    raster::Target t = TargetOf(*d);
    const Raster& r = *o->raster;
    int64_t ox = d->DevX(x), oy = d->DevY(y);
    for (int32_t j = 0; j < r.height; ++j) {
        int64_t py = oy + j;
        // Tested before Row(py), which would otherwise be asked for a line outside the raster. The
        // column test follows per pixel, because a clip may consist of several rectangles.
        if (py < t.box.t || py >= t.box.b) continue;
        const uint32_t* src = r.Row(j);
        uint32_t* dst = t.raster->Row(py);
        for (int32_t i = 0; i < r.width; ++i) {
            int64_t px = ox + i;
            uint32_t a = src[i] >> 24;
            if (a == 0 || !t.Contains(px, py)) continue;
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t s = (src[i] >> shift) & 0xFF, v = (dst[px] >> shift) & 0xFF;
                // Blends a colour not yet multiplied by its alpha, with 127 added for rounding.
                // For s = 200, v = 100 and a = 128 this is (25600 + 12700 + 127) / 255 = 150; a =
                // 255 gives s exactly. The top byte of the result stays zero.
                out |= ((s * a + v * (255 - a) + 127) / 255) << shift;
            }
            dst[px] = out;
        }
    }
    return TRUE;
}

}  // namespace win
