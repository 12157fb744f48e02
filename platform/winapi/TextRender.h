// Text for the drawing services: faces found through fontconfig, glyphs
// rendered by FreeType in grey levels, measured and drawn from the same
// hinted advances so that what is measured is what is drawn.
#pragma once

#include "platform/winapi/Gdi.h"
#include "platform/winapi/Raster.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win::text {

struct Metrics {
    int32_t height = 0, ascent = 0, descent = 0;
    int32_t internalLeading = 0, externalLeading = 0;
    int32_t aveCharWidth = 0, maxCharWidth = 0;
};

struct Glyph {
    int32_t advance = 0;
    int32_t left = 0, top = 0;  // bitmap origin from the pen position on the baseline
    int32_t width = 0, height = 0;
    std::vector<uint8_t> alpha;  // grey levels, rows top-down
};

struct Face;

class Font {
public:
    // A font for the description, falling back to DejaVu faces where the
    // face is not installed; never null (without any face it only measures).
    static std::shared_ptr<Font> Open(const LOGFONT& lf);
    ~Font();

    const Metrics& metrics() const { return metrics_; }
    const std::string& file() const { return file_; }
    int64_t Width(const char* text, size_t length);
    // (x, y) is the top left of the text's cell, in device pixels.
    void Draw(const raster::Target& target, int64_t x, int64_t y, const char* text, size_t length, uint32_t color,
              const int* dx, const raster::Rect64* clipTo);

private:
    Font() = default;
    const Glyph& GlyphOf(uint8_t byte);

    std::shared_ptr<void> library_;
    void* face_ = nullptr;  // FT_Face
    std::string file_;
    bool synthBold_ = false, synthItalic_ = false;
    bool underline_ = false, strikeOut_ = false;
    double scale_ = 0;     // pixels per font unit
    int32_t fixedAdvance_ = 0;  // without a face
    int32_t underlinePos_ = 0, underlineSize_ = 1;
    int32_t strikePos_ = 0, strikeSize_ = 1;
    Metrics metrics_;
    std::map<uint8_t, Glyph> glyphs_;
};

// Windows-1252 byte to Unicode code point.
uint32_t CodePoint(uint8_t byte);

}  // namespace win::text
