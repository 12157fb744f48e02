// The placement window: the add-in's document window in a host frame.
//
// Its document initialisation makes the window's dialogs, loads the view
// options, reads the board and its rule file, computes the connectivity and
// the placement tree and gives the engine its canvas, a paint box over the
// whole client area; its close query offers the write-back when the host
// board lags behind. The commands are in CommandHandlers.cpp, the mouse with
// its modes, popup menus, zoom and pan and the commands that set them in
// MouseModes.cpp; "Place_Align", "SetupPrinter" and "View_Tree" keep the
// default of the base, which shows the "not implemented" box.
//
// Mouse contract: a left release on the paint box clicks before it is
// reported as released; a click acts where the last move left the mouse.
// Marks of the mouse (zoom box, band, anchor, crosshair) are exclusive-or
// drawings, taken off where they were drawn.
#pragma once

#include "addin/board/Gauge.h"
#include "addin/framework/CommandOperations.h"
#include "addin/model/Geometry.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace vcl {
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBar;
}

namespace tarnvell {

class TZibboWindow : public TCommonWindow {
public:
    explicit TZibboWindow(vcl::TComponent* owner);
    ~TZibboWindow() override;
    std::string ClassName() const override { return "TZibboWindow"; }

    // The placer panel's window, 0 when there is none.
    uint32_t GetPanelHandle() override;
    // Shows the panel; True when a file bears the document's name.
    bool PerformLoad() override;
    void AttachPanel() override;
    void InitDocument() override;

    void Anal_Congestion(const char* params) override;
    void Anal_Fanout(const char* params) override;
    void Anal_Gap(const char* params) override;
    void Auto_Class(const char* params) override;
    void Auto_Unplace(const char* params) override;
    void CrossProbeNotify(const char* params) override;
    void Help_run(const char* params) override;
    void Place_Push(const char* params) override;
    void Remove_DRC(const char* params) override;
    void SetupRules(const char* params) override;
    void SetupTune(const char* params) override;
    void Undo(const char* params) override;
    void View_DrZibbo(const char* params) override;
    void View_PlacerTools(const char* params) override;
    void View_Report(const char* params) override;
    void View_Summary(const char* params) override;

    void Auto_Hole(const char* params) override;
    void Auto_Place(const char* params) override;
    void Auto_Shrink(const char* params) override;
    void Auto_Spread(const char* params) override;
    void CrossProbeChoose(const char* params) override;
    void Enter(const char* params) override;
    void Escape(const char* params) override;
    void Help_about(const char* params) override;
    void Lock(const char* params) override;
    void Origine(const char* params) override;
    void Place_Move(const char* params) override;
    void Place_Position(const char* params) override;
    void Place_Rotate(const char* params) override;
    void Place_Side(const char* params) override;
    void Place_Slide(const char* params) override;
    void Place_Swap(const char* params) override;
    void Place_Unplace(const char* params) override;
    void Query(const char* params) override;
    void Redraw(const char* params) override;
    void Reorganize_Tree(const char* params) override;
    void Update_PCB(const char* params) override;
    void View_Connections(const char* params) override;
    void View_Options(const char* params) override;
    void Zoom(const char* params) override;
    void ZoomAll(const char* params) override;
    void ZoomIn(const char* params) override;
    void ZoomOut(const char* params) override;
    void ZoomPan(const char* params) override;

    // The mouse on the paint box. A left release clicks before it is
    // reported as released.
    void FormMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void FormMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
    void FormMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    // Acts where the last move left the mouse, in the present mode.
    void PaintBox1Click(vcl::TObject* sender);
    // Keeps ScreenOffset current: measured again at the next move.
    void FormResize(vcl::TObject* sender);
    // Empties the status boxes and offers the write-back when the host
    // board lags behind; the window always closes.
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);

    // The popup menus' items.
    void Cancel1Click(vcl::TObject* sender);
    void Rotate1Click(vcl::TObject* sender);
    void Flip1Click(vcl::TObject* sender);
    void Unplace1Click(vcl::TObject* sender);
    void PositionClick(vcl::TObject* sender);
    void SkipClick(vcl::TObject* sender);
    void ZoomInClick(vcl::TObject* sender);
    void ZoomoutClick(vcl::TObject* sender);
    void ZoomAllClick(vcl::TObject* sender);
    void ZoomPanClick(vcl::TObject* sender);
    void ScrollBarHScroll(vcl::TObject* sender, vcl::TScrollCode code, int& position);
    void ScrollBarVScroll(vcl::TObject* sender, vcl::TScrollCode code, int& position);

    // What most commands start with: the panel's outline shown again
    // (outline) and the pick list closed when it is open (pickList).
    void CommandPrologue(bool outline, bool pickList);

    // The whole board on the paint box.
    void FormPaint(vcl::TObject* sender);
    // The component rule check that commands end with, then a repaint.
    void menu_DRCClick(vcl::TObject* sender);

    vcl::TPaintBox* PaintBox1 = nullptr;
    vcl::TScrollBar* ScrollBarH = nullptr;
    vcl::TScrollBar* ScrollBarV = nullptr;
    vcl::TPanel* ScrollHole = nullptr;
    // Items are reached by position: Submenu 0 Pan to 4 Redraw; PlaceMenu
    // 0 Cancel, 1 Rotate, 2 Side, 3 Unplace, 4 Position, then the zooms and
    // Abort; PlaceAllMenu as PlaceMenu with 3 Skip.
    vcl::TPopupMenu* Submenu = nullptr;
    vcl::TPopupMenu* PlaceMenu = nullptr;
    vcl::TPopupMenu* PlaceAllMenu = nullptr;
    // Nested in a long run (the import, the automatic placement), which
    // pumps messages: Escape then only asks it to stop, and the mouse only
    // shows where it is.
    int LongRunDepth = 0;
    uint8_t ImportFailed = 0;
    // 1 once the board is read, while the host's PCB document is there.
    uint8_t PcbLink = 0;
    THostGauge Gauge;
    // The mode prompt, which status box 4 shows at its next update.
    std::string PromptMessage;
    // The text of status box 1, the cursor coordinates.
    std::string CoordsMessage;
    // The parameter text the window hands its own commands.
    std::string CommandParamText;

private:
    // The click's work; cancelling when Cancel or Skip runs it, so that a
    // mode without a cancel of its own does nothing then.
    void ClickAction(bool cancelling);
    // While a long run pumps messages, or without a board, the mouse only
    // shows where it is.
    bool MouseIgnored() const;
    void Drop();
    void Pick();
    void QueryClick();
    void DecouplingStep(int x, int y);
    // The mode-to-prompt table of a mouse move; false when the move's
    // handling ends at once.
    bool FollowModeLadder(vcl::TCanvas& canvas, TIntPoint p, bool ctrl);
    void SendCrossProbe();
    // The band and anchor marks, drawn or removed (exclusive-or).
    void XorBand(TIntPoint a, TIntPoint b);
    void XorAnchor(TIntPoint p);
    void XorZoomMark(TIntPoint p);
    // Take the band or the anchor off when it is shown.
    void EraseBand();
    void EraseAnchor();
    // A cancelled band of the present band mode, which is armed again.
    void CancelBand(bool unhighlight);
    // A repaint has wiped the marks.
    void ForgetMarks();
    // Zooms out to the grown view unless the view is at its largest.
    void ZoomOutTo(const TRectangle& grown);
    void SetPopup(vcl::TPopupMenu* menu);
    // A mode command's start: the prologue and, with the guard, nothing
    // while a component hangs on the cursor.
    bool ModeCommand(bool guarded);
    void ArmBand(uint8_t& mode);
    // A long run that pumps messages: Escape only asks it to stop, and a
    // request to stop that came meanwhile is dropped at its end.
    template <class Run>
    void LongRun(Run run);
    // The congestion analysis' result line in status box 3 and the prompt.
    void ShowCongestionResult();
    TIntPoint CrossHairAt{0, 0};
    bool crossHairShown_ = false;
    TIntPoint zoomMarkAt_{0, 0};
    bool zoomMarkShown_ = false;
    bool bandShown_ = false;
    bool anchorShown_ = false;
};

}  // namespace tarnvell
