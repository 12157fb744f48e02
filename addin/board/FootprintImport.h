// Footprints, pad stacks and pins from the host's component primitives.
//
// Contract:
// - A footprint is built once, from the first component that uses its
//   pattern, in the footprint's own frame: reference point at (0, 0), top
//   side up, rotation 0, model units. A footprint read from a bottom-side
//   component is the same as one read from a top-side component.
// - Every pad read gets a pad stack of its own, named by PadStackCount
//   before it is made ("0" first). Only rectangles and rounds make shapes;
//   a pad stack without a shape counts as its pad's centre point.
// - Host lengths become model lengths by div 10 (HostUnits.h); the frame
//   turn of a footprint rounds at host units, then divides for pads, and
//   divides first, then turns for the outline.
// - Host wrappers and iterators are released on every path. The messages
//   of the pin walk never stop it.
#pragma once

#include "addin/board/PcbObjects.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

// The model shape kind of a host pad shape code (its low 7 bits): 1, 3, 4
// round; 2, 7, 8 rectangle; 5 kind 5; anything else none (0).
uint8_t MapPadShape(uint8_t hostCode);

// The first net of NetList with that host handle; none for 0.
TNetRec* FindNetByHandle(uint32_t handle);

// One layer shape of a pad stack, for kinds 2 and 3 only; a round of
// unequal sizes is a rectangle. The stack's Rect grows by the shape.
void AddPadstackLayer(TPadStackRec* stack, int32_t layer, uint8_t kind, int32_t xSize, int32_t ySize);

// A new pad stack, appended to PadStackList. Sizes are model lengths, the
// hole in host units, the rotation whole degrees; a pad turned by other than
// 0 or 180 has its x and y sizes exchanged on every layer. Without a hole:
// surface mount, layer 1 only; else layers 1, all inner and BottomLayer.
TPadStackRec* BuildPadstack(uint8_t topKind, int32_t topX, int32_t topY, uint8_t innerKind, int32_t innerX,
                            int32_t innerY, uint8_t bottomKind, int32_t bottomX, int32_t bottomY, int32_t hole,
                            int32_t rotation);

// The pads of the host component (read) as the footprint's pads with their
// pad stacks, AllSmd, Frame and SizeClass. For a bottom-side component the
// host's top and bottom pad layers change places.
void ImportFootprintPins(const TPcbComponent& comp, TFootprintRec* footprint, bool bottom);
// Its tracks and arcs as the footprint's outline on layer 125, extending
// OutlineRect and Frame.
void ImportFootprintOutline(const TPcbComponent& comp, TFootprintRec* footprint, bool bottom);

// Ties the pins of the model component (made by CreateCompPins) to the nets
// of its host pads, walking pads and pins side by side and resolving a
// mismatch by pad name. A net missing from the model gives an error box, a
// pad name missing from the footprint an information box.
void ConnectComponentPins(const TPcbComponent& comp, TCompRec* model);

// The board's pads outside components into FreePadList, with their own
// pad stacks (never turned). A pad without a net takes the net of the pin it
// lies on, if any.
void ImportFreePads(uint32_t board);

}  // namespace tarnvell
