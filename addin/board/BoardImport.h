// The import of the board open in the host's PCB editor into the placement
// model. Every import throws the previous model away and builds it again
// from the host: nets, components with their footprints, pad stacks and
// pins, classes, free pads, the board outline from the Keep Out layer and
// the ratsnest.
//
// Contract:
// - Before anything is read, everything that points into the previous board
//   is emptied (FreeModel) and the model is reset; the editor's interface is
//   bound again, so a library loaded since is found.
// - Result 0: the model is complete and BoardLoaded is 1. Result 1: a box
//   has said why, and the model is empty again (ResetModel), with
//   BoardLoaded 0. A board from which no component can be read is such a
//   failure.
// - The only re-entry point is the message pump between the nets of the
//   ratsnest step: a CancelRequested set there (the window's Escape) stops
//   the import.
// - Each component's placement as read is kept until the next import, so
//   that the write-back leaves alone what did not change.
#pragma once

#include "addin/board/PcbBoard.h"
#include "addin/board/PcbObjects.h"
#include "addin/model/Records.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TApplication;
}

namespace tarnvell {

// The import's own wrapper of a host component.
class TZibboComponent : public TPcbComponent {
public:
    using TPcbComponent::TPcbComponent;
};

// Host handle of the imported board; the write-back checks it again.
extern uint32_t BoardHandle;
// The wrapper of that board, read once, kept until the next import.
extern std::unique_ptr<TPcbBoard> PcbBoard;
// 1 when the host board holds the model's placements: 0 after every import.
extern uint8_t PcbInSync;

// 0 when the board was read, 1 when the import failed or was stopped. The
// application's pending messages are handled between the nets of the
// ratsnest step.
int32_t ImportBoard(vcl::TApplication* application);


}  // namespace tarnvell
