// Text through a device context: the selected font, colours and mode.
#include "platform/winapi/GdiObjects.h"
#include "platform/winapi/TextRender.h"

#include <cstring>

namespace win {

namespace gdi {

// The opened face is stored in the object, so all contexts that select the same font share it and
// it is opened once.
std::shared_ptr<text::Font> FaceOf(Object& font) {
    if (!font.face) font.face = text::Font::Open(font.font);
    return font.face;
}

}  // namespace gdi

using namespace gdi;

namespace {

// The plain pointer stays valid because the context holds the font object, which in turn holds the
// face. Null means that no font object is selected or that no face was obtained.
text::Font* FontOf(const Dc& d) {
    Object* o = d.state.fontObj.get();
    return o ? FaceOf(*o).get() : nullptr;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, const char* text, UINT length, const int* dx) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    text::Font* f = FontOf(*d);
    if (!f) return FALSE;
    // A null text counts as empty, so the call can still be used just to fill the rectangle.
    if (!text) length = 0;
    raster::Target t = TargetOf(*d);
    // Logical to device coordinates is a pure shift: x 10 with window origin 5 and viewport origin
    // 20 becomes 25.
    int64_t dxStart = d->DevX(x), dyStart = d->DevY(y);
    Rect64 rect;
    if (r) rect = Rect64{d->DevX(r->left), d->DevY(r->top), d->DevX(r->right), d->DevY(r->bottom)};
    raster::Paint bk;
    bk.color = ToPixel(d->state.bkColor);
    // This fill depends on the option alone, not on the background mode. It has to come before the
    // glyphs, or it would cover them.
    if (r && (options & ETO_OPAQUE)) raster::FillRect(t, rect, bk);
    int64_t width = 0;
    // Explicit advances replace the font's own widths, so the background cell must be as wide as
    // their sum: 7, 8 and 6 give 21.
    if (dx)
        for (UINT i = 0; i < length; ++i) width += dx[i];
    else
        width = f->Width(text, length);
    const Rect64* clipTo = r && (options & ETO_CLIPPED) ? &rect : nullptr;
    if (d->state.bkMode == OPAQUE) {
        Rect64 cell{dxStart, dyStart, dxStart + width, dyStart + f->metrics().height};
        // The cell gets the same clipping as the glyphs, so the background does not spill outside
        // the rectangle.
        raster::FillRect(t, clipTo ? raster::Intersect(cell, *clipTo) : cell, bk);
    }
    f->Draw(t, dxStart, dyStart, text, length, ToPixel(d->state.textColor), dx, clipTo);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    if (length < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
    Dc* d = FindDc(dc);
    if (!d || !size || length < 0 || (!text && length > 0)) return FALSE;
    text::Font* f = FontOf(*d);
    if (!f) return FALSE;
    // No scaling lies between logical and device units, so the font's width can be returned as it
    // is.
    size->cx = static_cast<int32_t>(f->Width(text, static_cast<size_t>(length)));
    size->cy = f->metrics().height;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    Dc* d = FindDc(dc);
    if (!d || !tm) return FALSE;
    text::Font* f = FontOf(*d);
    if (!f) return FALSE;
    const text::Metrics& m = f->metrics();
    // Sizes below come from the opened face, while weight, style flags and character set repeat
    // what the caller asked for when creating the font.
    const LOGFONT& lf = d->state.fontObj->font;
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmCharSet = lf.lfCharSet;
    // The low bit set means a variable pitch, as the system has it.
    bool mono = f->file().find("Mono") != std::string::npos;
    tm->tmPitchAndFamily = static_cast<BYTE>((mono ? FF_MODERN : FF_SWISS) | (mono ? 0 : 1) | 0x04 /* TrueType */);
    return TRUE;
}

// Opens the face if nothing has drawn with it yet, so asking for the file name can itself load the
// font.
std::string Stub_FontFile(HFONT h) {
    ObjectPtr o = FindObject(h, OBJ_FONT);
    if (!o) return std::string();
    return FaceOf(*o)->file();
}

}  // namespace win
