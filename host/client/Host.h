// The stand-in host: its main window and frame, its modules on the router,
// and what a user of the host would see, written to standard output.
#pragma once

#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <string>

namespace host {

struct Options {
    std::string windowsFolder;
    bool trace = false;
};

class Host {
public:
    explicit Host(const Options& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the router and registers the host's modules; false when the
    // router cannot be loaded.
    bool Start();
    // Loads the add-in; false when it cannot be loaded.
    bool LoadAddIn();
    void UnloadAddIn();

    win::HWND MainWindow() const { return mainWindow_; }
    win::HWND FrameWindow() const { return frameWindow_; }

    // One event a line, as a user of the host would see it.
    static void Event(const std::string& line);
    // Line breaks of a box text as " / ".
    static std::string OneLine(const std::string& text);

    int32_t HandleClient(uint32_t message);
    int32_t HandlePcb(uint32_t message);
    int32_t HandleSpread(uint32_t message);

private:
    Options options_;
    win::HMODULE router_ = 0;
    win::HMODULE addIn_ = 0;
    win::HWND mainWindow_ = 0;
    win::HWND frameWindow_ = 0;
    uint32_t clientModule_ = 0;
    uint32_t pcbModule_ = 0;
    uint32_t spreadModule_ = 0;
};

}  // namespace host
