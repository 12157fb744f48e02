// The component rule check: the placement errors of the board, one
// TDRCError each in DRCErrorList, which the display marks and the panel
// lists.
//
// Contract:
// - Only placed components are checked, and only placed ones count as the
//   other side of a pair. A fixed component is checked for collisions and
//   clearances only.
// - Each pair has at most one error of kind 4 or 5 (in either order): a
//   later one extends the listed error's rectangle to hold its own and is
//   dropped. Other kinds have no second component.
// - The switches DrcCheckClearance (kinds 4, 5, 9), DrcCheckSideRot (6, 7)
//   and DrcCheckGrid (8) choose what is tested. A GridStep below 1 counts
//   as 1.
// - Components are checked in CompList order, their conflicts in the order
//   CollectConflicts gives them, through the spatial index: the errors and
//   their order are those of a walk of every pair (with the index off,
//   CompIndex.h, the walk is what runs).
// - Errors are freed when they leave the list. Nothing here draws but the
//   erasing of the markers of re-checked errors (through EngineHooks, whose
//   rule-check hooks are these routines from the start).
// - ConflictList is emptied by every check.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

class TGauge;

// The components whose errors the next RecheckDRC checks again; made when
// the library starts, emptied when the board is released.
extern vcl::TList* const DRCRecheckList;  // TCompRec

// The name the panel shows for an error kind: 4 "Collision", 5 "Clearance",
// 6 "Rotation", 7 "Layer", 8 "Off grid", 9 "Keepout"; empty for others.
std::string DRCErrorKindName(int32_t kind);

// Appends the errors of one placed component.
void CheckComponentDRC(TCompRec* comp);
// Empties the lists and checks every component, with the gauge "Check DRC"
// (none: no gauge) and "Check DRC : " and the designator in status box 2.
// Stops with the warning "More than 100 DRC errors" after the component
// that takes the count past 100. Always True.
bool CheckAllDRC(TGauge* gauge);
// Queues the component (when given), takes out every error that names a
// queued component, erasing its marker, then checks each queued component
// once, in the order first queued, and empties the queue. The caller draws
// the new errors.
void RecheckDRC(TCompRec* comp, vcl::TCanvas* canvas);
// Adds the component to DRCRecheckList; none is ignored.
void QueueDRCRecheck(TCompRec* comp);
// Frees every error that names the component, without drawing.
void DropDRCErrorsOf(const TCompRec* comp);
// Frees every error and empties DRCErrorList and DRCRecheckList.
void ClearDRCErrors();
// The first error that names the component.
bool FindDRCError(const TCompRec* comp, TDRCError*& error);

}  // namespace tarnvell
