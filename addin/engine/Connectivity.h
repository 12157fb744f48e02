// How strongly the components are wired to each other: each component that
// takes part gets a list of the components it shares signal nets with,
// weighted by the number of their pin pairs on those nets.
//
// Contract:
// - A component takes part when its footprint's pad count is not 1 and it
//   is large, or it is no decoupling member and IncludeSmallInTree is set.
//   It may stand in another's list when it is no decoupling member, its pad
//   count is not 1, and it is large or IncludeSmallInTree is set (so a large
//   decoupling member has a list but stands in none).
// - w (P, S) counts the pairs of a pin of P and a pin of S on one net that
//   exists, is no power-class net and no plane net. A list holds every S
//   with w > 0, by descending weight, of equal weights the later one in
//   CompList first. Non-participants get Mark 1, participants Mark 0.
// - The lists are built through an index of the nets, so the cost grows
//   with the pins that each net joins, not with the square of the board.
#pragma once

#include "addin/model/Records.h"

namespace tarnvell {

class TGauge;

bool TakesPartInConnectivity(const TCompRec* comp);
bool ListedAsNeighbour(const TCompRec* comp);
// Rebuilds every component's neighbour list and sets every mark. With a
// gauge (none inside an operation that runs its own), its progress goes
// there; status box 2 names each component.
void ComputeConnectivity(TGauge* gauge);

}  // namespace tarnvell
