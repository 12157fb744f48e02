/*
 * Creates, initialises and frees the records of the board model. One store maps each record's
 * address to a delete routine for its real type: NewRecord enters the record before running Init,
 * and DisposeRecord removes the entry before deleting, so freeing the whole store does not meet
 * that record again. The New helpers also append to the model's lists, which must exist by then.
 * Once shapes have been read into the pad stacks, BuildPadStackLayerRects turns them into the
 * per-layer extents that area queries use.
 */
#include "addin/model/Records.h"

#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"

#include <memory>
#include <unordered_map>

namespace tarnvell {

// ---------------------------------------------------------------- record store

namespace {

// Records by address with the routine that deletes each as its own type.
// Made on first use, so records made while the library starts find it, and
// destroyed at unload with every record still in it.
class RecordStore {
public:
    ~RecordStore() { FreeAll(); }
    void Adopt(void* r, void (*destroy)(void*)) { records_.emplace(r, destroy); }
    // Only the entry goes; deleting the record is left to the caller.
    void Release(void* r) { records_.erase(r); }
    void FreeAll() {
        // The map is moved to a local first, so the store is already empty while the records are
        // being destroyed. The clear is needed because a moved-from map is valid but not
        // guaranteed to be empty.
        auto records = std::move(records_);
        records_.clear();
        // The order is that of a hash map, so a record's destructor must not read another record.
        for (auto& [r, destroy] : records) destroy(r);
    }
    size_t Count() const { return records_.size(); }

private:
    std::unordered_map<void*, void (*)(void*)> records_;
};

RecordStore& Store() {
    static RecordStore store;
    return store;
}

}  // namespace

namespace detail {

void AdoptRecord(void* record, void (*destroy)(void*)) {
    try {
        // Adding to the map can run out of memory. The record is then deleted here, because
        // NewRecord has no other owner for it yet, and the exception goes on to the caller.
        Store().Adopt(record, destroy);
    } catch (...) {
        destroy(record);
        throw;
    }
}

void ReleaseRecord(void* record) { Store().Release(record); }

}  // namespace detail

// Lists and globals are not touched, so any record address they still hold is dangling afterwards.
void FreeBoardRecords() { Store().FreeAll(); }

size_t BoardRecordCount() { return Store().Count(); }

// ---------------------------------------------------------------- initialisers

void TCompRec::Init(std::string_view designator, std::string_view footprintName) {
    // Kind, Mark, PushMark, Placed and HostHandle are not assigned here; they keep the zero from
    // their declarations until other code fills them.
    Rect = ZeroRect;
    X = 0;
    Y = 0;
    Rotation = 0;
    Bottom = 0;
    MirrorX = 0;
    MirrorY = 0;
    Designator = ShortText(designator);
    FootprintName = ShortText(footprintName);
    DecapCount = 0;
    Connections = 0;
    RatsnestVisible = 1;
    Fixed = 0;
    DecouplingMember = 0;
    // Index 0 names the first class, so having no class needs a negative value, which RuleClassOf
    // tests for.
    ClassIndex = -1;
    Footprint = nullptr;
    FirstPin = nullptr;
    // This empties the list without freeing the entries; ClearNeighbours is the routine that frees
    // them.
    Neighbours.Clear();
}

void TFootprintRec::Init(std::string_view name) {
    Frame = EmptyRect;
    Name = ShortText(name);
    RuleDescription.clear();
    AllSmd = 0;
    PadCount = 0;
    NaturalOrientation = 0;
    // The three rules start below zero because the getters accept a footprint rule only when it is
    // greater than 0.
    RuleClear = -1;
    RuleLayer = -1;
    RuleDirection = -1;
    OutlineRect = EmptyRect;
    Pads.Clear();
    Outline.Clear();
}

void TPadRec::Init(int32_t x, int32_t y, std::string_view designator) {
    Rect = ZeroRect;
    X = x;
    Y = y;
    Rotation = 0;
    Bottom = 0;
    MirrorX = 0;
    MirrorY = 0;
    Designator = ShortText(designator);
    PadStackName.clear();
    PadStack = nullptr;
    Net = nullptr;
}

void TPadStackRec::Init(std::string_view name) {
    Rect = EmptyRect;
    Name = ShortText(name);
    Smd = 0;
    Hole = 0;
    Shapes.Clear();
    LayerExtents = nullptr;
}

void TShapeRec::Init(uint8_t kind) {
    Kind = kind;
    Layer = 0;
    Size = 0;
    Width = 0;
    Vertices = nullptr;
}

void TVertexRec::Init(int32_t x, int32_t y) {
    X = x;
    Y = y;
    Next = nullptr;
}

void TRectNode::Init() {
    Rect = EmptyRect;
    Next = nullptr;
}

void TLayerRectNode::Init(int32_t layer) {
    Layer = layer;
    Extent = nullptr;
    Next = nullptr;
}

void TPinRec::Init(TCompRec* owner, TPadRec* pad) {
    Mark = 0;
    X = 0;
    Y = 0;
    HasVia = 0;
    Owner = owner;
    // Only the links to owner and pad are known here; the position is 0 until CreateCompPins or
    // PlaceComponent computes it.
    Pad = pad;
    Net = nullptr;
    Next = nullptr;
}

void TNetRec::Init(std::string_view name) {
    Name = ShortText(name);
    PlaneNet = 0;
    TreeBuilt = 0;
    PinCount = 0;
    Length = 0;
    ViaEstimate = 0;
    InRatsnest = 1;
    // As with components, -1 stands for no class, since 0 is a valid index.
    ClassIndex = -1;
    FirstNode = nullptr;
    LastNode = nullptr;
    Rule = nullptr;
    HostHandle = 0;
}

void TNetNodeRec::Init(int32_t x, int32_t y) {
    X = x;
    Y = y;
    EdgeLength = 0;
    RouteLength = 0;
    EdgeVias = 0;
    InTree = 0;
    Unrouted = 0;
    PadOutside = 0;
    Cell = nullptr;
    SecondCell = nullptr;
    NextSibling = nullptr;
    Parent = nullptr;
    FirstChild = nullptr;
    Attach = nullptr;
}

namespace {

void InitNameList(vcl::TStringList& list) {
    list.Clear();
    // A string list honours Duplicates only while it is sorted, so both settings are needed for a
    // repeated name to be dropped silently.
    list.Duplicates = vcl::TDuplicates::dupIgnore;
    list.SetSorted(true);
}

}  // namespace

void TNetClassRec::Init(std::string_view name, std::string_view description) {
    Name = ShortText(name);
    Description = ShortText(description);
    Color = 0x42348F;
    Display = 1;
    Power = 0;
    HostHandle = 0;
    InitNameList(Members);
}

void TCompClassRec::Init(std::string_view name, std::string_view description) {
    Rect = ZeroRect;
    Name = ShortText(name);
    Description = ShortText(description);
    Layer = 0;
    Direction = 0;
    Clear = 0;
    Color = CompClassPalette[7];
    Group = 0;
    Cluster = 0;
    InitNameList(Members);
    Positions.Clear();
    PowerNet.clear();
    HostHandle = 0;
}

void TRuleRec::Init(std::string_view name) {
    Name = ShortText(name);
    TrackWidth = -1;
    Clearance = -1;
}

void TObstacleRec::Init() {
    Rect = EmptyRect;
    Code = 0;
    Shapes.Clear();
}

void TNeighbourRec::Init(TCompRec* comp, int32_t weight) {
    Comp = comp;
    Weight = weight;
}

void TPlaceNode::Init(TCompRec* comp) {
    Comp = comp;
    ChildCount = 0;
    // The text is copied, so renaming the component later does not change the node. A node without
    // a component gets an empty name.
    Designator = comp ? comp->Designator : std::string();
    // These zeros suit a root as they are; AddChildNode overwrites Depth and Ordinal for a child,
    // so a parent must be linked before its own children are added.
    Depth = 0;
    Ordinal = 0;
    Done = 0;
    NextSibling = nullptr;
    Parent = nullptr;
    FirstChild = nullptr;
}

void TCongTryRec::Init(int32_t layers, int32_t trackWidth, int32_t clearance, double viaSize, int32_t unconnected) {
    Layers = layers;
    TrackWidth = trackWidth;
    Clearance = clearance;
    ViaSize = viaSize;
    Unconnected = unconnected;
    Next = nullptr;
}

void TCongCell::Init(int32_t row, int32_t column) {
    Rect = EmptyRect;
    Row = row;
    Column = column;
    WaveMark = 0;
    Value = 0;
    PinCount = 0;
    UnionArea = 0;
    BlockedArea = 0;
    PadDemand = 0;
    WireDemand = 0;
    PassDemand = 0;
    ViaDemand = 0;
    ViaCount = 0;
    FanoutIndex = 0;
    Full = 0;
    Dirty = 0;
    UnroutedCount = 0;
    BlockedRects = nullptr;
}

// ---------------------------------------------------------------- creation helpers

TCompRec* NewComponent(std::string_view designator, std::string_view footprintName) {
    ++CompCount;
    auto* comp = NewRecord<TCompRec>(designator, footprintName);
    // The list takes a plain pointer, so disposing of the component later leaves a stale entry
    // unless it is removed here too.
    CompList->Add(comp);
    return comp;
}

TFootprintRec* NewFootprint(std::string_view name) {
    auto* fp = NewRecord<TFootprintRec>(name);
    FootprintList->Add(fp);
    return fp;
}

TPadStackRec* NewPadStack(std::string_view name) {
    auto* ps = NewRecord<TPadStackRec>(name);
    ++PadStackCount;
    PadStackList->Add(ps);
    return ps;
}

namespace {

void FreePins(TCompRec* comp) {
    TPinRec* pin = comp->FirstPin;
    while (pin) {
        // Next has to be read before the pin is deleted.
        TPinRec* next = pin->Next;
        DisposeRecord(pin);
        pin = next;
    }
    comp->FirstPin = nullptr;
}

}  // namespace

void CreateCompPins(TCompRec* comp) {
    // Old pins are freed first, so pointers to them become invalid and the nets must be assigned
    // again after each call. Without a footprint the component ends up with no pins.
    FreePins(comp);
    if (!comp->Footprint) return;
    TPinRec* last = nullptr;
    for (TPadRec* pad : Items<TPadRec>(comp->Footprint->Pads)) {
        auto* pin = NewRecord<TPinRec>(comp, pad);
        // This is the same transform that PlaceComponent applies, so later moves only need to
        // refresh X and Y and can keep the pins.
        TransformPoint(comp->X, comp->Y, pad->X, pad->Y, comp->Bottom, comp->Rotation, comp->MirrorX, comp->MirrorY,
                       pin->X, pin->Y);
        (last ? last->Next : comp->FirstPin) = pin;
        last = pin;
    }
}

void ClearNeighbours(TCompRec* comp) { ClearRecordList<TNeighbourRec>(comp->Neighbours); }

void FreeComponent(TCompRec* comp) {
    if (!comp) return;
    // Pins and neighbour entries are reached through the component, so they go before it.
    FreePins(comp);
    ClearNeighbours(comp);
    DisposeRecord(comp);
}

TRectNode* AddRectNode(TRectNode*& head, const TRectangle& rect) {
    auto* node = NewRecord<TRectNode>();
    node->Rect = rect;
    // The walk holds the address of the link to fill rather than a node, so an empty chain and the
    // end of a long one are handled alike.
    TRectNode** link = &head;
    while (*link) link = &(*link)->Next;
    *link = node;
    return node;
}

// ---------------------------------------------------------------- pad-stack extents

namespace {

// The extent of the shapes of a pad stack on board layer i; every extent
// contains the pad's origin.
TRectangle LayerExtent(const TPadStackRec* ps, int32_t i) {
    // Starting at zero is what brings the origin in: a single rectangle from (10, 10) to (20, 20)
    // gives an extent from (0, 0) to (20, 20).
    TRectangle e = ZeroRect;
    for (TShapeRec* s : Items<TShapeRec>(ps->Shapes)) {
        // Inner layers lie strictly between 1 and BottomLayer: 2 and 3 on a four-layer board, none
        // on a two-layer one.
        bool on = s->Layer == i || s->Layer == AllLayers || (s->Layer == AllInnerLayers && i > 1 && i < BottomLayer);
        if (!on) continue;
        const TVertexRec* v = s->Vertices;
        switch (s->Kind) {
            case ShapeLine:
            case ShapePolygon:
                for (; v; v = v->Next) ExtendRect(e, v->X, v->Y, v->X, v->Y);
                break;
            case ShapeRectangle:
                // The first two vertices are opposite corners in either order. A lone vertex
                // counts as a point, and none leaves the extent unchanged.
                if (v && v->Next) {
                    TRectangle r{v->X, v->Y, v->Next->X, v->Next->Y};
                    OrderRect(r);
                    ExtendRect(e, r);
                } else if (v) {
                    ExtendRect(e, v->X, v->Y, v->X, v->Y);
                }
                break;
            case ShapeRound: {
                // A round shape without a vertex is centred on the origin. Size is applied on both
                // sides of the centre, so Size 5 at the origin spans -5 to 5.
                int64_t cx = v ? v->X : 0;
                int64_t cy = v ? v->Y : 0;
                ExtendRect(e, static_cast<int32_t>(cx - s->Size), static_cast<int32_t>(cy - s->Size),
                           static_cast<int32_t>(cx + s->Size), static_cast<int32_t>(cy + s->Size));
                break;
            }
            default:  // arcs take no copper area of their own here
                break;
        }
    }
    return e;
}

}  // namespace

void BuildPadStackLayerRects() {
    // With layers in the outer loop, each pad stack's nodes are appended in ascending layer order.
    for (int32_t i = 1; i <= BottomLayer; ++i) {
        for (TPadStackRec* ps : Items<TPadStackRec>(PadStackList)) {
            TRectangle e = LayerExtent(ps, i);
            // A layer with no extent gets no node, which readers take as nothing on that layer.
            if (!IsZeroRect(e)) {
                auto* node = NewRecord<TLayerRectNode>(i);
                node->Extent = NewRecord<TRectNode>();
                node->Extent->Rect = e;
                // Nodes are added behind whatever the chain already holds, so a second run would
                // repeat every layer and double the result of SumPadArea.
                TLayerRectNode** link = &ps->LayerExtents;
                while (*link) link = &(*link)->Next;
                *link = node;
            }
            // Rect gathers the extents of all layers, and this also runs for those that got no
            // node.
            ExtendRect(ps->Rect, e);
        }
    }
}

}  // namespace tarnvell
