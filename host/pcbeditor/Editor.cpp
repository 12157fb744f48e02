#include "host/pcbeditor/Editor.h"

#include "host/pcbeditor/BoardReader.h"
#include "host/pcbeditor/BoardWriter.h"

#include <algorithm>
#include <cmath>

namespace host {

Editor& Editor::Get() {
    // Built on the first call and shared by all later ones.
    static Editor e;
    return e;
}

// ---------------------------------------------------------------- boards

void Editor::GiveHandles(BoardData& b) {
    // Entry k of refs belongs to handle base + k. This holds only while NewHandle counts up by one
    // and nothing else takes a handle during the run.
    Range range{&b, {}};
    auto& refs = range.refs;
    // Read before the first handle is taken. If it is 100 and the board has two nets, the board
    // gets 100, the nets 101 and 102, the first component 103, its two texts 104 and 105, and its
    // pads start at 106.
    uint32_t base = nextHandle_;
    auto add = [&](ObjectRef r) {
        refs.push_back(r);
        return NewHandle();
    };
    // The board must come first: its handle is then also the key of the range, which CloseBoard
    // uses to erase it.
    b.handle = add({Role::Board, &b});
    for (size_t i = 0; i < b.nets.size(); ++i) b.nets[i].handle = add({Role::Net, &b, static_cast<int32_t>(i)});
    for (size_t i = 0; i < b.components.size(); ++i) {
        ComponentData& c = b.components[i];
        const FootprintDef& f = b.footprints[c.footprint];
        int32_t ci = static_cast<int32_t>(i);
        c.handle = add({Role::Component, &b, ci});
        c.designatorHandle = add({Role::DesignatorText, &b, ci});
        c.commentHandle = add({Role::CommentText, &b, ci});
        // Handles are added in the footprint's order, so one index serves padHandles, padNets and
        // the footprint's pads; NextObject and ViewPad depend on it. Tracks and arcs are paired in
        // the same way.
        for (size_t j = 0; j < f.pads.size(); ++j)
            c.padHandles.push_back(add({Role::ComponentPad, &b, ci, static_cast<int32_t>(j)}));
        for (size_t j = 0; j < f.tracks.size(); ++j)
            c.trackHandles.push_back(add({Role::ComponentTrack, &b, ci, static_cast<int32_t>(j)}));
        for (size_t j = 0; j < f.arcs.size(); ++j)
            c.arcHandles.push_back(add({Role::ComponentArc, &b, ci, static_cast<int32_t>(j)}));
    }
    for (size_t i = 0; i < b.primitives.size(); ++i)
        b.primitives[i].handle = add({Role::FreePrimitive, &b, static_cast<int32_t>(i)});
    // A class is referred to by pointer, not by index. The board owns each one through its own
    // pointer, so the address holds when more classes are added.
    for (auto& c : b.classes) c->handle = add({Role::Class, &b, 0, 0, c.get()});
    ranges_.emplace(base, std::move(range));
}

uint32_t Editor::LoadBoard(const std::string& path, std::string& error) {
    std::unique_ptr<BoardData> b = ReadBoardFile(path, error);
    // Handle 0 means failure; the reader has filled in error, and the current board stays as it
    // was.
    if (!b) return 0;
    b->fileName = path;
    // The refs keep the address of the board, which does not change when its owning pointer is
    // moved into boards_ below.
    GiveHandles(*b);
    uint32_t h = b->handle;
    boards_.emplace(h, std::move(b));
    current_ = h;
    return h;
}

BoardData* Editor::FindBoard(uint32_t board) {
    auto it = boards_.find(board);
    return it == boards_.end() ? nullptr : it->second.get();
}

bool Editor::SaveBoard(uint32_t board, const std::string& path, std::string& error) {
    BoardData* b = FindBoard(board);
    if (!b) {
        error = path + ": no open board has the handle " + std::to_string(board);
        return false;
    }
    return WriteBoardFile(*b, path, error);
}

bool Editor::CloseBoard(uint32_t board) {
    BoardData* b = FindBoard(board);
    if (!b) return false;
    // Iterators and refs of created classes that point into this board go before the board itself
    // is freed. Classes not yet added have no board and are kept.
    std::erase_if(iterators_, [&](const auto& it) { return it.second.board == b; });
    std::erase_if(created_, [&](const auto& it) { return it.second.board == b; });
    ranges_.erase(board);
    boards_.erase(board);
    // 0 stands for no current board; another open board is not chosen in its place.
    if (current_ == board) current_ = 0;
    return true;
}

bool Editor::SetCurrentBoard(uint32_t board) {
    if (!FindBoard(board)) return false;
    current_ = board;
    return true;
}

// ---------------------------------------------------------------- objects

const ObjectRef* Editor::Find(uint32_t handle) const {
    // upper_bound finds the first range that starts after the handle, so the one before it is the
    // only candidate. With ranges of 50 refs at 100 and at 200, handle 120 gives offset 20 in the
    // first. Handle 170 gives offset 70, past its end, and is looked up among the created classes.
    auto it = ranges_.upper_bound(handle);
    if (it != ranges_.begin()) {
        --it;
        size_t off = handle - it->first;
        if (off < it->second.refs.size()) return &it->second.refs[off];
    }
    auto c = created_.find(handle);
    return c == created_.end() ? nullptr : &c->second;
}

int32_t Editor::KindOf(const ObjectRef& r) const {
    switch (r.role) {
        // A board has no object kind; ObjectId passes the 0 on and Bounds refuses it.
        case Role::Board: return 0;
        case Role::Net: return sdk::PcbKind_Net;
        case Role::Component: return sdk::PcbKind_Component;
        case Role::DesignatorText:
        case Role::CommentText: return sdk::PcbKind_Text;
        case Role::ComponentPad: return sdk::PcbKind_Pad;
        case Role::ComponentTrack: return sdk::PcbKind_Track;
        case Role::ComponentArc: return sdk::PcbKind_Arc;
        case Role::FreePrimitive: return r.board->primitives[r.index].kind;
        case Role::Class: return sdk::PcbKind_Class;
    }
    return 0;
}

int32_t Editor::ObjectId(uint32_t handle) const {
    const ObjectRef* r = Find(handle);
    if (!r) return 0;
    int32_t kind = KindOf(*r);
    // Marked handles report their kind with bit 0x80 added, so kind 2 reads as 130. An id of 0 is
    // never marked.
    return kind && highBit_.count(handle) ? kind | 0x80 : kind;
}

void Editor::SetIdHighBit(uint32_t handle, bool on) {
    if (on)
        highBit_.insert(handle);
    else
        highBit_.erase(handle);
}

namespace {

// Turns the stored index into a handle, with 0 for no net.
uint32_t NetHandle(const BoardData& b, int net) { return net == NoNet ? 0 : b.nets[net].handle; }

}  // namespace

// The geometry of a component's pad comes from the footprint, which other components may share,
// and its net from the component itself. Nothing is cached, so a moved component shows its pads in
// the new place at the next call.
PadView Editor::ViewPad(const ObjectRef& r) const {
    PadView v;
    const PadDef* p;
    if (r.role == Role::ComponentPad) {
        const ComponentData& c = r.board->components[r.index];
        p = &r.board->footprints[c.footprint].pads[r.sub];
        Placement at = PlacementOf(c);
        BoardPoint q = ToBoard(at, p->x, p->y);
        v.x = q.x, v.y = q.y;
        v.layer = LayerOnSide(p->layer, c.bottom);
        v.rotation = PadRotationOnBoard(at, p->rotation);
        v.net = NetHandle(*r.board, c.padNets[r.sub]);
        v.component = c.handle;
        for (int i = 0; i < 3; ++i) {
            // On the bottom side entries 0, 1, 2 are read from 2, 1, 0; the inner one stays in the
            // middle.
            int from = c.bottom ? 2 - i : i;  // the part's top faces the board's bottom
            v.shape[i] = p->shape[from];
            v.xSize[i] = p->xSize[from];
            v.ySize[i] = p->ySize[from];
        }
    } else {
        // A free pad is stored in board coordinates and is copied as it stands.
        const FreePrimitive& f = r.board->primitives[r.index];
        p = &f.pad;
        v.x = p->x, v.y = p->y;
        v.layer = p->layer;
        v.rotation = p->rotation;
        v.net = NetHandle(*r.board, f.net);
        for (int i = 0; i < 3; ++i) {
            v.shape[i] = p->shape[i];
            v.xSize[i] = p->xSize[i];
            v.ySize[i] = p->ySize[i];
        }
    }
    v.hole = p->hole;
    // Points into the board's data, so it must not be used after the board is closed.
    v.name = &p->name;
    return v;
}

LineView Editor::ViewTrack(const ObjectRef& r) const {
    LineView v;
    if (r.role == Role::ComponentTrack) {
        const ComponentData& c = r.board->components[r.index];
        const LineDef& t = r.board->footprints[c.footprint].tracks[r.sub];
        Placement at = PlacementOf(c);
        // Both ends go through the same placement; the width is not affected by turning or
        // mirroring.
        BoardPoint a = ToBoard(at, t.x1, t.y1), b = ToBoard(at, t.x2, t.y2);
        v.x1 = a.x, v.y1 = a.y, v.x2 = b.x, v.y2 = b.y;
        v.width = t.width;
        v.layer = LayerOnSide(t.layer, c.bottom);
        v.component = c.handle;
    } else {
        const FreePrimitive& f = r.board->primitives[r.index];
        v.x1 = f.line.x1, v.y1 = f.line.y1, v.x2 = f.line.x2, v.y2 = f.line.y2;
        v.width = f.line.width;
        v.layer = f.line.layer;
        v.net = NetHandle(*r.board, f.net);
    }
    return v;
}

ArcView Editor::ViewArc(const ObjectRef& r) const {
    ArcView v;
    if (r.role == Role::ComponentArc) {
        const ComponentData& c = r.board->components[r.index];
        const ArcDef& a = r.board->footprints[c.footprint].arcs[r.sub];
        Placement at = PlacementOf(c);
        BoardPoint q = ToBoard(at, a.cx, a.cy);
        v.cx = q.x, v.cy = q.y;
        // Start and end are worked out together from the placement, while radius and width are
        // copied.
        ArcAnglesOnBoard(at, a.start, a.end, v.start, v.end);
        v.radius = a.radius;
        v.width = a.width;
        v.layer = LayerOnSide(a.layer, c.bottom);
        v.component = c.handle;
    } else {
        const FreePrimitive& f = r.board->primitives[r.index];
        v.cx = f.arc.cx, v.cy = f.arc.cy, v.radius = f.arc.radius, v.width = f.arc.width;
        v.start = f.arc.start, v.end = f.arc.end;
        v.layer = f.arc.layer;
        v.net = NetHandle(*r.board, f.net);
    }
    return v;
}

// Only free primitives can be fills, so r.index is taken as a place in primitives without testing
// the role.
FillView Editor::ViewFill(const ObjectRef& r) const {
    const FreePrimitive& f = r.board->primitives[r.index];
    FillView v;
    v.x1 = f.fill.x1, v.y1 = f.fill.y1, v.x2 = f.fill.x2, v.y2 = f.fill.y2;
    v.rotation = f.fill.rotation;
    v.layer = f.fill.layer;
    v.net = NetHandle(*r.board, f.net);
    return v;
}

TextView Editor::ViewText(const ObjectRef& r) const {
    const ComponentData& c = r.board->components[r.index];
    TextView v;
    // Designator and comment have no place of their own: both are shown at the component's
    // reference point, with its rotation and side.
    v.x = c.x, v.y = c.y;
    v.rotation = c.rotation;
    v.mirrored = c.bottom;
    v.layer = c.bottom ? sdk::PcbLayer_BottomOverlay : sdk::PcbLayer_TopOverlay;
    v.component = c.handle;
    v.text = r.role == Role::DesignatorText ? &c.designator : &c.comment;
    return v;
}

namespace {

// The box (cx ± hx, cy ± hy) turned about its centre.
BoardRect TurnedBox(int64_t cx, int64_t cy, int64_t hx, int64_t hy, double degrees) {
    BoardRect r;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Corners are turned as offsets from the centre and then moved there. Half sizes of 30
            // by 10 turned by 90 degrees reach 10 by 30.
            BoardPoint q = TurnPoint(sx * hx, sy * hy, degrees);
            r.Add(cx + q.x, cy + q.y);
        }
    return r;
}

}  // namespace

// False, with an empty box, for kinds that have no extent here, such as boards, nets and classes.
// A component calls this again for each of its parts.
bool Editor::Bounds(const ObjectRef& r, BoardRect& out) const {
    out = BoardRect{};
    int32_t kind = KindOf(r);
    switch (kind) {
        case sdk::PcbKind_Pad: {
            PadView v = ViewPad(r);
            // A drilled pad counts with its largest size over all three entries, any other with
            // the first alone. Width and height are taken separately: 60 by 40, 50 by 80 and 50 by
            // 50 give 60 by 80.
            int layers = v.hole ? 3 : 1;
            int32_t xs = 0, ys = 0;
            for (int i = 0; i < layers; ++i) xs = std::max(xs, v.xSize[i]), ys = std::max(ys, v.ySize[i]);
            out = TurnedBox(v.x, v.y, xs / 2, ys / 2, v.rotation);
            return true;
        }
        case sdk::PcbKind_Track: {
            LineView v = ViewTrack(r);
            out.Add(v.x1, v.y1);
            out.Add(v.x2, v.y2);
            // Half the width is added around the box of the two ends: a line from 0,0 to 100,0 of
            // width 10 covers -5 to 105 across and -5 to 5 up.
            out.Grow(v.width / 2);
            return true;
        }
        case sdk::PcbKind_Arc: {
            ArcView v = ViewArc(r);
            out = ArcExtent(v.cx, v.cy, v.radius, v.start, v.end);
            out.Grow(v.width / 2);
            return true;
        }
        case sdk::PcbKind_Fill: {
            FillView v = ViewFill(r);
            // Summed in 64 bits, since two large 32-bit coordinates can overflow when added. The
            // corners may be given in either order, hence the absolute values below.
            int64_t cx = (static_cast<int64_t>(v.x1) + v.x2) / 2, cy = (static_cast<int64_t>(v.y1) + v.y2) / 2;
            out = TurnedBox(cx, cy, std::abs(static_cast<int64_t>(v.x2) - v.x1) / 2,
                            std::abs(static_cast<int64_t>(v.y2) - v.y1) / 2, v.rotation);
            return true;
        }
        case sdk::PcbKind_Text: {
            TextView v = ViewText(r);
            // A text counts as a single point; the size of its letters is not taken into account.
            out.Add(v.x, v.y);
            return true;
        }
        case sdk::PcbKind_Component: {
            const ComponentData& c = r.board->components[r.index];
            // The designator and comment are not in these lists, so they do not widen the
            // component's box.
            for (const auto* list : {&c.padHandles, &c.trackHandles, &c.arcHandles})
                for (uint32_t h : *list) {
                    BoardRect part;
                    if (const ObjectRef* p = Find(h); p && Bounds(*p, part)) out.Add(part);
                }
            // A component without parts is reduced to its reference point, so that the box is not
            // empty.
            if (out.Empty()) out.Add(c.x, c.y);
            return true;
        }
        default: return false;
    }
}

void Editor::WriteComponent(const ObjectRef& r, int32_t x, int32_t y, double rotation, uint8_t layer,
                            uint8_t movable) {
    // Only the component's own fields change; its pads, tracks and arcs follow because the views
    // are worked out from them. After a change of side the stored position and rotation differ
    // from those passed in.
    ComponentData& c = r.board->components[r.index];
    c.x = x;
    c.y = y;
    c.rotation = NormalizeDegrees(rotation);
    c.movable = movable;
    // Any layer other than top counts as the bottom side.
    bool bottom = layer != sdk::PcbLayer_Top;
    if (bottom == c.bottom) return;
    // Mirrored about the middle of its footprint, the part keeps its place:
    // the reference moves across the footprint's extent and turns half round.
    BoardPoint s = FlipShift(r.board->footprints[c.footprint].extentSum, c.rotation);
    // Added in 64 bits and clamped, so that a part near the edge of the range does not wrap round.
    c.x = Clamp32(static_cast<int64_t>(c.x) + s.x);
    c.y = Clamp32(static_cast<int64_t>(c.y) + s.y);
    // Turned only after the shift was worked out, because FlipShift takes the rotation from before
    // the flip.
    c.rotation = NormalizeDegrees(c.rotation + 180);
    c.bottom = bottom;
}

// ---------------------------------------------------------------- iterators

uint32_t Editor::CreateIterator(uint32_t container, int32_t kind, int32_t method, int32_t layer) {
    Iterator it;
    // Only the low byte of each argument counts, so 0x102 is the same as 2.
    it.kind = kind & 0xFF;
    it.method = method & 0xFF;
    it.layer = layer & 0xFF;
    // The method must suit the container: board and free iteration need a board, component
    // iteration a component. Otherwise the iterator still gets a handle, but it has no board and
    // NextObject returns 0 for it.
    if (const ObjectRef* r = Find(container)) {
        if (r->role == Role::Board && (it.method == sdk::PcbIterate_Board || it.method == sdk::PcbIterate_Free))
            it.board = r->board;
        if (r->role == Role::Component && it.method == sdk::PcbIterate_Component) {
            it.board = r->board;
            it.component = r->index;
        }
    }
    uint32_t h = NewHandle();
    iterators_.emplace(h, it);
    return h;
}

uint32_t Editor::NextObject(uint32_t iterator, bool first) {
    auto found = iterators_.find(iterator);
    if (found == iterators_.end()) return 0;
    Iterator& it = found->second;
    // next is the place after the last object looked at, so later calls go on from there; first
    // starts over.
    if (first) it.next = 0;
    BoardData* b = it.board;
    if (!b) return 0;
    // Nets, components and classes are listed without regard to the iterator's layer.
    if (it.method == sdk::PcbIterate_Board) {
        switch (it.kind) {
            case sdk::PcbKind_Net: return it.next < b->nets.size() ? b->nets[it.next++].handle : 0;
            case sdk::PcbKind_Component: return it.next < b->components.size() ? b->components[it.next++].handle : 0;
            case sdk::PcbKind_Class: return it.next < b->classes.size() ? b->classes[it.next++]->handle : 0;
            default: return 0;
        }
    }
    if (it.method == sdk::PcbIterate_Free) {
        while (it.next < b->primitives.size()) {
            // Advanced before the test, so that primitives passed over are not looked at again on
            // the next call.
            const FreePrimitive& p = b->primitives[it.next++];
            if (p.kind == it.kind && LayerMatches(it, p.Layer())) return p.handle;
        }
        return 0;
    }
    // Only component iterators get this far, as CreateIterator gives a board to no method besides
    // these three.
    const ComponentData& c = b->components[it.component];
    const FootprintDef& f = b->footprints[c.footprint];
    auto walk = [&](const std::vector<uint32_t>& handles, auto layerOf) -> uint32_t {
        while (it.next < handles.size()) {
            size_t j = it.next++;
            // The footprint's layer is first carried to the side the component is on, so the
            // filter works on the layers that the views show.
            if (LayerMatches(it, LayerOnSide(layerOf(j), c.bottom))) return handles[j];
        }
        return 0;
    };
    switch (it.kind) {
        case sdk::PcbKind_Pad: return walk(c.padHandles, [&](size_t j) { return f.pads[j].layer; });
        case sdk::PcbKind_Track: return walk(c.trackHandles, [&](size_t j) { return f.tracks[j].layer; });
        case sdk::PcbKind_Arc: return walk(c.arcHandles, [&](size_t j) { return f.arcs[j].layer; });
        case sdk::PcbKind_Text: {
            // Built anew on each call, but next lives in the iterator, so the designator comes
            // first and the comment after it. Both start from the top overlay and change sides
            // with the component, as in ViewText.
            std::vector<uint32_t> texts = {c.designatorHandle, c.commentHandle};
            return walk(texts, [](size_t) { return static_cast<uint8_t>(sdk::PcbLayer_TopOverlay); });
        }
        default: return 0;
    }
}

bool Editor::DestroyIterator(uint32_t iterator) { return iterators_.erase(iterator) > 0; }

// ---------------------------------------------------------------- classes

uint32_t Editor::CreateClass(int32_t memberKind) {
    uint8_t kind = static_cast<uint8_t>(memberKind & 0xFF);
    // A kind listed here makes one call fail and is then struck off; listed twice, it fails two
    // calls. No handle is used up.
    auto fail = std::find(failClassKinds_.begin(), failClassKinds_.end(), kind);
    if (fail != failClassKinds_.end()) {
        failClassKinds_.erase(fail);
        return 0;
    }
    auto c = std::make_unique<ClassData>();
    c->handle = NewHandle();
    c->memberKind = kind;
    uint32_t h = c->handle;
    // The plain pointer is taken before ownership moves to floating_, and stays valid because the
    // class itself does not move.
    created_[h] = ObjectRef{Role::Class, nullptr, 0, 0, c.get()};
    floating_[h] = std::move(c);
    return h;
}

bool Editor::AddToBoard(uint32_t board, uint32_t object) {
    BoardData* b = FindBoard(board);
    auto it = floating_.find(object);
    if (!b || it == floating_.end() || refusedNames_.count(object)) return false;
    created_[object].board = b;
    b->classes.push_back(std::move(it->second));
    floating_.erase(it);
    return true;
}

// Finds loaded and created classes alike, including those not yet on a board; null for a handle of
// another kind.
ClassData* Editor::FindClass(uint32_t handle) const {
    const ObjectRef* r = Find(handle);
    return r && r->role == Role::Class ? r->cls : nullptr;
}

// ---------------------------------------------------------------- progress

void Editor::Progress(int32_t event, const std::string& caption, int32_t value) {
    // Without a hook the event is dropped. The hook gets a pointer into the caller's string and
    // must copy the caption to keep it.
    if (progressHook_) progressHook_(progressContext_, event, caption.c_str(), value);
}

}  // namespace host
