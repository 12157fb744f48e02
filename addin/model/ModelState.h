// The program-wide state of the add-in: the model lists, the board's units
// and extent, the rules and settings, the results of the analyses, the
// interaction state and the view state. Everything runs on the host's user
// interface thread, so every part of the add-in reads and writes these
// directly.
//
// Contract:
// - Before the first board import the model lists do not exist (nil).
//   An import runs FreeModel (when ModelUnset is 0) and then ResetModel,
//   which creates them empty.
// - FreeModel releases the board: ReleaseBoard empties everything that
//   points into it (the undo stack, ConflictList, TouchedNets, the current
//   component and the move state, the placement tree, then the handlers
//   registered with AddBoardReleasedHandler, in their order), the list
//   objects that the board's lists are held in are freed, and every model
//   record is freed (Records.h). DecouplingList, PlaceQueue, WindowList,
//   HighlightList and HitList stay, emptied, until ResetModel replaces them.
// - Variables marked "kept" keep their value across imports; settings start
//   at the defaults of the files that fill them.
#pragma once

#include "addin/model/FileUtils.h"
#include "addin/model/Geometry.h"
#include "addin/model/Records.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace vcl {
class TIniFile;
class TCanvas;
}  // namespace vcl

namespace tarnvell {

struct TPlaceNode;

using TDateTime = double;  // days

constexpr int LayerCount = 127;  // LayerTable rows 1 to 127; row 0 unused
constexpr int TopLayer = 1;
constexpr int KeepOutLayer = 123;
constexpr int AllInnerLayers = 124;
constexpr int OutlineLayer = 125;
constexpr int SecondKeepOutLayer = 126;
constexpr int AllLayers = 127;
constexpr int RouterCount = 3;

// ---------------------------------------------------------------- model lists
extern vcl::TList* CompList;        // TCompRec
extern vcl::TList* FootprintList;   // TFootprintRec
extern vcl::TList* PadStackList;    // TPadStackRec
extern vcl::TList* FreePadList;     // TPadRec of pads outside components
extern vcl::TList* NetList;         // TNetRec
extern vcl::TList* NetClassList;    // TNetClassRec
extern vcl::TList* CompClassList;   // TCompClassRec classes
extern vcl::TList* DecouplingList;  // TCompClassRec groups
extern vcl::TList* KeepOutList;     // TObstacleRec
extern vcl::TList* CongCellList;    // TCongCell, row by row
extern vcl::TList* DRCErrorList;    // TDRCError
extern vcl::TList* HighlightList;   // TCompRec, highlighted
extern vcl::TList* HitList;         // TCompRec under a point
extern vcl::TList* PlaceQueue;      // TCompRec queued for placement
extern vcl::TList* WindowList;      // TCompRec in a rubber-band window
// Made when the library starts and never replaced.
extern vcl::TList* const ConflictList;  // TConflictRec
extern vcl::TList* const TouchedNets;   // TNetRec, not owned
extern vcl::TList* const UndoList;      // TUndoSlot, oldest first
extern int32_t UndoTop;                 // newest slot, -1 when empty

extern TRuleRec* DefaultRule;
extern TCongTryRec* CongTryFirst;
extern TCongTryRec* CongTryLast;  // kept
extern TPinGap* PinGapFirst;
extern TPinGap* PinGapLast;  // kept

// ---------------------------------------------------------------- board, files and units
extern std::string BoardFileName;  // paths are held whole
extern std::string BoardName;
extern std::string RuleFileName;
extern std::string TecFileName;
extern std::string HelpFolder;
extern std::string BitmapFolder;
// The program INI file, owned here: opened with the placer panel, closed
// with it.
extern std::unique_ptr<vcl::TIniFile> ProgramIni;
extern int32_t UnitScale;        // internal units per mil: 1 after a reset, 1000 once a board is read
extern int32_t DisplayDecimals;  // kept: 0 for "mil", 3 for "mm"
extern std::string UnitName;     // kept: "mil" or "mm"
extern TRectangle BoardRect;
extern TRectangle LoadedBoardRect;
extern uint8_t BoardLoaded;
extern int32_t SignalLayerCount;
extern int32_t BottomLayer;
extern int32_t PendingLayerCount;  // kept
extern TLayerRec LayerTable[LayerCount + 1];
extern int32_t CompCount;
extern int32_t PadStackCount;
extern int32_t ConnectionCount;
extern uint8_t ModelUnset;  // 1 until the first ResetModel

// ---------------------------------------------------------------- rules and settings
extern int32_t TrackPitch;
extern double ViaSize;
extern double ViaPitch;
extern int32_t GridStep;            // kept
extern int32_t NudgeStep;           // kept
extern int32_t LargeCompClearance;  // kept
extern int32_t SmallCompClearance;  // kept
extern int32_t PrefDirection;       // kept: 0 none, 1 to 4
extern int32_t PrefLayer;           // kept: 0 any, 1 top, 2 bottom
extern int32_t PowerThreshold;      // kept: percent
extern std::string PowerKeyword;    // kept
extern uint8_t AutoClassAtStartUp;  // kept
extern int32_t ExtraSpacePercent;   // kept
extern TRouterRec RouterTable[RouterCount];
extern int32_t RouterLast;
extern int32_t RouterIndex;   // kept
extern int32_t CongCapacity;  // kept: the selected router's efficiency
extern uint8_t ShareThroughHoleVias;
extern uint8_t ShareSmdVias;
extern uint8_t LiveCongestion;
extern uint8_t IncludeSmallInTree;
extern uint8_t DrcCheckClearance;  // kept
extern uint8_t DrcCheckSideRot;    // kept
extern uint8_t DrcCheckGrid;       // kept

// ---------------------------------------------------------------- analysis results and the live grid
extern double TotalRatsLength;
extern int32_t CellWidth;   // kept
extern int32_t CellHeight;  // kept
extern int32_t CellRows;    // kept
extern int32_t CellColumns; // kept
extern double CellArea;     // kept
extern int32_t CongScore;   // kept
extern double EstimatedLength;          // kept
extern int32_t EstimatedVias;           // kept
extern int32_t UnconnectedCount;        // kept
extern int32_t ProblemCellCount;        // kept
extern TDateTime EstimatedRouteTime;    // kept
extern TDateTime StartTime;             // kept
extern TDateTime MidTime;               // kept
extern TDateTime EndTime;               // kept
extern uint8_t SpaceAnalysisValid;
extern uint8_t CongAnalysisDone;
extern uint8_t SpaceAnalysisFanout;     // kept
extern uint8_t RulesChanged;
extern uint8_t RunCongestionRequested;  // kept
extern int32_t CongTryCount;
extern TTextReport DetailLogFile;       // kept
extern TTextReport SummaryLogFile;      // kept

// ---------------------------------------------------------------- interaction state
// Reset to 0 by ResetModel.
extern uint8_t PlaceMode;
extern uint8_t PanelPlaceMode;
extern uint8_t PanelAutoAdvance;
extern uint8_t DrcFixPending;
extern uint8_t ZoomBoxActive;
extern uint8_t OriginMode;
extern uint8_t ReorganizeTreeMode;
extern uint8_t CancelRequested;
// Kept across imports (CurrentComp, ComponentPicked and PlaceTreeRoot are
// emptied when the board is released).
extern uint8_t SlideMode;
extern uint8_t UnlimitedPush;
extern uint8_t LockMode;
extern uint8_t DecapStepPending;
extern uint8_t ComponentPicked;
extern uint8_t ShrinkMode;
extern uint8_t ShrinkAnchorPending;
extern uint8_t SpreadMode;
extern uint8_t HoleMode;
extern uint8_t HoleAnchorPending;
extern uint8_t RubberBandArmed;
extern uint8_t RubberBandActive;
extern uint8_t PaintedSinceMove;
extern uint8_t SwapFirstMode;
extern uint8_t SwapSecondMode;
extern TCompRec* CurrentComp;
extern std::string CurrentDesignator;
extern std::string SwapFirstName;
extern int32_t MoveStartX;
extern int32_t MoveStartY;
extern int32_t MoveStartRotation;
extern uint8_t MoveStartSide;
extern int32_t PendingRotation;
extern uint8_t PendingSide;
extern TIntPoint GrabOffset;
extern int32_t DragClearance;
extern int32_t DragForceX;
extern int32_t DragForceY;
extern TIntPoint UserOrigin;
extern int32_t PickListIndex;
extern uint8_t PickListOpen;
extern TPlaceNode* PlaceTreeRoot;
extern int32_t PlaceTreeDepth;

// ---------------------------------------------------------------- view and display state
// Meaning and use belong to the board display.
extern TRectangle ViewRect;
extern int32_t ViewScale;
extern TIntPoint ScreenTopLeft;
extern TIntPoint ScreenBottomRight;
extern TIntPoint WindowOrigin;
extern TIntPoint WindowSize;
extern TIntPoint MousePixel;
extern TIntPoint MousePos;  // internal units
extern TIntPoint PrevMousePos;
extern TIntPoint CursorScreenPos;
extern TIntPoint MouseDelta;
extern vcl::TCanvas* BoardCanvas;
extern int32_t BoardCursor;
extern uint8_t CursorModeChanged;
extern uint8_t ShowFanoutMap;
extern uint8_t ShowCongestionMap;
extern uint8_t ShowDrcErrors;
extern uint8_t ShowGrid;
extern uint8_t GridDots;
extern uint8_t ShowTopLayer;
extern uint8_t ShowBottomLayer;
extern uint8_t ShowTopSilk;
extern uint8_t ShowBottomSilk;
extern uint8_t ShowDesignators;
extern uint8_t ShowRatsnest;
extern uint8_t ShowKeepOut;
extern uint8_t ShowClasses;
extern uint8_t LargeCrossCursor;
// The host's colours in the order of its settings file: Background, Top
// Layer, Bottom Layer, Top Overlay, Bottom Overlay, Keep Out Layer, Connect
// Layer, DRC Errors, Grid Color 1, Multi Layer, Highlight Layer.
constexpr int HostColorCount = 11;
extern int32_t HostLayerColors[HostColorCount];
inline int32_t& ColorBackground = HostLayerColors[0];
inline int32_t& ColorTopLayer = HostLayerColors[1];
inline int32_t& ColorBottomLayer = HostLayerColors[2];
inline int32_t& ColorTopOverlay = HostLayerColors[3];
inline int32_t& ColorBottomOverlay = HostLayerColors[4];
inline int32_t& ColorKeepOut = HostLayerColors[5];
inline int32_t& ColorConnect = HostLayerColors[6];
inline int32_t& ColorDrcErrors = HostLayerColors[7];
inline int32_t& ColorGrid = HostLayerColors[8];
inline int32_t& ColorMultiLayer = HostLayerColors[9];
inline int32_t& ColorHighlight = HostLayerColors[10];
extern int32_t CompClassPalette[8];
extern int32_t NetClassPalette[8];

// ---------------------------------------------------------------- reset

// An empty model: new empty lists and the reset values above. Does not touch
// UnitName, DisplayDecimals, the settings, the router selection, the undo
// stack, ConflictList, the placement tree or the view scale.
void ResetModel();
// Releases the previous board (see the contract above).
void FreeModel();
// Empties everything that points into the board without freeing records;
// FreeModel runs it first.
void ReleaseBoard();
using BoardReleasedHandler = void (*)();
// Handlers run by ReleaseBoard, in the order added; adding one twice adds it
// once.
void AddBoardReleasedHandler(BoardReleasedHandler handler);
// SignalLayerCount := n; the inner layers 2 to BottomLayer - 1 are in use
// when their number is below n.
void SetSignalLayerCount(int32_t n);

}  // namespace tarnvell
