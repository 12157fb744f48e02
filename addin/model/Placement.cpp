/*
 * Stores component placements and derives from them the pin positions and Rect, then resolves
 * placement rules, sets marks and answers questions about pins. PlaceComponent carries a new
 * placement through to the pins, the Rect and the spatial index, while SetPlacement writes the
 * bare fields and leaves pins and Rect as they were until PlaceComponent runs. The rule getters
 * share RuleClassOf for the class level and fall back on the preferences in the model state.
 * GetPinRect and PinAt work from the owner's current placement, but NthPinOnNet and
 * NearestPinOnNet read the stored pin X and Y, so those two depend on PlaceComponent having run.
 */
#include "addin/model/Placement.h"

#include "addin/model/CompChanges.h"
#include "addin/model/CompIndex.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/UndoStack.h"

#include <cstdlib>

namespace tarnvell {

void PlaceComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom, bool mirrorX, bool mirrorY) {
    // The fields are stored before anything is derived, because the place lambda reads them back
    // from comp and not from the parameters.
    comp->X = x;
    comp->Y = y;
    comp->Rotation = rotation;
    comp->Bottom = bottom ? 1 : 0;
    comp->MirrorX = mirrorX ? 1 : 0;
    comp->MirrorY = mirrorY ? 1 : 0;
    NoteCompChanged(comp);
    auto place = [&](int32_t dx, int32_t dy) {
        TIntPoint p;
        TransformPoint(comp->X, comp->Y, dx, dy, comp->Bottom, comp->Rotation, comp->MirrorX, comp->MirrorY, p.x, p.y);
        return p;
    };
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        TIntPoint p = place(pin->Pad->X, pin->Pad->Y);
        pin->X = p.x;
        pin->Y = p.y;
    }
    // Without a footprint there is no Frame to turn: the pins have moved, but Rect keeps its old
    // value and the index is not told of a change.
    if (!comp->Footprint) return;
    const TRectangle& f = comp->Footprint->Frame;
    // At a quarter turn the sides stay parallel to the axes, so two opposite corners are enough.
    // Turning can swap which corner is the lower one, hence OrderRect: at 180 degrees without
    // mirroring, a Frame from (-10, -5) to (30, 5) gives offsets (10, 5) and (-30, -5), ordered to
    // (-30, -5) and (10, 5).
    if (comp->Rotation % 90 == 0) {
        TIntPoint a = place(f.x1, f.y1);
        TIntPoint b = place(f.x2, f.y2);
        comp->Rect = TRectangle{a.x, a.y, b.x, b.y};
        OrderRect(comp->Rect);
    } else {
        // At an oblique angle any of the four corners can be an extreme, so all are added.
        // Starting from the origin makes Rect hold the component's origin even when the Frame does
        // not.
        comp->Rect = TRectangle{comp->X, comp->Y, comp->X, comp->Y};
        for (TIntPoint corner : {place(f.x1, f.y1), place(f.x1, f.y2), place(f.x2, f.y2), place(f.x2, f.y1)})
            ExtendRect(comp->Rect, corner.x, corner.y, corner.x, corner.y);
    }
    // Comes last, once Rect is final and ordered.
    CompRectChanged(comp);
}

void PlaceComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom) {
    PlaceComponent(comp, x, y, rotation, bottom, false, false);
}

void Rotate180InPlace(TCompRec* comp) {
    int32_t x = comp->X;
    int32_t y = comp->Y;
    switch (comp->Rotation) {
        case 0:
        // Mirrors the origin within the x span of Rect so that the span stays put. With X 100 and
        // Rect from 90 to 130 the new X is 120; the offsets -10 and 30 become 10 and -30, which
        // gives 90 to 130 again. The sum is taken in 64 bits because two edges can exceed 32 bits.
        case 180: x = static_cast<int32_t>(int64_t{comp->Rect.x1} + comp->Rect.x2 - comp->X); break;
        case 90:
        case 270: y = static_cast<int32_t>(int64_t{comp->Rect.y1} + comp->Rect.y2 - comp->Y); break;
        default: break;
    }
    PlaceComponent(comp, x, y, NormalizeAngle(int64_t{comp->Rotation} + 180), comp->Bottom, false, false);
}

void CopyPlacement(const TCompRec* comp, TPlacementHead& record) {
    record.X = comp->X;
    record.Y = comp->Y;
    record.Rotation = comp->Rotation;
    record.Bottom = comp->Bottom;
}

// The records that carry a placement have no mirror flags of their own, and
// nothing in the system mirrors a component, so they stay as they are.
void SetPlacement(TCompRec* comp, const TPlacementHead& record) {
    comp->X = record.X;
    comp->Y = record.Y;
    comp->Rotation = record.Rotation;
    comp->Bottom = record.Bottom;
    NoteCompChanged(comp);
}

void SetCompPlaced(TCompRec* comp, uint8_t placed) {
    comp->Placed = placed;
    NoteCompChanged(comp);
}

void SaveMovePlacement(const TCompRec* comp) {
    MoveStartX = comp->X;
    MoveStartY = comp->Y;
    MoveStartRotation = comp->Rotation;
    MoveStartSide = comp->Bottom;
}

int32_t PlacementLayer(const TCompRec* comp) { return comp->Bottom ? BottomLayer : 1; }

int32_t PlacementGridStep() { return GridStep < 1 ? 1 : GridStep; }

TDRCError* SetDRCErrorLayer(TDRCError* error, bool bottom) {
    error->Layer = bottom ? BottomLayer : 1;
    return error;
}

// The order of the tests matters: pad count and size class come before the letter. A footprint of
// size class 1 named C5 is therefore a large part, not a capacitor, and J3 is a connector only in
// that size class; otherwise it ends as a small part, as does an empty designator.
void SetCompKind(TCompRec* comp) {
    const TFootprintRec* fp = comp->Footprint;
    char first = comp->Designator.empty() ? '\0' : comp->Designator[0];
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    if (fp && fp->Pads.Count() == 1) {
        comp->Kind = KindSinglePad;
    } else if (fp && fp->SizeClass == 1) {
        comp->Kind = first == 'J' || first == 'P' ? KindConnector : KindLargePart;
    } else if (first == 'C') {
        comp->Kind = KindCapacitor;
    } else if (first == 'L') {
        comp->Kind = KindInductor;
    } else if (first == 'Q' || first == 'T') {
        comp->Kind = KindTransistor;
    } else if (first == 'D' || first == 'Z') {
        comp->Kind = KindDiode;
    } else {
        comp->Kind = KindSmallPart;
    }
}

// A Frame wider than it is tall starts at 90, any other, a square included, at 0; the side on
// which its centre lies then decides on a half turn more. A Frame from (-50, -10) to (30, 10) is
// 80 wide and 20 tall, so 90, and its centre x of -10 makes it 270. The halving truncates toward
// zero, so an edge sum of 1 counts as centred.
void SetNaturalOrientation(TFootprintRec* fp) {
    const TRectangle& f = fp->Frame;
    int32_t n = int64_t{f.y2} - f.y1 < int64_t{f.x2} - f.x1 ? 90 : 0;
    if (n == 0 && (int64_t{f.y1} + f.y2) / 2 > 0) n = 180;
    if (n == 90 && (int64_t{f.x1} + f.x2) / 2 < 0) n = 270;
    fp->NaturalOrientation = n;
}

// The layer is looked up in the pad stack as the footprint defines it; the component's own Bottom
// flag plays no part. Extents are summed one by one, so overlapping pads count more than once.
double SumPadArea(const TCompRec* comp, int32_t margin, bool otherSide) {
    if (!comp->Footprint) return 0;
    int32_t layer = otherSide ? BottomLayer : 1;
    double sum = 0;
    for (TPadRec* pad : Items<TPadRec>(comp->Footprint->Pads)) {
        if (!pad->PadStack) continue;
        for (TLayerRectNode* n = pad->PadStack->LayerExtents; n; n = n->Next)
            if (n->Layer == layer && n->Extent) sum += RectAreaWithMargin(n->Extent->Rect, margin);
    }
    return sum;
}

TCompClassRec* RuleClassOf(const TCompRec* comp) {
    if (comp->DecouplingMember || comp->ClassIndex < 0 || !CompClassList || comp->ClassIndex >= CompClassList->Count())
        return nullptr;
    return CompClassList->At<TCompClassRec>(comp->ClassIndex);
}

// The last level here is a clearance by size class instead of a single preference; a component
// without a footprint can still take its class's value, and otherwise gets 0.
int32_t GetCompClearance(const TCompRec* comp) {
    const TFootprintRec* fp = comp->Footprint;
    if (fp && fp->RuleClear > 0) return fp->RuleClear;
    if (const TCompClassRec* cls = RuleClassOf(comp); cls && cls->Clear > 0) return cls->Clear;
    if (fp && fp->SizeClass == 1) return LargeCompClearance;
    if (fp && fp->SizeClass == 2) return SmallCompClearance;
    return 0;
}

int32_t GetCompDirectionMode(const TCompRec* comp) {
    if (comp->Footprint && comp->Footprint->RuleDirection > 0) return comp->Footprint->RuleDirection;
    if (const TCompClassRec* cls = RuleClassOf(comp); cls && cls->Direction != 0) return cls->Direction;
    return PrefDirection;
}

int32_t GetCompLayerMode(const TCompRec* comp) {
    if (comp->Footprint && comp->Footprint->RuleLayer > 0) return comp->Footprint->RuleLayer;
    if (const TCompClassRec* cls = RuleClassOf(comp); cls && cls->Layer != 0) return cls->Layer;
    return PrefLayer;
}

// Modes 1 to 4 pick the rotation that, added to the natural orientation, comes to 0, 180, 270 or
// 90 modulo 360. With a natural orientation of 90, mode 3 gives 630 - 90 = 540, which is 180. The
// constants are large enough to keep the angle positive for orientations up to 270.
int32_t GetCompDirectionAngle(const TCompRec* comp) {
    int64_t n = comp->Footprint ? comp->Footprint->NaturalOrientation : 0;
    switch (GetCompDirectionMode(comp)) {
        case 0: return comp->Rotation;
        case 1: return NormalizeAngle(360 - n);
        case 2: return NormalizeAngle(540 - n);
        case 3: return NormalizeAngle(630 - n);
        case 4: return NormalizeAngle(450 - n);
        default: return 0;
    }
}

bool PrefersBottom(const TCompRec* comp) { return GetCompLayerMode(comp) == 2; }

namespace {

void SetMarks(TCompRec* comp, uint8_t mark) {
    comp->Mark = mark;
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) pin->Mark = mark;
}

void SetPositionsPlaced(TCompClassRec* cls, uint8_t placed) {
    for (TRefPos* pos : Items<TRefPos>(cls->Positions))
        if (pos->Comp) SetCompPlaced(pos->Comp, placed);
}

// A pin without a net matches no name.
bool OnNet(const TPinRec* pin, std::string_view netName) { return pin->Net && pin->Net->Name == netName; }

}  // namespace

void SetCompMarks(TCompRec* comp) { SetMarks(comp, 1); }

void ClearCompMarks(TCompRec* comp) { SetMarks(comp, 0); }

void UpdateCompMark(TCompRec* comp) {
    uint8_t all = 1;
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
        if (!pin->Mark) all = 0;
    comp->Mark = all;
}

// Clears the component marks only; pin marks set by SetCompMarks stay, so a later UpdateCompMark
// can set Mark again from them.
void ClearAllCompMarks() {
    for (TCompRec* c : Items<TCompRec>(CompList)) c->Mark = 0;
}

void ClearAllPushMarks() {
    for (TCompRec* c : Items<TCompRec>(CompList)) c->PushMark = 0;
}

void SetClusterPlaced(TCompClassRec* cls) { SetPositionsPlaced(cls, 1); }

void ClearClusterPlaced(TCompClassRec* cls) { SetPositionsPlaced(cls, 0); }

void GetPinRect(const TPinRec* pin, TRectangle& r) {
    const TCompRec* o = pin->Owner;
    const TRectangle& p = pin->Pad->Rect;
    TIntPoint a;
    TIntPoint b;
    TransformPoint(o->X, o->Y, p.x1, p.y1, o->Bottom, o->Rotation, o->MirrorX, o->MirrorY, a.x, a.y);
    TransformPoint(o->X, o->Y, p.x2, p.y2, o->Bottom, o->Rotation, o->MirrorX, o->MirrorY, b.x, b.y);
    r = TRectangle{a.x, a.y, b.x, b.y};
    OrderRect(r);
}

TPinRec* PinAt(int32_t x, int32_t y, const TCompRec* comp) {
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        TRectangle r;
        GetPinRect(pin, r);
        if (PointInRectRec(x, y, r)) return pin;
    }
    return nullptr;
}

TPinRec* FindPinByPadName(const TCompRec* comp, std::string_view name) {
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
        if (pin->Pad && pin->Pad->Designator == name) return pin;
    return nullptr;
}

int32_t CountPinsOnNet(const TCompRec* comp, std::string_view netName) {
    int32_t n = 0;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
        if (OnNet(pin, netName)) ++n;
    return n;
}

// Each match overwrites x and y before it is counted, which is how the last pin is left when there
// are fewer than n. With n 3 and two matches, the loop runs out holding the second.
void NthPinOnNet(const TCompRec* comp, std::string_view netName, int32_t& x, int32_t& y, int32_t n) {
    x = 0;
    y = 0;
    int32_t count = 0;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        if (!OnNet(pin, netName)) continue;
        x = pin->X;
        y = pin->Y;
        if (++count >= n) return;
    }
}

void NearestPinOnNet(const TCompRec* comp, std::string_view netName, int32_t px, int32_t py, int32_t& x, int32_t& y) {
    const TPinRec* best = nullptr;
    int64_t bestDistance = 0;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        if (!OnNet(pin, netName)) continue;
        // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates
        // can overflow.
        int64_t d = std::llabs(int64_t{pin->X} - px) + std::llabs(int64_t{pin->Y} - py);
        if (!best || d < bestDistance) {
            best = pin;
            bestDistance = d;
        }
    }
    // A component without pins leaves best empty even here, and the result is (0, 0).
    if (!best) best = comp->FirstPin;
    x = best ? best->X : 0;
    y = best ? best->Y : 0;
}

}  // namespace tarnvell
