// The congestion and fanout maps: the cells of CongCellList coloured by how
// far their load stands from the cell capacity (CongCapacity), with the
// overflow written on each congested cell, and the incremental redraw of the
// live grid's changed cells.
//
// Contract:
// - A cell's colour goes by d = load - capacity: above 0 ColorCongested,
//   0 ColorNearlyCongested, -1 ColorQuiteCongested, -2 ColorFairlyFree,
//   below that the background. Only a congested cell (d > 0) carries text.
// - The four colours are the view options' colour boxes; they keep their
//   values across boards and are read at each drawing.
// - UpdateCongestionMap draws only the dirty cells and what lies on them,
//   and leaves no cell dirty. It clears every component's Mark and leaves
//   set the marks of the components it drew again.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

extern int32_t ColorCongested;        // "Congested", 0x0000C4
extern int32_t ColorNearlyCongested;  // "Nearly_Congested", 0x4080FF
extern int32_t ColorQuiteCongested;   // "Quite_Congested", 0x80FFFF
extern int32_t ColorFairlyFree;       // "Fairly_Free", 0xBFFFFF

// The colour of a load against a capacity.
int32_t CongestionColor(int32_t value, int32_t capacity);
// The text of a congested cell: the overflow right-aligned in 2 characters
// and, with unrouted connections, their count so in parentheses (" 3( 2)").
std::string CongestionText(int32_t overflow, int32_t unrouted);

// One cell filled in the colour of value against capacity, its overflow
// centred on it when it is congested.
void DrawCongestionCell(int32_t value, int32_t capacity, vcl::TCanvas& canvas, const TCongCell* cell);
// Every cell whose FanoutIndex is at least CongCapacity - 2.
void DrawFanoutMap(vcl::TCanvas& canvas);
// Every cell whose Value is at least CongCapacity - 3.
void DrawCongestionMap(vcl::TCanvas& canvas);
// The dirty cells drawn again with the grid over them, the keep-outs, and
// every component that lies on one of them (Copy, layer 1 then
// BottomLayer).
void UpdateCongestionMap(vcl::TCanvas& canvas);

}  // namespace tarnvell
