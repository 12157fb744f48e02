// Where a footprint's primitives lie on the board for a component's
// placement, and how a component flips to the other side in place.
// Multiples of 90 degrees turn exactly; other angles round half to even.
#pragma once

#include "host/pcbeditor/BoardData.h"

#include <cstdint>

namespace host {

struct Placement {
    int32_t x = 0, y = 0;
    double rotation = 0;
    bool bottom = false;
};

struct BoardPoint {
    int32_t x = 0, y = 0;
};

struct BoardRect {
    int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
    bool Empty() const { return x1 > x2; }
    void Add(int64_t x, int64_t y);
    void Add(const BoardRect& r);
    void Grow(int64_t margin);
};

int32_t Clamp32(int64_t v);

// Into 0 (included) to 360 (excluded).
double NormalizeDegrees(double degrees);

// (cos, sin) of the angle; exact at multiples of 90, and the vector of
// a + 180 is exactly the negated vector of a.
void UnitVector(double degrees, double& c, double& s);

// (x, y) turned counter-clockwise about the origin.
BoardPoint TurnPoint(int64_t x, int64_t y, double degrees);

Placement PlacementOf(const ComponentData& c);

// A local point of the component's footprint on the board: on the bottom
// side the footprint is mirrored in y before it is turned.
BoardPoint ToBoard(const Placement& p, int32_t x, int32_t y);

// The layer a footprint primitive of the given local layer lies on.
uint8_t LayerOnSide(uint8_t layer, bool bottom);

double PadRotationOnBoard(const Placement& p, double local);
void ArcAnglesOnBoard(const Placement& p, double start, double end, double& boardStart, double& boardEnd);

// Extent of an arc (centre, radius, counter-clockwise from start to end).
BoardRect ArcExtent(int64_t cx, int64_t cy, int64_t radius, double start, double end);

// x1 + x2 of the footprint's local extent along x: pads by their widest
// layer (sizes exchanged for a turned pad), track end points, arc extents.
int64_t LocalExtentSum(const FootprintDef& f);

// The distance d along the direction of the angle, rounded.
BoardPoint FlipShift(int64_t d, double degrees);

}  // namespace host
