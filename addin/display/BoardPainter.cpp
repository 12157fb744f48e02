/*
 * Repaints the placement window from the model's global state, back to front, so that each step
 * may cover what the earlier ones drew. The window rectangle is set and the view fitted first,
 * because the board-to-screen conversions depend on both. The dragged component is left out of the
 * normal pass and combined with the finished picture near the end.
 */
#include "addin/display/BoardPainter.h"

#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/display/CongestionMap.h"
#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/display/Ratsnest.h"
#include "addin/display/Shapes.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "platform/vcl/Graphics.h"

namespace tarnvell {

namespace {

bool IsZero(const TRectangle& r) { return r.x1 == 0 && r.y1 == 0 && r.x2 == 0 && r.y2 == 0; }

bool Dragging() { return PlaceMode && ComponentPicked && CurrentComp; }

}  // namespace

void DrawKeepOuts(vcl::TCanvas& canvas) {
    // The brush is set before the test, so a caller gets the hatch even when no keep-outs are
    // shown.
    canvas.Brush().SetColor(ColorKeepOut);
    canvas.Brush().SetStyle(vcl::bsBDiagonal);
    if (!ShowKeepOut) return;
    for (const TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        DrawFreePrimitives(o->Shapes, KeepOutLayer, canvas, true);
        DrawFreePrimitives(o->Shapes, SecondKeepOutLayer, canvas, true);
    }
}

void PaintBoard(vcl::TCanvas& canvas) {
    PaintedSinceMove = 1;
    SetScreenRect(WindowOrigin, WindowSize);
    vcl::TFont& font = canvas.Font();
    font.SetName("Courrier New");
    font.SetSize(8);
    font.SetStyle({});
    vcl::TPen& pen = canvas.Pen();
    canvas.Brush().SetColor(ColorBackground);
    canvas.Brush().SetStyle(vcl::bsSolid);
    pen.SetColor(ColorBackground);
    pen.SetStyle(vcl::psSolid);
    pen.SetMode(vcl::pmCopy);
    // Whatever width the last overlay left, the clearing and the lines
    // below are one pixel.
    pen.SetWidth(0);
    canvas.Rectangle(ScreenTopLeft.x, ScreenTopLeft.y, ScreenBottomRight.x, ScreenBottomRight.y);
    // Clearing comes before both early returns, so an empty window is still wiped.
    if (IsZero(LoadedBoardRect)) return;
    if (ScreenBottomRight.x <= ScreenTopLeft.x || ScreenBottomRight.y <= ScreenTopLeft.y) return;
    ZoomToRect(IsZero(ViewRect) ? LoadedBoardRect : ViewRect);

    // A TColor holds red in its low byte: this is red, and 0x00FF00 below is green.
    pen.SetColor(0x0000FF);
    canvas.Brush().SetStyle(vcl::bsClear);
    if (SpaceAnalysisValid && ShowFanoutMap) DrawFanoutMap(canvas);
    if (LiveCongestion || (CongAnalysisDone && ShowCongestionMap)) DrawCongestionMap(canvas);
    if (ShowCongestionMap) {
        pen.SetColor(0x00FF00);
        pen.SetStyle(vcl::psSolid);
        DrawUnroutedConnections(canvas);
    }
    DrawGrid(ViewRect, canvas);
    DrawKeepOuts(canvas);

    if (BoardLoaded)
        for (int32_t layer = 1; layer <= BottomLayer; ++layer)
            for (const TCompRec* c : Items<TCompRec>(CompList))
                if (!(Dragging() && c == CurrentComp)) DrawComponent(canvas, c, layer, DrawMode::Copy);
    if (ShowRatsnest) DrawBoardRatsnest(canvas);
    DrawDrcMarkers(canvas);
    if (Dragging()) {
        // An exclusive-or image is removed by drawing it again over the same pixels, so the board
        // beneath has to be complete by now.
        DrawDraggedComponent(canvas, CurrentComp, PlacementLayer(CurrentComp), DrawMode::Xor, DragClearance);
        DrawForceArrow(canvas, CurrentComp, DragForceX, DragForceY);
    }
    RedrawHighlights();
    if (PickListOpen) {
        DrawPickListFrame(canvas);
        DrawPickListItems(canvas);
    }
    pen.SetStyle(vcl::psSolid);
    pen.SetColor(0x808080);
}

}  // namespace tarnvell
