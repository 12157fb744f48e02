/*
 * Turns a LOGFONT into a usable font and measures and draws single-byte text with it. Font::Open
 * resolves the request to a font file through fontconfig, falling back on the DejaVu families,
 * then opens it with FreeType and derives pixel metrics, or uses fixed proportions when no face
 * can be had. Opened fonts are shared through a process-wide cache, and a font caches its glyphs
 * as they are first needed. Width and Draw both take their advances from GlyphOf, so measured and
 * drawn text agree.
 */
#include "platform/winapi/TextRender.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>

namespace win::text {

namespace {

// One FreeType instance, shared by the fonts that hold a face. FT_Done_FreeType destroys the faces
// still open, so it must not run before the last font is gone; shared ownership sees to that even
// during static destruction. When initialisation fails lib stays null and Font::Open goes without
// a face.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

std::shared_ptr<Library> Lib() {
    static std::shared_ptr<Library> lib = std::make_shared<Library>();
    return lib;
}

std::string Lower(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The style flags describe the face that was found, not the one asked for; Font::Open compares the
// two to decide what to synthesise.
struct Match {
    std::string file;
    int index = 0;
    bool bold = false, italic = false;
};

bool FontconfigReady() {
    // Fontconfig keeps allocations that only FcFini gives back.
    static bool ready = FcInit() == FcTrue && std::atexit(FcFini) == 0;
    return ready;
}

// The installed face of exactly that family closest to the style.
std::optional<Match> FindFamily(const std::string& family, bool bold, bool italic) {
    if (!FontconfigReady()) return std::nullopt;
    std::string want = Lower(family.c_str());
    // Slant outranks width in fontconfig's matching, so a condensed italic
    // could win over the plain face; such a match is retried upright.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first try asks for the full style, the second drops italic, the third drops bold too
        // and accepts any width. For a bold italic request whose italic is condensed, the second
        // try can return the upright bold face with italic false, and Font::Open then slants it.
        bool askItalic = italic && attempt == 0;
        bool askBold = bold && attempt < 2;
        FcPattern* pat = FcPatternCreate();
        if (!pat) return std::nullopt;
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, askBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, askItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* m = FcFontMatch(nullptr, pat, &result);
        FcPatternDestroy(pat);
        if (!m) return std::nullopt;
        // Fontconfig answers with some other family when the wanted one is not installed, so the
        // names of the result are compared. A face can carry several names, and one equal to the
        // request is enough. Without one, further tries are pointless and the caller moves on to
        // its next family.
        bool familyOk = false;
        FcChar8* s = nullptr;
        for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(s)) == want) familyOk = true;
        int width = FC_WIDTH_NORMAL, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, index = 0;
        FcBool outline = FcTrue;
        FcPatternGetInteger(m, FC_WIDTH, 0, &width);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        FcPatternGetBool(m, FC_OUTLINE, 0, &outline);
        FcChar8* file = nullptr;
        std::optional<Match> found;
        if (familyOk && outline && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
            (width == FC_WIDTH_NORMAL || attempt == 2)) {
            found = Match{reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD, slant != FC_SLANT_ROMAN};
        }
        FcPatternDestroy(m);
        if (!familyOk) return std::nullopt;
        if (found) return found;
    }
    return std::nullopt;
}

// Faces the stand-in falls back on, most fitting first.
// A face that is not installed ("Arial", "Times New Roman", "System") is drawn with a DejaVu face.
std::vector<std::string> FallbackFamilies(const std::string& requested) {
    std::string r = Lower(requested.c_str());
    std::vector<std::string> out;
    // "MS Sans Serif" contains both words and must count as sans, hence the second test.
    bool serif = r.find("serif") != std::string::npos && r.find("sans") == std::string::npos;
    if (serif || r.find("times") != std::string::npos || r.find("roman") != std::string::npos)
        out.push_back("DejaVu Serif");
    else if (r.find("courier") != std::string::npos || r.find("mono") != std::string::npos ||
             r.find("fixed") != std::string::npos)
        out.push_back("DejaVu Sans Mono");
    // Adds the families not yet listed: "Courier New" gives Sans Mono, Sans, Serif.
    for (const char* f : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

bool& FacesAvailable() {
    static bool available = true;
    return available;
}

std::optional<Match> Resolve(const LOGFONT& lf) {
    if (!FacesAvailable()) return std::nullopt;
    bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    std::string name = lf.lfFaceName;
    if (!name.empty())
        if (auto m = FindFamily(name, bold, italic)) return m;
    for (const std::string& f : FallbackFamilies(name))
        if (auto m = FindFamily(f, bold, italic)) return m;
    // Without fontconfig, the usual place of the DejaVu faces.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        if (FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            return Match{path, 0, false, false};
        }
    }
    return std::nullopt;
}

using CacheKey = std::tuple<std::string, int, long, bool, bool, bool, bool>;

// Keyed by the resolved file rather than the requested name, so two names that fall back on the
// same face share one font. The style flags in the key are the requested ones, because synthesis
// and the bars depend on them. Nothing removes an entry, so a font lives as long as the process.
std::map<CacheKey, std::shared_ptr<Font>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<Font>> cache;
    return cache;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

uint32_t CodePoint(uint8_t byte) {
    static const uint16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only this range needs the table: 0x85 takes entry 5, 0x2026. Other bytes equal their code
    // point, so 0xE9 stays 0xE9.
    if (byte >= 0x80 && byte < 0xA0) return k80[byte - 0x80];
    return byte;
}

// The body runs before the members are destroyed, so library_ still keeps FreeType alive while the
// face is closed.
Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::shared_ptr<Font> Font::Open(const LOGFONT& lf) {
    std::optional<Match> m = Resolve(lf);
    bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    // Replaced before the key is built, so heights 0 and 16 share an entry.
    long height = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    CacheKey key{m ? m->file : std::string(), m ? m->index : 0, height, bold, italic, lf.lfUnderline != 0,
                 lf.lfStrikeOut != 0};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;

    std::shared_ptr<Font> f(new Font());
    f->underline_ = lf.lfUnderline != 0;
    f->strikeOut_ = lf.lfStrikeOut != 0;
    std::shared_ptr<Library> lib = Lib();
    FT_Face face = nullptr;
    if (m && lib->lib && FT_New_Face(lib->lib, m->file.c_str(), m->index, &face) == 0) {
        // A bitmap-only face has no outline units to scale from, so it is dropped and the fixed
        // proportions below apply.
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    if (face) {
        f->library_ = lib;
        f->face_ = face;
        f->file_ = m->file;
        // Synthesised only when the face found lacks the style; thickening a face that is already
        // bold would double the effect.
        f->synthBold_ = bold && !m->bold;
        f->synthItalic_ = italic && !m->italic;
        double upem = face->units_per_EM;
        double winAscent = face->ascender, winDescent = -face->descender;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // FreeType marks an absent OS/2 table with version 0xFFFF. The sum is also tested because
        // it becomes a divisor below; the face's own ascender and descender stand in otherwise.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        // A negative height is the em size, a positive one the whole cell. With 2048 units per em,
        // ascent 1900 and descent 500, height 16 gives 16 * 2048 / 2400 = 13.65 pixels per em,
        // while -16 gives 16 and a cell of 15 + 4 = 19.
        double ppem = height < 0 ? static_cast<double>(-height) : height * upem / (winAscent + winDescent);
        // The size is in 1/64 points, and at 72 dpi a point is one pixel: 13.65 becomes 874.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
        f->scale_ = ppem / upem;
        Metrics& mt = f->metrics_;
        mt.ascent = Round(winAscent * f->scale_);
        // For a positive height the descent is the remainder, so the cell is exactly as tall as
        // requested; rounding both parts separately could miss by a pixel.
        mt.descent = height > 0 ? static_cast<int32_t>(height) - mt.ascent : Round(winDescent * f->scale_);
        mt.height = mt.ascent + mt.descent;
        mt.internalLeading = std::max(0, mt.height - Round(ppem));
        mt.maxCharWidth = Round(face->max_advance_width * f->scale_) + (f->synthBold_ ? 1 : 0);
        // FreeType measures upwards from the baseline, so an underline below it is negative; the
        // sign is turned because Draw adds this to a downward y.
        f->underlinePos_ = Round(-face->underline_position * f->scale_);
        f->underlineSize_ = std::max(1, Round(face->underline_thickness * f->scale_));
        if (os2 && os2->version != 0xFFFF) {
            f->strikePos_ = Round(os2->yStrikeoutPosition * f->scale_);
            f->strikeSize_ = std::max(1, Round(os2->yStrikeoutSize * f->scale_));
        } else {
            f->strikePos_ = Round(mt.ascent * 0.3);
        }
        // Must come after the size and the synthesis flags are set, because GlyphOf renders with
        // them and caches the result.
        mt.aveCharWidth = f->GlyphOf('x').advance;
    } else {
        // No face at all: fixed proportions, so that layout stays the same.
        double ppem = height < 0 ? static_cast<double>(-height) : height / 1.17;
        // The proportions 0.93 and 0.24 add up to the 1.17 used as divisor. Height 16 gives 13.68
        // pixels per em, ascent 13, descent 3 and an advance of 8 for every byte.
        Metrics& mt = f->metrics_;
        mt.ascent = Round(ppem * 0.93);
        mt.descent = height > 0 ? static_cast<int32_t>(height) - mt.ascent : Round(ppem * 0.24);
        mt.height = mt.ascent + mt.descent;
        mt.internalLeading = std::max(0, mt.height - Round(ppem));
        f->fixedAdvance_ = std::max(1, Round(ppem * 0.6));
        mt.aveCharWidth = mt.maxCharWidth = f->fixedAdvance_;
        f->underlinePos_ = std::max(1, Round(ppem * 0.1));
        f->strikePos_ = Round(mt.ascent * 0.3);
    }
    Cache()[key] = f;
    return f;
}

const Glyph& Font::GlyphOf(uint8_t byte) {
    auto it = glyphs_.find(byte);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!face_) {
        g.advance = fixedAdvance_;
        return glyphs_[byte] = g;
    }
    auto face = static_cast<FT_Face>(face_);
    // A character the face lacks gives index 0, the face's own missing-glyph shape, so it still
    // takes up room.
    FT_UInt index = FT_Get_Char_Index(face, CodePoint(byte));
    // Embedded bitmaps are refused because slanting and thickening here work on the outline. A
    // glyph that fails to load is cached too and not tried again.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (synthItalic_) FT_GlyphSlot_Oblique(slot);
        if (synthBold_) FT_GlyphSlot_Embolden(slot);
        // Read after thickening, which can widen the advance. It is in 1/64 pixels, and adding 32
        // rounds it: 544, or 8.5 pixels, gives 576 >> 6 = 9.
        g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int32_t>(bm.width);
            g.height = static_cast<int32_t>(bm.rows);
            g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            // Copied row by row because the pitch of FreeType's bitmap can exceed its width, while
            // alpha is packed without gaps.
            for (int32_t y = 0; y < g.height; ++y)
                std::memcpy(g.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width),
                            bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, static_cast<size_t>(g.width));
        }
    }
    return glyphs_[byte] = std::move(g);
}

int64_t Font::Width(const char* text, size_t length) {
    int64_t w = 0;
    for (size_t i = 0; i < length; ++i) w += GlyphOf(static_cast<uint8_t>(text[i])).advance;
    return w;
}

// y is the top of the text cell, not the baseline. When dx is given, its entries replace the glyph
// advances and it must hold one for each byte. clipTo narrows the target's own clip further and
// does not replace it.
void Font::Draw(const raster::Target& target, int64_t x, int64_t y, const char* text, size_t length, uint32_t color,
                const int* dx, const raster::Rect64* clipTo) {
    if (!target.raster || target.clip.empty()) return;
    auto inside = [&](int64_t px, int64_t py) {
        if (clipTo && (px < clipTo->l || px >= clipTo->r || py < clipTo->t || py >= clipTo->b)) return false;
        return target.Contains(px, py);
    };
    uint32_t cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
    int64_t baseline = y + metrics_.ascent;
    int64_t pen = x;
    if (face_) {
        for (size_t i = 0; i < length; ++i) {
            const Glyph& g = GlyphOf(static_cast<uint8_t>(text[i]));
            for (int32_t gy = 0; gy < g.height; ++gy) {
                int64_t py = baseline - g.top + gy;
                // Tested before Row is called, since Row computes a pointer from the row number
                // without checking it.
                if (py < target.box.t || py >= target.box.b) continue;
                uint32_t* row = target.raster->Row(py);
                for (int32_t gx = 0; gx < g.width; ++gx) {
                    uint32_t a = g.alpha[static_cast<size_t>(gy) * static_cast<size_t>(g.width) + static_cast<size_t>(gx)];
                    if (a == 0) continue;
                    int64_t px = pen + g.left + gx;
                    if (!inside(px, py)) continue;
                    uint32_t d = row[px];
                    // Weighted mean of text and background, with 127 added for rounding. Full
                    // coverage of 255 gives the text colour exactly; coverage 128 of 255 over 0
                    // gives 32767 / 255 = 128.
                    auto blend = [a](uint32_t src, uint32_t dst) { return (src * a + dst * (255 - a) + 127) / 255; };
                    row[px] = (blend(cr, (d >> 16) & 0xFF) << 16) | (blend(cg, (d >> 8) & 0xFF) << 8) | blend(cb, d & 0xFF);
                }
            }
            pen += dx ? dx[i] : g.advance;
        }
    } else {
        for (size_t i = 0; i < length; ++i) pen += dx ? dx[i] : fixedAdvance_;
    }
    // Underline and strike-out are drawn only with a face, as the glyphs are.
    if (!face_) return;
    auto bar = [&](int64_t top, int32_t size) {
        // Keeps the bar inside the cell: at height 16, a one-pixel bar due at row 16 is moved up
        // to row 15. It runs from x to the final pen position, so spaces are covered as well.
        top = std::min(top, y + metrics_.height - size);
        for (int64_t py = top; py < top + size; ++py)
            for (int64_t px = x; px < pen; ++px)
                if (inside(px, py)) target.raster->Row(py)[px] = color & 0x00FFFFFF;
    };
    if (underline_) bar(baseline + underlinePos_ - underlineSize_ / 2, underlineSize_);
    if (strikeOut_) bar(baseline - strikePos_ - strikeSize_ / 2, strikeSize_);
}

}  // namespace win::text

namespace win {
// Consulted only when a font is being opened, so fonts already held keep their faces. Fonts opened
// without faces have an empty file name in their cache key and do not mix with the others.
void Stub_SetFontFacesAvailable(bool available) { text::FacesAvailable() = available; }
}  // namespace win
