/*
 * Maps command names to handlers and runs them on a document window, through the one table that
 * CommandTable points to. RegisterCommands fills and sorts it; a launch then normalises the name,
 * bisects for it, checks that the command may run now and calls the window's operation through a
 * member pointer. Names are appended unsorted, so lookups hold only after a sort that follows the
 * last addition. Without a table, launching and setting states answer False and registering does
 * nothing.
 */
#include "addin/framework/CommandTable.h"

#include "addin/framework/CommandOperations.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/TextUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/WinApi.h"

#include <exception>

namespace tarnvell {

TCommandLauncherTable* CommandTable = nullptr;

namespace {

void Refuse(std::string_view remembered) {
    win::MessageBeep(0);
    SetStatusBox(3, std::string(remembered) + " can not be launched at this time.");
}

// While a window's handler runs, only these reach it: Escape asks the
// running operation to stop, Redraw repaints.
bool RunsWhileBusy(std::string_view key) { return key == "ESCAPE" || key == "REDRAW"; }

}  // namespace

TCommandLauncherTable::TCommandLauncherTable() { Commands.Duplicates = vcl::TDuplicates::dupAccept; }

// The list stores the launchers as plain object pointers, so they are freed here; a pointer got
// from Find dies with the table.
TCommandLauncherTable::~TCommandLauncherTable() {
    for (int i = 0; i < Commands.Count(); ++i) delete Commands.ObjectAt<TCommandLauncher>(i);
}

void TCommandLauncherTable::AddCommand(std::string_view name, TCommandProc proc) {
    Commands.AddObject(UpperCaseStr(TrimStr(name)), new TCommandLauncher(std::move(proc)));
}

void TCommandLauncherTable::Sort() { Commands.Sort(); }

TCommandLauncher* TCommandLauncherTable::Find(std::string_view name) const {
    int index = 0;
    return Commands.Find(name, index) ? Commands.ObjectAt<TCommandLauncher>(index) : nullptr;
}

// A command for a window that is busy in a long run is refused like a disabled one, but for Escape and Redraw.
bool TCommandLauncherTable::LaunchCommand(std::string_view name, TServerWindow* window, const char* params) {
    std::string remembered(name);
    std::string key = UpperCaseStr(TrimStr(name));
    TCommandLauncher* launcher = Find(key);
    if (!launcher) return false;
    // The busy test asks about any window, not just the target, and a nil window skips it. During
    // a long run "Zoom" is refused, while " redraw" becomes REDRAW and passes unless it is
    // disabled.
    if (!launcher->Enabled || (window && AnyWindowBusy() && !RunsWhileBusy(key))) {
        Refuse(remembered);
        return false;
    }
    // Made after the busy test and alive until the return, so it spans both the handler and the
    // error box.
    TWindowBusy busy(window);
    // An error that the handler lets escape is shown as the library shows
    // it; the command still ran.
    try {
        // A window of another class casts to nil, which the registered handlers ignore, and the
        // command still counts as run.
        if (launcher->Proc) launcher->Proc(dynamic_cast<TAbstractServerWindow*>(window), params);
    } catch (const std::exception& e) {
        vcl::Application->HandleException(e);
    }
    return true;
}

bool TCommandLauncherTable::SetCommandState(int action, std::string_view name) {
    // For example 131 (0x83) masks to 3 and enables the named command.
    switch (action & 0x7F) {
        case 1: return EnableAllCommands(true);
        case 2: return EnableAllCommands(false);
        case 3: return EnableCommand(true, name);
        case 4: return EnableCommand(false, name);
        default: return false;
    }
}

bool TCommandLauncherTable::EnableAllCommands(bool enabled) {
    bool all = true;
    for (int i = 0; i < Commands.Count(); ++i) {
        // An entry without a launcher makes the result False but does not stop the loop.
        if (auto* launcher = Commands.ObjectAt<TCommandLauncher>(i))
            launcher->Enabled = enabled;
        else
            all = false;
    }
    return all;
}

bool TCommandLauncherTable::EnableCommand(bool enabled, std::string_view name) {
    TCommandLauncher* launcher = Find(name);
    if (!launcher) return false;
    launcher->Enabled = enabled;
    return true;
}

void CreateCommandTable() {
    delete CommandTable;
    CommandTable = new TCommandLauncherTable;
}

void FreeCommandTable() {
    delete CommandTable;
    CommandTable = nullptr;
}

void SortCommandTable() {
    if (CommandTable) CommandTable->Sort();
}

void RegisterCommand(std::string_view name, TCommandProc proc) {
    if (CommandTable) CommandTable->AddCommand(name, std::move(proc));
}

bool LaunchServerCommand(std::string_view name, TServerWindow* window, const char* params) {
    return CommandTable && CommandTable->LaunchCommand(name, window, params);
}

bool SetServerCommandState(int action, std::string_view name) {
    return CommandTable && CommandTable->SetCommandState(action, name);
}

void RegisterCommands() {
    CreateCommandTable();
    // The rows are not in registration order: View_Connections (34) stands before Undo (32). One
    // pass per number restores the order and skips rows marked 0, which have no command name.
    for (int order = 1; order <= 45; ++order)
        for (const TCommandOperation& op : CommandOperations)
            if (op.Registered == order) {
                TCommandOperationProc operation = op.Operation;
                // The member pointer is captured by value and calls virtually, so a window's
                // override runs instead of the default box.
                RegisterCommand(op.Command, [operation](TAbstractServerWindow* window, const char* params) {
                    if (window) (window->*operation)(params);
                });
            }
    SortCommandTable();
}

}  // namespace tarnvell
