// The primitives of the board drawing: a rectangle outline in pixels, one
// shape placed in a component's frame, and the board's free primitives given
// in board coordinates. Every board point goes through the view transform
// (BoardView.h).
//
// Contract:
// - DrawMode is the pen mode of every component-drawing call: Erase draws in
//   ColorBackground with the copy pen, Copy draws normally, Xor draws with
//   the exclusive-or pen so that drawing twice restores the picture.
// - The routines keep no state; they leave the canvas's pen, brush and font
//   as their last step set them, and callers set what they need first.
// - DrawShape maps each vertex by TransformPoint (origin, side, rotation,
//   mirror flags) and then to pixels. A closed chain of one segment is drawn
//   once with its end pixel instead of being traced back over itself, which
//   in exclusive-or would cancel the line; the copied picture is the same.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

enum class DrawMode : uint8_t { Erase = 1, Copy = 4, Xor = 14 };

// Lines (x1, y1) -> (x2, y1) -> (x2, y2) -> (x1, y2) -> (x1, y1), in pixels.
void DrawRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, vcl::TCanvas& canvas);

// One shape at the origin with the given side, rotation and mirroring, in
// the canvas's present pen and brush:
// - lines and polygons: a polyline; with a size, each segment a filled
//   rectangle grown by size div 2 that leaves the pen where it is; Close adds
//   the line back to the first vertex;
// - rectangles: the outline of the four turned corners at other angles than
//   multiples of 90, else the outline (clear brush) or a filled rectangle;
// - rounds of radius size (about their vertex, or the origin unturned),
//   drawn when the placed corner pair passes the inclusive overlap with
//   ViewRect as it comes;
// - arcs about their first vertex from the start to the end angle of their
//   second, drawn only when their square lies wholly in ViewRect; a
//   bottom-side arc runs from the end to the start.
void DrawShape(const TShapeRec* shape, vcl::TCanvas& canvas, bool bottom, int32_t rotation, bool mirrorX, bool mirrorY,
               int32_t originX, int32_t originY, bool close);

// The shapes of the list that lie on the layer (or on every layer, or on
// every inner layer when the layer is inner), in board coordinates, in the
// layer's colour with a pen as wide as each shape's width. The brush is the
// caller's.
void DrawFreePrimitives(const vcl::TList& shapes, int32_t layer, vcl::TCanvas& canvas, bool close);

}  // namespace tarnvell
