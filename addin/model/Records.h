// The records of the placement model: the board as the add-in sees it.
//
// Contract:
// - Every record is a plain struct on the heap, made by NewRecord (or one of
//   the New... helpers below), which runs the type's one Init routine. Init
//   sets every field that has a default; the other fields start at zero and
//   are filled by the record's creator.
// - Records belong to the model's record store, not to the lists that point
//   at them: lists hold non-owning pointers and taking a record out of a list
//   never frees it. DisposeRecord frees one record at once (a dropped class,
//   a cleared conflict); FreeBoardRecords, run by FreeModel when the board is
//   released, frees every record still in the store. Nothing may keep a
//   record pointer across FreeModel.
// - Name fields hold at most 255 characters (Init cuts them; writers cut with
//   ShortText). Integers are 32-bit, flags are bytes 0 or 1, handles of host
//   objects are 32-bit unsigned.
#pragma once

#include "addin/model/Geometry.h"
#include "platform/vcl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnvell {

struct TCompRec;
struct TFootprintRec;
struct TPadRec;
struct TPadStackRec;
struct TShapeRec;
struct TVertexRec;
struct TLayerRectNode;
struct TRectNode;
struct TPinRec;
struct TNetRec;
struct TNetNodeRec;
struct TRuleRec;
struct TCongCell;

// Shape kinds.
enum : uint8_t { ShapeLine = 1, ShapeRectangle = 2, ShapeRound = 3, ShapePolygon = 4, ShapeArc = 5 };
// Component kinds (SetCompKind).
enum : int32_t {
    KindLargePart = 1,
    KindCapacitor = 2,
    KindSmallPart = 3,
    KindDiode = 4,
    KindInductor = 5,
    KindTransistor = 6,
    KindSinglePad = 7,
    KindConnector = 8,
};
// Conflict and rule-error kinds.
enum : int32_t {
    ConflictOverlap = 4,
    ConflictClearance = 5,
    ErrorRotation = 6,
    ErrorLayer = 7,
    ErrorOffGrid = 8,
    ConflictKeepOut = 9,
};
// Sides of the free-space queries.
enum : int32_t { SideTop = 1, SideBottom = 2, SideBoth = 3 };

// Rect, X, Y, Rotation and Bottom: the placement that components, pads and
// conflict records share, so one transform and one copy serve them all.
struct TPlacementHead {
    TRectangle Rect;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Rotation = 0;
    uint8_t Bottom = 0;
};

struct TCompRec : TPlacementHead {
    uint8_t MirrorX = 0;
    uint8_t MirrorY = 0;
    std::string Designator;
    std::string FootprintName;
    int32_t Kind = 0;
    uint8_t Mark = 0;
    uint8_t PushMark = 0;
    int32_t DecapCount = 0;
    int32_t Connections = 0;
    uint8_t RatsnestVisible = 0;
    uint8_t Fixed = 0;
    uint8_t Placed = 0;
    uint8_t DecouplingMember = 0;
    int32_t ClassIndex = 0;
    TFootprintRec* Footprint = nullptr;
    TPinRec* FirstPin = nullptr;
    vcl::TList Neighbours;  // TNeighbourRec
    uint32_t HostHandle = 0;

    void Init(std::string_view designator, std::string_view footprintName);
};

struct TFootprintRec {
    TRectangle Frame;
    std::string Name;
    std::string RuleDescription;
    uint8_t AllSmd = 0;
    int32_t PadCount = 0;
    int32_t NaturalOrientation = 0;
    int32_t SizeClass = 0;  // 1 large (4 pads or more), 2 small
    int32_t RuleClear = 0;
    int32_t RuleLayer = 0;
    int32_t RuleDirection = 0;
    TRectangle OutlineRect;
    vcl::TList Pads;     // TPadRec, host order
    vcl::TList Outline;  // TShapeRec

    void Init(std::string_view name);
};

struct TPadRec : TPlacementHead {
    uint8_t MirrorX = 0;
    uint8_t MirrorY = 0;
    std::string Designator;
    std::string PadStackName;
    TPadStackRec* PadStack = nullptr;
    TNetRec* Net = nullptr;       // free pads only
    uint32_t HostComponent = 0;  // free pads only

    void Init(int32_t x, int32_t y, std::string_view designator);
};

struct TPadStackRec {
    TRectangle Rect;
    std::string Name;
    uint8_t Smd = 0;
    int32_t Hole = 0;
    vcl::TList Shapes;  // TShapeRec, one per layer
    TLayerRectNode* LayerExtents = nullptr;

    void Init(std::string_view name);
};

struct TShapeRec {
    uint8_t Kind = 0;
    int32_t Layer = 0;
    int32_t Size = 0;
    int32_t Width = 0;
    TVertexRec* Vertices = nullptr;

    void Init(uint8_t kind);
};

struct TVertexRec {
    int32_t X = 0;
    int32_t Y = 0;
    TVertexRec* Next = nullptr;

    void Init(int32_t x, int32_t y);
};

struct TRectNode {
    TRectangle Rect;
    TRectNode* Next = nullptr;

    void Init();
};

struct TLayerRectNode {
    int32_t Layer = 0;
    TRectNode* Extent = nullptr;
    TLayerRectNode* Next = nullptr;

    void Init(int32_t layer);
};

struct TPinRec {
    uint8_t Mark = 0;
    int32_t X = 0;
    int32_t Y = 0;
    uint8_t HasVia = 0;
    TCompRec* Owner = nullptr;
    TPadRec* Pad = nullptr;
    TNetRec* Net = nullptr;
    TPinRec* Next = nullptr;

    void Init(TCompRec* owner, TPadRec* pad);
};

struct TNetRec {
    std::string Name;  // compared exactly
    uint8_t PlaneNet = 0;
    uint8_t TreeBuilt = 0;
    int32_t PinCount = 0;
    uint32_t LinksVersion = 0;  // moves on at every change of its nodes' links (NetTrees.h)
    double Length = 0;
    int32_t ViaEstimate = 0;
    uint8_t InRatsnest = 0;
    int32_t ClassIndex = 0;
    TNetNodeRec* FirstNode = nullptr;
    TNetNodeRec* LastNode = nullptr;
    TRuleRec* Rule = nullptr;  // none: DefaultRule
    int32_t HostColor = 0;
    uint32_t HostHandle = 0;

    void Init(std::string_view name);
};

struct TNetNodeRec {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t EdgeLength = 0;
    double RouteLength = 0;
    int32_t EdgeVias = 0;
    uint8_t InTree = 0;
    uint8_t Unrouted = 0;
    uint8_t PadOutside = 0;
    TCongCell* Cell = nullptr;
    TCongCell* SecondCell = nullptr;
    TNetNodeRec* NextSibling = nullptr;
    TNetNodeRec* Parent = nullptr;  // the previous node while the net is a chain
    TPinRec* Pin = nullptr;
    TNetNodeRec* FirstChild = nullptr;  // the next node while the net is a chain
    // The tree node this node joined by its edge; none for the root and in a
    // chain. A node linked after its attach node can later be pushed along
    // the sibling chain, so the links alone do not name it.
    TNetNodeRec* Attach = nullptr;

    void Init(int32_t x, int32_t y);
};

struct TNetClassRec {
    std::string Name;
    std::string Description;
    int32_t Color = 0;
    uint8_t Display = 0;
    uint8_t Power = 0;
    uint32_t HostHandle = 0;
    vcl::TStringList Members;  // net names, sorted, case-blind

    void Init(std::string_view name, std::string_view description);
};

// A component class (in CompClassList) or a decoupling group (in
// DecouplingList).
struct TCompClassRec {
    TRectangle Rect;
    std::string Name;
    std::string Description;
    int32_t Layer = 0;
    int32_t Direction = 0;
    int32_t Clear = 0;
    int32_t Color = 0;
    uint8_t Group = 0;
    uint8_t Cluster = 0;
    vcl::TStringList Members;  // designators, sorted, case-blind
    vcl::TList Positions;      // TRefPos
    std::string PowerNet;
    uint32_t HostHandle = 0;

    void Init(std::string_view name, std::string_view description);
};

struct TRuleRec {
    std::string Name;
    int32_t TrackWidth = 0;
    int32_t Clearance = 0;

    void Init(std::string_view name);
};

struct TObstacleRec {
    TRectangle Rect;
    int32_t Code = 0;
    vcl::TList Shapes;  // TShapeRec

    void Init();
};

struct TNeighbourRec {
    TCompRec* Comp = nullptr;
    int32_t Weight = 0;

    void Init(TCompRec* comp, int32_t weight);
};

struct TPlaceNode {
    TCompRec* Comp = nullptr;
    int32_t ChildCount = 0;
    std::string Designator;
    int32_t Depth = 0;
    int32_t Ordinal = 0;
    uint8_t Done = 0;
    TPlaceNode* NextSibling = nullptr;
    TPlaceNode* Parent = nullptr;
    TPlaceNode* FirstChild = nullptr;

    void Init(TCompRec* comp);
};

struct TCongTryRec {
    int32_t Layers = 0;
    int32_t TrackWidth = 0;
    int32_t Clearance = 0;
    double ViaSize = 0;
    int32_t Unconnected = 0;
    int32_t Completion = 0;  // percent, set by the caller
    TCongTryRec* Next = nullptr;

    void Init(int32_t layers, int32_t trackWidth, int32_t clearance, double viaSize, int32_t unconnected);
};

struct TCongCell {
    TRectangle Rect;
    int32_t Row = 0;
    int32_t Column = 0;
    int32_t WaveMark = 0;
    int32_t Value = 0;
    int32_t PinCount = 0;
    double UnionArea = 0;
    double BlockedArea = 0;
    double PadDemand = 0;
    double WireDemand = 0;
    double PassDemand = 0;
    double ViaDemand = 0;
    int32_t ViaCount = 0;
    int32_t FanoutIndex = 0;
    uint8_t Full = 0;
    uint8_t Dirty = 0;
    int32_t UnroutedCount = 0;
    TNetNodeRec* Target = nullptr;
    TRectNode* BlockedRects = nullptr;

    void Init(int32_t row, int32_t column);
};

// Rect is not filled; X, Y, Rotation and Bottom are the other component's at
// the time of the test.
struct TConflictRec : TPlacementHead {
    int32_t Kind = 0;
    TCompRec* Other = nullptr;  // none for a keep-out
    int32_t DX = 0;
    int32_t DY = 0;

    void Init() {}
};

struct TFreeSiteRec {
    TRectangle Rect;
    int32_t Side = 0;

    void Init(const TRectangle& rect, int32_t side) {
        Rect = rect;
        Side = side;
    }
};

// One placement rule error of the component rule check (DRCErrorList).
struct TDRCError {
    TRectangle Rect;
    int32_t Layer = 0;
    int32_t Kind = 0;
    int32_t Depth = 0;
    int32_t Clearance = 0;
    TCompRec* CompA = nullptr;
    TCompRec* CompB = nullptr;

    void Init() {}
};

// One gap of the pin-gap analysis, chained from PinGapFirst.
struct TPinGap {
    TRectangle Rect;
    int32_t Layer = 0;
    int32_t Kind = 0;
    int32_t Gap = 0;
    int32_t Reserved[3] = {0, 0, 0};
    TPinRec* PinA = nullptr;
    TPinRec* PinB = nullptr;
    TPinGap* Next = nullptr;

    void Init() {}
};

struct TLayerRec {
    std::string Name;  // at most 35 characters
    int32_t Color = 0;
    uint8_t InUse = 0;
    uint8_t Visible = 0;
};

struct TRouterRec {
    std::string Name;  // at most 35 characters
    int32_t Efficiency = 0;  // out of 20: the capacity of a congestion cell
};

// ---------------------------------------------------------------- record store

namespace detail {
void AdoptRecord(void* record, void (*destroy)(void*));
void ReleaseRecord(void* record);
}  // namespace detail

// A new record of type T, initialised by T::Init(args...), owned by the
// record store.
template <class T, class... Args>
T* NewRecord(Args&&... args) {
    T* r = new T();
    detail::AdoptRecord(r, [](void* p) { delete static_cast<T*>(p); });
    r->Init(std::forward<Args>(args)...);
    return r;
}

// Frees one record now; nil is ignored.
template <class T>
void DisposeRecord(T* record) {
    if (!record) return;
    detail::ReleaseRecord(record);
    delete record;
}

// Frees every record still in the store (FreeModel and unload).
void FreeBoardRecords();
// Records in the store.
size_t BoardRecordCount();

// ---------------------------------------------------------------- typed lists

// A list's items as T*, for range-for: for (TCompRec* c : Items<TCompRec>(CompList)).
template <class T>
class ListItems {
public:
    explicit ListItems(const vcl::TList* list) : items_(list ? &list->Items() : nullptr) {}
    explicit ListItems(const vcl::TList& list) : items_(&list.Items()) {}
    class iterator {
    public:
        explicit iterator(void* const* p) : p_(p) {}
        T* operator*() const { return static_cast<T*>(*p_); }
        iterator& operator++() {
            ++p_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        void* const* p_;
    };
    iterator begin() const { return iterator(items_ && !items_->empty() ? items_->data() : nullptr); }
    iterator end() const { return iterator(items_ && !items_->empty() ? items_->data() + items_->size() : nullptr); }

private:
    const std::vector<void*>* items_;
};

template <class T>
ListItems<T> Items(const vcl::TList* list) {
    return ListItems<T>(list);
}
template <class T>
ListItems<T> Items(const vcl::TList& list) {
    return ListItems<T>(list);
}

// Disposes every record of the list and empties it.
template <class T>
void ClearRecordList(vcl::TList& list) {
    for (T* r : Items<T>(list)) DisposeRecord(r);
    list.Clear();
}

// Disposes every record of the list, then the list object itself.
template <class T>
void FreeRecordList(vcl::TList*& list) {
    if (!list) return;
    ClearRecordList<T>(*list);
    delete list;
    list = nullptr;
}

// ---------------------------------------------------------------- creation helpers

// CompCount + 1; the new component is appended to CompList.
TCompRec* NewComponent(std::string_view designator, std::string_view footprintName);
// Appended to FootprintList.
TFootprintRec* NewFootprint(std::string_view name);
// PadStackCount + 1; appended to PadStackList.
TPadStackRec* NewPadStack(std::string_view name);
// One pin per footprint pad, in pad order, at the pad transformed by the
// component's placement (which must be set). Nets are set by the caller.
void CreateCompPins(TCompRec* comp);
// Frees the pins, the neighbour entries and the component itself: for a
// scratch component outside CompList.
void FreeComponent(TCompRec* comp);
// Frees the component's neighbour entries and empties its list.
void ClearNeighbours(TCompRec* comp);
// Appends a copy of rect at the end of the chain whose head is head.
TRectNode* AddRectNode(TRectNode*& head, const TRectangle& rect);

// Link readers.
inline TPinRec* NextPin(const TPinRec* pin) { return pin->Next; }
inline TNetNodeRec* NodeFirstChild(const TNetNodeRec* node) { return node->FirstChild; }
inline TNetNodeRec* NodeNextSibling(const TNetNodeRec* node) { return node->NextSibling; }
inline TNetNodeRec* NodeParent(const TNetNodeRec* node) { return node->Parent; }
inline TRectNode* NextRectNode(const TRectNode* node) { return node->Next; }
inline int32_t VertexX(const TVertexRec* v) { return v->X; }
inline int32_t VertexY(const TVertexRec* v) { return v->Y; }
inline void MarkNodeInTree(TNetNodeRec* node) { node->InTree = 1; }

// Per-layer extents of every pad stack of PadStackList, for the board layers
// 1 to BottomLayer; run once after every footprint has been read.
void BuildPadStackLayerRects();

}  // namespace tarnvell
