#include "addin/window/ZibboWindow.h"

#include "addin/window/PlacerPanel.h"

namespace tarnvell {

uint32_t TZibboWindow::GetPanelHandle() { return GetPlacerPanelHandle(); }

}  // namespace tarnvell
