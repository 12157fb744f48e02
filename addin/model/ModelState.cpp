/*
 * Defines the shared state of the add-in and the routines that empty it between boards. An import
 * frees the old board with FreeModel, then calls ResetModel, which creates fresh lists and puts
 * back the per-board values. FreeModel starts with ReleaseBoard, so that whatever points into the
 * board is cleared while its records still exist, and frees the records last. Settings and other
 * kept values are left out of ResetModel and so survive an import. Between FreeModel and
 * ResetModel most model lists are null, so code running then must test them first.
 */
#include "addin/model/ModelState.h"

#include "addin/model/CompChanges.h"
#include "addin/model/CompIndex.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/UndoStack.h"
#include "platform/vcl/IniFiles.h"

#include <vector>

namespace tarnvell {

namespace {
// The lists that exist from the start of the library to its unload.
vcl::TList conflictList;
vcl::TList touchedNets;
vcl::TList undoList;
}  // namespace

vcl::TList* CompList = nullptr;
vcl::TList* FootprintList = nullptr;
vcl::TList* PadStackList = nullptr;
vcl::TList* FreePadList = nullptr;
vcl::TList* NetList = nullptr;
vcl::TList* NetClassList = nullptr;
vcl::TList* CompClassList = nullptr;
vcl::TList* DecouplingList = nullptr;
vcl::TList* KeepOutList = nullptr;
vcl::TList* CongCellList = nullptr;
vcl::TList* DRCErrorList = nullptr;
vcl::TList* HighlightList = nullptr;
vcl::TList* HitList = nullptr;
vcl::TList* PlaceQueue = nullptr;
vcl::TList* WindowList = nullptr;
// These three point at objects inside this file, so they are never null and can be used before the
// first import. They are emptied in place and must not go through Renew or Drop, which would
// delete a static object.
vcl::TList* const ConflictList = &conflictList;
vcl::TList* const TouchedNets = &touchedNets;
vcl::TList* const UndoList = &undoList;
int32_t UndoTop = -1;

TRuleRec* DefaultRule = nullptr;
TCongTryRec* CongTryFirst = nullptr;
TCongTryRec* CongTryLast = nullptr;
TPinGap* PinGapFirst = nullptr;
TPinGap* PinGapLast = nullptr;

std::string BoardFileName;
std::string BoardName;
std::string RuleFileName;
std::string TecFileName;
std::string HelpFolder;
std::string BitmapFolder;
// The header only forward-declares TIniFile. The unique_ptr needs the complete type to delete it,
// which is why IniFiles.h is included here.
std::unique_ptr<vcl::TIniFile> ProgramIni;
int32_t UnitScale = 1;
int32_t DisplayDecimals = 0;
std::string UnitName = "mil";
TRectangle BoardRect = EmptyRect;
TRectangle LoadedBoardRect = ZeroRect;
uint8_t BoardLoaded = 0;
int32_t SignalLayerCount = 2;
int32_t BottomLayer = 16;
int32_t PendingLayerCount = 2;
TLayerRec LayerTable[LayerCount + 1];
int32_t CompCount = 0;
int32_t PadStackCount = 0;
int32_t ConnectionCount = 0;
uint8_t ModelUnset = 1;

int32_t TrackPitch = 0;
// With this start value ThresholdsOf in NetTrees.cpp gets at least 21 * 1000000000 = 21000000000
// for the first via threshold, given a rule width and clearance that are not negative. No edge
// length that fits 32 bits reaches that, so until a real via size is set only SMD pins add to the
// via estimate.
double ViaSize = 1000000000.0;
double ViaPitch = 0;
int32_t GridStep = 10000;
int32_t NudgeStep = 100000;
int32_t LargeCompClearance = 0;
int32_t SmallCompClearance = 0;
int32_t PrefDirection = 0;
int32_t PrefLayer = 0;
int32_t PowerThreshold = 25;
// Keep this in lower case: it is searched for, as stored, in a lower-cased name, so a keyword with
// a capital A to Z would match nothing.
std::string PowerKeyword = "power";
uint8_t AutoClassAtStartUp = 1;
int32_t ExtraSpacePercent = 55;
TRouterRec RouterTable[RouterCount] = {
    {"Manual Route", 16},
    {"Tervanic Route 3/98", 12},
    {"Specctra", 14},
};
// Index of the last row of RouterTable, so RouterCount - 1; it has to follow when a router is
// added.
int32_t RouterLast = 2;
int32_t RouterIndex = 0;
// Matches the number in the RouterTable row that RouterIndex selects: row 0 holds 16. Changing the
// selected router means changing both.
int32_t CongCapacity = 16;
uint8_t ShareThroughHoleVias = 1;
uint8_t ShareSmdVias = 1;
uint8_t LiveCongestion = 0;
uint8_t IncludeSmallInTree = 0;
uint8_t DrcCheckClearance = 0;
uint8_t DrcCheckSideRot = 0;
uint8_t DrcCheckGrid = 0;

// Running sum of the Length of the nets. BuildNetTree subtracts a net's old length and adds the
// new one, so code that changes Length elsewhere must correct the sum too.
double TotalRatsLength = 0;
int32_t CellWidth = 0;
int32_t CellHeight = 0;
int32_t CellRows = 0;
int32_t CellColumns = 0;
double CellArea = 0;
int32_t CongScore = 0;
double EstimatedLength = 0;
int32_t EstimatedVias = 0;
int32_t UnconnectedCount = 0;
int32_t ProblemCellCount = 0;
TDateTime EstimatedRouteTime = 0;
TDateTime StartTime = 0;
TDateTime MidTime = 0;
TDateTime EndTime = 0;
uint8_t SpaceAnalysisValid = 0;
uint8_t CongAnalysisDone = 0;
uint8_t SpaceAnalysisFanout = 0;
uint8_t RulesChanged = 0;
uint8_t RunCongestionRequested = 0;
int32_t CongTryCount = 0;
TTextReport DetailLogFile;
TTextReport SummaryLogFile;

uint8_t PlaceMode = 0;
uint8_t PanelPlaceMode = 0;
uint8_t PanelAutoAdvance = 0;
uint8_t DrcFixPending = 0;
uint8_t ZoomBoxActive = 0;
uint8_t OriginMode = 0;
uint8_t ReorganizeTreeMode = 0;
uint8_t CancelRequested = 0;
uint8_t SlideMode = 0;
uint8_t UnlimitedPush = 0;
uint8_t LockMode = 0;
uint8_t DecapStepPending = 0;
uint8_t ComponentPicked = 0;
uint8_t ShrinkMode = 0;
uint8_t ShrinkAnchorPending = 0;
uint8_t SpreadMode = 0;
uint8_t HoleMode = 0;
uint8_t HoleAnchorPending = 0;
uint8_t RubberBandArmed = 0;
uint8_t RubberBandActive = 0;
uint8_t PaintedSinceMove = 0;
uint8_t SwapFirstMode = 0;
uint8_t SwapSecondMode = 0;
TCompRec* CurrentComp = nullptr;
std::string CurrentDesignator;
std::string SwapFirstName;
int32_t MoveStartX = 0;
int32_t MoveStartY = 0;
int32_t MoveStartRotation = 0;
uint8_t MoveStartSide = 0;
int32_t PendingRotation = 0;
uint8_t PendingSide = 0;
TIntPoint GrabOffset;
int32_t DragClearance = 0;
int32_t DragForceX = 0;
int32_t DragForceY = 0;
TIntPoint UserOrigin;
int32_t PickListIndex = -1;
uint8_t PickListOpen = 0;
TPlaceNode* PlaceTreeRoot = nullptr;
int32_t PlaceTreeDepth = 0;

TRectangle ViewRect = ZeroRect;
int32_t ViewScale = 0;
TIntPoint ScreenTopLeft;
TIntPoint ScreenBottomRight;
TIntPoint WindowOrigin;
TIntPoint WindowSize;
TIntPoint MousePixel;
TIntPoint MousePos;
TIntPoint PrevMousePos;
TIntPoint CursorScreenPos;
TIntPoint MouseDelta;
vcl::TCanvas* BoardCanvas = nullptr;
int32_t BoardCursor = -3;
uint8_t CursorModeChanged = 0;
uint8_t ShowFanoutMap = 0;
uint8_t ShowCongestionMap = 0;
// The display flags start as the view options' defaults.
uint8_t ShowDrcErrors = 1;
uint8_t ShowGrid = 0;
uint8_t GridDots = 0;
uint8_t ShowTopLayer = 1;
uint8_t ShowBottomLayer = 1;
uint8_t ShowTopSilk = 1;
uint8_t ShowBottomSilk = 1;
uint8_t ShowDesignators = 0;
uint8_t ShowRatsnest = 0;
uint8_t ShowKeepOut = 1;
uint8_t ShowClasses = 1;
uint8_t LargeCrossCursor = 0;
// The header binds ColorBackground to ColorHighlight to these elements by position, so a value
// inserted or moved here changes what those names refer to.
int32_t HostLayerColors[HostColorCount] = {
    0x50697F, 0x0000FF, 0xFF0000, 0x8000FF, 0x008000, 0x73C0C0, 0x808080, 0x00FF00, 0xC0C0C0, 0x808080, 0x00FFFF,
};
int32_t CompClassPalette[8] = {0x7FFF7F, 0xFFFF7F, 0xBFBFBF, 0x7FFF00, 0x7FFFFF, 0x00FF7F, 0x00FFFF, 0x7F7FFF};
int32_t NetClassPalette[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x007FFF, 0x007F00, 0x7F0000, 0x7F00FF, 0x00FF7F};

// ---------------------------------------------------------------- reset

namespace {

std::vector<BoardReleasedHandler>& ReleasedHandlers() {
    // A static inside the function is built on the first call, so a handler can be registered from
    // another file's static initialiser, whatever order the files are initialised in.
    static std::vector<BoardReleasedHandler> handlers;
    return handlers;
}

// Takes the pointer by reference so that the global itself is replaced. Deleting null does
// nothing, so this also serves the first import. A copy of the old list pointer is invalid
// afterwards; read the global again.
void Renew(vcl::TList*& list) {
    delete list;
    list = new vcl::TList;
}

void Drop(vcl::TList*& list) {
    delete list;
    // Null makes a second Drop harmless, as when the library unloads after FreeModel, and it is
    // what IsPowerNet tests before it reads NetClassList.
    list = nullptr;
}

// The list objects go with the library; the records they hold go with the
// record store.
struct TListsAtUnload {
    ~TListsAtUnload() {
        // Holds the addresses of the globals, not their values, so Drop sets the globals
        // themselves to null. A new list created in ResetModel belongs here as well.
        for (vcl::TList** list : {&NetList, &CompList, &FootprintList, &PadStackList, &FreePadList, &KeepOutList,
                                  &NetClassList, &CompClassList, &DecouplingList, &CongCellList, &DRCErrorList,
                                  &PlaceQueue, &WindowList, &HighlightList, &HitList})
            Drop(*list);
    }
} ListsAtUnload;

}  // namespace

// Replaces list objects but frees no records and leaves pointers such as CurrentComp alone, so a
// board that is already loaded must go through FreeModel first.
void ResetModel() {
    Renew(NetList);
    Renew(CompList);
    Renew(FootprintList);
    Renew(PadStackList);
    Renew(FreePadList);
    Renew(KeepOutList);
    Renew(NetClassList);
    Renew(CompClassList);
    Renew(DecouplingList);
    Renew(CongCellList);
    Renew(DRCErrorList);
    Renew(PlaceQueue);
    Renew(WindowList);
    Renew(HighlightList);
    Renew(HitList);

    DefaultRule = nullptr;
    CongTryFirst = nullptr;
    PinGapFirst = nullptr;

    TrackPitch = 0;
    ViaSize = 1000000000.0;
    ViaPitch = 0;
    // The new model has no nets, so the sum must restart at 0. Otherwise the old board's length
    // would stay in it, since BuildNetTree only adds and subtracts differences.
    TotalRatsLength = 0;

    BoardRect = EmptyRect;
    ViewRect = ZeroRect;
    LoadedBoardRect = ZeroRect;

    CompCount = 0;
    PadStackCount = 0;
    ConnectionCount = 0;
    SignalLayerCount = 2;
    BottomLayer = 16;
    UnitScale = 1;

    // Overwrites whole rows, so it must come before the single settings below, and
    // SetSignalLayerCount must be called after the reset for its InUse marks to last.
    for (int i = 1; i <= LayerCount; ++i) LayerTable[i] = TLayerRec{"*", 0, 0, 0};
    LayerTable[KeepOutLayer].Color = 0xFF00FF;
    LayerTable[SecondKeepOutLayer].Color = 0x8000;
    LayerTable[AllLayers].Color = 0;
    LayerTable[TopLayer].Visible = 1;

    ShareThroughHoleVias = 1;
    ShareSmdVias = 1;

    BoardLoaded = 0;
    RulesChanged = 0;
    ShowCongestionMap = 0;
    ShowFanoutMap = 0;
    PlaceMode = 0;
    PanelPlaceMode = 0;
    PanelAutoAdvance = 0;
    DrcFixPending = 0;
    ZoomBoxActive = 0;
    SpaceAnalysisValid = 0;
    CongAnalysisDone = 0;
    LiveCongestion = 0;
    CongTryCount = 0;
    OriginMode = 0;
    ReorganizeTreeMode = 0;
    CancelRequested = 0;
    IncludeSmallInTree = 0;

    ModelUnset = 0;
}

// Leaves the lists and records of the board in place; FreeModel removes them afterwards.
void ReleaseBoard() {
    ClearUndoStack();
    ClearRecordList<TConflictRec>(*ConflictList);
    // Only the pointers are dropped, because the nets belong to the record store.
    TouchedNets->Clear();
    CurrentComp = nullptr;
    ComponentPicked = 0;
    PlaceTreeRoot = nullptr;
    InvalidateCompIndex();
    InvalidateFreeSiteCache();
    DropCompChanges();
    // Runs last, so handlers find the state above already cleared. A handler must not register
    // another one, since growing the vector would invalidate this loop.
    for (BoardReleasedHandler handler : ReleasedHandlers()) handler();
}

void AddBoardReleasedHandler(BoardReleasedHandler handler) {
    auto& handlers = ReleasedHandlers();
    // A handler that is already registered keeps its first place in the order.
    for (BoardReleasedHandler h : handlers)
        if (h == handler) return;
    handlers.push_back(handler);
}

// Also works before the first reset, when the lists are null. Counters and flags such as CompCount
// and BoardLoaded keep their old values until ResetModel.
void FreeModel() {
    ReleaseBoard();
    Drop(NetList);
    Drop(CompList);
    Drop(FootprintList);
    Drop(PadStackList);
    Drop(FreePadList);
    Drop(KeepOutList);
    Drop(NetClassList);
    Drop(CongCellList);
    Drop(CompClassList);
    Drop(DRCErrorList);
    // These stay until ResetModel replaces them, but hold nothing of the
    // board any more.
    for (vcl::TList* list : {DecouplingList, PlaceQueue, WindowList, HighlightList, HitList})
        if (list) list->Clear();
    // ThresholdsOf falls back to DefaultRule when a net has no rule and tests it for null, so it
    // must not keep pointing at a freed record.
    DefaultRule = nullptr;
    CongTryFirst = nullptr;
    CongTryLast = nullptr;
    PinGapFirst = nullptr;
    PinGapLast = nullptr;
    // Comes last because every record pointer still held after this call is invalid.
    FreeBoardRecords();
}

void SetSignalLayerCount(int32_t n) {
    SignalLayerCount = n;
    // With n = 4 and BottomLayer = 16, layers 2 and 3 become in use and 4 to 15 do not; rows 1 and
    // 16 are not touched. The LayerCount test keeps the index inside the table if BottomLayer is
    // larger.
    for (int32_t i = 2; i <= BottomLayer - 1 && i <= LayerCount; ++i) LayerTable[i].InUse = i < n ? 1 : 0;
}

}  // namespace tarnvell
