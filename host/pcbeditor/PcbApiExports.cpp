// The editor functions the add-in calls, over the boards of the Editor.
// Queries fill the caller's fields on action 1 and take them on actions 0
// and 2; only components and classes can be changed. An unknown handle, or
// one of another kind, leaves the fields as they are and answers 0. No
// exception leaves these functions.
#include "host/pcbeditor/Editor.h"
#include "host/pcbeditor/EditorExports.h"

#include "host/pcbeditor/BoardSyntax.h"

#include <string>

using host::Editor;
using host::ObjectRef;

namespace {

// Every function in this file reaches the boards, handles, log and progress through this one
// Editor object; nothing is kept here between calls.
Editor& E() { return Editor::Get(); }

// Runs the body and turns any exception into the neutral value, because the exported functions
// have C linkage and their callers can't be expected to catch C++ exceptions. The neutral value
// must be the function's own failure answer: 0 for most, but 1 for the class member functions,
// where 0 means success. R is named at each call, since the body's own return type may differ from
// it.
template <typename R, typename F>
R Guard(R neutral, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return neutral;
    }
}

// The counterpart of Guard for functions without a result: an exception ends the body early and
// the caller isn't told. Whatever the body did before the throw stays done.
template <typename F>
void GuardVoid(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// A null field means the caller doesn't want that value, so every output goes through this test
// rather than a direct store. The cast narrows to the field's own type without a range check;
// values that may not fit have to be limited before they get here, as the bounding rectangle does.
template <typename T, typename V>
void Put(T* field, V value) {
    if (field) *field = static_cast<T>(value);
}

// Has the same null rule as Put. N is deduced from the field, so one helper serves all the string
// capacities used below, such as 4, 20, 250, 254 and 255.
template <size_t N>
void PutText(sdk::TPcbString<N>* field, const std::string& text) {
    if (field) sdk::SetPcbString(*field, text);
}

// Reads and Writes are not opposites: an action outside the three known codes is neither.
// QueryComponent and QueryClass answer 0 to such a code, while the other queries for things a
// board holds test only Reads and answer 1 without touching a field.
bool Reads(int32_t action) { return action == sdk::PcbQuery_Read; }
bool Writes(int32_t action) { return action == sdk::PcbQuery_Write || action == sdk::PcbQuery_Update; }

// Gives null both for a handle the Editor doesn't know and for one of another kind, so a caller
// needs a single test. For example, a track's handle passed to QueryPad ends here as null and the
// query answers 0.
const ObjectRef* Object(uint32_t handle, int32_t kind) {
    const ObjectRef* r = E().Find(handle);
    return r && E().KindOf(*r) == kind ? r : nullptr;
}

// The parameter is 64 bits wide so that both unsigned handles and signed numbers print as they
// are: handle 4294967295 stays positive and a coordinate of -1 stays negative.
std::string N(int64_t v) { return std::to_string(v); }
// Puts a text in quotes for a log entry, so that an empty name or caption still shows as "" in the
// entry.
std::string Q(const std::string& text) { return "\"" + text + "\""; }

// A text that the board writer can write.
bool Writable(const std::string& text) {
    // Only the answer of FormatText counts; the formatted text is thrown away. Using the same
    // formatter as a check keeps the rule for names in one place.
    std::string written;
    return host::FormatText(text, false, written);
}

// The fields every primitive shares.
void PutBase(uint16_t* flags, uint16_t* value, uint8_t* layer, uint32_t* net, uint8_t* flagByte, uint32_t* component,
             uint8_t layerValue, uint32_t netValue, uint32_t componentValue) {
    // Flags, value and flagByte have no counterpart in the board data and are always reported as
    // 0. A kind that lacks a net or a component passes 0 for it, as QueryText does for the net and
    // QueryFill for the component.
    Put(flags, 0);
    Put(value, 0);
    Put(layer, layerValue);
    Put(net, netValue);
    Put(flagByte, 0);
    Put(component, componentValue);
}

// Read-only settings groups: every field 0 for a board.
int32_t ZeroGroup(int32_t action, uint32_t board, std::initializer_list<int32_t*> fields) {
    // The board is looked up before anything is stored, so an unknown handle answers 0 with all
    // fields unchanged. Individual pointers in the list may be null, since Put skips them.
    if (!E().FindBoard(board)) return 0;
    if (Reads(action))
        for (int32_t* f : fields) Put(f, 0);
    // A write also gets 1 here, although nothing is stored: the settings are accepted and dropped,
    // and a later read gives 0 again.
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- editor and iterators

uint32_t PcbApi_GetCurrentBoardHandle() { return E().CurrentBoard(); }

// The Editor receives kind, method and layer whole; only the log entry cuts them to their low
// byte. A kind of 0x104 is therefore passed on as 260 but logged as 4.
uint32_t PcbApi_CreateIterator(uint32_t container, int32_t kind, int32_t method, int32_t layer) {
    return Guard<uint32_t>(0, [&] {
        uint32_t it = E().CreateIterator(container, kind, method, layer);
        // The entry contains the new handle, so it can only be written after the creation. Testing
        // Logging first avoids building the string when the log is off.
        if (E().Logging())
            E().Log("CreateIterator " + N(container) + " " + N(kind & 0xFF) + " " + N(method & 0xFF) + " " +
                    N(layer & 0xFF) + " = " + N(it));
        return it;
    });
}

// First and next share one Editor routine and differ only in its flag. The position of the walk
// belongs to the iterator on the Editor's side, so the caller passes nothing but the handle.
uint32_t PcbApi_GetFirstObject(uint32_t iterator) {
    return Guard<uint32_t>(0, [&] { return E().NextObject(iterator, true); });
}

uint32_t PcbApi_GetNextObject(uint32_t iterator) {
    return Guard<uint32_t>(0, [&] { return E().NextObject(iterator, false); });
}

int32_t PcbApi_DestroyIterator(uint32_t iterator) {
    return Guard<int32_t>(0, [&] {
        // The result is kept before logging, and the entry is written whether or not the iterator
        // existed. The entry doesn't show which it was; only the return value does.
        bool ok = E().DestroyIterator(iterator);
        if (E().Logging()) E().Log("DestroyIterator " + N(iterator));
        return ok ? 1 : 0;
    });
}

int32_t PcbApi_GetObjectIdFromObjectHandle(uint32_t object) { return E().ObjectId(object); }

// There is no return value, so a caller can notice an unknown handle only by its bits staying
// unchanged. Writes are ignored.
void PcbApi_GetObjectBitField2(int32_t action, uint32_t object, uint8_t* bits) {
    if (Reads(action) && E().Find(object)) Put(bits, 0);
}

// The message is recorded in the log and goes no further; with logging off the call has no effect.
// The message id is logged by its low 16 bits, so 65537 appears as 1, while the other arguments
// are logged whole.
void PcbApi_EventRouter_SendMessage(uint32_t object, int32_t zero, int32_t messageId, uint32_t parameter) {
    GuardVoid([&] {
        if (E().Logging())
            E().Log("EventRouter_SendMessage " + N(object) + " " + N(zero) + " " + N(messageId & 0xFFFF) + " " +
                    N(parameter));
    });
}

// ---------------------------------------------------------------- objects

uint32_t PcbApi_CreateClassObject(int32_t memberKind) {
    return Guard<uint32_t>(0, [&] {
        // A creation that gives 0 is logged like any other, ending in "= 0", so a provoked failure
        // can be seen in the log.
        uint32_t h = E().CreateClass(memberKind);
        if (E().Logging()) E().Log("CreateClassObject " + N(memberKind & 0xFF) + " = " + N(h));
        return h;
    });
}

uint32_t PcbApi_FindDominantRuleForObject(uint32_t, int32_t) { return 0; }  // boards carry no rules

int32_t PcbApi_AddObjectToContainer(uint32_t container, uint32_t object) {
    return Guard<int32_t>(0, [&] {
        // The attempt is logged after it was made and regardless of its outcome, so an entry alone
        // doesn't prove that the object was added.
        bool ok = E().AddToBoard(container, object);
        if (E().Logging()) E().Log("AddObjectToContainer " + N(container) + " " + N(object));
        return ok ? 1 : 0;
    });
}

// Works for any kind of object that the Editor can give bounds for, which is why it uses Find
// instead of Object with a fixed kind.
int32_t PcbApi_QueryObjectBoundingRectangle(uint32_t object, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = E().Find(object);
        host::BoardRect b;
        // An object without bounds is treated like an unknown handle: the answer is 0 and the four
        // fields keep their values. Without this return, the rectangle's empty starting state,
        // with its low edges above its high ones, would reach the caller.
        if (!r || !E().Bounds(*r, b)) return 0;
        // The edges are 64-bit and the fields 32-bit, so they pass through Clamp32 first. Put's
        // plain cast would wrap instead: an edge of 2147483648 would come out as -2147483648, on
        // the other side of the board.
        Put(x1, host::Clamp32(b.x1));
        Put(y1, host::Clamp32(b.y1));
        Put(x2, host::Clamp32(b.x2));
        Put(y2, host::Clamp32(b.y2));
        return 1;
    });
}

int32_t PcbApi_QueryObjectImport_FromUser(uint32_t) { return 0; }

// Nothing is redrawn; the answer only tells whether the handle is known.
int32_t PcbApi_QueryObjectGraphicallyInvalidate(uint32_t object) { return E().Find(object) ? 1 : 0; }

// Every pad connects directly to its plane.
int32_t PcbApi_QueryPad_PwrGnd(uint32_t) { return 0; }

// ---------------------------------------------------------------- object queries

int32_t PcbApi_QueryPrimitive(int32_t action, uint32_t object, uint16_t* flags, uint16_t* value, uint8_t* layer,
                              uint32_t* net, uint32_t* component, uint8_t* flagByte) {
    // Takes a handle of any kind and reports just the fields that primitives have in common. The
    // kind-specific queries below give the same layer, net and component from the same views.
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = E().Find(object);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        // All four start at 0, so each case sets only what its kind has. A fill keeps component 0,
        // a text keeps net 0, and a component keeps both at 0.
        uint8_t l = 0, fb = 0;
        uint32_t n = 0, c = 0;
        switch (E().KindOf(*r)) {
            case sdk::PcbKind_Pad: {
                host::PadView v = E().ViewPad(*r);
                l = v.layer, n = v.net, c = v.component;
                break;
            }
            case sdk::PcbKind_Track: {
                host::LineView v = E().ViewTrack(*r);
                l = v.layer, n = v.net, c = v.component;
                break;
            }
            case sdk::PcbKind_Arc: {
                host::ArcView v = E().ViewArc(*r);
                l = v.layer, n = v.net, c = v.component;
                break;
            }
            case sdk::PcbKind_Fill: {
                host::FillView v = E().ViewFill(*r);
                l = v.layer, n = v.net;
                break;
            }
            case sdk::PcbKind_Text: {
                host::TextView v = E().ViewText(*r);
                l = v.layer, c = v.component;
                break;
            }
            // A component has no view: its layer is derived from the side it is on, and this is
            // the only case that fills flagByte, with the movable setting.
            case sdk::PcbKind_Component: {
                const host::ComponentData& cd = r->board->components[r->index];
                l = cd.bottom ? sdk::PcbLayer_Bottom : sdk::PcbLayer_Top;
                fb = cd.movable;
                break;
            }
            // A known object of a remaining kind, such as a net, isn't an error: the fields are
            // all set to 0 and the answer is 1.
            default: break;
        }
        // PutBase doesn't fit here because it always stores 0 in flagByte, which would lose a
        // component's movable setting. The parameter order differs too: component comes before
        // flagByte in this function and after it in the kind-specific queries.
        Put(flags, 0);
        Put(value, 0);
        Put(layer, l);
        Put(net, n);
        Put(component, c);
        Put(flagByte, fb);
        return 1;
    });
}

int32_t PcbApi_QueryPad(int32_t action, uint32_t pad, uint16_t* flags, uint16_t* value, uint8_t* layer, uint32_t* net,
                        uint8_t* flagByte, uint32_t* component, int32_t* x, int32_t* y, int32_t* topX, int32_t* topY,
                        int32_t* innerX, int32_t* innerY, int32_t* bottomX, int32_t* bottomY, int32_t* hole,
                        uint8_t* topShape, uint8_t* innerShape, uint8_t* bottomShape, sdk::TPcbString4* name,
                        uint8_t* byte1, uint8_t* byte2, double* rotation) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(pad, sdk::PcbKind_Pad);
        if (!r) return 0;
        // Pads can't be changed through this call, yet a write with a valid handle answers 1. The
        // answer tells that the pad exists, not that anything was stored.
        if (!Reads(action)) return 1;
        host::PadView v = E().ViewPad(*r);
        PutBase(flags, value, layer, net, flagByte, component, v.layer, v.net, v.component);
        Put(x, v.x);
        Put(y, v.y);
        // The size and shape arrays share one index: 0 is the top layer, 1 the inner layers and 2
        // the bottom. Keep it the same in all three groups of lines, or sizes and shapes would be
        // reported for different layers.
        Put(topX, v.xSize[0]);
        Put(topY, v.ySize[0]);
        Put(innerX, v.xSize[1]);
        Put(innerY, v.ySize[1]);
        Put(bottomX, v.xSize[2]);
        Put(bottomY, v.ySize[2]);
        Put(hole, v.hole);
        Put(topShape, v.shape[0]);
        Put(innerShape, v.shape[1]);
        Put(bottomShape, v.shape[2]);
        // The view refers to the name by pointer; the text is copied into the caller's field here,
        // so nothing the caller keeps depends on the view.
        PutText(name, *v.name);
        Put(byte1, 0);
        Put(byte2, 0);
        Put(rotation, v.rotation);
        return 1;
    });
}

int32_t PcbApi_QueryTrack(int32_t action, uint32_t track, uint16_t* flags, uint16_t* value, uint8_t* layer,
                          uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x1, int32_t* y1, int32_t* x2,
                          int32_t* y2, int32_t* width, int32_t* v1, int32_t* v2, int32_t* v3) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(track, sdk::PcbKind_Track);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        host::LineView v = E().ViewTrack(*r);
        // Layer, net and component come from the view, not from the raw board data, as in
        // QueryPrimitive; both queries must keep using ViewTrack to agree with each other.
        PutBase(flags, value, layer, net, flagByte, component, v.layer, v.net, v.component);
        Put(x1, v.x1);
        Put(y1, v.y1);
        Put(x2, v.x2);
        Put(y2, v.y2);
        Put(width, v.width);
        Put(v1, 0);
        Put(v2, 0);
        Put(v3, 0);
        return 1;
    });
}

int32_t PcbApi_QueryArc(int32_t action, uint32_t arc, uint16_t* flags, uint16_t* value, uint8_t* layer, uint32_t* net,
                        uint8_t* flagByte, uint32_t* component, int32_t* centreX, int32_t* centreY, int32_t* radius,
                        double* startAngle, double* endAngle, int32_t* width, int32_t* v1) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(arc, sdk::PcbKind_Arc);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        host::ArcView v = E().ViewArc(*r);
        PutBase(flags, value, layer, net, flagByte, component, v.layer, v.net, v.component);
        Put(centreX, v.cx);
        Put(centreY, v.cy);
        Put(radius, v.radius);
        // The angles are passed on as ViewArc gives them, as doubles, without being rounded or
        // brought into a range here.
        Put(startAngle, v.start);
        Put(endAngle, v.end);
        Put(width, v.width);
        Put(v1, 0);
        return 1;
    });
}

int32_t PcbApi_QueryFill(int32_t action, uint32_t fill, uint16_t* flags, uint16_t* value, uint8_t* layer,
                         uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x1, int32_t* y1, int32_t* x2,
                         int32_t* y2, int32_t* v1, double* rotation) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(fill, sdk::PcbKind_Fill);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        host::FillView v = E().ViewFill(*r);
        // The component is a fixed 0, matching QueryPrimitive, which sets no component for a fill
        // either.
        PutBase(flags, value, layer, net, flagByte, component, v.layer, v.net, 0);
        Put(x1, v.x1);
        Put(y1, v.y1);
        Put(x2, v.x2);
        Put(y2, v.y2);
        Put(v1, 0);
        Put(rotation, v.rotation);
        return 1;
    });
}

int32_t PcbApi_QueryText(int32_t action, uint32_t textObject, uint16_t* flags, uint16_t* value, uint8_t* layer,
                         uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x, int32_t* y, int32_t* height,
                         int32_t* v1, double* rotation, uint8_t* mirrored, sdk::TPcbString254* text, int32_t* width,
                         int32_t* v2, int32_t* v3) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(textObject, sdk::PcbKind_Text);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        host::TextView v = E().ViewText(*r);
        // The net is a fixed 0, matching QueryPrimitive; the component is the one the view names.
        PutBase(flags, value, layer, net, flagByte, component, v.layer, 0, v.component);
        Put(x, v.x);
        Put(y, v.y);
        // Height here and width below are constants shared by all texts, not values of the single
        // object, so a caller sees the same size for each text.
        Put(height, host::TextHeight);
        Put(v1, 0);
        Put(rotation, v.rotation);
        Put(mirrored, v.mirrored ? 1 : 0);
        PutText(text, *v.text);
        Put(width, host::TextWidth);
        Put(v2, 0);
        Put(v3, 0);
        return 1;
    });
}

int32_t PcbApi_QueryComponent(int32_t action, uint32_t component, uint16_t* flags, uint16_t* value, uint8_t* layer,
                              uint8_t* movable, uint32_t* designatorText, uint32_t* commentText,
                              sdk::TPcbString250* pattern, uint8_t* byte1, uint8_t* byte2, int32_t* x, int32_t* y,
                              int32_t* v1, double* rotation, uint8_t* byte3) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(component, sdk::PcbKind_Component);
        if (!r) return 0;
        // This refers to the element inside the board's list, so it must not be used after
        // anything that adds or removes components.
        host::ComponentData& c = r->board->components[r->index];
        if (Writes(action)) {
            // On a write, a null field means "keep": the present value is filled in. For a
            // component at (100, 200) turned by 90, a write with only x = 500 passes (500, 200)
            // and 90 on to WriteComponent.
            int32_t nx = x ? *x : c.x, ny = y ? *y : c.y;
            double nr = rotation ? *rotation : c.rotation;
            // The board data stores a side, but the field holds a layer code, so the present side
            // is translated before it can serve as the default.
            uint8_t nl = layer ? *layer : static_cast<uint8_t>(c.bottom ? sdk::PcbLayer_Bottom : sdk::PcbLayer_Top);
            uint8_t nm = movable ? *movable : c.movable;
            // Logs the completed values rather than the caller's fields, so a field left null
            // appears with the component's present value. The entry is written before the change.
            if (E().Logging())
                E().Log("QueryComponent " + N(action) + " " + N(component) + " " + N(nx) + " " + N(ny) + " " +
                        host::FormatAngle(nr) + " " + N(nl) + " " + N(nm));
            // Position, rotation, layer and movable go to the Editor in one call instead of being
            // assigned to c here. The remaining parameters, such as the pattern, are not taken on
            // a write.
            E().WriteComponent(*r, nx, ny, nr, nl, nm);
            return 1;
        }
        // An unknown action answers 0 here, unlike in QueryPad or QueryTrack, because this query
        // tells writes and reads apart.
        if (!Reads(action)) return 0;
        Put(flags, 0);
        Put(value, 0);
        Put(layer, c.bottom ? sdk::PcbLayer_Bottom : sdk::PcbLayer_Top);
        Put(movable, c.movable);
        // Designator and comment are given as object handles, not as strings; the pattern below is
        // the only text this query returns itself.
        Put(designatorText, c.designatorHandle);
        Put(commentText, c.commentHandle);
        // The pattern belongs to the footprint, which the component names by index, so components
        // that share a footprint report the same pattern.
        PutText(pattern, r->board->footprints[c.footprint].pattern);
        Put(byte1, 0);
        Put(byte2, 0);
        Put(x, c.x);
        Put(y, c.y);
        Put(v1, 0);
        Put(rotation, c.rotation);
        Put(byte3, 0);
        return 1;
    });
}

int32_t PcbApi_QueryNet(int32_t action, uint32_t net, uint16_t* value, sdk::TPcbString20* name, uint8_t* byte1,
                        int32_t* color) {
    return Guard<int32_t>(0, [&] {
        const ObjectRef* r = Object(net, sdk::PcbKind_Net);
        if (!r) return 0;
        if (!Reads(action)) return 1;
        // Nets are read-only: a write was already answered with 1 above, without changing name or
        // colour.
        const host::NetData& n = r->board->nets[r->index];
        Put(value, 0);
        PutText(name, n.name);
        Put(byte1, 0);
        Put(color, n.color);
        return 1;
    });
}

int32_t PcbApi_QueryClass(int32_t action, uint32_t objectClass, uint16_t* value, uint8_t* memberKind,
                          uint8_t* superClass, sdk::TPcbString20* name) {
    return Guard<int32_t>(0, [&] {
        // Uses FindClass rather than Object because a write needs the class data itself to change
        // it.
        host::ClassData* c = E().FindClass(objectClass);
        if (!c) return 0;
        if (Writes(action)) {
            // The name changes; the member kind and the superclass flag stay.
            // A name that no board file can hold is refused and changes
            // nothing, or the board could never be saved again.
            std::string named = name ? sdk::GetPcbString(*name) : c->name;
            // Logged before the check, so a refused name appears in the log as well.
            if (E().Logging()) E().Log("QueryClass " + N(action) + " " + N(objectClass) + " " + Q(named));
            const bool writable = Writable(named);
            // The Editor is told the outcome of every rename, true for refused and false for
            // accepted, so this call must stay ahead of the early return.
            E().NameRefused(objectClass, !writable);
            if (!writable) return 0;
            c->name = named;
            return 1;
        }
        if (!Reads(action)) return 0;
        Put(value, 0);
        Put(memberKind, c->memberKind);
        Put(superClass, c->superClass);
        PutText(name, c->name);
        return 1;
    });
}

// Boards hold no vias, from-tos, coordinates, dimensions, polygons or
// rules: no handle is of those kinds.
int32_t PcbApi_QueryVia(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, uint32_t*, uint8_t*, uint32_t*, int32_t*,
                        int32_t*, int32_t*, int32_t*, uint8_t*, uint8_t*) {
    return 0;
}

int32_t PcbApi_QueryFromTo(int32_t, uint32_t, uint16_t*, int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*, uint8_t*,
                           uint32_t*) {
    return 0;
}

int32_t PcbApi_QueryCoordinate(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, int32_t*, int32_t*, uint8_t*,
                               int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, uint8_t*) {
    return 0;
}

int32_t PcbApi_QueryDimension(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, int32_t*, int32_t*, int32_t*,
                              int32_t*, uint8_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, uint8_t*) {
    return 0;
}

int32_t PcbApi_QueryPolygon(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, uint32_t*, uint8_t*, uint8_t*,
                            uint8_t*, uint8_t*, int32_t*, int32_t*, uint8_t*, uint8_t*, int32_t*, uint8_t*, int32_t*,
                            uint8_t*) {
    return 0;
}

int32_t PcbApi_QueryRule(int32_t, uint32_t, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*,
                         sdk::TPcbString255*, sdk::TPcbString255*, sdk::TPcbString255*, sdk::TPcbString255*, uint8_t*,
                         uint8_t*, int32_t*, int32_t*, int32_t*, int32_t*, sdk::TPcbString255*, sdk::TPcbString255*,
                         sdk::TPcbString255*, sdk::TPcbString255*, sdk::TPcbString255*, sdk::TPcbString255*) {
    return 0;
}

int32_t PcbApi_QueryRulePowerPlaneConnectStyleRule(int32_t, uint32_t, uint8_t*, int32_t*, int32_t*, int32_t*) {
    return 0;
}

int32_t PcbApi_QueryRulePasteMaskExpansionRule(int32_t, uint32_t, int32_t*) { return 0; }
int32_t PcbApi_QueryRuleSolderMaskExpansionRule(int32_t, uint32_t, int32_t*) { return 0; }
int32_t PcbApi_QueryRulePowerPlaneExpansionRule(int32_t, uint32_t, int32_t*) { return 0; }

// ---------------------------------------------------------------- class members

int32_t PcbApi_GetMemberFromClassAt(uint32_t objectClass, int32_t index, sdk::TPcbString255* name) {
    // The class member functions answer 0 for success and 1 for failure, the reverse of the
    // queries above, so the neutral value is 1 as well.
    return Guard<int32_t>(1, [&] {
        host::ClassData* c = E().FindClass(objectClass);
        // The null test comes first because the size is read through c. The answer 1 also marks
        // the end of the list: with three members, indexes 0 to 2 answer 0 and index 3 answers 1,
        // so a caller can count up until it gets a nonzero answer.
        if (!c || index < 0 || static_cast<size_t>(index) >= c->members.size()) return 1;
        PutText(name, c->members[index]);
        return 0;
    });
}

int32_t PcbApi_AddMemberToClass(uint32_t objectClass, const sdk::TPcbString255* name) {
    return Guard<int32_t>(1, [&] {
        host::ClassData* c = E().FindClass(objectClass);
        // A missing name is treated as an empty text and takes the same path as any other member,
        // including the log entry and the check.
        std::string member = name ? sdk::GetPcbString(*name) : std::string();
        if (E().Logging()) E().Log("AddMemberToClass " + N(objectClass) + " " + Q(member));
        // Applies the rule for class names to members: a text the board writer can't write is
        // refused and the list stays as it was. The check follows the logging, so refused members
        // are logged too.
        if (!c || !Writable(member)) return 1;
        // Members are appended without a search for duplicates, so adding a name twice gives two
        // entries. The order of adding is the index order that GetMemberFromClassAt reads.
        c->members.push_back(member);
        return 0;
    });
}

int32_t PcbApi_RemoveAllMembersFromClass(uint32_t objectClass) {
    return Guard<int32_t>(1, [&] {
        host::ClassData* c = E().FindClass(objectClass);
        if (E().Logging()) E().Log("RemoveAllMembersFromClass " + N(objectClass));
        if (!c) return 1;
        // Only the member list is emptied; the class keeps its handle, name and member kind.
        // Clearing a list that is already empty also answers 0.
        c->members.clear();
        return 0;
    });
}

// ---------------------------------------------------------------- board settings

int32_t PcbApi_QueryBoard(int32_t action, uint32_t board, int32_t* v1, sdk::TPcbString255* fileName, uint8_t* byte1,
                          int32_t* originX, int32_t* originY, int32_t* v2, int32_t* v3, uint8_t* unitFlag,
                          uint8_t* byte2) {
    return Guard<int32_t>(0, [&] {
        // Unlike most of the settings queries below, this one reports real data of the board: file
        // name, origin and unit. The remaining fields are 0.
        host::BoardData* b = E().FindBoard(board);
        if (!b) return 0;
        if (!Reads(action)) return 1;
        Put(v1, 0);
        PutText(fileName, b->fileName);
        Put(byte1, 0);
        Put(originX, b->originX);
        Put(originY, b->originY);
        Put(v2, 0);
        Put(v3, 0);
        Put(unitFlag, b->imperial ? 1 : 0);
        Put(byte2, 0);
        return 1;
    });
}

int32_t PcbApi_QueryBoardLayerInfo(int32_t action, uint32_t board, int32_t layer, uint8_t* inUse, uint8_t* visible,
                                   int32_t* color) {
    if (!E().FindBoard(board)) return 0;
    if (Reads(action)) {
        // The comparison binds tighter than the conditional, so this gives 1 for the top or bottom
        // layer and 0 for every other number. Visible is 1 for any layer, even one not in use, and
        // the layer number isn't checked.
        Put(inUse, layer == sdk::PcbLayer_Top || layer == sdk::PcbLayer_Bottom ? 1 : 0);
        Put(visible, 1);
        Put(color, 0);
    }
    return 1;
}

int32_t PcbApi_QueryBoardGrids(int32_t action, uint32_t board, int32_t* f0, int32_t* f1, int32_t* f2, int32_t* f3,
                               int32_t* f4, int32_t* f5, int32_t* f6, int32_t* f7, int32_t* f8, int32_t* f9,
                               int32_t* f10, int32_t* f11) {
    return ZeroGroup(action, board, {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11});
}

int32_t PcbApi_QueryBoardOutputOptions(int32_t action, uint32_t board, int32_t* f0, int32_t* f1, int32_t* f2,
                                       int32_t* f3, int32_t* f4, int32_t* f5, int32_t* f6, int32_t* f7, int32_t* f8,
                                       int32_t* f9, int32_t* f10, int32_t* f11) {
    return ZeroGroup(action, board, {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11});
}

// The layer parameter is unnamed because it doesn't affect the answer: every layer reports 0, as
// in the flip query below.
int32_t PcbApi_QueryBoardOutputOptionsPlotLayers(int32_t action, uint32_t board, int32_t, uint8_t* plot) {
    if (!E().FindBoard(board)) return 0;
    if (Reads(action)) Put(plot, 0);
    return 1;
}

int32_t PcbApi_QueryBoardOutputOptionsFlipLayers(int32_t action, uint32_t board, int32_t, uint8_t* flip) {
    if (!E().FindBoard(board)) return 0;
    if (Reads(action)) Put(flip, 0);
    return 1;
}

int32_t PcbApi_QueryBoardGerberOptions(int32_t action, uint32_t board, int32_t* f0, int32_t* f1, int32_t* f2,
                                       int32_t* f3, int32_t* f4, int32_t* f5, int32_t* f6, int32_t* f7, int32_t* f8,
                                       int32_t* f9, int32_t* f10, int32_t* f11, int32_t* f12, int32_t* f13,
                                       int32_t* f14, int32_t* f15, int32_t* f16, int32_t* f17) {
    return ZeroGroup(action, board, {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17});
}

int32_t PcbApi_QueryBoardPrinterOptions(int32_t action, uint32_t board, int32_t* f0, int32_t* f1, int32_t* f2,
                                        int32_t* f3, int32_t* f4, int32_t* f5, int32_t* f6, int32_t* f7, int32_t* f8,
                                        int32_t* f9, int32_t* f10, int32_t* f11, int32_t* f12, int32_t* f13,
                                        int32_t* f14, int32_t* f15, int32_t* f16, int32_t* f17, int32_t* f18,
                                        int32_t* f19, int32_t* f20, int32_t* f21, int32_t* f22, int32_t* f23,
                                        int32_t* f24, int32_t* f25) {
    return ZeroGroup(action, board, {f0,  f1,  f2,  f3,  f4,  f5,  f6,  f7,  f8,  f9,  f10, f11, f12,
                                     f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25});
}

int32_t PcbApi_QueryBoardPrinterOptionsPlotterPen(int32_t action, uint32_t board, int32_t, int32_t* f0, int32_t* f1) {
    return ZeroGroup(action, board, {f0, f1});
}

int32_t PcbApi_QueryBoardPrinterOptionsCompositeLayer(int32_t action, uint32_t board, int32_t, int32_t* f0,
                                                      int32_t* f1, uint8_t* b0, int32_t* f2) {
    // The byte field can't go into the list of 32-bit pointers, so it is set separately, under the
    // same conditions that ZeroGroup applies: the board exists and the action is a read.
    int32_t found = ZeroGroup(action, board, {f0, f1, f2});
    if (found && Reads(action)) Put(b0, 0);
    return found;
}

int32_t PcbApi_QueryBoardTervanicPlacerOptions(int32_t action, uint32_t board, int32_t* f0, int32_t* f1, int32_t* f2,
                                               int32_t* f3, int32_t* f4, int32_t* f5) {
    return ZeroGroup(action, board, {f0, f1, f2, f3, f4, f5});
}

int32_t PcbApi_QueryBoardInternalPlaneNets(int32_t action, uint32_t board, sdk::TPcbString255* plane1,
                                           sdk::TPcbString255* plane2, sdk::TPcbString255* plane3,
                                           sdk::TPcbString255* plane4) {
    return Guard<int32_t>(0, [&] {
        host::BoardData* b = E().FindBoard(board);
        if (!b) return 0;
        if (!Reads(action)) return 1;
        sdk::TPcbString255* planes[4] = {plane1, plane2, plane3, plane4};
        // All four fields are filled even if the board has fewer planes, so no old text is left in
        // the caller's buffers. With two planes, plane1 and plane2 get their names and the other
        // two an empty text; planes beyond the fourth aren't reported.
        for (size_t i = 0; i < 4; ++i) PutText(planes[i], i < b->planes.size() ? b->planes[i] : std::string());
        return 1;
    });
}

int32_t PcbApi_QueryBoardEngineeringChangeOrderOptions(int32_t action, uint32_t board, int32_t* f0, int32_t* f1) {
    return ZeroGroup(action, board, {f0, f1});
}

// ---------------------------------------------------------------- progress indicator

void PcbApi_Percent_Init(const sdk::TPcbString255* caption, int32_t total) {
    // A null caption becomes an empty text. The entry is logged before the Editor is told, so it
    // already exists when the progress event is handled; the other three progress functions keep
    // the same order.
    GuardVoid([&] {
        std::string text = caption ? sdk::GetPcbString(*caption) : std::string();
        if (E().Logging()) E().Log("Percent_Init " + Q(text) + " " + N(total));
        E().Progress(host::ProgressInit, text, total);
    });
}

void PcbApi_Percent_Update() {
    GuardVoid([&] {
        if (E().Logging()) E().Log("Percent_Update");
        // A single step is passed as the value 1 under its own event code, so it stays
        // distinguishable from UpdateByNumber with 1 step.
        E().Progress(host::ProgressUpdate, "", 1);
    });
}

void PcbApi_Percent_UpdateByNumber(int32_t steps) {
    GuardVoid([&] {
        if (E().Logging()) E().Log("Percent_UpdateByNumber " + N(steps));
        // The number of steps is passed on as given; this function neither adds steps up nor
        // compares them with the total from Percent_Init.
        E().Progress(host::ProgressUpdateByNumber, "", steps);
    });
}

void PcbApi_Percent_Finish() {
    GuardVoid([&] {
        if (E().Logging()) E().Log("Percent_Finish");
        // Finish carries no caption and the value 0. Whether an Init came before isn't checked
        // here.
        E().Progress(host::ProgressFinish, "", 0);
    });
}
