// The changes of components reported where they are written, so that a
// result kept from call to call visits only the components that changed
// since it last looked instead of comparing every one.
//
// Contract:
// - Every write of a component's Rect, Placed flag or side reports the
//   component: PlaceComponent, SetPlacement, SetCompPlaced, SetOnBoard,
//   SetClusterPlaced and ClearClusterPlaced, CompRectChanged, and
//   ChangeCompPlacement after its change. Nothing else writes them.
// - A write of a rule that a component's clearance reads (the clearance of
//   a footprint, a class or the preferences, a component's class) moves
//   RulesGeneration on.
// - A reader keeps CompChangesEnd and later asks ForEachCompChangeSince
//   from there: every component reported since, some more than once, in no
//   particular order; or false, having visited nothing, when the reports of
//   that time are no longer kept (the reader then compares every component
//   itself). Only the latest reports are kept, and releasing the board drops
//   them all.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <vector>

namespace tarnvell {

void NoteCompChanged(const TCompRec* comp);
uint64_t CompChangesEnd();

template <class Visit>
bool ForEachCompChangeSince(uint64_t from, Visit&& visit);

void NoteRulesChanged();
uint64_t RulesGeneration();
// Releasing the board: every position taken before becomes stale.
void DropCompChanges();

namespace compchanges {
struct Journal {
    std::vector<const TCompRec*> Entries;  // from Base on
    uint64_t Base = 1;
    size_t Read = 0;  // entries a reader may have passed, which stay
};
Journal& TheJournal();
}  // namespace compchanges

template <class Visit>
bool ForEachCompChangeSince(uint64_t from, Visit&& visit) {
    const compchanges::Journal& j = compchanges::TheJournal();
    if (from < j.Base) return false;
    for (size_t k = static_cast<size_t>(from - j.Base); k < j.Entries.size(); ++k) visit(j.Entries[k]);
    return true;
}

}  // namespace tarnvell
