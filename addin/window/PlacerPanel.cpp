#include "addin/window/PlacerPanel.h"

#include "addin/model/ModelState.h"
#include "platform/vcl/IniFiles.h"

namespace tarnvell {

TServerPanel* ZibboPanel = nullptr;

void CreatePlacerPanel() {
    FreePlacerPanel();
    ZibboPanel = vcl::CreateForm<TServerPanel>(vcl::Application);
    ProgramIni = new vcl::TIniFile(ProgramIniName);
    HelpFolder = ProgramIni->ReadString("Directories", "Help", DefaultFolder);
    BitmapFolder = ProgramIni->ReadString("Directories", "BitMap", DefaultFolder);
}

void FreePlacerPanel() {
    delete ZibboPanel;
    ZibboPanel = nullptr;
    delete ProgramIni;
    ProgramIni = nullptr;
}

uint32_t GetPlacerPanelHandle() { return ZibboPanel ? ZibboPanel->Handle() : 0; }

void PanelShowOutline() {}
void PanelShowNetLength() {}
void PanelRefreshGauges() {}
void PanelRefillView() {}
bool PanelShowsView(int) { return false; }
void PanelResetTree() {}

void PanelPlaceNext() {
    PanelAutoAdvance = 0;
    PanelPlaceMode = 0;
}

}  // namespace tarnvell
