// The model's program-wide state: reset, free and fixed tables.
#include "tests/support/ModelFixture.h"

#include "addin/model/PlaceTree.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

using namespace tarnvell;
using model_test::Field;

namespace {

class ModelState : public model_test::ModelTest {};

// Holds the address of the global list pointer, not the list itself, because FreeModel and
// ResetModel change where the global points. Each read through it sees the current list or null.
struct NamedList {
    const char* name;
    vcl::TList* const* list;
};

// FreeModel deletes these lists and leaves their pointers null, so nothing may use them until
// ResetModel has made new ones.
const NamedList FreedByFreeModel[] = {
    {"NetList", &NetList},           {"CompList", &CompList},         {"FootprintList", &FootprintList},
    {"PadStackList", &PadStackList}, {"FreePadList", &FreePadList},   {"KeepOutList", &KeepOutList},
    {"NetClassList", &NetClassList}, {"CongCellList", &CongCellList}, {"CompClassList", &CompClassList},
    {"DRCErrorList", &DRCErrorList},
};
// These list objects outlive FreeModel. They are emptied instead, because their entries can point
// at records of the released board. A new global list belongs in one of the two tables, so that
// both tests cover it.
const NamedList KeptByFreeModel[] = {
    {"DecouplingList", &DecouplingList}, {"PlaceQueue", &PlaceQueue},  {"WindowList", &WindowList},
    {"HighlightList", &HighlightList},   {"HitList", &HitList},
};

// The body calls no reset itself; it checks the state in which the fixture hands the model to a
// test.
TEST_F(ModelState, ResetMakesEveryListEmpty) {
    for (const auto& l : FreedByFreeModel) {
        // The assertion ends the test on a null pointer, since the next line would dereference it.
        ASSERT_NE(*l.list, nullptr) << l.name;
        EXPECT_EQ((*l.list)->Count(), 0) << l.name;
    }
    for (const auto& l : KeptByFreeModel) {
        ASSERT_NE(*l.list, nullptr) << l.name;
        EXPECT_EQ((*l.list)->Count(), 0) << l.name;
    }
    EXPECT_EQ(ModelUnset, 0);
}

TEST_F(ModelState, FreeModelLeavesExactlyTheListsThatResetReplaces) {
    // The component goes into two of the kept lists, so that their zero counts after FreeModel
    // come from emptying and not from having been empty all along.
    TCompRec* c = NewComponent("U1", "X");
    HighlightList->Add(c);
    HitList->Add(c);
    FreeModel();
    for (const auto& l : FreedByFreeModel) EXPECT_EQ(*l.list, nullptr) << l.name;
    for (const auto& l : KeptByFreeModel) {
        ASSERT_NE(*l.list, nullptr) << l.name;
        EXPECT_EQ((*l.list)->Count(), 0) << l.name << " holds nothing of the released board";
    }
    EXPECT_EQ(BoardRecordCount(), 0u) << "the board's records are freed";
    // FreeModel has left the first group of pointers null. The reset puts empty lists back for
    // whatever runs after this body.
    ResetModel();
}

// Sets the values away from their reset state, resets once, then compares. A field added to
// ResetModel needs both a changed value here and a row below; without the change its row could
// pass even if the reset ignored it.
TEST_F(ModelState, ResetValues) {
    // Change everything that the reset puts back.
    DefaultRule = NewRecord<TRuleRec>("Board");
    CongTryFirst = NewRecord<TCongTryRec>(2, 1, 1, 1.0, 0);
    PinGapFirst = NewRecord<TPinGap>();
    TrackPitch = 5;
    ViaSize = 40000;
    ViaPitch = 80000;
    TotalRatsLength = 12;
    // The value 1, 2, 3, 4 differs from both EmptyRect and ZeroRect. That matters because
    // BoardRect must return to EmptyRect, while the other two must return to ZeroRect.
    BoardRect = TRectangle{1, 2, 3, 4};
    ViewRect = TRectangle{1, 2, 3, 4};
    LoadedBoardRect = TRectangle{1, 2, 3, 4};
    CompCount = PadStackCount = ConnectionCount = 9;
    SignalLayerCount = 6;
    BottomLayer = 8;
    UnitScale = 1000;
    // Two rows are changed because the reset treats them differently: both get the name "*",
    // colour 0 and not in use, but layer 1 comes back visible and layer 40 hidden.
    LayerTable[1] = TLayerRec{"Top", 0xFF, 1, 0};
    LayerTable[40] = TLayerRec{"x", 1, 1, 1};
    // These two flags reset to 1, so they are cleared here, the opposite of the flags set in the
    // loop below.
    ShareSmdVias = ShareThroughHoleVias = 0;
    for (uint8_t* flag : {&BoardLoaded, &RulesChanged, &ShowCongestionMap, &ShowFanoutMap, &PlaceMode, &PanelPlaceMode,
                          &PanelAutoAdvance, &DrcFixPending, &ZoomBoxActive, &SpaceAnalysisValid, &CongAnalysisDone,
                          &LiveCongestion, &OriginMode, &ReorganizeTreeMode, &CancelRequested, &IncludeSmallInTree})
        *flag = 1;
    CongTryCount = 3;
    // ... and what it keeps.
    UnitName = "mm";
    // The reset must leave the values from here on alone, so the rows marked "kept" expect exactly
    // what is written here.
    DisplayDecimals = 3;
    GridStep = 777;
    RouterIndex = 2;
    ViewScale = 4321;
    SlideMode = 1;
    // Opens slot 0, so UndoTop must still be 0 after the reset. FreeModel, by contrast, takes it
    // to -1.
    NewUndoSlot();

    ResetModel();

    model_test::ExpectRows({
        Field("DefaultRule", DefaultRule, nullptr),
        Field("CongTryFirst", CongTryFirst, nullptr),
        Field("PinGapFirst", PinGapFirst, nullptr),
        Field("TrackPitch", TrackPitch, 0),
        Field("ViaSize", ViaSize, 1000000000.0),
        Field("ViaPitch", ViaPitch, 0.0),
        Field("TotalRatsLength", TotalRatsLength, 0.0),
        Field("BoardRect", BoardRect, EmptyRect),
        Field("ViewRect", ViewRect, ZeroRect),
        Field("LoadedBoardRect", LoadedBoardRect, ZeroRect),
        Field("CompCount", CompCount, 0),
        Field("PadStackCount", PadStackCount, 0),
        Field("ConnectionCount", ConnectionCount, 0),
        Field("SignalLayerCount", SignalLayerCount, 2),
        Field("BottomLayer", BottomLayer, 16),
        Field("UnitScale", UnitScale, 1),
        Field("layer 1", LayerTable[1].Name + "/" + std::to_string(LayerTable[1].Color) + "/" +
                             std::to_string(LayerTable[1].InUse) + "/" + std::to_string(LayerTable[1].Visible),
              "*/0/0/1"),
        Field("layer 40", LayerTable[40].Name + "/" + std::to_string(LayerTable[40].Color) + "/" +
                              std::to_string(LayerTable[40].InUse) + "/" + std::to_string(LayerTable[40].Visible),
              "*/0/0/0"),
        Field("layer 123 colour", LayerTable[123].Color, 0xFF00FF),
        Field("layer 126 colour", LayerTable[126].Color, 0x8000),
        Field("layer 127 colour", LayerTable[127].Color, 0),
        Field("ShareThroughHoleVias", ShareThroughHoleVias, 1),
        Field("ShareSmdVias", ShareSmdVias, 1),
        Field("BoardLoaded", BoardLoaded, 0),
        Field("RulesChanged", RulesChanged, 0),
        Field("ShowCongestionMap", ShowCongestionMap, 0),
        Field("ShowFanoutMap", ShowFanoutMap, 0),
        Field("PlaceMode", PlaceMode, 0),
        Field("PanelPlaceMode", PanelPlaceMode, 0),
        Field("PanelAutoAdvance", PanelAutoAdvance, 0),
        Field("DrcFixPending", DrcFixPending, 0),
        Field("ZoomBoxActive", ZoomBoxActive, 0),
        Field("SpaceAnalysisValid", SpaceAnalysisValid, 0),
        Field("CongAnalysisDone", CongAnalysisDone, 0),
        Field("LiveCongestion", LiveCongestion, 0),
        Field("CongTryCount", CongTryCount, 0),
        Field("OriginMode", OriginMode, 0),
        Field("ReorganizeTreeMode", ReorganizeTreeMode, 0),
        Field("CancelRequested", CancelRequested, 0),
        Field("IncludeSmallInTree", IncludeSmallInTree, 0),
        Field("ModelUnset", ModelUnset, 0),
        Field("UnitName kept", UnitName, "mm"),
        Field("DisplayDecimals kept", DisplayDecimals, 3),
        Field("GridStep kept", GridStep, 777),
        Field("RouterIndex kept", RouterIndex, 2),
        Field("ViewScale kept", ViewScale, 4321),
        Field("SlideMode kept", SlideMode, 1),
        Field("undo stack kept", UndoTop, 0),
    });
    // ResetModel keeps these six values, so a later reset would not remove them. They are set by
    // hand here, or they would carry over into whatever reads them next.
    UnitName = "mil";
    DisplayDecimals = 0;
    GridStep = 10000;
    RouterIndex = 0;
    ViewScale = 0;
    SlideMode = 0;
}

// RouterLast is the highest valid index and not the number of rows: 2 for a table of three.
TEST_F(ModelState, RouterTableIsFixed) {
    EXPECT_EQ(RouterLast, 2);
    EXPECT_EQ(RouterTable[0].Name, "Manual Route");
    EXPECT_EQ(RouterTable[0].Efficiency, 16);
    EXPECT_EQ(RouterTable[1].Name, "Tervanic Route 3/98");
    EXPECT_EQ(RouterTable[1].Efficiency, 12);
    EXPECT_EQ(RouterTable[2].Name, "Specctra");
    EXPECT_EQ(RouterTable[2].Efficiency, 14);
}

TEST_F(ModelState, SignalLayerCountMarksTheInnerLayersInUse) {
    // The outer rows are marked beforehand, so that the check shows the call leaving them as they
    // were instead of setting or clearing them.
    LayerTable[1].InUse = 1;
    LayerTable[16].InUse = 1;
    SetSignalLayerCount(4);
    EXPECT_EQ(SignalLayerCount, 4);
    std::string inUse;
    // Character i - 1 of the string is layer i. With four signal layers the ones stand at layers
    // 1, 2, 3 and 16; layer 17 is included to show that nothing past the bottom layer is marked.
    for (int i = 1; i <= 17; ++i) inUse += LayerTable[i].InUse ? '1' : '0';
    EXPECT_EQ(inUse, "11100000000000010") << "rows 2 and 3 below 4; the outer rows untouched";
    // Going back to two layers must clear the inner rows again, not just stop marking new ones.
    SetSignalLayerCount(2);
    EXPECT_EQ(LayerTable[2].InUse, 0);
}

// The handlers are plain functions without captured state, so they reach the test's vector through
// this pointer. While it is null they do nothing, which matters because the test never removes
// them after adding them.
std::vector<int>* releasedOrder = nullptr;
void FirstHandler() {
    if (releasedOrder) releasedOrder->push_back(1);
}
void SecondHandler() {
    if (releasedOrder) releasedOrder->push_back(2);
}

// Gives the globals that refer to board records something to hold, then releases the board. An
// entry left behind would point at a freed record.
TEST_F(ModelState, ReleasingTheBoardEmptiesWhatPointsIntoIt) {
    TCompRec* c = NewComponent("U1", "X");
    NewUndoSlot();
    SaveCompForUndo(c);
    ConflictList->Add(NewRecord<TConflictRec>());
    auto* net = NewRecord<TNetRec>("N");
    TouchedNets->Add(net);
    CurrentComp = c;
    ComponentPicked = 1;
    PlaceTreeRoot = NewRecord<TPlaceNode>(c);
    std::vector<int> order;
    releasedOrder = &order;
    AddBoardReleasedHandler(FirstHandler);
    AddBoardReleasedHandler(SecondHandler);
    // A second registration of the same function must have no effect: the expected order is 1, 2
    // and not 1, 2, 1.
    AddBoardReleasedHandler(FirstHandler);

    FreeModel();

    // -1 means that no undo slot is open; the first NewUndoSlot call takes the index to 0.
    EXPECT_EQ(UndoTop, -1);
    EXPECT_EQ(UndoList->Count(), 0);
    EXPECT_EQ(ConflictList->Count(), 0);
    EXPECT_EQ(TouchedNets->Count(), 0);
    EXPECT_EQ(CurrentComp, nullptr);
    EXPECT_EQ(ComponentPicked, 0);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "each handler once, in the order added";
    EXPECT_EQ(BoardRecordCount(), 0u);
    // Must happen before the local vector goes out of scope, since the handlers are still
    // registered and a later release would write through the pointer.
    releasedOrder = nullptr;
    ResetModel();
}

}  // namespace
