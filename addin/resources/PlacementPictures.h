// The pictures of the choice offered when a moved part is dropped onto
// others, and the glyphs of its buttons, painted into bitmaps.
#pragma once

namespace vcl {
class TBitmap;
}

namespace tarnvell {

enum class TDropPicture {
    PushedClear,  // the parts in the way pushed aside
    LaidOver,     // the part laid over them
    Blocked,      // they cannot be pushed clear
};
enum class TDropGlyph { Splash, Place, Cancel };

// 96 x 64 pixels.
void PaintDropPicture(vcl::TBitmap& bitmap, TDropPicture picture);
// 16 x 16 pixels, the bottom-left one in the colour the button leaves out.
void PaintDropGlyph(vcl::TBitmap& bitmap, TDropGlyph glyph);

}  // namespace tarnvell
