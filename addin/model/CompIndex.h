// A spatial index of the components of CompList by their Rect, so that the
// overlap, conflict and free-space queries look only at the components near
// the rectangle they ask about.
//
// Contract: CompsNear gives, in CompList order, every component of CompList
// whose Rect overlaps the rectangle (touching counts), and possibly others:
// with the index off it gives the whole list, the walk that the index
// replaces. Callers apply their own exact test to each candidate, so both
// give the same answers. The index is built on first use and rebuilt when
// CompList changes; PlaceComponent keeps it up to date. Code that sets a
// component's Rect in any other way calls CompRectChanged afterwards.
// Releasing the board drops the index.
#pragma once

#include "addin/model/Records.h"

#include <vector>

namespace tarnvell {

void CompsNear(const TRectangle& r, std::vector<TCompRec*>& out);
// The same for the components that overlap a or b.
void CompsNearEither(const TRectangle& a, const TRectangle& b, std::vector<TCompRec*>& out);
void CompRectChanged(const TCompRec* comp);
void InvalidateCompIndex();
// With the index off every query walks the whole of CompList (tests compare
// the two).
void SetCompIndexEnabled(bool enabled);
bool CompIndexEnabled();

}  // namespace tarnvell
