/*
 * Turns three character drawings into 16 x 16 colour bitmaps and registers them under their
 * resource names. The drawings are checked while compiling, so the conversion at run time needs no
 * bounds checks. RegisterDefaultBitmaps passes each drawing to Register, which maps its characters
 * through Colour.
 */
#include "addin/resources/DefaultBitmaps.h"

#include "platform/winapi/Gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnvell {

namespace {

constexpr int Side = 16;
using Picture = std::array<const char*, Side>;

// A sheet with a placed part on it; the top-level one has a folded corner,
// the main instance a second part. '#' outline, 'o' part, 'p' pins, '.' paper.
constexpr Picture Standard = {
    "################", "#..............#", "#..............#", "#...pppppppp...#",
    "#...oooooooo...#", "#...oooooooo...#", "#...oooooooo...#", "#...oooooooo...#",
    "#...oooooooo...#", "#...oooooooo...#", "#...pppppppp...#", "#..............#",
    "#..............#", "#..............#", "#..............#", "################",
};
constexpr Picture TopLevel = {
    "###########.....", "#.........##....", "#.........#.#...", "#...ppppp.#..#..",
    "#...ooooo.#####.", "#...ooooo......#", "#...ooooo......#", "#...ooooo......#",
    "#...ooooo......#", "#...ooooo......#", "#...ppppp......#", "#..............#",
    "#..............#", "#..............#", "#..............#", "################",
};
constexpr Picture MainInstance = {
    "################", "#..............#", "#.pppp.........#", "#.oooo.........#",
    "#.oooo.........#", "#.oooo.........#", "#.pppp.........#", "#..............#",
    "#.........pppp.#", "#.........oooo.#", "#.........oooo.#", "#.........oooo.#",
    "#.........pppp.#", "#..............#", "#..............#", "################",
};

// Measures each row up to its terminating zero. The array type fixes the number of rows; a row
// left out would be a null pointer, and reading it here stops the compilation as well.
constexpr bool IsSquare(const Picture& picture) {
    for (const char* row : picture) {
        int n = 0;
        while (row[n]) ++n;
        if (n != Side) return false;
    }
    return true;
}
// Register reads columns 0 to 15 of each row unchecked, so a shorter row would be read past its
// end. A new picture belongs in this test too.
static_assert(IsSquare(Standard) && IsSquare(TopLevel) && IsSquare(MainInstance));

// A character without a case of its own becomes white like the paper, so a mistyped one shows as a
// hole and not as an error.
win::COLORREF Colour(char c) {
    switch (c) {
        case '#': return win::RGB(0, 0, 0);
        case 'o': return win::RGB(0, 0, 128);
        case 'p': return win::RGB(192, 160, 0);
        default: return win::RGB(255, 255, 255);
    }
}

void Register(win::HINSTANCE instance, const char* name, const Picture& picture) {
    // Pixels run row by row from the top: column 2 of row 1 lands at index 1 * 16 + 2 = 18.
    std::array<uint32_t, Side * Side> pixels{};
    for (size_t y = 0; y < Side; ++y)
        for (size_t x = 0; x < Side; ++x) pixels[y * Side + x] = Colour(picture[y][x]);
    win::Stub_RegisterBitmapResource(instance, name, Side, Side, pixels.data());
}

}  // namespace

void RegisterDefaultBitmaps(win::HINSTANCE instance) {
    Register(instance, StandardBitmapName, Standard);
    Register(instance, TopLevelBitmapName, TopLevel);
    Register(instance, MainInstanceBitmapName, MainInstance);
}

}  // namespace tarnvell
