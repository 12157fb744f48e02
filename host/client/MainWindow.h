// The host's windows on a display: its main window with a command bar that
// lists every command the add-in registers (from the install file beside
// the add-in) and the host's own Open, Save, Update PCB and Quit, the
// add-in's panel docked in it, the four status boxes and the gauge; and the
// message boxes, popup menus and modal loops that a person answers.
#pragma once

#include "platform/winapi/ModalDriver.h"
#include "platform/winapi/WinApi.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl {
class TPanel;
class TPaintBox;
class TListBox;
}  // namespace vcl

namespace host {

class Host;

// The commands of the install file: name and description, in its order;
// empty when the file cannot be read.
std::vector<std::pair<std::string, std::string>> ReadInstallFile(const std::string& path);

class MainWindow {
public:
    explicit MainWindow(Host& host);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Fills the host's main window and docks the add-in's panel in it.
    void Build();
    // Shows the status boxes and the gauge as they stand now.
    void Refresh();
    // Runs the host's message loop until Quit is chosen and the add-in
    // agrees to close (or there is no display any more).
    void Run();
    void RequestQuit() { quit_ = true; }

private:
    void RunChosenCommand();
    void DockPanel();
    void Open();
    void Save();

    Host& host_;
    std::vector<std::pair<std::string, std::string>> commands_;
    vcl::TPanel* bar_ = nullptr;  // owns every control of the window
    vcl::TListBox* list_ = nullptr;
    vcl::TPanel* boxes_[4] = {};
    vcl::TPaintBox* gauge_ = nullptr;
    std::string gaugeShown_;
    bool quit_ = false;
};

// A message box as a small window with its buttons; its answer.
int ShowBoxWindow(const win::MessageBoxInfo& box);
// A popup menu as a window of its items; the index chosen, -1 for none.
int ShowPopupWindow(const win::PopupInfo& menu);
// Dispatches messages and waits for the display until `done` holds.
void RunModalLoop(const std::function<bool()>& done);
// Whether a modal loop is running now.
bool InModalLoop();

}  // namespace host
