// The placer panel: the add-in's one toolbox panel, made when the server
// module starts, together with the program INI file that it opens.
//
// For now the panel is a bare panel of the host; its views, gauges and
// buttons come with the placement window.
#pragma once

#include "addin/framework/ServerForms.h"

#include <cstdint>

namespace tarnvell {

constexpr const char* ProgramIniName = "Tarnivelle98.INI";
// What the folders of section "Directories" read when they are not set.
constexpr const char* DefaultFolder = "C:\\";

// The one panel, nil before it is made and after it is freed.
extern TServerPanel* ZibboPanel;

// Makes the panel (owned by the application), opens ProgramIni (in the
// Windows folder) and reads the help and bitmap folders from it.
void CreatePlacerPanel();
// Frees the panel and closes ProgramIni.
void FreePlacerPanel();
// The panel's window handle, 0 when there is no panel.
uint32_t GetPlacerPanelHandle();

// What the placement window asks of the panel. The panel has no views,
// outline or gauges yet, so these show nothing; PanelPlaceNext ends a
// placement from the panel, as running out of components does.
void PanelShowOutline();
void PanelShowNetLength();
void PanelRefreshGauges();
// Fills the present view again.
void PanelRefillView();
// True when the view list shows that row (3 decoupling capacitors, 6 rule
// errors); no view is shown yet.
bool PanelShowsView(int row);
void PanelResetTree();
void PanelPlaceNext();

}  // namespace tarnvell
