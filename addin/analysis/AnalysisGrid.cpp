/*
 * Sizes the analysis cells and answers lookups on the grid, on pads and on rules. It keeps no
 * state of its own: sizes, cells and rules are the model's globals, and building or clearing the
 * grid is passed on to the model.
 */
#include "addin/analysis/AnalysisGrid.h"

#include "addin/model/CongestionGrid.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"

namespace tarnvell {

namespace {

// n pitches cover the extent; when the last would be less than half used
// the extent is shared among n - 1.
int32_t CellSize(int64_t extent, int64_t pitch) {
    // With pitch 570, extent 2000 gives n = 4 with 280 unused, so cells of 501; extent 1900 leaves
    // 380 unused, more than 285, so three cells of 634. The added 1 makes the cells reach past the
    // extent, and n > 1 prevents a division by zero.
    const int64_t n = extent / pitch + 1;
    if (n * pitch - extent > pitch / 2 && n > 1) return static_cast<int32_t>(extent / (n - 1) + 1);
    return static_cast<int32_t>(extent / n + 1);
}

}  // namespace

void ComputeAnalysisCellSize() {
    // A scale of zero or less counts as 1, so the pitch that CellSize divides by is never zero.
    const int64_t pitch = int64_t{570} * (UnitScale > 0 ? UnitScale : 1);
    CellWidth = CellSize(int64_t{BoardRect.x2} - BoardRect.x1, pitch);
    CellHeight = CellSize(int64_t{BoardRect.y2} - BoardRect.y1, pitch);
    CellArea = static_cast<double>(CellWidth) * static_cast<double>(CellHeight);
}

void BuildAnalysisGrid(int32_t margin) { BuildCongestionCells(margin); }

void ClearAnalysisGrid() { ClearCongestionCells(); }

TCongCell* FindCell(int32_t row, int32_t column) {
    if (!CongCellList || row < 0 || column < 0 || row >= CellRows || column >= CellColumns) return nullptr;
    const int64_t index = int64_t{row} * CellColumns + column;
    return index < CongCellList->Count() ? CongCellList->At<TCongCell>(static_cast<int>(index)) : nullptr;
}

TRectangle PadExtentOnBoard(const TRectangle& extent, const TPinRec* pin) {
    const TPadRec* pad = pin->Pad;
    const TCompRec* o = pin->Owner;
    TIntPoint a, b;
    TransformPoint(pad->X, pad->Y, extent.x1, extent.y1, pad->Bottom, pad->Rotation, pad->MirrorX, pad->MirrorY, a.x, a.y);
    TransformPoint(pad->X, pad->Y, extent.x2, extent.y2, pad->Bottom, pad->Rotation, pad->MirrorX, pad->MirrorY, b.x, b.y);
    TRectangle r{a.x, a.y, b.x, b.y};
    // Turning or mirroring can swap the corners, so they are ordered after each of the two
    // placements. The pin must have both a Pad and an Owner.
    OrderRect(r);
    TransformPoint(o->X, o->Y, r.x1, r.y1, o->Bottom, o->Rotation, o->MirrorX, o->MirrorY, a.x, a.y);
    TransformPoint(o->X, o->Y, r.x2, r.y2, o->Bottom, o->Rotation, o->MirrorX, o->MirrorY, b.x, b.y);
    r = TRectangle{a.x, a.y, b.x, b.y};
    OrderRect(r);
    return r;
}

int32_t SideLayer(int32_t layer, bool bottom) {
    if (!bottom) return layer;
    if (layer == 1) return BottomLayer;
    if (layer == BottomLayer) return 1;
    return layer;
}

const TRuleRec* RuleOf(const TNetRec* net) { return net && net->Rule ? net->Rule : DefaultRule; }

int32_t DefaultClearance() { return DefaultRule ? DefaultRule->Clearance : 0; }

bool IsSmdPin(const TPinRec* pin) { return pin->Pad && pin->Pad->PadStack && pin->Pad->PadStack->Smd; }

}  // namespace tarnvell
