// Wrappers of the PCB editor's objects. The add-in never keeps a host
// object: it wraps the handle, reads or writes the wrapper's fields with one
// query of the editor, uses them and frees the wrapper. Each query gets the
// action, the handle and then the addresses of the wrapper's fields in the
// order declared here, so the field order of every class is the exchange
// format with the editor and must not change.
//
// Contract:
// - A wrapper made by its constructor holds the handle and its kind code;
//   every other field is 0 (texts empty) until Query(1) fills it. Query(0)
//   and Query(2) hand the fields to the editor. Query first exchanges the
//   second bit field (GetObjectBitField2) with the same action.
// - Texts from the editor are read within their field's capacity, whatever
//   length byte the editor left.
// - CreatePcbObjectFromHandle reads the wrapper of the handle's kind; an
//   unknown kind gives none. Wrappers and host iterators are released on
//   every path (unique_ptr, THostIterator).
#pragma once

#include "addin/model/Geometry.h"
#include "platform/vcl/Classes.h"
#include "sdk/PcbApi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnvell {

// degrees x pi / 180, taken in extended precision.
double DegToRad(double degrees);

class TPCBObject {
public:
    explicit TPCBObject(uint32_t handle);
    virtual ~TPCBObject() = default;
    TPCBObject(const TPCBObject&) = delete;
    TPCBObject& operator=(const TPCBObject&) = delete;

    // Action 1 reads; 0 and 2 write. The result is the editor's.
    virtual int32_t Query(int32_t action);

    uint32_t GetHandle() const { return Handle; }
    uint8_t GetKind() const { return Kind; }
    int32_t GetX() const { return X; }
    int32_t GetY() const { return Y; }
    // The second point: that of a track, fill or from-to, else (X, Y).
    virtual int32_t GetX2() const { return X; }
    virtual int32_t GetY2() const { return Y; }
    uint16_t GetFlags() const { return Flags; }
    uint16_t GetValue() const { return Value; }
    uint8_t GetLayer() const { return Layer; }
    uint8_t GetFlagByte() const { return FlagByte; }
    uint32_t GetNetHandle() const { return NetHandle; }
    uint32_t GetComponentHandle() const { return ComponentHandle; }
    // The pad name, the net name, a component's designator; else empty.
    virtual std::string GetName() const { return {}; }
    virtual double GetRotation() const { return 0.0; }
    // The track width; for a text the first value after its text.
    virtual int32_t GetWidth() const { return 0; }
    // The via size; for a text the first value after its position.
    virtual int32_t GetSize() const { return 0; }
    // The text of a text object, else empty.
    virtual std::string GetText() const { return {}; }

    // Corner index 0 to 3 (counter-clockwise from (X, Y)) of the box (X, Y)
    // to (X2, Y2) grown by margin on every side and turned by GetRotation
    // about its centre; a box of height 0 is not turned.
    TIntPoint Corner(int index, int32_t margin) const;

    // The same values for one host layer: 0 unless the layer is the
    // object's own. Pads and vias answer by their layer rules.
    virtual int32_t LayerSize(int32_t layer) const;
    virtual int32_t LayerXSize(int32_t layer) const;
    virtual int32_t LayerYSize(int32_t layer) const;
    virtual int32_t LayerShape(int32_t layer) const;
    virtual int32_t LayerMinSize(int32_t layer) const;
    virtual TIntPoint LayerCorner(int32_t layer, int index, int32_t margin) const;
    // End point 0 or 1: (X, Y) and (X2, Y2); for a pad, the ends of the
    // centre line along its longer side.
    virtual TIntPoint LayerEndPoint(int32_t layer, int index) const;

    // In exchange order.
    uint32_t Handle = 0;
    uint8_t Kind = 0;
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Flags = 0;
    uint8_t BitField2 = 0;
    uint16_t Value = 0;
    uint8_t Layer = 0;
    uint8_t FlagByte = 0;  // a component's movable flag
    uint32_t NetHandle = 0;
    uint32_t ComponentHandle = 0;

protected:
    TPCBObject(uint32_t handle, uint8_t kind);
    // GetObjectBitField2 with the action, before every query.
    void ExchangeBitField(int32_t action);
    bool OnOwnLayer(int32_t layer) const { return layer == Layer; }
};

class TPcbArc : public TPCBObject {
public:
    explicit TPcbArc(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Arc) {}
    int32_t Query(int32_t action) override;
    int32_t GetWidth() const override { return Width; }

    int32_t Radius = 0;
    double StartAngle = 0;
    double EndAngle = 0;
    int32_t Width = 0;
    int32_t ArcValue = 0;
};

class TPcbPad : public TPCBObject {
public:
    explicit TPcbPad(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Pad) {}
    int32_t Query(int32_t action) override;
    std::string GetName() const override { return sdk::GetPcbString(Name); }
    double GetRotation() const override { return Rotation; }

    int32_t LayerXSize(int32_t layer) const override;
    int32_t LayerYSize(int32_t layer) const override;
    int32_t LayerShape(int32_t layer) const override;
    int32_t LayerMinSize(int32_t layer) const override;
    TIntPoint LayerCorner(int32_t layer, int index, int32_t margin) const override;
    TIntPoint LayerEndPoint(int32_t layer, int index) const override;

    int32_t TopXSize = 0;
    int32_t TopYSize = 0;
    int32_t MidXSize = 0;
    int32_t MidYSize = 0;
    int32_t BotXSize = 0;
    int32_t BotYSize = 0;
    int32_t HoleSize = 0;
    uint8_t TopShape = 0;
    uint8_t MidShape = 0;
    uint8_t BotShape = 0;
    sdk::TPcbString4 Name;
    uint8_t PadByte1 = 0;
    uint8_t PadByte2 = 0;
    double Rotation = 0;

    // The pad's copper on one host layer; all 0 where it has none.
    struct LayerGeometry {
        int32_t xSize = 0;
        int32_t ySize = 0;
        int32_t shape = 0;
    };
    LayerGeometry OnLayer(int32_t layer) const;
};

class TPcbVia : public TPCBObject {
public:
    explicit TPcbVia(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Via) {}
    int32_t Query(int32_t action) override;
    int32_t GetSize() const override { return Size; }
    int32_t LayerSize(int32_t layer) const override;

    int32_t Size = 0;
    int32_t HoleSize = 0;
    uint8_t FirstLayer = 0;
    uint8_t LastLayer = 0;
};

class TPcbTrack : public TPCBObject {
public:
    explicit TPcbTrack(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Track) {}
    int32_t Query(int32_t action) override;
    int32_t GetX2() const override { return X2; }
    int32_t GetY2() const override { return Y2; }
    int32_t GetWidth() const override { return Width; }

    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t Width = 0;
    int32_t TrackValues[3] = {};
};

class TPcbText : public TPCBObject {
public:
    explicit TPcbText(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Text) {}
    int32_t Query(int32_t action) override;
    double GetRotation() const override { return Rotation; }
    int32_t GetWidth() const override { return Width; }
    int32_t GetSize() const override { return Height; }
    std::string GetText() const override { return sdk::GetPcbString(Text); }

    int32_t Height = 0;
    int32_t TextValue = 0;
    double Rotation = 0;
    uint8_t Mirrored = 0;
    sdk::TPcbString254 Text;
    int32_t Width = 0;
    int32_t TextValues[2] = {};
};

class TPcbFill : public TPCBObject {
public:
    explicit TPcbFill(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Fill) {}
    int32_t Query(int32_t action) override;
    int32_t GetX2() const override { return X2; }
    int32_t GetY2() const override { return Y2; }
    double GetRotation() const override { return Rotation; }

    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t FillValue = 0;
    double Rotation = 0;
};

class TPcbFromTo : public TPCBObject {
public:
    explicit TPcbFromTo(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_FromTo) {}
    int32_t Query(int32_t action) override;
    int32_t GetX2() const override { return X2; }
    int32_t GetY2() const override { return Y2; }

    uint8_t FromByte = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    uint8_t ToByte = 0;
};

// Base of the objects that group others; read like any primitive.
class TPcbGroupObject : public TPCBObject {
protected:
    TPcbGroupObject(uint32_t handle, uint8_t kind) : TPCBObject(handle, kind) {}
};

class TPcbNet : public TPcbGroupObject {
public:
    explicit TPcbNet(uint32_t handle) : TPcbGroupObject(handle, sdk::PcbKind_Net) {}
    int32_t Query(int32_t action) override;
    std::string GetName() const override { return sdk::GetPcbString(Name); }

    sdk::TPcbString20 Name;
    uint8_t NetByte = 0;
    int32_t Color = 0;
};

class TPcbComponent : public TPcbGroupObject {
public:
    explicit TPcbComponent(uint32_t handle) : TPcbGroupObject(handle, sdk::PcbKind_Component) {}
    int32_t Query(int32_t action) override;
    // The text of its designator text object.
    std::string GetName() const override;
    double GetRotation() const override { return Rotation; }
    std::string PatternName() const { return sdk::GetPcbString(Pattern); }
    // Any layer but the top is the bottom side.
    bool OnBottom() const { return Layer != sdk::PcbLayer_Top; }
    uint8_t Movable() const { return FlagByte; }

    uint32_t DesignatorHandle = 0;
    uint32_t CommentHandle = 0;
    sdk::TPcbString250 Pattern;
    uint8_t CompBytes[2] = {};
    int32_t CompValue = 0;
    double Rotation = 0;
    uint8_t CompByte = 0;
};

class TPcbPolygon : public TPcbGroupObject {
public:
    explicit TPcbPolygon(uint32_t handle) : TPcbGroupObject(handle, sdk::PcbKind_Polygon) {}
    int32_t Query(int32_t action) override;

    uint8_t PolygonBytes[3] = {};
    int32_t PolygonValues[2] = {};
    uint8_t PolygonFlags[2] = {};
    int32_t PolygonValue1 = 0;
    uint8_t PolygonByte = 0;
    int32_t PolygonValue2 = 0;
    uint8_t Data[sdk::PcbPolygonDataSize] = {};
};

class TPcbDimension : public TPcbGroupObject {
public:
    explicit TPcbDimension(uint32_t handle) : TPcbGroupObject(handle, sdk::PcbKind_Dimension) {}
    int32_t Query(int32_t action) override;

    int32_t DimensionValues[2] = {};
    int32_t DimensionFields[5] = {};
    uint8_t DimensionByte = 0;
};

class TPcbCoordinate : public TPcbGroupObject {
public:
    explicit TPcbCoordinate(uint32_t handle) : TPcbGroupObject(handle, sdk::PcbKind_Coordinate) {}
    int32_t Query(int32_t action) override;

    int32_t CoordinateFields[5] = {};
    uint8_t CoordinateByte = 0;
};

// A class of nets or components. Members are held in the order read or
// given; writing the class replaces the host's members with them.
class TPCBObjectClass : public TPCBObject {
public:
    explicit TPCBObjectClass(uint32_t handle);
    int32_t Query(int32_t action) override;
    std::string GetName() const override { return sdk::GetPcbString(Name); }

    sdk::TPcbString20 Name;
    uint8_t MemberKind = sdk::PcbKind_Net;
    uint8_t SuperClass = 0;
    vcl::TStringList Members;
};

class TPcbRule : public TPCBObject {
public:
    explicit TPcbRule(uint32_t handle) : TPCBObject(handle, sdk::PcbKind_Rule) {}
    int32_t Query(int32_t action) override;

    uint8_t RuleBytes[7] = {};
    sdk::TPcbString255 RuleTexts[4];
    uint8_t RuleFlags[2] = {};
    int32_t RuleValues[4] = {};
    sdk::TPcbString255 RuleNames[6];
};

// The wrapper of the handle's kind (the low 7 bits of its object id), read;
// none for kind 0 or a kind above 14.
std::unique_ptr<TPCBObject> CreatePcbObjectFromHandle(uint32_t handle);

// A wrapper of type T on the handle, read.
template <class T>
std::unique_ptr<T> ReadPcbObject(uint32_t handle) {
    auto object = std::make_unique<T>(handle);
    object->Query(sdk::PcbQuery_Read);
    return object;
}

// The text of a text object: empty for handle 0 (without asking the
// editor) and for a handle that wraps as no object or as no text.
std::string GetPcbObjectText(uint32_t handle);

// An editor iterator over a container's objects of one kind, destroyed with
// it.
class THostIterator {
public:
    THostIterator(uint32_t container, int32_t kind, int32_t method, int32_t layer);
    ~THostIterator();
    THostIterator(const THostIterator&) = delete;
    THostIterator& operator=(const THostIterator&) = delete;
    // 0 at the end.
    uint32_t First();
    uint32_t Next();

private:
    uint32_t handle_ = 0;
};

// Calls f(handle) for every object of the iterator, in the editor's order.
template <class F>
void ForEachHostObject(uint32_t container, int32_t kind, int32_t method, int32_t layer, F&& f) {
    THostIterator it(container, kind, method, layer);
    for (uint32_t h = it.First(); h != 0; h = it.Next()) f(h);
}

}  // namespace tarnvell
