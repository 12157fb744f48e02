// The composition root: the only code of the add-in that knows every
// folder. It makes the concrete server module, starts and stops it with the
// command table, frees the settings objects at unload, and fills the
// engine's hooks with the display's drawing and the engine's rule check.
#include "addin/CompositionRoot.h"

#include "addin/display/BoardPainter.h"
#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/display/CongestionMap.h"
#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/display/Ratsnest.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/RuleCheck.h"
#include "addin/engine/RuleRepair.h"
#include "addin/framework/CommandTable.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/rules/RuleSettings.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ZibboWindow.h"
#include "platform/vcl/IniFiles.h"
#include "platform/winapi/Gdi.h"

#include <exception>
#include <memory>

namespace tarnvell {

namespace {

constexpr const char* DocumentKind = "TarnVell";
constexpr const char* DocumentIconFile = "Tarnivelle98.Ico";
constexpr const char* DocumentBitmapFile = "Tarnivelle98.bmp";

}  // namespace

// ---------------------------------------------------------------- engine hooks

namespace {

// The display's routines on the canvas the engine draws on; without a
// canvas nothing is drawn.

void EraseOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (canvas) EraseComponent(comp, *canvas);
}

void EraseAreaOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (canvas) EraseComponentArea(comp, *canvas);
}

void DrawOnCanvas(vcl::TCanvas* canvas, TCompRec* comp, int32_t layer, uint8_t mode) {
    if (canvas) DrawComponent(*canvas, comp, layer, static_cast<DrawMode>(mode));
}

void RatsnestOnCanvas(vcl::TCanvas* canvas, TCompRec* comp, int32_t colour) {
    if (canvas) DrawComponentRatsnest(*canvas, comp, colour);
}

void AnimateOnCanvas(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas* canvas) {
    if (canvas) AnimateComponentMove(comp, from, to, step, *canvas);
}

void EraseMarkerOnCanvas(const TDRCError* error, vcl::TCanvas* canvas) {
    if (canvas) DrawDrcMarker(error, *canvas);
}

// The picture on the cursor and the pull arrow are exclusive-or: drawn
// again as they were drawn, they go.
void EraseDraggedOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (!canvas || !comp) return;
    DrawDraggedComponent(*canvas, comp, PlacementLayer(comp), DrawMode::Xor, DragClearance);
    DrawForceArrow(*canvas, comp, DragForceX, DragForceY);
}

void PaintOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) PaintBoard(*canvas);
}

void OpenPickListOnCanvas(vcl::TCanvas* canvas) {
    if (!canvas) return;
    OpenPickList(*canvas);
    DrawPickListFrame(*canvas);
    DrawPickListItems(*canvas);
}

void ClosePickListOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) ClosePickList(*canvas);
}

void UpdateMapOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) UpdateCongestionMap(*canvas);
}

void ReturnToPickListCorner() {
    MousePixel = TIntPoint{PickRect.x1, PickRect.y1};
    ScreenToBoard(PickRect.x1, PickRect.y1);
}

}  // namespace

// The engine reports to the display's routines and to its own rule check
// and conflict move from the start: the one place that knows both fills
// the hooks.
TEngineHooks EngineHooks{
    .EraseComponent = EraseOnCanvas,
    .EraseComponentArea = EraseAreaOnCanvas,
    .DrawComponent = DrawOnCanvas,
    .DrawComponentRatsnest = RatsnestOnCanvas,
    .AnimateComponentMove = AnimateOnCanvas,
    .EraseDraggedComponent = EraseDraggedOnCanvas,
    .PaintBoard = PaintOnCanvas,
    .OpenPickList = OpenPickListOnCanvas,
    .ClosePickList = ClosePickListOnCanvas,
    .ReturnToPickListCorner = ReturnToPickListCorner,
    .UpdateCongestionMap = UpdateMapOnCanvas,
    .AddHighlight = AddHighlight,
    .ClearHighlights = ClearHighlights,
    .XorHighlight = XorHighlight,
    .EraseDrcMarker = EraseMarkerOnCanvas,
    .DropDRCErrorsOf = DropDRCErrorsOf,
    .QueueDRCRecheck = QueueDRCRecheck,
    .RecheckDRC = RecheckDRC,
    .ResolveByMoving = ResolveByMoving,
};

// ---------------------------------------------------------------- TZibboSrvServerModule

TZibboSrvServerModule::~TZibboSrvServerModule() {
    // The windows go before the panel and the INI files that they use.
    ShutDown();
    FreePlacerPanel();
    RuleIni.reset();
    TecIni.reset();
}

void TZibboSrvServerModule::AfterCreate() { CreatePlacerPanel(); }

std::string TZibboSrvServerModule::GetWindowKindForFile(const std::string&) { return NoWindowKind; }

TServerWindow* TZibboSrvServerModule::CreateDocumentWindow(const std::string& kind) {
    if (!SameName(kind, DocumentKind)) return nullptr;
    TZibboWindow* window = vcl::CreateForm<TZibboWindow>(vcl::Application);
    window->Show();
    return window;
}

void TZibboSrvServerModule::GetDocumentBitmaps(const std::string& kind, int32_t& standard, int32_t& topLevel,
                                               int32_t& mainInstance, int32_t& documentIcon) {
    if (LowerCaseStr(kind) != LowerCaseStr(DocumentKind)) return;
    topLevel = static_cast<int32_t>(TopLevelBitmap);
    mainInstance = static_cast<int32_t>(MainInstanceBitmap);
    // The folder ends in its separator: the names are appended as they stand.
    const std::string folder =
        ProgramIni ? ProgramIni->ReadString("Directories", "BitMap", DefaultFolder) : std::string(DefaultFolder);
    const std::string iconPath = folder + DocumentIconFile;
    const std::string bitmapPath = folder + DocumentBitmapFile;
    // Loaded anew for each document and kept until unload, so every handle
    // handed to the host stays valid; a file that is missing or not an image
    // leaves the default.
    uint32_t icon = win::LoadImage(0, iconPath.c_str(), win::IMAGE_ICON, 0, 0, win::LR_LOADFROMFILE);
    KeepIcon(icon);
    documentIcon = static_cast<int32_t>(icon ? icon : DocumentIcon);
    if (uint32_t bitmap = win::LoadImage(0, bitmapPath.c_str(), win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE)) {
        KeepBitmap(bitmap);
        standard = static_cast<int32_t>(bitmap);
        topLevel = static_cast<int32_t>(bitmap);
    }
}

// ---------------------------------------------------------------- start and stop

void InitServerModule() {
    // A failure is shown as the library shows errors; what was made stays,
    // and the callback answers 6 while the module or its commands are
    // missing.
    auto module = std::make_unique<TZibboSrvServerModule>();
    try {
        module->Start();
    } catch (const std::exception& e) {
        vcl::Application->HandleException(e);
    }
    // Once it is the module of the process, it is kept until unload.
    if (ServerModule == module.get()) module.release();
    try {
        RegisterCommands();
    } catch (const std::exception& e) {
        FreeCommandTable();
        vcl::Application->HandleException(e);
    }
}

void DoneServerModule() {
    delete ServerModule;
    ServerModule = nullptr;
    FreeCommandTable();
}

}  // namespace tarnvell
