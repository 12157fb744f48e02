// Memory arrays placed as one block: a group class named like a memory
// becomes a cluster, a row or column of its members at fixed offsets from
// the first member, which sits at the cluster's origin.
//
// Contract:
// - BuildMemoryCluster acts on a class with Group set whose lower-cased
//   name contains "memory" and that is not built yet (Cluster clear, or no
//   offsets). It starts afresh, with no offsets and a zero Rect, so a
//   rebuild never doubles them. Members come in the class's sorted order,
//   each at the direction rule's angle and preferred side; a designator
//   that names no component is skipped, and fewer than two members found
//   leave the class unbuilt. The members end where they were, placed as
//   before (the move-start globals hold the last one's placement).
// - A cluster is placed as one block only when it is built and none of its
//   members is fixed (PlacementClusterOf); otherwise its members are placed
//   one by one.
#pragma once

#include "addin/model/Records.h"

namespace tarnvell {

void BuildMemoryCluster(TCompClassRec* cls);
// The component's cluster when it can be placed as one block; none
// otherwise.
TCompClassRec* PlacementClusterOf(const TCompRec* comp);

}  // namespace tarnvell
