// Host values in model terms. The PCB editor works in host units, 10 to one
// model unit, with angles in floating degrees; the model has whole degrees
// kept in 0 to 359, and turns a bottom-side part by 180 degrees less than
// the editor, since it mirrors x where the editor mirrors y.
#pragma once

#include <cstdint>

namespace tarnvell {

// The host board's origin in host units, set by the board import.
extern int32_t BoardOriginX;
extern int32_t BoardOriginY;

// (host coordinate - origin) div 10, truncating toward zero: 15 units left
// of the origin give -1.
int32_t HostToModelX(int32_t x);
int32_t HostToModelY(int32_t y);
// Host length div 10, truncating.
int32_t HostLength(int32_t length);
// Rounded to whole degrees, halves to even, then normalised.
int32_t HostAngle(double degrees);
// The model rotation of a component at this host rotation on its side.
int32_t HostComponentRotation(double degrees, bool bottom);
// Any host value other than 0 counts as movable, so the model's fixed flag
// stays 0 or 1.
uint8_t FixedFromMovable(uint8_t movable);
uint8_t MovableFromFixed(uint8_t fixed);

}  // namespace tarnvell
