/*
 * Mirrors the host board's objects as C++ objects and works out how large they are on a given
 * layer. THostIterator yields handles, CreatePcbObjectFromHandle turns a handle into the class of
 * its kind and reads it, and each class's Query exchanges its fields with the editor, the same
 * code serving reads and writes. The geometry methods work on those fields, so they need a read
 * first; vias and pads also ask the editor for the governing design rule at the time of the call.
 * Interface calls go through guarded wrappers, so a missing editor function gives a neutral
 * result.
 */
#include "addin/board/PcbObjects.h"

#include "addin/board/PcbInterface.h"
#include "addin/model/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnvell {

double DegToRad(double degrees) {
    return static_cast<double>(static_cast<long double>(degrees) * std::numbers::pi_v<long double> / 180.0L);
}

// ---------------------------------------------------------------- base

TPCBObject::TPCBObject(uint32_t handle) : Handle(handle) {}

TPCBObject::TPCBObject(uint32_t handle, uint8_t kind) : Handle(handle), Kind(kind) {}

// Each Query calls this first, since the query calls themselves do not carry BitField2. It has no
// result to check.
void TPCBObject::ExchangeBitField(int32_t action) { PcbApi_GetObjectBitField2(action, Handle, &BitField2); }

// The component handle comes before the flag byte here, while the arc, pad, via, track, text and
// fill calls take the two the other way round; keep each call's own order.
int32_t TPCBObject::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryPrimitive(action, Handle, &Flags, &Value, &Layer, &NetHandle, &ComponentHandle, &FlagByte);
}

namespace {

// Saturates instead of wrapping: a value rounded to 3000000000 becomes 2147483647.
int32_t Round32(double v) { return static_cast<int32_t>(std::clamp<int64_t>(Rounded(v), INT32_MIN, INT32_MAX)); }

// Corner index of the box with the given centre and half sides, turned by
// rotation degrees about the centre: counter-clockwise from the low corner.
TIntPoint BoxCorner(double cx, double cy, double halfWidth, double halfHeight, double rotation, int index) {
    // Index 0 is low x and low y, 1 high x and low y, 2 high x and high y, 3 low x and high y. For
    // centre (100, 50) and half sides 20 and 10, index 1 is (120, 40) unturned and (110, 70) after
    // 90 degrees.
    static constexpr int sx[4] = {-1, 1, 1, -1};
    static constexpr int sy[4] = {-1, -1, 1, 1};
    // Wraps round, so index 4 is corner 0 again and -1 is corner 3.
    int i = index & 3;
    double dx = sx[i] * halfWidth;
    double dy = sy[i] * halfHeight;
    if (rotation == 0) return TIntPoint{Round32(cx + dx), Round32(cy + dy)};
    double half = std::hypot(halfWidth, halfHeight);
    double direction = std::atan2(dy, dx) + DegToRad(rotation);
    return TIntPoint{Round32(cx + half * std::cos(direction)), Round32(cy + half * std::sin(direction))};
}

}  // namespace

TIntPoint TPCBObject::Corner(int index, int32_t margin) const {
    double x1 = std::min(X, GetX2()), x2 = std::max(X, GetX2());
    double y1 = std::min(Y, GetY2()), y2 = std::max(Y, GetY2());
    // A box without height is left unturned. A line from (0, 0) to (100, 0) with margin 5 has
    // centre (50, 0) and half sides 55 and 5, so index 0 is (-5, -5).
    double rotation = y2 > y1 ? GetRotation() : 0;
    return BoxCorner((x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 2 + margin, (y2 - y1) / 2 + margin, rotation, index);
}

// Defaults for an object that lies on one layer: the same size in x and y there, 0 elsewhere.
// TPcbVia and TPcbPad override the ones whose answer changes with the layer asked for.
int32_t TPCBObject::LayerSize(int32_t layer) const { return OnOwnLayer(layer) ? GetSize() : 0; }
int32_t TPCBObject::LayerXSize(int32_t layer) const { return OnOwnLayer(layer) ? GetSize() : 0; }
int32_t TPCBObject::LayerYSize(int32_t layer) const { return OnOwnLayer(layer) ? GetSize() : 0; }
int32_t TPCBObject::LayerShape(int32_t) const { return 0; }
int32_t TPCBObject::LayerMinSize(int32_t layer) const { return OnOwnLayer(layer) ? GetWidth() : 0; }

TIntPoint TPCBObject::LayerCorner(int32_t layer, int index, int32_t margin) const {
    return OnOwnLayer(layer) ? Corner(index, margin) : TIntPoint{};
}

TIntPoint TPCBObject::LayerEndPoint(int32_t layer, int index) const {
    if (!OnOwnLayer(layer)) return TIntPoint{};
    // Index 0 is the start; any other index gives the far end.
    return index == 0 ? TIntPoint{X, Y} : TIntPoint{GetX2(), GetY2()};
}

// ---------------------------------------------------------------- primitives

int32_t TPcbArc::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryArc(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                           &Radius, &StartAngle, &EndAngle, &Width, &ArcValue);
}

int32_t TPcbPad::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryPad(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                           &TopXSize, &TopYSize, &MidXSize, &MidYSize, &BotXSize, &BotYSize, &HoleSize, &TopShape,
                           &MidShape, &BotShape, &Name, &PadByte1, &PadByte2, &Rotation);
}

int32_t TPcbVia::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryVia(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                           &Size, &HoleSize, &FirstLayer, &LastLayer);
}

int32_t TPcbTrack::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryTrack(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                             &X2, &Y2, &Width, &TrackValues[0], &TrackValues[1], &TrackValues[2]);
}

int32_t TPcbText::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryText(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                            &Height, &TextValue, &Rotation, &Mirrored, &Text, &Width, &TextValues[0], &TextValues[1]);
}

int32_t TPcbFill::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryFill(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &ComponentHandle, &X, &Y,
                            &X2, &Y2, &FillValue, &Rotation);
}

int32_t TPcbFromTo::Query(int32_t action) {
    ExchangeBitField(action);
    // This call takes neither flags, layer nor component handle, so those base fields keep what
    // they held, and the net handle comes last.
    return PcbApi_QueryFromTo(action, Handle, &Value, &X, &Y, &FromByte, &X2, &Y2, &ToByte, &NetHandle);
}

// ---------------------------------------------------------------- groups

int32_t TPcbNet::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryNet(action, Handle, &Value, &Name, &NetByte, &Color);
}

int32_t TPcbComponent::Query(int32_t action) {
    ExchangeBitField(action);
    // The designator and comment arrive as handles of text objects, not as strings. The call
    // carries no net or component handle, so those two base fields are left alone.
    return PcbApi_QueryComponent(action, Handle, &Flags, &Value, &Layer, &FlagByte, &DesignatorHandle, &CommentHandle,
                                 &Pattern, &CompBytes[0], &CompBytes[1], &X, &Y, &CompValue, &Rotation, &CompByte);
}

// Builds and reads the designator's text object on each call, so every use costs a query; keep the
// string when it is needed repeatedly.
std::string TPcbComponent::GetName() const { return GetPcbObjectText(DesignatorHandle); }

int32_t TPcbPolygon::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryPolygon(action, Handle, &Flags, &Value, &Layer, &NetHandle, &FlagByte, &PolygonBytes[0],
                               &PolygonBytes[1], &PolygonBytes[2], &PolygonValues[0], &PolygonValues[1],
                               &PolygonFlags[0], &PolygonFlags[1], &PolygonValue1, &PolygonByte, &PolygonValue2, Data);
}

int32_t TPcbDimension::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryDimension(action, Handle, &Flags, &Value, &FlagByte, &X, &Y, &DimensionValues[0],
                                 &DimensionValues[1], &Layer, &DimensionFields[0], &DimensionFields[1],
                                 &DimensionFields[2], &DimensionFields[3], &DimensionFields[4], &DimensionByte);
}

int32_t TPcbCoordinate::Query(int32_t action) {
    ExchangeBitField(action);
    return PcbApi_QueryCoordinate(action, Handle, &Flags, &Value, &FlagByte, &X, &Y, &Layer, &CoordinateFields[0],
                                  &CoordinateFields[1], &CoordinateFields[2], &CoordinateFields[3],
                                  &CoordinateFields[4], &CoordinateByte);
}

// ---------------------------------------------------------------- classes and rules

TPCBObjectClass::TPCBObjectClass(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Class) {}

// The result comes from the last member call, not from PcbApi_QueryClass. A read always ends with
// 1, the answer that stops the loop; a write gives the answer for the last name added, or that of
// the clearing when Members is empty.
int32_t TPCBObjectClass::Query(int32_t action) {
    ExchangeBitField(action);
    int32_t result = PcbApi_QueryClass(action, Handle, &Value, &MemberKind, &SuperClass, &Name);
    if (action == sdk::PcbQuery_Read) {
        // Appended to what the list holds; 1 means there is no such member.
        for (int32_t i = 0;; ++i) {
            sdk::TPcbString255 member;
            result = PcbApi_GetMemberFromClassAt(Handle, i, &member);
            if (result == 1) break;
            Members.Add(sdk::GetPcbString(member));
        }
    } else {
        // Cleared first so that the class ends up with the names in Members alone; otherwise names
        // dropped from the list would stay in the editor. Any action but a read comes here.
        result = PcbApi_RemoveAllMembersFromClass(Handle);
        for (int i = 0; i < Members.Count(); ++i) {
            sdk::TPcbString255 member;
            sdk::SetPcbString(member, Members.Strings(i));
            result = PcbApi_AddMemberToClass(Handle, &member);
        }
    }
    return result;
}

int32_t TPcbRule::Query(int32_t action) {
    ExchangeBitField(action);
    uint8_t* b = RuleBytes;
    sdk::TPcbString255* t = RuleTexts;
    sdk::TPcbString255* n = RuleNames;
    int32_t* v = RuleValues;
    return PcbApi_QueryRule(action, Handle, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &t[0], &t[1], &t[2],
                            &t[3], &RuleFlags[0], &RuleFlags[1], &v[0], &v[1], &v[2], &v[3], &n[0], &n[1], &n[2],
                            &n[3], &n[4], &n[5]);
}

// ---------------------------------------------------------------- layer rules of pads and vias

namespace {

// Passed to the editor as they stand, so these must remain the editor's own numbers.
enum : int32_t {
    RulePlaneConnectStyle = 6,
    RulePlaneExpansion = 12,
    RuleSolderMaskExpansion = 13,
    RulePasteMaskExpansion = 14,
};

constexpr int32_t FirstPlaneLayer = 23;
constexpr int32_t LastPlaneLayer = 26;

// The expansion of the rule of that kind that governs the object; 0 when
// none does.
int32_t Expansion(uint32_t object, int32_t ruleKind) {
    uint32_t rule = PcbApi_FindDominantRuleForObject(object, ruleKind);
    if (rule == 0) return 0;
    int32_t value = 0;
    switch (ruleKind) {
        case RulePlaneExpansion: PcbApi_QueryRulePowerPlaneExpansionRule(sdk::PcbQuery_Read, rule, &value); break;
        case RuleSolderMaskExpansion: PcbApi_QueryRuleSolderMaskExpansionRule(sdk::PcbQuery_Read, rule, &value); break;
        case RulePasteMaskExpansion: PcbApi_QueryRulePasteMaskExpansionRule(sdk::PcbQuery_Read, rule, &value); break;
        case RulePlaneConnectStyle: {
            // The call demands four outputs. Only the one after the style becomes the expansion;
            // the other three are dropped.
            uint8_t style = 0;
            int32_t airGap = 0, conductorWidth = 0;
            PcbApi_QueryRulePowerPlaneConnectStyleRule(sdk::PcbQuery_Read, rule, &style, &value, &airGap,
                                                       &conductorWidth);
            break;
        }
        default: break;
    }
    return value;
}

// Both sides grow, hence twice the expansion: 600 with 40 gives 680, and with -40 it gives 520.
// The sum is taken in 64 bits and clamped, so large inputs do not wrap.
int32_t Grown(int32_t size, int32_t expansion) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} + 2 * int64_t{expansion}, INT32_MIN, INT32_MAX));
}

bool IsOneOf(int32_t v, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

}  // namespace

int32_t TPcbVia::LayerSize(int32_t layer) const {
    // The via's span is cut to top through bottom, so a wider range in the fields does not give it
    // copper elsewhere.
    int32_t first = std::max<int32_t>(FirstLayer, sdk::PcbLayer_Top);
    int32_t last = std::min<int32_t>(LastLayer, sdk::PcbLayer_Bottom);
    if (layer >= first && layer <= last) return Size;
    // The mask opens only on a side the via reaches: one whose LastLayer is an inner layer gives 0
    // for the bottom mask. Size 500 with an expansion of 40 gives 580.
    if ((layer == sdk::PcbLayer_TopSolder && FirstLayer == sdk::PcbLayer_Top) ||
        (layer == sdk::PcbLayer_BottomSolder && LastLayer == sdk::PcbLayer_Bottom))
        return Grown(Size, Expansion(Handle, RuleSolderMaskExpansion));
    // On planes the expansion is added to the hole, not to Size, and the via's span is not
    // consulted: hole 280 with expansion 100 gives 480.
    if (layer >= FirstPlaneLayer && layer <= LastPlaneLayer) return Grown(HoleSize, Expansion(Handle, RulePlaneExpansion));
    return 0;
}

// Decides the pad's size and shape on a layer; the layer methods below take their answers from it.
// Zero sizes mean that the pad is not there. Nothing is cached, so each call may ask the editor
// for its rules again.
TPcbPad::LayerGeometry TPcbPad::OnLayer(int32_t layer) const {
    const LayerGeometry top{TopXSize, TopYSize, TopShape};
    const LayerGeometry inner{MidXSize, MidYSize, MidShape};
    const LayerGeometry bottom{BotXSize, BotYSize, BotShape};
    const LayerGeometry hole{HoleSize, HoleSize, sdk::PcbShape_Round};
    auto grown = [](LayerGeometry g, int32_t expansion) {
        return LayerGeometry{Grown(g.xSize, expansion), Grown(g.ySize, expansion), g.shape};
    };
    const int32_t own = Layer;
    if (layer >= sdk::PcbLayer_Top && layer <= sdk::PcbLayer_Bottom) {
        // A multi-layer pad shows its top sizes, its bottom sizes, or the middle sizes on the
        // layers between. A pad on a single copper layer goes through the same choice, so one on
        // an inner layer takes the middle sizes.
        if (own == layer || own == sdk::PcbLayer_MultiLayer)
            return layer == sdk::PcbLayer_Top ? top : layer == sdk::PcbLayer_Bottom ? bottom : inner;
        // A keep-out pad counts on all the copper layers, top and bottom included, with its middle
        // sizes.
        if (own == sdk::PcbLayer_KeepOut) return inner;
        return {};
    }
    switch (layer) {
        case sdk::PcbLayer_TopOverlay: return own == layer ? top : LayerGeometry{};
        case sdk::PcbLayer_BottomOverlay: return own == layer ? bottom : LayerGeometry{};
        case sdk::PcbLayer_TopPaste:
            // Unlike the solder mask cases below, paste leaves out multi-layer pads.
            return IsOneOf(own, {sdk::PcbLayer_Top, layer}) ? grown(top, Expansion(Handle, RulePasteMaskExpansion))
                                                             : LayerGeometry{};
        case sdk::PcbLayer_BottomPaste:
            return IsOneOf(own, {sdk::PcbLayer_Bottom, layer})
                       ? grown(bottom, Expansion(Handle, RulePasteMaskExpansion))
                       : LayerGeometry{};
        case sdk::PcbLayer_TopSolder:
            return IsOneOf(own, {sdk::PcbLayer_Top, layer, sdk::PcbLayer_MultiLayer})
                       ? grown(top, Expansion(Handle, RuleSolderMaskExpansion))
                       : LayerGeometry{};
        case sdk::PcbLayer_BottomSolder:
            return IsOneOf(own, {sdk::PcbLayer_Bottom, layer, sdk::PcbLayer_MultiLayer})
                       ? grown(bottom, Expansion(Handle, RuleSolderMaskExpansion))
                       : LayerGeometry{};
        default: break;
    }
    if (layer >= FirstPlaneLayer && layer <= LastPlaneLayer) {
        if (own == layer) return grown(inner, Expansion(Handle, RulePlaneExpansion));
        // Without a hole, a pad that lies on another layer does not reach the plane.
        if (HoleSize == 0) return {};
        // The connection code says whether the plane meets the pad through
        // a thermal relief.
        int32_t code = PcbApi_QueryPad_PwrGnd(Handle) & 0x7F;
        // Only the low seven bits were kept, so 0x84 counts as 4 and takes the relief branch. When
        // the editor lacks the function the code is 0, which is not in the set, and the plane
        // expansion applies.
        bool relief = IsOneOf(code, {1, 4, 7, 10});
        return grown(hole, relief ? Expansion(Handle, RulePlaneConnectStyle) : Expansion(Handle, RulePlaneExpansion));
    }
    // The hole is not grown here, and a pad without one gives size 0 with the round shape.
    if (layer == 27 || layer == 33) return own == layer ? inner : hole;
    if ((layer >= 28 && layer <= 32) || layer == sdk::PcbLayer_MultiLayer) return own == layer ? inner : LayerGeometry{};
    return {};
}

int32_t TPcbPad::LayerXSize(int32_t layer) const { return OnLayer(layer).xSize; }
int32_t TPcbPad::LayerYSize(int32_t layer) const { return OnLayer(layer).ySize; }
int32_t TPcbPad::LayerShape(int32_t layer) const { return OnLayer(layer).shape; }

int32_t TPcbPad::LayerMinSize(int32_t layer) const {
    LayerGeometry g = OnLayer(layer);
    // The narrower side: a pad of 600 by 400 gives 400.
    return std::min(g.xSize, g.ySize);
}

TIntPoint TPcbPad::LayerCorner(int32_t layer, int index, int32_t margin) const {
    LayerGeometry g = OnLayer(layer);
    // Tested before the margin is added, or an absent pad would get corners at the margin's
    // distance from its centre.
    if (g.xSize == 0 && g.ySize == 0) return TIntPoint{};
    return BoxCorner(X, Y, g.xSize / 2.0 + margin, g.ySize / 2.0 + margin, Rotation, index);
}

TIntPoint TPcbPad::LayerEndPoint(int32_t layer, int index) const {
    LayerGeometry g = OnLayer(layer);
    if (g.xSize == 0 && g.ySize == 0) return TIntPoint{};
    // The line joins the centres of the two round ends of the longer side.
    double along = std::abs(g.xSize - g.ySize) / 2.0;
    // With equal sides there is no longer one, so both ends fall on the centre.
    if (along == 0) return TIntPoint{X, Y};
    // When y is the longer side the line runs 90 degrees further on. A pad of 600 by 200, unturned
    // at (1000, 1000), has along 200 and the ends (800, 1000) and (1200, 1000).
    double direction = DegToRad(Rotation) + (g.ySize > g.xSize ? std::numbers::pi / 2 : 0.0);
    double sign = index == 0 ? -1 : 1;
    return TIntPoint{Round32(X + sign * along * std::cos(direction)), Round32(Y + sign * along * std::sin(direction))};
}

// ---------------------------------------------------------------- from handles

std::unique_ptr<TPCBObject> CreatePcbObjectFromHandle(uint32_t handle) {
    std::unique_ptr<TPCBObject> object;
    switch (PcbApi_GetObjectIdFromObjectHandle(handle) & sdk::PcbKindMask) {
        case sdk::PcbKind_Arc: object = std::make_unique<TPcbArc>(handle); break;
        case sdk::PcbKind_Pad: object = std::make_unique<TPcbPad>(handle); break;
        case sdk::PcbKind_Via: object = std::make_unique<TPcbVia>(handle); break;
        case sdk::PcbKind_Track: object = std::make_unique<TPcbTrack>(handle); break;
        case sdk::PcbKind_Text: object = std::make_unique<TPcbText>(handle); break;
        case sdk::PcbKind_Fill: object = std::make_unique<TPcbFill>(handle); break;
        case sdk::PcbKind_FromTo: object = std::make_unique<TPcbFromTo>(handle); break;
        case sdk::PcbKind_Net: object = std::make_unique<TPcbNet>(handle); break;
        case sdk::PcbKind_Component: object = std::make_unique<TPcbComponent>(handle); break;
        case sdk::PcbKind_Polygon: object = std::make_unique<TPcbPolygon>(handle); break;
        case sdk::PcbKind_Dimension: object = std::make_unique<TPcbDimension>(handle); break;
        case sdk::PcbKind_Coordinate: object = std::make_unique<TPcbCoordinate>(handle); break;
        case sdk::PcbKind_Class: object = std::make_unique<TPCBObjectClass>(handle); break;
        case sdk::PcbKind_Rule: object = std::make_unique<TPcbRule>(handle); break;
        // Leaves before the read: a kind without a class gives null, which callers must test for.
        default: return nullptr;
    }
    // The result is dropped, and it could not serve as one success test for all kinds, since
    // reading a class always ends with 1.
    object->Query(sdk::PcbQuery_Read);
    return object;
}

std::string GetPcbObjectText(uint32_t handle) {
    if (handle == 0) return {};
    std::unique_ptr<TPCBObject> object = CreatePcbObjectFromHandle(handle);
    // The text is copied out before the temporary object is freed; an unknown kind gives an empty
    // string.
    return object ? object->GetText() : std::string();
}

// ---------------------------------------------------------------- iterators

THostIterator::THostIterator(uint32_t container, int32_t kind, int32_t method, int32_t layer)
    : handle_(PcbApi_CreateIterator(container, kind, method, layer)) {}

// The iterator handle is owned here and given back once; 0 means none was created.
THostIterator::~THostIterator() {
    if (handle_ != 0) PcbApi_DestroyIterator(handle_);
}

// With no iterator this gives 0, as Next does, so a loop that runs until 0 ends without a round.
uint32_t THostIterator::First() { return handle_ ? PcbApi_GetFirstObject(handle_) : 0; }

uint32_t THostIterator::Next() { return handle_ ? PcbApi_GetNextObject(handle_) : 0; }

}  // namespace tarnvell
