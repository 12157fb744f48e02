// The pick list: a small popup drawn on the board that lets the user choose
// among the components under the cursor (HitList, filled by ComponentsAt).
// Row i describes entry i of HitList; the row under the mouse is the choice.
//
// Contract:
// - PickRect is in window pixels; rows lie 4 pixels inside it, each
//   PickRowHeight high. An empty HitList gives a popup 8 pixels high with no
//   rows, its row height that of "Ag" in the list's font, so that the row
//   under the mouse is never found by dividing by 0.
// - The popup is drawn with the copy pen and one-pixel lines; closing it
//   paints its area in the background colour and draws again the grid, the
//   components under it and the rule-check markers (not the ratsnest, maps,
//   keep-outs or highlights).
#pragma once

#include "addin/model/Geometry.h"
#include "platform/vcl/Classes.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

extern vcl::TStringList PickListItems;  // one text a row
extern TRectangle PickRect;             // x1, y1, x2, y2 in window pixels
extern int32_t PickRowHeight;

// Fills the rows from HitList at MousePixel and opens the popup.
void OpenPickList(vcl::TCanvas& canvas);
// Keeps the cursor's screen position and draws the popup's raised frame.
void DrawPickListFrame(vcl::TCanvas& canvas);
// The rows, the one under the mouse (strictly inside the 4-pixel margin) in
// the highlight colours; PickListIndex becomes that row, or -1.
void DrawPickListItems(vcl::TCanvas& canvas);
// Closes the popup and draws again what lay under it.
void ClosePickList(vcl::TCanvas& canvas);

}  // namespace tarnvell
