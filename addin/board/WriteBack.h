// The write-back of the model to the host board ("Update_PCB") and the
// lookup of the host documents it switches between.
//
// Contract:
// - UpdatePcb writes nothing unless the host's current board is still the
//   imported one. It reads every component from the host as it stands at
//   the write-back and writes it only when its position, rotation, side or
//   lock state, read in model terms, differs from the model's, and its
//   placement only when one of the first three does, so that a component
//   that already stands where the model has it keeps the host's own
//   coordinates and angle, finer than the model's. Afterwards the host holds
//   the model's placement of every component still on its board, and the
//   board is marked in sync.
//   Every class of the model is written: a host class
//   gets the model's name (cut to 20 characters) and members; a class
//   without one gets a new host class, whose handle the model keeps.
// - Only objects still on the host board are written: a component that has
//   gone from it is skipped, a class that has gone is made again.
// - The model's placements are not changed; only the classes' host handles
//   are.
#pragma once

#include <cstdint>

namespace tarnvell {

class TGauge;

// Host windows of the imported PCB document and of the add-in's own; each
// keeps its value until a later lookup finds a new one.
extern uint32_t PcbDocumentId;
extern uint32_t OwnDocumentId;

// True when the imported PCB is among the host's open documents; else an
// error box says that no update will be possible.
bool FindPcbDocuments();

// The gauge is started by the caller and follows the components. False
// when the host's board is no longer the imported one (a box says so).
bool UpdatePcb(TGauge& gauge);

}  // namespace tarnvell
