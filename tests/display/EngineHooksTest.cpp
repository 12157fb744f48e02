// The engine's hooks as the composition root fills them with the display.
#include "DisplayFixture.h"

#include "addin/display/BoardPainter.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/display/CongestionMap.h"
#include "addin/display/Overlays.h"
#include "addin/display/Ratsnest.h"
#include "addin/engine/EngineHooks.h"

#include <functional>

using namespace display_test;

namespace {

// Compares each engine hook with the display call it stands for. Repaint brings the bitmap and the
// drag state to one fixed starting point, from which a test runs the hook, repaints, runs the
// display call and compares the two pictures. That works only if Repaint resets everything the
// calls change.
class EngineHooks : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ShowGrid = 1;
        GridDots = 1;
        TFootprintRec* fp = Footprint("PART", {-1500, -1000, 1500, 1000}, {{{-1000, 0}, 300, 300}, {{1000, 0}, 300, 300}});
        a = Comp("U1", fp, 3000, 6000);
        b = Comp("U2", fp, 6000, 3000, 90, true);
        // The net joins the two parts, so the connection lines of the first one have somewhere to
        // go.
        Net("N1", {PinOf(a, 1), PinOf(b, 2)});
        // A part that the board does not draw.
        loose = Comp("U3", fp, 7000, 8000);
        // Once out of the list the part is not painted with the board, so drawing it through the
        // hook changes the bitmap.
        CompList->Remove(loose);
        cell = NewRecord<TCongCell>(0, 0);
        cell->Rect = TRectangle{5000, 5000, 9000, 9000};
        // Two above the capacity gives the cell both a colour and an overflow text.
        cell->Value = CongCapacity + 2;
        CongCellList->Add(cell);
        Repaint();
    }
    void TearDown() override {
        ShowGrid = 0;
        // The drag values are globals and would otherwise carry over into other tests.
        DragClearance = DragForceX = DragForceY = 0;
        DisplayTest::TearDown();
    }
    // The board without the part on the cursor; then the part is lifted, so
    // that a paint shows it on the cursor.
    void Repaint() {
        // Place mode is off during the paint, so the bitmap shows no part on the cursor. It is
        // switched on again below, after the paint.
        PlaceMode = 0;
        PaintBoard(canvas());
        // The flag is set again on each round because a map update clears it and the next one
        // would find nothing to do.
        cell->Dirty = 1;
        HighlightList->Clear();
        PlaceMode = ComponentPicked = 1;
        CurrentComp = a;
        DragClearance = 200;
        DragForceX = 2500;
        DragForceY = 0;
    }

    TCompRec* a = nullptr;
    TCompRec* b = nullptr;
    TCompRec* loose = nullptr;
    TCongCell* cell = nullptr;
};

TEST_F(EngineHooks, TheDisplayHooksDrawAsTheDisplayAndNothingWithoutACanvas) {
    struct Case {
        const char* what;
        std::function<void(vcl::TCanvas*)> hook;
        std::function<void(vcl::TCanvas&)> display;
    };
    const Case cases[] = {
        {"erase", [&](vcl::TCanvas* c) { ViewEraseComponent(a, c); }, [&](vcl::TCanvas& c) { EraseComponent(a, c); }},
        {"erase the area", [&](vcl::TCanvas* c) { ViewEraseComponentArea(a, c); },
         [&](vcl::TCanvas& c) { EraseComponentArea(a, c); }},
        {"draw in exclusive-or", [&](vcl::TCanvas* c) { ViewDrawComponent(c, b, BottomLayer, DrawXor); },
         [&](vcl::TCanvas& c) { DrawComponent(c, b, BottomLayer, DrawMode::Xor); }},
        {"draw on both layers", [&](vcl::TCanvas* c) { ViewDrawOnBothLayers(c, loose); },
         [&](vcl::TCanvas& c) {
             DrawComponent(c, loose, 1, DrawMode::Copy);
             DrawComponent(c, loose, BottomLayer, DrawMode::Copy);
         }},
        {"the ratsnest", [&](vcl::TCanvas* c) { ViewDrawRatsnest(c, a, 0xFFFFFF); },
         [&](vcl::TCanvas& c) { DrawComponentRatsnest(c, a, 0xFFFFFF); }},
        {"erase the dragged part", [&](vcl::TCanvas* c) { ViewEraseDragged(a, c); },
         [&](vcl::TCanvas& c) {
             // Erasing a dragged part means drawing it and its arrow again in exclusive-or with
             // the same clearance and force. Nothing of it is on the bitmap here, so the call
             // makes it appear, which is enough to compare the two pictures.
             DrawDraggedComponent(c, a, 1, DrawMode::Xor, DragClearance);
             DrawForceArrow(c, a, DragForceX, DragForceY);
         }},
        {"paint the board", [&](vcl::TCanvas* c) { ViewPaintBoard(c); }, [&](vcl::TCanvas& c) { PaintBoard(c); }},
        {"update the map", [&](vcl::TCanvas* c) { ViewUpdateCongestionMap(c); },
         [&](vcl::TCanvas& c) { UpdateCongestionMap(c); }},
    };
    for (const Case& k : cases) {
        const auto before = Snapshot();
        // The null canvas is tried first, while the bitmap still equals the snapshot.
        k.hook(nullptr);
        EXPECT_EQ(Differences(before, Snapshot()), 0) << k.what << " without a canvas";
        k.hook(&canvas());
        const auto hooked = Snapshot();
        // Guards against a hook that does nothing, which would match a display call that does
        // nothing.
        EXPECT_GT(Differences(before, hooked), 0) << k.what;
        // The display call must start from the same picture and state as the hook, since
        // exclusive-or results depend on what is already there.
        Repaint();
        k.display(canvas());
        EXPECT_EQ(Differences(hooked, Snapshot()), 0) << k.what << " as the display draws it";
        Repaint();
    }
}

TEST_F(EngineHooks, AMapUpdateWithoutACanvasLeavesTheCellsDirty) {
    ViewUpdateCongestionMap(nullptr);
    // If the flag were cleared without a canvas, the changed cell would keep its old colour on the
    // screen.
    EXPECT_EQ(cell->Dirty, 1) << "for the next update that can draw";
    ViewUpdateCongestionMap(&canvas());
    EXPECT_EQ(cell->Dirty, 0);
}

TEST_F(EngineHooks, HighlightsAreKeptWithoutABoardCanvasAndDrawnWithOne) {
    // The highlight hooks take no canvas and draw on the global BoardCanvas, so this is how to run
    // them without one.
    BoardCanvas = nullptr;
    const auto before = Snapshot();
    ViewAddHighlight(a);
    // The list is kept up even when no frame can be drawn.
    EXPECT_EQ(HighlightList->Count(), 1);
    ViewClearHighlights();
    EXPECT_EQ(HighlightList->Count(), 0);
    ViewXorHighlight(a);
    EXPECT_EQ(Differences(before, Snapshot()), 0);

    BoardCanvas = &canvas();
    ViewXorHighlight(a);
    EXPECT_GT(Differences(before, Snapshot()), 20) << "a frame outside the list";
    // XorHighlight leaves the list alone, so the caller has to call it a second time to take the
    // frame away.
    ViewXorHighlight(a);
    EXPECT_EQ(Differences(before, Snapshot()), 0);
    ViewAddHighlight(a);
    EXPECT_GT(Differences(before, Snapshot()), 20) << "the frame";
    // Clearing both removes the drawn frame and empties the list, so the picture and the list stay
    // in step.
    ViewClearHighlights();
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(Differences(before, Snapshot()), 0) << "and taken away";
}

}  // namespace
