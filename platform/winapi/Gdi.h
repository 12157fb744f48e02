// Drawing services of the stand-in system: device contexts, pens, brushes,
// fonts, bitmaps and icons, with the names and meanings of the system's own
// drawing API (the classic device rules: a line leaves out its last pixel, a
// rectangle or ellipse its right column and bottom row).
//
// Every device context draws into a 32-bit raster: a window's own surface
// (its client area, made or resized when a context is taken), a bitmap
// selected into a memory context, or a 1x1 screen stand-in for GetDC(0).
// Coordinates and clipping are computed in 64 bits, so points far outside a
// raster clip as they should. Text is drawn with FreeType from faces found
// through fontconfig.
//
// Where this differs from the system:
// - Colours with the high byte 0x80 name system colours (index in the low
//   byte) wherever a COLORREF is taken, as the class library's colours do.
// - Bitmaps are always 32 bits a pixel; CreateCompatibleBitmap gives a colour
//   bitmap even for a memory context, and BITMAP reports 32 bits.
// - A shape drawn with the null pen fills the same pixels as with a pen.
// - Styled (dashed, dotted) pens are dashed on lines, polylines, polygons and
//   rectangles; ellipses, arcs and rounded rectangles draw them solid. Pens
//   wider than one pixel are always solid, round-ended and round-joined.
// - Regions exist only as the clip of a context: SelectClipRgn takes 0.
// - LOGFONT's width, escapement and orientation are ignored.
// - Without any usable face, text draws nothing but is measured with fixed
//   metrics from the height: ascent 0.93 and descent 0.24 of the character
//   height, every character 0.6 of it wide (rounded).
#pragma once

#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

using COLORREF = uint32_t;
using HGDIOBJ = uint32_t;
using HDC = uint32_t;
using HPEN = uint32_t;
using HBRUSH = uint32_t;
using HFONT = uint32_t;
using HBITMAP = uint32_t;
using HICON = uint32_t;
using HRGN = uint32_t;
using LONG = int32_t;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// ---------------------------------------------------------------- objects
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6 };
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

enum : DWORD { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_MEMDC = 10 };

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uintptr_t lbHatch = 0;
};

constexpr int LF_FACESIZE = 32;
enum : LONG { FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900 };
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1 };
enum : BYTE { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30 };

struct LOGFONT {
    LONG lfHeight = 0;  // < 0: character height in pixels; > 0: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x1F;
    BYTE tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = ANSI_CHARSET;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;  // the pixels of a DIB section, else null
};

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HGDIOBJ GetStockObject(int index);
// LOGFONT for fonts, BITMAP for bitmaps and icons (their size), LOGPEN for
// pens, LOGBRUSH for brushes; the bytes written, 0 for an unknown handle. A
// null buffer asks the size.
int GetObject(HGDIOBJ h, int size, void* out);
DWORD GetObjectType(HGDIOBJ h);
// A bitmap, pen, brush or font; the previous one, 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// A deleted object still selected into a context lives on there until it is
// replaced; stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ h);

// ---------------------------------------------------------------- system colours
enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
};
// The classic scheme; 0 for an index outside it.
DWORD GetSysColor(int index);
// A brush of the system colour, owned by the system (DeleteObject ignores it).
HBRUSH GetSysColorBrush(int index);

// ---------------------------------------------------------------- device contexts
struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// The window's own surface, origin at its client's top left, clipped to the
// client area; GetDC(0) gives a context on a 1x1 stand-in for the screen.
HDC GetDC(HWND h);
int ReleaseDC(HWND h, HDC dc);
// Validates the window; rcPaint is the client area when it needed painting.
// A window invalidated with erasing gets WM_ERASEBKGND with the paint's
// context first; fErase is set when it left the background alone (answered 0).
HDC BeginPaint(HWND h, PAINTSTRUCT* ps);
BOOL EndPaint(HWND h, const PAINTSTRUCT* ps);
HWND WindowFromDC(HDC dc);
// A memory context with a 1x1 bitmap selected until another one is.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSX = 88, LOGPIXELSY = 90 };
int GetDeviceCaps(HDC dc, int index);  // 96 pixels an inch, 32 bits

// ---------------------------------------------------------------- state
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// The mix applies to pen strokes and to the brush interiors of Rectangle,
// Ellipse, RoundRect and Polygon; never to text, FillRect or blits.
int SetROP2(HDC dc, int mode);  // the previous mode, 0 for a bad one
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* p);
// Device point = logical point - window origin + viewport origin.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* p);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* p);

// Clip rectangles are logical; the result is the kind of clip left.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);  // 0 resets the clip to the whole surface
int GetClipBox(HDC dc, RECT* r);

// The state of the context pushed; RestoreDC(dc, -1) pops the last one,
// RestoreDC(dc, n) goes back to the state that SaveDC numbered n.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// ---------------------------------------------------------------- drawing
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// Counter-clockwise on the screen from the radial through (xs, ys) to the
// radial through (xe, ye), on the ellipse that Ellipse would draw in the box;
// radials in the same direction give the whole ellipse.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
// Brush fills of [left, right) x [top, bottom); a brush may also be a system
// colour index plus one, as the system allows.
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clip

// ---------------------------------------------------------------- text
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
// The text's cell has its top left at (x, y); in OPAQUE mode the cell is
// filled with the background colour first. Bytes are Windows-1252.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
// ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED
// clips the text to it.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, const char* text, UINT length, const int* dx);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);

// ---------------------------------------------------------------- bitmaps
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // < 0: rows top-down
    WORD biPlanes = 1;
    WORD biBitCount = 32;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    DWORD bmiColors[1] = {};
};
enum : UINT { DIB_RGB_COLORS = 0, BI_RGB = 0 };

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // black
// Bits of 1 (rows padded to 16 bits; a set bit is white), 24 or 32 bits a
// pixel (0x00RRGGBB); null bits give a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32 bits a pixel, BI_RGB only; *bits points at the pixels (0x00RRGGBB),
// bottom-up or top-down as biHeight says, valid while the bitmap lives.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// Any ternary raster operation of the system; pattern operations use the
// selected brush (nothing with the null brush).
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Copies, stretched, every source pixel that is not the transparent colour.
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
                    UINT transparent);

enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };
enum : UINT { LR_DEFAULTCOLOR = 0, LR_LOADFROMFILE = 0x0010, LR_DEFAULTSIZE = 0x0040 };
// From a BMP or ICO file with LR_LOADFROMFILE, else from the instance's
// resource table; 0 when the file is missing or not understood.
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
// A new bitmap from the instance's named bitmaps, 0 for an unknown name.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);  // 0 for an unknown name
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ---------------------------------------------------------------- stand-in hooks
// A module's named resources, registered when it loads (names ignore case).
// Pixels are COLORREF values, rows top-down; an icon's pixels also carry
// alpha in the high byte (0 transparent, 255 opaque).
void Stub_RegisterBitmapResource(HINSTANCE instance, const char* name, int width, int height, const uint32_t* pixels);
void Stub_RegisterIconResource(HINSTANCE instance, const char* name, int width, int height, const uint32_t* pixels);

// A pixel of the window's surface (COLORREF), CLR_INVALID outside it or when
// the window has none yet.
COLORREF Stub_GetSurfacePixel(HWND h, int x, int y);
// The pixels of a bitmap (0x00RRGGBB, rows of `width`, top-down except in a
// bottom-up DIB section), null for an unknown handle.
uint32_t* Stub_BitmapPixels(HBITMAP h, int* width, int* height);
// The font file that a font draws with; empty when no face could be had.
std::string Stub_FontFile(HFONT h);
// With false, fonts opened from then on find no face at all (the fixed
// metrics above), as on a machine without fonts.
void Stub_SetFontFacesAvailable(bool available);
int Stub_GdiObjectCount();  // pens, brushes, fonts, bitmaps, icons and contexts alive

// PNG files. The window is composed with its visible child windows on top,
// recursively, later children over earlier ones. Failures give false with
// errno set (the file's own error, or EINVAL for a file that is not a PNG or
// a handle that is not a window or bitmap); a failed write leaves no file.
bool Stub_WriteWindowPng(HWND h, const std::string& path);
bool Stub_WriteBitmapPng(HBITMAP h, const std::string& path);
// Pixels as COLORREF values, rows top-down.
bool Stub_ReadPng(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels);

}  // namespace win
