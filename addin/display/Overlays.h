// Marks drawn over the painted board without repainting it: the highlight
// frames of selected components, the rule-check markers, the target marks of
// a decoupling capacitor, the large-cross cursor and the arrow of a moved
// component's pull.
//
// Contract:
// - Highlight frames, the crosshair and the force arrow are drawn with the
//   exclusive-or pen and a pen of their own width, so drawing one again at
//   the same view removes it.
// - Highlight frames go to BoardCanvas (nothing without one); HighlightList
//   keeps the highlighted components in order of highlighting.
// - Rule-check markers and decoupling targets are drawn with the copy pen;
//   a marker is removed by painting it in the background colour.
// - A decoupling group is looked up only for a member of a group whose index
//   names an entry of DecouplingList.
#pragma once

#include "addin/model/Geometry.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// The frame round the component on BoardCanvas: a 6-pixel band in the
// background colour and a 2-pixel one in the highlight colour, both
// exclusive-or. Nothing for none.
void XorHighlight(const TCompRec* comp);
// Appends (without looking for it first) and draws the frame.
void AddHighlight(TCompRec* comp);
// Adds the component, or takes it out of the list (which is packed), then
// draws its frame, which removes a shown one.
void ToggleHighlight(TCompRec* comp);
// Draws every listed frame: after a repaint has wiped them.
void RedrawHighlights();
// Draws every listed frame again, removing them, and empties the list.
void ClearHighlights();

// With ShowDrcErrors, the marker of each error on a visible layer: the
// outline of its rectangle in ColorDrcErrors (a collision one pixel
// outside it), copy pen of width 0.
void DrawDrcMarkers(vcl::TCanvas& canvas);
// Removes one error's marker by painting it in the background colour.
void DrawDrcMarker(const TDRCError* error, vcl::TCanvas& canvas);

// A circle and a cross on each pin in view of another component on the power
// net of the decoupling group of the component.
void DrawDecapTargets(const TCompRec* comp, vcl::TCanvas& canvas);

// With LargeCrossCursor, the exclusive-or crosshair through a window point.
void DrawCrossHair(TIntPoint point, vcl::TCanvas& canvas);

// The exclusive-or block arrow from the component's centre along the pull
// (fx, fy) in internal units, as long in pixels as the pull is in board
// lengths; nothing for no pull.
void DrawForceArrow(vcl::TCanvas& canvas, const TCompRec* comp, double fx, double fy);

}  // namespace tarnvell
