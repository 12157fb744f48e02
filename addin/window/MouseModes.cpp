// The placement window's mouse: the modes that a click carries out, the
// zoom box, the rubber band and its anchor, the popup menus, zoom and pan.
#include "addin/window/ZibboWindow.h"

#include "addin/board/BoardImport.h"
#include "addin/board/WriteBack.h"
#include "addin/display/BoardView.h"
#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/engine/ComponentOperations.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/InteractivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/Parking.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/RuleRepair.h"
#include "addin/engine/WindowMoves.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Units.h"
#include "addin/window/MouseState.h"
#include "addin/window/PlacerPanel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tarnvell {

namespace {

constexpr vcl::TColor MarkColor = 8421504;
// The largest view, in board units either way.
constexpr int64_t ViewLimit = 166666666;
constexpr size_t CrossProbeTextRoom = 255;

// Positions of the popup items that modes enable and disable.
enum : int { ItemRotate = 1, ItemSide = 2, ItemUnplace = 3, ItemPosition = 4 };

// Sets the canvas up for marks that are removed by drawing them again: the same shape xored twice
// restores the pixels. An erase must therefore use exactly the coordinates of the drawing, and the
// brush is clear so that the inside is left alone.
void XorPen(vcl::TCanvas& c) {
    c.Pen().SetColor(MarkColor);
    c.Pen().SetMode(vcl::pmXor);
    c.Pen().SetStyle(vcl::psSolid);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(vcl::bsClear);
}

void Circle(vcl::TCanvas& c, int x, int y, int r) { c.Ellipse(x - r, y - r, x + r, y + r); }

void EnableItems(vcl::TPopupMenu* menu, std::initializer_list<int> items, bool enabled) {
    for (int i : items)
        if (menu && i < menu->Count()) menu->Items(i)->Enabled = enabled;
}

// The board point of a window pixel.
TIntPoint BoardPointOf(TIntPoint pixel) {
    // ViewScale is the number of board units in ten pixels, and board y grows upwards while window
    // y grows downwards. With x1 = 1000 and a scale of 500, pixel 40 lies at 1000 + 40 * 500 / 10
    // = 3000. In a window 400 high with y1 = 0, pixel row 390 is 10 pixels above the bottom, at
    // 500. The products are formed in 64 bits and only the result is clamped.
    const int64_t x = ViewRect.x1 + int64_t{pixel.x} * ViewScale / 10;
    const int64_t y = ViewRect.y1 + (int64_t{WindowSize.y} - pixel.y) * ViewScale / 10;
    return TIntPoint{ClampToInt32(x), ClampToInt32(y)};
}

// Whether the window can show r: the view fitted to it, centred on it,
// keeps its edges to 32 bits.
bool FitsWindow(const TRectangle& r) {
    const double W = static_cast<double>(int64_t{WindowSize.x} - WindowOrigin.x);
    const double H = static_cast<double>(int64_t{WindowSize.y} - WindowOrigin.y);
    // A window without an area, as when it is minimised, cannot overflow anything, and the
    // divisions below need a size above 0.
    if (W <= 0 || H <= 0) return true;
    const double w = static_cast<double>(int64_t{r.x2} - r.x1), h = static_cast<double>(int64_t{r.y2} - r.y1);
    // The axis that needs the coarser scale decides, and the scale does not go below 1000. For a
    // window of 800 by 600 and a rectangle of 160000 by 60000, the axes ask for 2000 and 1000. The
    // view is then 160000 wide, and fw is 80000 plus 1 to allow for rounding.
    const double scale = std::max({w * 10 / W, h * 10 / H, 1000.0});
    const double cx = (static_cast<double>(r.x1) + r.x2) / 2, cy = (static_cast<double>(r.y1) + r.y2) / 2;
    const double fw = W * scale / 10 / 2 + 1, fh = H * scale / 10 / 2 + 1;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return cx - fw >= lo && cx + fw <= hi && cy - fh >= lo && cy + fh <= hi;
}

// Negative distances shrink the rectangle, which ZoomInClick uses. The sums are 64 bits wide
// before the clamp, so a view near the edge of the range stops there instead of wrapping.
TRectangle Grown(const TRectangle& r, int64_t dx, int64_t dy) {
    return TRectangle{ClampToInt32(r.x1 - dx), ClampToInt32(r.y1 - dy), ClampToInt32(r.x2 + dx), ClampToInt32(r.y2 + dy)};
}

// The drop's prompt head: how the component moves.
std::string MovePrompt() {
    if (!SlideMode) return "Move/Splash Mode : ";
    return UnlimitedPush ? "Push Mode : " : "Nudge/Push Mode : ";
}

}  // namespace

// ---------------------------------------------------------------- marks

void TZibboWindow::XorBand(TIntPoint a, TIntPoint b) {
    vcl::TCanvas& c = PaintBox1->Canvas();
    XorPen(c);
    c.Rectangle(a.x + WindowOrigin.x, a.y + WindowOrigin.y, b.x + WindowOrigin.x, b.y + WindowOrigin.y);
}

void TZibboWindow::EraseBand() {
    // The flag decides whether drawing once more erases the band; without it a second call would
    // draw the band again. That makes the call harmless when no band is shown.
    if (bandShown_) XorBand(BandStart, BandEnd);
    bandShown_ = false;
}

void TZibboWindow::EraseAnchor() {
    // The anchor is erased at BandStart, so this must run before BandStart takes a new value, as
    // FormMouseDown does.
    if (anchorShown_) XorAnchor(BandStart);
    anchorShown_ = false;
}

void TZibboWindow::CancelBand(bool unhighlight) {
    EraseBand();
    // The window list is released before a band is armed, because ArmBand empties the list and the
    // components in it could no longer be reached.
    ReleaseWindowList(&PaintBox1->Canvas(), unhighlight);
    // Armed again for the next band.
    if (SpreadMode)
        Auto_Spread(CommandParamText.c_str());
    else if (ShrinkMode)
        Auto_Shrink(CommandParamText.c_str());
    else
        Auto_Hole(CommandParamText.c_str());
}

// For use once the picture has been painted anew: the marks are gone with it, and erasing them
// would draw them again. So only the flags are dropped.
void TZibboWindow::ForgetMarks() { zoomMarkShown_ = bandShown_ = anchorShown_ = false; }

void TZibboWindow::XorAnchor(TIntPoint p) {
    vcl::TCanvas& c = PaintBox1->Canvas();
    XorPen(c);
    const int x = p.x + WindowOrigin.x, y = p.y + WindowOrigin.y;
    Circle(c, x, y, 4);
    c.Rectangle(x - 6, y - 6, x + 6, y + 6);
}

void TZibboWindow::XorZoomMark(TIntPoint p) {
    vcl::TCanvas& c = PaintBox1->Canvas();
    XorPen(c);
    const TIntPoint s = ZoomBoxStart;
    const int ox = WindowOrigin.x;
    // The figure tells what a release would do: circles near the start for a pan, a rounded box
    // after a sideways drag for the whole board, and a rectangle for zooming. It depends on
    // nothing but p and ZoomBoxStart, so the same p draws the same figure and erases it.
    if (std::abs(p.x - s.x) < 4 && std::abs(p.y - s.y) < 4) {
        Circle(c, p.x + ox, p.y, 4);
        Circle(c, p.x + ox, p.y, 8);
    } else if (std::abs(p.y - s.y) < 8) {
        c.RoundRect(s.x + ox - 60, s.y - 40, s.x + ox + 60, s.y + 40, 16, 16);
    } else {
        c.Rectangle(s.x + ox, s.y, p.x + ox, p.y);
        ZoomBoxGrowing = p.y > s.y ? 1 : 0;
        if (ZoomBoxGrowing) {
            // A downward drag, which zooms out, gets a second rectangle set in by a quarter on
            // each side. From (100, 100) to (180, 140) the insets are 20 and 10, and the inner box
            // runs from (120, 110) to (160, 130).
            const int qx = (p.x - s.x) / 4, qy = (p.y - s.y) / 4;
            c.Rectangle(s.x + ox + qx, s.y + qy, p.x + ox - qx, p.y - qy);
        }
    }
}

// ---------------------------------------------------------------- mouse

bool TZibboWindow::MouseIgnored() const { return LongRunDepth > 0 || ImportFailed || !BoardLoaded; }

void TZibboWindow::FormMouseDown(vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (MouseIgnored()) return;
    const TIntPoint p{x, y};
    // Alt with the left button stands in for a middle button.
    const bool zoomButton = button == vcl::mbMiddle || (button == vcl::mbLeft && shift.Contains(vcl::ssAlt));
    if (!ZoomBoxActive && zoomButton) {
        ZoomBoxActive = 1;
        ZoomBoxGrowing = 0;
        ZoomBoxStart = PrevMousePos = p;
        XorZoomMark(p);
        // The place of the drawn mark is kept apart from the mouse position, because the erase
        // needs the point where it was drawn.
        zoomMarkAt_ = p;
        zoomMarkShown_ = true;
    } else if (ShrinkAnchorPending || HoleAnchorPending) {
        // Both erases come before BandStart is overwritten, since they use the old value. From
        // here on BandStart holds the anchor instead of a corner of the band, and ClickAction
        // reads the anchor from it.
        EraseBand();
        EraseAnchor();
        BandStart = p;
        XorAnchor(BandStart);
        anchorShown_ = true;
    }
    if (RubberBandArmed) {
        EraseBand();
        // The band starts without any size and is not drawn yet; bandShown_ stays false until the
        // first move draws it.
        BandStart = BandEnd = p;
        RubberBandActive = 1;
        SetPopup(PlaceMenu);
        // No component is held while a band is drawn, so there is nothing to turn or flip. Pick
        // enables the items again.
        EnableItems(PlaceMenu, {ItemRotate, ItemSide}, false);
    }
}

namespace {

// The modes of a mouse move in their order of precedence: the first row whose
// mode holds sets its prompt, or else acts; an action that answers false
// ends the move's handling at once, without a prompt.
struct TMoveModeRow {
    // Plain function pointers, so the lambdas in the table cannot capture and Act is handed the
    // window. Each row needs a Prompt or an Act: the loop looks at Prompt first and calls Act
    // without testing it.
    bool (*Holds)();
    const char* Prompt;
    bool (*Act)(TZibboWindow& window, vcl::TCanvas& canvas, TIntPoint p, bool ctrl);
};

std::string DecouplingPrompt() {
    // Reads DecapTarget without a test, so the callers check it first.
    return "Place Decoupling : " + ComponentStatusText() + ", around " + DecapTarget->Designator;
}

}  // namespace

bool TZibboWindow::FollowModeLadder(vcl::TCanvas& canvas, TIntPoint p, bool ctrl) {
    static const TMoveModeRow Modes[] = {
        {[] { return DrcFixPending != 0; }, nullptr,
         [](TZibboWindow&, vcl::TCanvas& canvas, TIntPoint, bool) {
             // Repairs the rule errors once on the first move after the request; the flag is
             // cleared whether or not anything changed.
             if (RepairDRCErrors(PlaceQueue, &canvas)) {
                 PanelRefreshGauges();
                 DrawDrcMarkers(canvas);
             }
             DrcFixPending = 0;
             return true;
         }},
        {[] { return DecapStepPending != 0; }, nullptr,
         [](TZibboWindow& w, vcl::TCanvas&, TIntPoint p, bool) {
             // DecouplingStep has already set the prompt, the mouse position and the paint flag,
             // so false keeps FormMouseMove from setting them again.
             w.DecouplingStep(p.x, p.y);
             return false;
         }},
        {[] { return CrossProbeChooseMode != 0; }, "Probe : Select a component", nullptr},
        {[] { return SwapFirstMode != 0; }, "Swap Mode : Select first component", nullptr},
        {[] { return SwapSecondMode != 0; }, "Swap Mode : Select second component", nullptr},
        {[] { return OriginMode != 0; }, "Select new origin", nullptr},
        {[] { return PlaceMode && !ComponentPicked; }, nullptr,
         [](TZibboWindow& w, vcl::TCanvas&, TIntPoint, bool ctrl) {
             if (!SlideMode) {
                 w.PromptMessage = "Move/Splash Mode : Select a component";
             } else {
                 // Ctrl is read at each move, so pressing or releasing it switches between nudging
                 // and unlimited pushing at once.
                 UnlimitedPush = ctrl ? 1 : 0;
                 w.PromptMessage = ctrl ? "Push Mode : Select a component" : "Nudge/Push Mode : Select a component";
             }
             return true;
         }},
        {[] { return PlaceMode && ComponentPicked; }, nullptr,
         [](TZibboWindow& w, vcl::TCanvas& canvas, TIntPoint, bool ctrl) {
             // The same switch while a component is held. It is set before DragMove, and also
             // before MovePrompt, which names the mode from it.
             UnlimitedPush = ctrl ? 1 : 0;
             w.PromptMessage =
                 DecapTarget ? DecouplingPrompt() : MovePrompt() + ComponentStatusText() + ", Choose new position";
             if (DragMove(&canvas)) PanelShowNetLength();
             return true;
         }},
        {[] { return RubberBandArmed && RubberBandActive; }, nullptr,
         [](TZibboWindow& w, vcl::TCanvas&, TIntPoint p, bool) {
             // The old band is erased before BandEnd changes, because the erase has to repeat the
             // old corners.
             w.EraseBand();
             BandEnd = p;
             w.XorBand(BandStart, BandEnd);
             w.bandShown_ = true;
             return true;
         }},
        {[] { return ShrinkMode && !RubberBandActive; }, "Shrink Mode : Select components", nullptr},
        {[] { return SpreadMode && !RubberBandActive; }, "Spread Mode : Select components", nullptr},
        {[] { return HoleMode && !RubberBandActive; }, "Hole Mode : Select components", nullptr},
        {[] { return LockMode != 0; }, "Lock Mode : Select a component", nullptr},
        {[] { return ReorganizeTreeMode != 0; }, "Select root component", nullptr},
        {[] { return PanelPlaceMode != 0; }, nullptr,
         [](TZibboWindow& w, vcl::TCanvas& canvas, TIntPoint, bool) {
             // Reached by the first move after a component was chosen in the panel. It sets
             // PlaceMode, so later moves stop at one of the two PlaceMode rows further up and the
             // move is not begun again.
             ViewClearHighlights();
             PlaceMode = 1;
             w.PromptMessage = DecapTarget ? DecouplingPrompt()
                                         : "Move from panel : " + ComponentStatusText() + ", Choose new position";
             w.SetPopup(w.PlaceAllMenu);
             BeginMove(&canvas);
             return true;
         }},
        {[] { return ShrinkAnchorPending != 0; }, "Shrink Mode : Select an anchor point ", nullptr},
        {[] { return HoleAnchorPending != 0; }, "Hole Mode : Select an anchor point ", nullptr},
        {[] { return true; }, "Query Mode : Select a component", nullptr},
    };
    // The order of the rows matters, as several modes can be on together: a held component in
    // PlaceMode hides LockMode, for example. The last row holds for any state, so a move without a
    // mode gets the query prompt.
    for (const TMoveModeRow& row : Modes) {
        if (!row.Holds()) continue;
        if (row.Prompt) {
            PromptMessage = row.Prompt;
            return true;
        }
        return row.Act(*this, canvas, p, ctrl);
    }
    return true;
}

namespace {

}  // namespace

void TZibboWindow::FormMouseMove(vcl::TObject*, vcl::TShiftState shift, int x, int y) {
    const TIntPoint p{x, y};
    // Takes the focus from the panel, so that keys pressed during the placement reach this window.
    if (PanelPlaceMode && CanFocus()) SetFocus();
    // Measures where the window lies on the screen: with the cursor at (500, 400) on the screen
    // and (120, 80) in the window, the offset is (380, 320). The popup menu and the moving of the
    // cursor add it to window pixels. The move is used up by the measurement.
    if (ScreenOffsetPending) {
        win::POINT cursor{};
        win::GetCursorPos(&cursor);
        CursorScreenPos = TIntPoint{cursor.x, cursor.y};
        ScreenOffset = TIntPoint{cursor.x - x, cursor.y - y};
        ScreenOffsetPending = 0;
        return;
    }
    MousePixel = p;
    MouseShift = shift;
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    // The crosshair is taken off where it was drawn, unless a repaint did.
    if (crossHairShown_ && !PaintedSinceMove) DrawCrossHair(CrossHairAt, canvas);
    DrawCrossHair(p, canvas);
    CrossHairAt = p;
    crossHairShown_ = LargeCrossCursor != 0;
    CursorModeChanged = 0;
    // PrevMousePos is updated only at the end of this handler, so after a move that returned early
    // the next delta covers both.
    MouseDelta = TIntPoint{x - PrevMousePos.x, y - PrevMousePos.y};
    ScreenToBoard(x, y);
    const bool mm = UnitName == "mm";
    const double scale = UnitScale > 0 ? UnitScale : 1;
    // Coordinates are shown from the user's origin. The subtraction is done in 64 bits, because
    // two int32 positions can lie further apart than int32 holds.
    CoordsMessage = "X: " + FormatLength(DisplayDecimals, (int64_t{MousePos.x} - UserOrigin.x) / scale) +
                    (mm ? "mm " : "mil ") + "Y: " +
                    FormatLength(DisplayDecimals, (int64_t{MousePos.y} - UserOrigin.y) / scale) + (mm ? "mm" : "mil");
    SetStatusBox(StatusBoxCoordinates, CoordsMessage);
    // Placed after the coordinates, so that they still follow the mouse during a long run.
    if (MouseIgnored()) return;
    // An open pick list takes the moves for itself, and the mode below it stays as it was.
    if (PickListOpen) {
        DrawPickListItems(canvas);
        return;
    }
    if (ZoomBoxActive) {
        if (zoomMarkShown_) XorZoomMark(zoomMarkAt_);
        zoomMarkShown_ = false;
        // The button was let go without a release reaching this window, for instance outside it.
        // The mark is already erased, and the zoom is dropped without changing the view.
        if (!shift.Contains(vcl::ssMiddle) && !(shift.Contains(vcl::ssLeft) && shift.Contains(vcl::ssAlt))) {
            ZoomBoxActive = 0;
            return;
        }
        XorZoomMark(p);
        zoomMarkAt_ = p;
        zoomMarkShown_ = true;
    } else if (!FollowModeLadder(canvas, p, shift.Contains(vcl::ssCtrl))) {
        return;
    }
    SetStatusBox(StatusBoxPrompt, PromptMessage);
    PrevMousePos = p;
    PaintedSinceMove = 0;
}

void TZibboWindow::DecouplingStep(int x, int y) {
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    win::POINT cursor{};
    win::GetCursorPos(&cursor);
    CursorScreenPos = TIntPoint{cursor.x, cursor.y};
    ScreenOffset = TIntPoint{cursor.x - x, cursor.y - y};
    // Cleared before anything that can cause another mouse move, such as setting the cursor below,
    // so that one request gives one step.
    DecapStepPending = 0;
    ViewClearHighlights();
    int32_t sx = 0, sy = 0;
    // With no site left, the placement from the panel ends and no component is picked.
    if (!FindDecapSite(&canvas, sx, sy, true)) {
        PlaceMode = 0;
        PanelPlaceMode = 0;
        SetStatusBox(StatusBoxResults, "No more large component to allocate decap to");
        return;
    }
    // The site takes the part of the mouse position, so the move goes on as if the user had
    // pointed there.
    MousePos = TIntPoint{sx, sy};
    PlaceMode = 1;
    ComponentPicked = 1;
    FormPaint(this);
    if (DecapTarget) {
        // One window pixel in board units. The cursor is put that much off the site, to a side
        // that depends on how the target is turned, counting the natural orientation of its
        // footprint: upwards at 0 degrees, left at 90, down at 180 and right at 270.
        const int32_t pixel = ViewScale / 10;
        const int32_t angle =
            NormalizeAngle(int64_t{DecapTarget->Rotation} + (DecapTarget->Footprint ? DecapTarget->Footprint->NaturalOrientation : 0));
        if (angle == 0) sy += pixel;
        if (angle == 90) sx -= pixel;
        if (angle == 180) sy -= pixel;
        if (angle == 270) sx += pixel;
        // Goes from board to window pixels and then to the screen with the offset taken at the top
        // of this method, so the result is right even if the window has moved.
        win::SetCursorPos(BoardToScreenX(sx) + ScreenOffset.x, BoardToScreenY(sy) + ScreenOffset.y);
        DrawDecapTargets(DecapTarget, canvas);
    }
    SetPopup(PlaceAllMenu);
    PromptMessage = "Place Decoupling : " + CurrentDesignator + ", around " + (DecapTarget ? DecapTarget->Designator : "");
    SetStatusBox(StatusBoxPrompt, PromptMessage);
    PrevMousePos = TIntPoint{x, y};
    PaintedSinceMove = 0;
}

void TZibboWindow::FormMouseUp(vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (MouseIgnored()) return;
    const TIntPoint p{x, y};
    const bool zoomButton = button == vcl::mbMiddle || (button == vcl::mbLeft && shift.Contains(vcl::ssAlt));
    if (zoomButton && ZoomBoxActive) {
        ZoomBoxActive = 0;
        if (zoomMarkShown_) XorZoomMark(zoomMarkAt_);
        zoomMarkShown_ = false;
        const TIntPoint s = ZoomBoxStart;
        const int64_t dx = p.x - s.x, dy = p.y - s.y;
        // The drag decides what happens: under 8 pixels both ways is a click that pans, a flat
        // drag shows the whole board, upwards zooms into the box and downwards zooms out.
        if (std::abs(dx) < 8 && std::abs(dy) < 8) {
            ZoomPanClick(this);
        } else if (std::abs(dy) < 8) {
            ZoomAllClick(this);
        } else if (p.y < s.y) {
            // The old view is copied first, since ViewRect is overwritten edge by edge while it is
            // still needed. With x1 = 0, a scale of 500 and a drag from pixel 100 to 300, the new
            // view runs from 5000 to 15000. The start of an upward drag is the lower edge, hence
            // s.y gives y1.
            const int64_t vs = ViewScale, x1 = ViewRect.x1, y1 = ViewRect.y1, h = WindowSize.y;
            ViewRect.x2 = ClampToInt32(x1 + std::max(p.x, s.x) * vs / 10);
            ViewRect.x1 = ClampToInt32(x1 + std::min(p.x, s.x) * vs / 10);
            ViewRect.y2 = ClampToInt32(y1 + (h - p.y) * vs / 10);
            ViewRect.y1 = ClampToInt32(y1 + (h - s.y) * vs / 10);
            FormPaint(this);
        } else {
            // The length of the drag sets the growth on each side: 100 across and 50 down at a
            // scale of 500 add 150 * 50 = 7500 units.
            const int64_t c = (std::abs(dx) + std::abs(dy)) * int64_t{ViewScale} / 10;
            ZoomOutTo(Grown(ViewRect, c, c));
        }
        return;
    }
    if (RubberBandArmed && RubberBandActive) {
        // Ends the stretching of the band, but RubberBandActive stays set. That keeps the ladder's
        // rows for selecting components from holding, so the prompt for the anchor point further
        // down is reached.
        RubberBandArmed = 0;
        const TIntPoint a = BoardPointOf(BandStart), b = BoardPointOf(BandEnd);
        TRectangle band{a.x, a.y, b.x, b.y};
        // The band may have been drawn in any direction, and the y axis turns over between window
        // and board, so the corners must be sorted.
        OrderRect(band);
        if (!CollectInWindow(band, true)) {
            ShowInformationMessage(" At least 1 component should be selected");
            // Goes the way of a cancel, which erases the band and arms the mode for another try.
            Cancel1Click(this);
        } else if (ShrinkMode) {
            PromptMessage = "Shrink Mode : Select an anchor point ";
            ShrinkAnchorPending = 1;
        } else if (SpreadMode) {
            vcl::TCanvas& canvas = PaintBox1->Canvas();
            SpreadInWindow(band, &canvas, true);
            SpreadInWindow(band, &canvas, false);
            menu_DRCClick(this);
            ReleaseWindowList(&canvas, false);
            Auto_Spread(CommandParamText.c_str());
        } else if (HoleMode) {
            PromptMessage = "Hole Mode : Select an anchor point ";
            HoleAnchorPending = 1;
        }
    }
}

// ---------------------------------------------------------------- click

void TZibboWindow::PaintBox1Click(vcl::TObject*) { ClickAction(false); }

void TZibboWindow::ClickAction(bool cancelling) {
    if (MouseIgnored()) return;
    // A board closed in the host meanwhile ends the link, and Update_PCB then refuses.
    if (PcbLink && !FindPcbDocuments()) PcbLink = 0;
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    // A mode without a cancel of its own does nothing when cancelled.
    auto cancelled = [&] {
        // The request is cleared on an ordinary click as well, so a leftover one cannot affect a
        // later step.
        CancelRequested = 0;
        return cancelling;
    };
    if (SwapFirstMode || SwapSecondMode) {
        if (cancelled()) {
            // A cancel goes back to choosing the first component and does not leave the swap mode.
            SwapSecondMode = 0;
            SwapFirstMode = 1;
            ViewClearHighlights();
            PromptMessage = "Swap Mode : Select first component";
        } else if (SwapFirstMode) {
            if (!PickComponent(&canvas)) return;
            // The prompt moves on only when the component was accepted; otherwise the user is
            // still asked for the first one.
            if (SwapFirst()) PromptMessage = "Swap Mode : Select second component";
        } else {
            if (!PickComponent(&canvas)) return;
            if (SwapSecond(&canvas)) {
                DrawDrcMarkers(canvas);
                PcbInSync = 0;
                PanelShowNetLength();
                PromptMessage = "Swap Mode : Select first component";
            }
        }
    } else if (OriginMode) {
        // Cancel1Click clears OriginMode before it calls here, so its cancel does not set an
        // origin. PositionClick comes through here too, with MousePos set to the typed position.
        UserOrigin = MousePos;
        OriginMode = 0;
        if (MenuPlaceCoo) MenuPlaceCoo->rbPlaceType->SetItemIndex(1);
        PromptMessage.clear();
    } else if (CrossProbeChooseMode) {
        if (cancelled()) {
            CrossProbeChooseMode = 0;
        } else {
            if (!PickComponent(&canvas)) return;
            SendCrossProbe();
        }
    } else if (PlaceMode && ComponentPicked) {
        // The cancel request is not touched here, so one made by Cancel1Click is still set while
        // DropMove runs. Drop clears it after a completed drop.
        Drop();
        return;
    } else if (PlaceMode) {
        if (cancelled()) {
        } else {
            Pick();
            return;
        }
    } else if ((SpreadMode || ShrinkMode) && CancelRequested) {
        // Tested before the branch for the anchor, so a cancel while the anchor is awaited gives
        // up the selection instead of shrinking it.
        CancelBand(true);
    } else if (ShrinkAnchorPending) {
        // BandStart holds the anchor pixel since the last press. It has to be read, and the anchor
        // erased, before Auto_Shrink arms a new band.
        AnchorPoint = BoardPointOf(BandStart);
        ShrinkToAnchor(AnchorPoint, &canvas);
        PanelShowNetLength();
        ReleaseWindowList(&canvas, false);
        EraseAnchor();
        Auto_Shrink(CommandParamText.c_str());
        ForgetAnalyses();
        PcbInSync = 0;
        menu_DRCClick(this);
        return;
    } else if (HoleMode && CancelRequested) {
        CancelBand(false);
    } else if (HoleAnchorPending) {
        AnchorPoint = BoardPointOf(BandStart);
        // Runs with the components still in the window list, so the list is released only
        // afterwards. Arming the next band comes last.
        OpenHole(AnchorPoint, &canvas);
        PanelShowNetLength();
        ReleaseWindowList(&canvas, false);
        EraseAnchor();
        menu_DRCClick(this);
        ForgetAnalyses();
        PcbInSync = 0;
        Auto_Hole(CommandParamText.c_str());
    } else if (LockMode) {
        // LockMode stays on after the click, so that several components can be locked or unlocked
        // in a row.
        if (!cancelled()) {
            if (!PickComponent(&canvas)) return;
            ToggleLock(&canvas);
            PcbInSync = 0;
            PanelRefreshGauges();
        }
    } else if (ReorganizeTreeMode) {
        if (!PickComponent(&canvas)) return;
        PanelShowOutline();
        // Cleared before the root is tested, so a component that cannot be the root ends the mode
        // too, and the old tree stays.
        ReorganizeTreeMode = 0;
        if (!CanRootTree(CurrentDesignator)) {
            ShowWarningMessage("Cannot reorganize tree from this component, reverting to previous tree");
        } else {
            // The panel's tree is reset before the new one is built and filled again only when it
            // is complete.
            PanelResetTree();
            PromptMessage = "Sorting components";
            BuildReferenceTree(CurrentDesignator, &Gauge);
            PanelRefillView();
        }
    } else {
        if (cancelled()) {
        } else {
            QueryClick();
            return;
        }
    }
    SetStatusBox(StatusBoxPrompt, PromptMessage);
}

void TZibboWindow::Drop() {
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    // DrawCrossHair called at the same place takes the crosshair off, and a second call puts it
    // back. It is away while DropMove draws, so that neither spoils the other.
    if (crossHairShown_) DrawCrossHair(CrossHairAt, canvas);
    const bool dropped = DropMove(&canvas);
    if (crossHairShown_) DrawCrossHair(CrossHairAt, canvas);
    // A refused drop leaves the modes as they are, so the component can still be placed elsewhere.
    // The window is painted again only if a paint had come in since the last move.
    if (!dropped) {
        if (PaintedSinceMove) FormPaint(this);
        return;
    }
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(&canvas);
    }
    if (PaintedSinceMove) FormPaint(this);
    if (ShowDrcErrors) {
        if (PanelShowsView(6)) PanelRefillView();
        DrawDrcMarkers(canvas);
    }
    // The board in the host no longer matches, and the analyses were made for the old placement.
    // The congestion map goes with them.
    PcbInSync = 0;
    ForgetAnalyses();
    ShowCongestionMap = 0;
    SetPopup(Submenu);
    CancelRequested = 0;
    PanelRefreshGauges();
    if (PanelPlaceMode) {
        if (PanelAutoAdvance) {
            // A capacitor laid at its target counts on it.
            if (DecapTarget) CommitDecap();
            // The capacitor must be counted at its target before the next one is fetched, which
            // may choose a target again.
            PanelPlaceNext();
            if (!CurrentComp && PanelShowsView(3)) SetStatusBox(StatusBoxResults, "No more decap to place");
        } else {
            // Without automatic advance one drop ends the placement from the panel.
            PanelPlaceMode = 0;
        }
    }
    SetStatusBox(StatusBoxPrompt, PromptMessage);
}

void TZibboWindow::Pick() {
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    if (!PickComponent(&canvas)) return;
    CurrentComp = tarnvell::FindComponent(CurrentDesignator);
    // Taken off and put back around BeginMove, as in Drop, because it draws on the same canvas.
    if (crossHairShown_) DrawCrossHair(CrossHairAt, canvas);
    const int32_t r = BeginMove(&canvas);
    if (crossHairShown_) DrawCrossHair(CrossHairAt, canvas);
    if (SlideMode && r == MoveRefused) {
        ShowInformationMessage("Cannot Nudge/Push component with DRC error\n\rUse Move instead");
        return;
    }
    SetPopup(PlaceMenu);
    EnableItems(PlaceMenu, {ItemRotate, ItemSide, ItemPosition}, true);
    // A sliding component cannot be sent to typed coordinates; PositionClick refuses it as well.
    if (SlideMode) EnableItems(PlaceMenu, {ItemPosition}, false);
    win::POINT cursor{};
    win::GetCursorPos(&cursor);
    CursorScreenPos = TIntPoint{cursor.x, cursor.y};
    // Whether it pushes without limit shows from the next move on.
    if (ComponentPicked)
        PromptMessage = std::string(SlideMode ? "Nudge/Push Mode : " : "Move/Splash Mode : ") + ComponentStatusText() +
                        ", Choose new position";
    SetStatusBox(StatusBoxPrompt, PromptMessage);
}

void TZibboWindow::QueryClick() {
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    // A query over several components takes two clicks. The first opens the pick list, in which
    // FormMouseMove draws the choice, and the second closes it and uses PickListIndex. A negative
    // index means that no row was pointed at.
    if (PickListOpen) {
        ClosePickList(canvas);
        RedrawHighlights();
        if (PickListIndex < 0) return;
    } else {
        if (!ComponentsAt(MousePos.x, MousePos.y)) return;
        if (HitList->Count() > 1) {
            RedrawHighlights();
            OpenPickList(canvas);
            DrawPickListFrame(canvas);
            DrawPickListItems(canvas);
            return;
        }
        PickListIndex = 0;
    }
    // An index beyond the list gives no component instead of reading past its end.
    TCompRec* chosen = PickListIndex < HitList->Count() ? HitList->At<TCompRec>(PickListIndex) : nullptr;
    CurrentDesignator = chosen ? chosen->Designator : std::string();
    if (chosen) {
        // Clicking a highlighted component toggles it, while any other one replaces the
        // highlights.
        if (IndexOfHighlight(chosen) >= 0) {
            ToggleHighlight(chosen);
        } else {
            ClearHighlights();
            AddHighlight(chosen);
        }
    }
    if (!CurrentDesignator.empty())
        SetStatusBox(StatusBoxResults, DescribeComponent(chosen));
    else
        PromptMessage = "Query mode : select component";
    SetStatusBox(StatusBoxPrompt, PromptMessage);
}

void TZibboWindow::SendCrossProbe() {
    std::string text;
    SetParameterValue(text, "Id", CurrentDesignator);
    SetParameterValue(text, "Kind", "Component");
    SetParameterValue(text, "FocusWindows", "TRUE");
    // CrossProbeNotify compares this name to ignore the window's own probe when the host sends it
    // back, so the two must change together.
    SetParameterValue(text, "SourceServer", "Zibbo");
    RunServerProcess("Client:CrossProbe", &text, CrossProbeTextRoom, 0);
    PromptMessage = "Probe : " + DescribeComponent(tarnvell::FindComponent(CurrentDesignator));
    CrossProbeChooseMode = 0;
}

// The offset between window and screen may be stale now; the next mouse move measures it again.
void TZibboWindow::FormResize(vcl::TObject*) { ScreenOffsetPending = 1; }

// ---------------------------------------------------------------- popup items

void TZibboWindow::Cancel1Click(vcl::TObject*) {
    PanelShowOutline();
    // Set before ClickAction, whose branches for the band modes look at the flag and not at the
    // argument.
    CancelRequested = 1;
    PanelAutoAdvance = 0;
    DecapStepPending = 0;
    ReorganizeTreeMode = 0;
    OriginMode = 0;
    DecapTarget = nullptr;
    ClickAction(true);
}

void TZibboWindow::Rotate1Click(vcl::TObject*) {
    RotatePending();
    // Repeats the last mouse move with the keys held then, so that a held component is drawn in
    // its new rotation without waiting for the mouse and the Ctrl mode is kept.
    if (PlaceMode && ComponentPicked) FormMouseMove(this, MouseShift, PrevMousePos.x, PrevMousePos.y);
}

void TZibboWindow::Flip1Click(vcl::TObject*) {
    FlipPending();
    if (PlaceMode && ComponentPicked) FormMouseMove(this, MouseShift, PrevMousePos.x, PrevMousePos.y);
}

void TZibboWindow::Unplace1Click(vcl::TObject*) {
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    // Noted now, since ComponentPicked is cleared further down.
    const bool held = PlaceMode && ComponentPicked;
    UnplaceComponent(!held, &canvas);
    DrawDrcMarkers(canvas);
    ComponentPicked = 0;
    CancelRequested = 0;
    // The parking put a held component back into the live grid.
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(&canvas);
    }
}

void TZibboWindow::PositionClick(vcl::TObject*) {
    if (!MenuPlaceCoo) return;
    // Typed positions serve for a new origin or for a component that is moved freely, not for one
    // that slides or pushes.
    if (!OriginMode && !(ComponentPicked && !SlideMode && !UnlimitedPush)) return;
    // The dialog asks for the origin only in origin mode, whatever an
    // earlier command left.
    MenuPlaceCoo->DefineOrigin = OriginMode;
    if (MenuPlaceCoo->ShowModal() != vcl::mrOk) return;
    LastGoodPlacement.X = MenuPlaceCoo->PosX;
    LastGoodPlacement.Y = MenuPlaceCoo->PosY;
    LastGoodPlacement.Rotation = MenuPlaceCoo->PosAngle;
    LastGoodPlacement.Bottom = MenuPlaceCoo->PosSide;
    // The typed point replaces the mouse position and a click is carried out there, so the drop or
    // the origin takes the same path as with the mouse.
    MousePos = TIntPoint{MenuPlaceCoo->PosX, MenuPlaceCoo->PosY};
    PaintBox1Click(this);
}

void TZibboWindow::SkipClick(vcl::TObject*) {
    if (DecapTarget) {
        // Marks the target as passed over and only requests the next step; the next mouse move
        // runs it through the mode ladder.
        DecapTarget->Mark = 1;
        DecapStepPending = 1;
        return;
    }
    CancelRequested = 1;
    ClickAction(true);
}

// ---------------------------------------------------------------- zoom and pan

void TZibboWindow::ZoomInClick(vcl::TObject*) {
    // One display unit of scale is the finest view, so zooming in further is refused.
    if (ViewScale == UnitScale) {
        SetStatusBox(StatusBoxProgress, "Maximum Zoom level");
        return;
    }
    PanToCursor();
    // A quarter is cut off on each side, which halves the view: 40000 wide becomes 20000. The pan
    // before it puts the cursor's point in the middle, so that the zoom closes in on it.
    const int32_t qx = static_cast<int32_t>((int64_t{ViewRect.x2} - ViewRect.x1) / 4);
    const int32_t qy = static_cast<int32_t>((int64_t{ViewRect.y2} - ViewRect.y1) / 4);
    ViewRect = Grown(ViewRect, -int64_t{qx}, -int64_t{qy});
    OrderRect(ViewRect);
    FormPaint(this);
}

void TZibboWindow::ZoomoutClick(vcl::TObject*) {
    PanToCursor();
    const int64_t w = int64_t{ViewRect.x2} - ViewRect.x1, h = int64_t{ViewRect.y2} - ViewRect.y1;
    // A quarter is added on each side, so 40000 becomes 60000. Zooming out once therefore does not
    // undo zooming in once.
    ZoomOutTo(Grown(ViewRect, w / 4, h / 4));
}

void TZibboWindow::ZoomOutTo(const TRectangle& grown) {
    const int64_t w = int64_t{ViewRect.x2} - ViewRect.x1, h = int64_t{ViewRect.y2} - ViewRect.y1;
    if (w >= ViewLimit || h >= ViewLimit) return;
    TRectangle next = grown;
    // A step beyond the limit is replaced by a square view of the largest size, which keeps the
    // lower left corner of the current one.
    if (int64_t{next.x2} - next.x1 > ViewLimit || int64_t{next.y2} - next.y1 > ViewLimit)
        next = TRectangle{ViewRect.x1, ViewRect.y1, ClampToInt32(ViewRect.x1 + ViewLimit),
                          ClampToInt32(ViewRect.y1 + ViewLimit)};
    // A view the window could not show counts as the largest.
    if (!FitsWindow(next)) return;
    ViewRect = next;
    FormPaint(this);
}

void TZibboWindow::ZoomAllClick(vcl::TObject*) {
    ViewRect = BoardRect;
    FormPaint(this);
}

void TZibboWindow::ZoomPanClick(vcl::TObject*) {
    PanToCursor();
    FormPaint(this);
}

namespace {

// The pan point of a scroll along one axis of the window, from its centre;
// false for a scroll code that does not pan.
bool ScrollPoint(vcl::TScrollCode code, int extent, int32_t& along) {
    switch (code) {
        // The returned pixel becomes the new centre. With an extent of 640 a line down gives 352,
        // a shift of 32 pixels, and a page down gives 608, a shift of 288.
        case vcl::scLineUp: along = extent / 2 - 32; return true;
        case vcl::scLineDown: along = extent / 2 + 32; return true;
        case vcl::scPageUp: along = 32; return true;
        case vcl::scPageDown: along = extent - 32; return true;
        // The position is left as it came in, so the pan uses what the caller already holds.
        case vcl::scPosition: return true;
        default: return false;
    }
}

}  // namespace

void TZibboWindow::ScrollBarHScroll(vcl::TObject*, vcl::TScrollCode code, int&) {
    if (!ScrollPoint(code, WindowSize.x, MousePixel.x)) return;
    // The other axis is set to the middle of the window, so that the view moves along one axis
    // only.
    MousePixel.y = WindowSize.y / 2;
    ZoomPanClick(this);
}

void TZibboWindow::ScrollBarVScroll(vcl::TObject*, vcl::TScrollCode code, int&) {
    if (!ScrollPoint(code, WindowSize.y, MousePixel.y)) return;
    MousePixel.x = WindowSize.x / 2;
    ZoomPanClick(this);
}

void TZibboWindow::SetPopup(vcl::TPopupMenu* menu) { PaintBox1->PopupMenu = menu; }

// ---------------------------------------------------------------- mode commands

bool TZibboWindow::ModeCommand(bool guarded) {
    CommandPrologue(true, true);
    // Guarded commands are refused while a component is lifted, because they would drop the mode
    // that can put it down. A failed import refuses them all. The prologue has run in either case.
    return !(guarded && ComponentPicked) && !ImportFailed;
}

void TZibboWindow::ArmBand(uint8_t& mode) {
    // The reset comes first and the new mode is set after it, so that the reset cannot switch it
    // off again. The caller hands over the flag of its own mode.
    ResetPlacementModes();
    RubberBandArmed = 1;
    RubberBandActive = 0;
    mode = 1;
    ShowCongestionMap = 0;
    if (WindowList) WindowList->Clear();
}

void TZibboWindow::Auto_Hole(const char*) {
    if (ModeCommand(true)) ArmBand(HoleMode);
}

void TZibboWindow::Auto_Shrink(const char*) {
    if (!ModeCommand(true)) return;
    ArmBand(ShrinkMode);
    ShrinkAnchorPending = 0;
}

void TZibboWindow::Auto_Spread(const char*) {
    if (ModeCommand(true)) ArmBand(SpreadMode);
}

void TZibboWindow::CrossProbeChoose(const char*) {
    CommandPrologue(true, true);
    CrossProbeChooseMode = 1;
}

// Works as a click at the last mouse position.
void TZibboWindow::Enter(const char*) { PaintBox1Click(this); }

void TZibboWindow::Escape(const char*) {
    // A long run that pumps messages only hears that it should stop.
    if (LongRunDepth > 0) {
        // LongRun clears the request when the run ends. Calling Cancel1Click here would change
        // modes under the running engine.
        CancelRequested = 1;
        return;
    }
    CommandPrologue(true, true);
    Cancel1Click(this);
}

void TZibboWindow::Lock(const char*) {
    if (!ModeCommand(true)) return;
    ResetPlacementModes();
    LockMode = 1;
}

void TZibboWindow::Origine(const char*) {
    CommandPrologue(false, true);
    OriginMode = 1;
    if (MenuPlaceCoo) MenuPlaceCoo->DefineOrigin = 1;
    SetPopup(PlaceMenu);
    PromptMessage = "Select new origin";
}

void TZibboWindow::Place_Move(const char*) {
    if (!ModeCommand(true)) return;
    ResetPlacementModes();
    SlideMode = 0;
    UnlimitedPush = 0;
    PlaceMode = 1;
    ComponentPicked = 0;
    PromptMessage = "Move/Splash Mode : Select a component";
    if (MenuPlaceCoo) MenuPlaceCoo->DefineOrigin = 0;
    // A component chosen in the panel is kept; otherwise the old choice is forgotten, so that the
    // next click picks a new one.
    if (!PanelPlaceMode) CurrentDesignator.clear();
}

void TZibboWindow::Place_Slide(const char*) {
    if (!ModeCommand(true)) return;
    ResetPlacementModes();
    SlideMode = 1;
    PlaceMode = 1;
    ComponentPicked = 0;
    PromptMessage = "Nudge/Push Mode : Select a component";
    if (!PanelPlaceMode) CurrentDesignator.clear();
}

void TZibboWindow::Place_Swap(const char*) {
    if (!ModeCommand(true)) return;
    ResetPlacementModes();
    PromptMessage = "Swap Mode : Select first component";
    ViewClearHighlights();
    SwapFirstMode = 1;
}

void TZibboWindow::Place_Position(const char*) { PositionClick(this); }
void TZibboWindow::Place_Rotate(const char*) { Rotate1Click(this); }
void TZibboWindow::Place_Side(const char*) { Flip1Click(this); }
void TZibboWindow::Place_Unplace(const char*) { Unplace1Click(this); }

void TZibboWindow::Query(const char*) {
    // Guarded: a query would leave the component lifted with no mode to drop it.
    CommandPrologue(false, true);
    if (ComponentPicked) return;
    ResetPlacementModes();
    PromptMessage = "Query Mode : Select a component";
}

void TZibboWindow::Reorganize_Tree(const char*) {
    if (!ModeCommand(true)) return;
    PlaceMode = 0;
    LockMode = 0;
    // The outline is shown again by the click that chooses the root, or by a cancel.
    PanelHideOutline();
    SetPopup(PlaceMenu);
    EnableItems(PlaceMenu, {ItemRotate, ItemSide, ItemUnplace, ItemPosition}, false);
    ReorganizeTreeMode = 1;
    PromptMessage = "Select root component";
}

void TZibboWindow::Zoom(const char*) {
    // A popup menu wants screen coordinates, so the offset measured by FormMouseMove is added to
    // the window pixel.
    if (Submenu) Submenu->Popup(MousePixel.x + ScreenOffset.x, MousePixel.y + ScreenOffset.y);
}

void TZibboWindow::ZoomAll(const char*) { ZoomAllClick(this); }

void TZibboWindow::ZoomIn(const char*) { ZoomInClick(this); }
void TZibboWindow::ZoomOut(const char*) { ZoomoutClick(this); }
void TZibboWindow::ZoomPan(const char*) { ZoomPanClick(this); }

}  // namespace tarnvell
