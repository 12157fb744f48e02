// The composition root: the only code of the add-in that knows every
// folder. It makes the concrete server module, starts and stops it with the
// command table, and frees the settings objects at unload.
#include "addin/CompositionRoot.h"

#include "addin/framework/CommandTable.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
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

TZibboSrvServerModule::~TZibboSrvServerModule() {
    // The windows go before the panel and the INI files that they use.
    ShutDown();
    FreePlacerPanel();
    delete RuleIni;
    RuleIni = nullptr;
    delete TecIni;
    TecIni = nullptr;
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
