// Moves of the components in a window, one at a time, each by a short
// slide along the free room around it: shrink toward an anchor, spread over
// the free room, open a hole around a point.
//
// Contract:
// - The operations move the components of WindowList, each at most once
//   (its Mark tells), in the order of their centres' Manhattan distance
//   from the reference point: Shrink the nearest first, Spread and Hole the
//   farthest first, the first listed of equals. Each operation starts with
//   every listed component unmarked, so that a second Spread over the same
//   list moves them again.
// - Each component tries x then y and y then x; each step is bounded by its
//   free bands (FindFreeBands) less its clearance, is at least GridStep div 2
//   long and ends on the grid toward the component. Shrink and Hole keep the
//   x-first result only when it ends strictly farther from the reference,
//   Spread only when it ends strictly nearer; a tie keeps the y-first one.
//   A Hole step goes away from the point or not at all.
// - Each move goes through ChangeCompPlacement; the listed components' nets
//   are rebuilt after the last move, under the grid, and the score is
//   updated once.
// - With undo, the operation's one undo slot holds each moved component
//   once, as it stood before the operation.
// - Frames: CollectInWindow can draw the exclusive-or frame of each listed
//   component (outside HighlightList). An operation takes a component's
//   frame off before it moves it, and ReleaseWindowList takes off those
//   still shown. No frame is drawn that was not shown.
#pragma once

#include "addin/model/Geometry.h"

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// The free bands of the last step: FreeBandH bounds moves in y, FreeBandV
// moves in x.
extern TRectangle FreeBandH;
extern TRectangle FreeBandV;

// Removes every highlight, then appends to WindowList each placed, unfixed
// component whose Rect overlaps rect (edges included), clearing its Mark;
// with frames, draws its frame. True when WindowList is not empty.
bool CollectInWindow(const TRectangle& rect, bool frames = false);
// Takes off the frames still shown and empties WindowList. unhighlight is
// the callers' "take the frames off": a frame that outlived its list could
// never be taken off, so those shown go either way.
void ReleaseWindowList(vcl::TCanvas* canvas, bool unhighlight);
// In one undo slot.
void ShrinkToAnchor(TIntPoint anchor, vcl::TCanvas* canvas);
// The reference is the window's centre.
void SpreadInWindow(const TRectangle& window, vcl::TCanvas* canvas, bool withUndo);
// In one undo slot.
void OpenHole(TIntPoint point, vcl::TCanvas* canvas);

// Off: each pick walks the whole list again, as the order is defined
// (tests compare the two); on, the list is sorted once, which gives the same
// order because a component that has not been moved stays where it was.
void SetSortedWindowPicks(bool on);
bool SortedWindowPicks();

}  // namespace tarnvell
