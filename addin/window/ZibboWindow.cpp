#include "addin/window/ZibboWindow.h"

#include "addin/board/BoardImport.h"
#include "addin/board/WriteBack.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
#include "addin/window/PlacerPanel.h"
#include "platform/vcl/Forms.h"

namespace tarnvell {

namespace {

// Room of the parameter texts of the host processes run after a write-back.
constexpr size_t ProcessTextRoom = 256;

}  // namespace

uint32_t TZibboWindow::GetPanelHandle() { return GetPlacerPanelHandle(); }

void TZibboWindow::InitDocument() {
    ImportFailed = ImportBoard(vcl::Application) != 0 ? 1 : 0;
    if (ImportFailed) return;
    PcbLink = 1;
    BoardName = ExtractFileNameStr(BoardFileName);
    PcbInSync = 1;
}

void TZibboWindow::Escape(const char*) { CancelRequested = 1; }

void TZibboWindow::Update_PCB(const char*) {
    if (!PcbLink || !FindPcbDocuments()) {
        ShowWarningMessage("PCB has been closed, no update possible");
        return;
    }
    SetStatusBox(StatusBoxPrompt, "Updating PCB");
    Gauge.Start("Updating PCB");
    Gauge.Percent = 0;
    if (!UpdatePcb(Gauge)) return;
    Gauge.Finish();
    // The host optimises the connections and redraws; its answers are not
    // looked at.
    std::string text;
    SetParameterValue(text, "Optimize", "all");
    RunServerProcess("PCB:NetList", &text, ProcessTextRoom, 0);
    text.clear();
    SetParameterValue(text, "Action", "Redraw");
    RunServerProcess("PCB:Zoom", &text, ProcessTextRoom, 0);
    SetStatusBox(StatusBoxPrompt, "PCB has been updated");
    PcbInSync = 1;
    ShowInformationMessage("PCB has been updated");
}

}  // namespace tarnvell
