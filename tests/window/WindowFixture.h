// A placement window on a board of the stand-in editor, opened as the host
// opens it, with the program INI file in a Windows folder of the test's own
// and every box and modal dialog recorded or driven by the test.
#pragma once

#include "tests/support/BoxRecorder.h"
#include "tests/support/PcbEditorHarness.h"
#include "tests/support/TempFolder.h"

#include "addin/model/ModelState.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ZibboWindow.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace window_test {

using namespace tarnvell;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Driver = std::function<void(win::IUserActions&)>;

// Drives the next modal dialogs with the driver, one call a dialog.
class DialogDriver {
public:
    explicit DialogDriver(Driver drive) {
        win::Stub_SetModalHook([drive](win::HWND, win::IUserActions& user) {
            if (drive) drive(user);
        });
    }
    ~DialogDriver() { win::Stub_SetModalHook(nullptr); }
};

// The program INI file open as the panel opens it, in a fresh folder.
class ProgramIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.Root();
        win::Stub_SetWindowsDirectory(folder);
        iniPath = folder + "/" + ProgramIniName;
        ProgramIni = std::make_unique<vcl::TIniFile>(ProgramIniName);
    }
    void TearDown() override {
        ProgramIni.reset();
    }
    void WriteIni(const std::string& text) {
        std::ofstream(iniPath, std::ios::binary) << text;
    }
    testing_support::TempFolder temp{"tv-window"};
    std::string folder;
    std::string iniPath;
    testing_support::BoxRecorder boxes;
};

// A placement window of 580 x 408 pixels on a board of the editor, its
// document initialised.
class WindowTest : public ProgramIniTest {
protected:
    void SetUp() override {
        ProgramIniTest::SetUp();
        editor = std::make_unique<testing_support::LoadedEditor>();
    }
    void TearDown() override {
        win::Stub_SetModalHook(nullptr);
        win::Stub_SetPopupHook(nullptr);
        delete window;
        window = nullptr;
        if (!ModelUnset) FreeModel();
        editor.reset();
        ProgramIniTest::TearDown();
    }
    // Opens the window on a copy of the board in the test's folder, where
    // its rule file and reports go; false when the import failed.
    bool Open(const std::string& board = testing_support::ExamplePath("demo.board")) {
        boardPath = folder + "/" + std::filesystem::path(board).filename().string();
        if (std::filesystem::exists(board))
            std::filesystem::copy_file(board, boardPath, std::filesystem::copy_options::overwrite_existing);
        editor->Load(boardPath);
        BoardFileName = boardPath;
        window = vcl::CreateForm<TZibboWindow>(vcl::Application);
        window->SetBounds(-1, -1, 582, 410);
        window->Show();
        window->InitDocument();
        return !window->ImportFailed;
    }
    // Start-up without the automatic power class and decoupling groups.
    void NoClassesAtStartUp() { WriteIni("[Autoclasse]\nStartUp=0\n"); }
    std::unique_ptr<testing_support::LoadedEditor> editor;
    TZibboWindow* window = nullptr;
    std::string boardPath;
};

}  // namespace window_test
