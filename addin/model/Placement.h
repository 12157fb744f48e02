// A component's placement and what derives from it, the placement rules that
// apply to it, its kind, its marks and the queries on its pins.
//
// Contract:
// - PlaceComponent is the one routine that recomputes a component's pins
//   and Rect (and keeps the spatial index up to date); it does not change
//   Placed (callers use SetOnBoard). While the live congestion grid is on,
//   placements change only through ChangeCompPlacement (CongestionGrid.h).
// - Effective rules resolve three levels in order: the footprint rule (a
//   value greater than 0), the component's class (only when the component is
//   not a decoupling-group member and ClassIndex names an entry of
//   CompClassList; Clear when greater than 0, Direction and Layer when not
//   0), then the preference.
// - Net names are compared exactly, pad names exactly.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string_view>

namespace tarnvell {

// Stores the placement and recomputes the pins and Rect. At multiples of 90
// Rect is the turned Frame; at other angles it is the origin extended by the
// four turned Frame corners.
void PlaceComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom, bool mirrorX, bool mirrorY);
void PlaceComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom);
// Turns the component by 180 degrees about the centre of its Rect; twice
// restores it.
void Rotate180InPlace(TCompRec* comp);
// X, Y, Rotation and Bottom into a record that carries a placement (a
// conflict, a scratch component) and back; the mirror flags are neither
// copied nor changed. SetPlacement does not recompute pins or Rect.
void CopyPlacement(const TCompRec* comp, TPlacementHead& record);
void SetPlacement(TCompRec* comp, const TPlacementHead& record);
// The one way to set Placed outside SetOnBoard and the cluster helpers: it
// reports the change (CompChanges.h).
void SetCompPlaced(TCompRec* comp, uint8_t placed);
// MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide := the component's.
void SaveMovePlacement(const TCompRec* comp);
// BottomLayer for a bottom-side component, else 1.
int32_t PlacementLayer(const TCompRec* comp);
// GridStep, taken as 1 when below 1: a rule file may hold 0 or less, and the
// grid tests divide by it.
int32_t PlacementGridStep();
TDRCError* SetDRCErrorLayer(TDRCError* error, bool bottom);
// Kind from the footprint and the designator's first letter, taken
// upper-cased.
void SetCompKind(TCompRec* comp);
void SetNaturalOrientation(TFootprintRec* fp);
// Sum over the footprint's pads of their pad-stack extents on layer 1 (or on
// BottomLayer for otherSide), each grown by margin.
double SumPadArea(const TCompRec* comp, int32_t margin, bool otherSide);

// The class whose rules apply, none for a decoupling-group member or a
// component without a class.
TCompClassRec* RuleClassOf(const TCompRec* comp);
int32_t GetCompClearance(const TCompRec* comp);
int32_t GetCompDirectionMode(const TCompRec* comp);
int32_t GetCompLayerMode(const TCompRec* comp);
// The rotation the direction rule asks for: the current one for mode 0.
int32_t GetCompDirectionAngle(const TCompRec* comp);
bool PrefersBottom(const TCompRec* comp);

void SetCompMarks(TCompRec* comp);
void ClearCompMarks(TCompRec* comp);
// Mark := 1 when every pin is marked (also without pins).
void UpdateCompMark(TCompRec* comp);
void ClearAllCompMarks();
void ClearAllPushMarks();
// Placed := 1 (or 0) for the component of each entry of the class's
// Positions.
void SetClusterPlaced(TCompClassRec* cls);
void ClearClusterPlaced(TCompClassRec* cls);

// The pin's pad Rect turned by its owner's placement, ordered.
void GetPinRect(const TPinRec* pin, TRectangle& r);
// The first pin whose rectangle holds the point, edges included.
TPinRec* PinAt(int32_t x, int32_t y, const TCompRec* comp);
TPinRec* FindPinByPadName(const TCompRec* comp, std::string_view name);
int32_t CountPinsOnNet(const TCompRec* comp, std::string_view netName);
// The n-th pin on the net counting from 1 (n of 1 or less: the first), the
// last one when there are fewer; (0, 0) when none is on the net.
void NthPinOnNet(const TCompRec* comp, std::string_view netName, int32_t& x, int32_t& y, int32_t n);
// The pin on the net nearest (px, py) by Manhattan distance, the first on
// ties; the component's first pin when none is on the net.
void NearestPinOnNet(const TCompRec* comp, std::string_view netName, int32_t px, int32_t py, int32_t& x, int32_t& y);

}  // namespace tarnvell
