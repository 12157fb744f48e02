// The placement window: the add-in's document window in a host frame.
//
// For now its document initialisation reads the board, makes the placement
// dialogs, computes the connectivity and the placement tree and gives the
// engine its canvas, a paint box over the whole client area. It runs
// "Auto_Place" (the options dialog, the automatic placement under the host
// gauge, the rule check afterwards), "Redraw", "Escape" (which asks a
// running operation to stop) and "Update_PCB"; every other command keeps
// the default of its base, which shows the "not implemented" box. The
// panel, the mouse and the other command handlers come with the placement
// window's own work.
#pragma once

#include "addin/board/Gauge.h"
#include "addin/framework/CommandOperations.h"

#include <cstdint>
#include <string>

namespace vcl {
class TPaintBox;
}

namespace tarnvell {

class TZibboWindow : public TCommonWindow {
public:
    explicit TZibboWindow(vcl::TComponent* owner);
    ~TZibboWindow() override;
    std::string ClassName() const override { return "TZibboWindow"; }

    // The placer panel's window, 0 when there is none.
    uint32_t GetPanelHandle() override;
    void InitDocument() override;

    void Auto_Place(const char* params) override;
    void Escape(const char* params) override;
    void Help_about(const char* params) override;
    void Redraw(const char* params) override;
    void Update_PCB(const char* params) override;
    void View_Connections(const char* params) override;
    void View_Options(const char* params) override;

    // What most commands start with: the panel's outline shown again
    // (outline) and the pick list closed when it is open (pickList).
    void CommandPrologue(bool outline, bool pickList);

    // The whole board on the paint box.
    void FormPaint(vcl::TObject* sender);
    // The component rule check that commands end with, then a repaint.
    void menu_DRCClick(vcl::TObject* sender);

    vcl::TPaintBox* PaintBox1 = nullptr;
    uint8_t ImportFailed = 0;
    // 1 once the board is read, while the host's PCB document is there.
    uint8_t PcbLink = 0;
    TGauge Gauge;
    // The mode prompt, which status box 4 shows at its next update.
    std::string PromptMessage;
};

}  // namespace tarnvell
