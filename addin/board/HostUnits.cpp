/*
 * Converts host positions, lengths, angles and lock flags to model values; positions depend on the
 * origin set beforehand.
 */
#include "addin/board/HostUnits.h"

#include "addin/model/Geometry.h"
#include "addin/model/Numbers.h"

namespace tarnvell {

int32_t BoardOriginX = 0;
int32_t BoardOriginY = 0;

namespace {

int32_t FromHost(int32_t value, int32_t origin) {
    // With origin 1000, 1257 becomes 25: the remainder is dropped.
    return static_cast<int32_t>((int64_t{value} - origin) / 10);
}

}  // namespace

int32_t HostToModelX(int32_t x) { return FromHost(x, BoardOriginX); }

int32_t HostToModelY(int32_t y) { return FromHost(y, BoardOriginY); }

int32_t HostLength(int32_t length) { return Div(length, 10); }

int32_t HostAngle(double degrees) { return NormalizeAngle(Rounded(degrees)); }

int32_t HostComponentRotation(double degrees, bool bottom) {
    int32_t r = HostAngle(degrees);
    // A bottom-side part at 200 degrees becomes 20 in the model.
    return bottom ? NormalizeAngle(r - 180) : r;
}

uint8_t FixedFromMovable(uint8_t movable) { return movable == 0 ? 1 : 0; }

uint8_t MovableFromFixed(uint8_t fixed) { return fixed == 0 ? 1 : 0; }

}  // namespace tarnvell
