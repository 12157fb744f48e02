/*
 * Lays the members of a memory class out in a line from the origin and records each position as an
 * offset. BuildMemoryCluster places a member on trial, records it and puts it back from the
 * move-start globals before it takes the next one. PlacementClusterOf is what PlaceInFreeSpace
 * asks before it treats the class as one block.
 */
#include "addin/engine/MemoryClusters.h"

#include "addin/model/Geometry.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <string>

namespace tarnvell {

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

// The trial placements are undone before anything reads the board, so the
// live grid never sees them.
void BuildMemoryCluster(TCompClassRec* cls) {
    // UnplaceComponent clears Cluster, so a class that lost a member to parking passes this test
    // and is laid out afresh.
    if (!cls->Group || (cls->Cluster && cls->Positions.Count() > 0)) return;
    if (LowerCaseName(cls->Name).find("memory") == std::string::npos) return;
    ClearRecordList<TRefPos>(cls->Positions);
    cls->Rect = ZeroRect;
    int64_t x = 0;
    int64_t y = 0;
    for (int k = 0; k < cls->Members.Count(); ++k) {
        TCompRec* m = FindComponent(cls->Members.Strings(k));
        if (!m) continue;
        SaveMovePlacement(m);
        PlaceComponent(m, Wrap(x), Wrap(y), GetCompDirectionAngle(m), PrefersBottom(m));
        // A zero Rect stands for no member yet; extending it would pull the origin into the block.
        if (IsZeroRect(cls->Rect)) cls->Rect = m->Rect;
        ExtendRect(cls->Rect, m->Rect);
        auto* pos = NewRecord<TRefPos>();
        pos->SetFromComp(m);
        cls->Positions.Add(pos);
        const int64_t clearance = GetCompClearance(m);
        const int64_t width = int64_t{m->Rect.x2} - m->Rect.x1;
        const int64_t height = int64_t{m->Rect.y2} - m->Rect.y1;
        // The step is this member's own size plus its clearance: with width 300 and clearance 20
        // the next one stands at x 320 in modes 0 and 1, at -320 in mode 2.
        switch (GetCompDirectionMode(m)) {
            case 0:
            case 1: x += clearance + width; break;
            case 2: x -= clearance + width; break;
            case 3: y += clearance + height; break;
            case 4: y -= clearance + height; break;
            default: break;
        }
        PlaceComponent(m, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide);
    }
    if (cls->Positions.Count() < 2) {
        ClearRecordList<TRefPos>(cls->Positions);
        cls->Rect = ZeroRect;
        cls->Cluster = 0;
        return;
    }
    cls->Cluster = 1;
}

TCompClassRec* PlacementClusterOf(const TCompRec* comp) {
    TCompClassRec* cls = ClusterOfComp(comp);
    if (!cls || cls->Positions.Count() == 0) return nullptr;
    for (TRefPos* pos : Items<TRefPos>(cls->Positions))
        if (!pos->Comp || pos->Comp->Fixed) return nullptr;
    return cls;
}

}  // namespace tarnvell
