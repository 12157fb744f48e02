// The add-in's own module and the library's start and stop, made where
// every folder is known: the framework below holds only the reusable module.
#pragma once

#include "addin/framework/ServerModule.h"

namespace tarnvell {

// The add-in's own module: "TarnVell", its placement window, its document
// bitmaps and its placer panel.
class TZibboSrvServerModule : public TServerModule {
public:
    TZibboSrvServerModule() = default;
    ~TZibboSrvServerModule() override;

    std::string GetModuleName() const override { return "TarnVell"; }
    // Makes the placer panel and opens the program INI file.
    void AfterCreate() override;
    // One fixed text for every file, which names no window kind.
    std::string GetWindowKindForFile(const std::string& fileName) override;
    TServerWindow* CreateDocumentWindow(const std::string& kind) override;
    // For "TarnVell" only: the resource bitmaps, or the bitmap and icon
    // files of the bitmap folder when they are there.
    void GetDocumentBitmaps(const std::string& kind, int32_t& standard, int32_t& topLevel, int32_t& mainInstance,
                            int32_t& documentIcon) override;
};

// The window kind text of TZibboSrvServerModule.
constexpr const char* NoWindowKind = "No window for file";

// Start-up and shut-down of the library: the module and the command table.
void InitServerModule();
void DoneServerModule();

}  // namespace tarnvell
