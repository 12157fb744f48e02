#include "addin/window/MouseState.h"

#include "addin/engine/Decoupling.h"
#include "addin/model/ModelState.h"

namespace tarnvell {

vcl::TShiftState MouseShift;
TIntPoint ScreenOffset{0, 0};
TIntPoint ZoomBoxStart{0, 0};
uint8_t ZoomBoxGrowing = 0;
TIntPoint BandStart{0, 0};
TIntPoint BandEnd{0, 0};
TIntPoint AnchorPoint{0, 0};
uint8_t CrossProbeChooseMode = 0;
uint8_t ScreenOffsetPending = 0;

void ResetPlacementModes() {
    for (uint8_t* flag : {&ShrinkMode, &ShrinkAnchorPending, &SpreadMode, &HoleMode, &HoleAnchorPending,
                          &SwapFirstMode, &SwapSecondMode, &RubberBandArmed, &PlaceMode, &CancelRequested,
                          &LockMode, &PanelPlaceMode, &DrcFixPending})
        *flag = 0;
}

}  // namespace tarnvell

namespace tarnvell {

void ForgetAnalyses() {
    CongAnalysisDone = 0;
    SpaceAnalysisFanout = 0;
    SpaceAnalysisValid = 0;
}

void ClearInteractionState() {
    ResetPlacementModes();
    for (uint8_t* flag : {&SlideMode, &UnlimitedPush, &OriginMode, &ReorganizeTreeMode, &CrossProbeChooseMode,
                          &ComponentPicked, &RubberBandActive, &DecapStepPending, &PanelAutoAdvance, &ZoomBoxActive,
                          &PickListOpen})
        *flag = 0;
    CurrentComp = nullptr;
    CurrentDesignator.clear();
    DecapTarget = nullptr;
}

}  // namespace tarnvell
