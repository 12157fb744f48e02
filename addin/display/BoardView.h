// The one view through which the board is drawn: the transform between
// internal units and pixels, the fit of a board rectangle into the canvas,
// the pan towards the cursor and the placement grid. The view variables
// (ViewRect, ViewScale, the screen rectangle, the window's place and size,
// the mouse) and the display flags and colours are program-wide state of the
// model (ModelState.h).
//
// Contract:
// - ViewScale is internal units per 10 pixels: 0 until ZoomToRect first
//   runs, never below 1000 after it.
// - Board y grows upwards, pixel y downwards; div truncates toward zero.
// - Everything is computed in 64 bits, so the results are the 32-bit ones
//   wherever those did not overflow. Where a result does not fit in 32 bits
//   (or ViewScale is 0), BoardToScreenX/Y give 0 and ZoomToRect reports
//   "Integer error in Draw" and answers false; BoardToPixels gives 0 for a
//   ViewScale of 0, and it, PixelsToBoard and ScreenToBoard keep their
//   results to the 32-bit range.
#pragma once

#include "addin/model/Geometry.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// The value kept to the 32-bit range: for pixel and board coordinates that
// the drawing computes in 64 bits.
int32_t ClampToInt32(int64_t v);

void SetScreenRect(const TIntPoint& topLeft, const TIntPoint& bottomRight);

// Fits r into the screen rectangle: the axis that needs the larger scale
// decides it (the width on a tie), the other axis is centred, and ViewRect
// becomes exactly what the canvas shows. A screen rectangle without width or
// height changes nothing and answers false, without a box.
bool ZoomToRect(const TRectangle& r);

int32_t BoardToScreenX(int32_t x);
int32_t BoardToScreenY(int32_t y);
// length x 10 div ViewScale.
int32_t BoardToPixels(int32_t length);
// pixels x ViewScale div 10.
int32_t PixelsToBoard(int32_t pixels);
// A mouse position in window pixels into MousePos (internal units), with y
// measured up from the window's height.
void ScreenToBoard(int32_t px, int32_t py);

// Moves ViewRect, at the same scale, by the whole percent of its width and
// height that MousePixel lies off the window's centre. An axis whose moved
// edges would leave the 32-bit range stays.
void PanToCursor();

// The placement grid over r (internal units): dots, or lines, in ColorGrid
// with the copy pen; nothing when the grid is hidden or its points would lie
// less than 4 pixels apart.
void DrawGrid(const TRectangle& r, vcl::TCanvas& canvas);

}  // namespace tarnvell
