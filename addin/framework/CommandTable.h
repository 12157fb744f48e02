// The command table: every command name that the host may send, with the
// handler that runs its operation on the target window, looked up by
// bisection after the names are sorted case-blind.
#pragma once

#include "platform/vcl/Classes.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnvell {

class TAbstractServerWindow;
class TServerWindow;

// A command's handler: runs its operation on the window, nothing when the
// window is nil. The parameter text may be nil.
using TCommandProc = std::function<void(TAbstractServerWindow* window, const char* params)>;

class TCommandLauncher {
public:
    explicit TCommandLauncher(TCommandProc proc) : Proc(std::move(proc)) {}
    bool Enabled = true;
    TCommandProc Proc;
};

class TCommandLauncherTable {
public:
    TCommandLauncherTable();
    ~TCommandLauncherTable();
    TCommandLauncherTable(const TCommandLauncherTable&) = delete;
    TCommandLauncherTable& operator=(const TCommandLauncherTable&) = delete;

    // Appends an enabled launcher under the name upper-cased and trimmed.
    void AddCommand(std::string_view name, TCommandProc proc);
    void Sort();
    // Runs the named command on the window (nil: the command counts as run
    // and does nothing). False for a name that is not in the table, and for
    // a command that is disabled or whose window is busy, which beeps and
    // says so in status box 3.
    bool LaunchCommand(std::string_view name, TServerWindow* window, const char* params);
    // The action's top bit is ignored: 1 enables every command, 2 disables
    // every command, 3 enables and 4 disables the named one.
    bool SetCommandState(int action, std::string_view name);
    // False when some entry has no launcher.
    bool EnableAllCommands(bool enabled);
    // The name is looked up as it stands (case-blind, not trimmed).
    bool EnableCommand(bool enabled, std::string_view name);
    TCommandLauncher* Find(std::string_view name) const;

    // The names, upper-cased, each with its launcher as object; owned.
    vcl::TStringList Commands;
};

extern TCommandLauncherTable* CommandTable;

void CreateCommandTable();
void FreeCommandTable();
void SortCommandTable();
void RegisterCommand(std::string_view name, TCommandProc proc);
// The table's operations on CommandTable; False without a table.
bool LaunchServerCommand(std::string_view name, TServerWindow* window, const char* params);
bool SetServerCommandState(int action, std::string_view name);
// Makes the table with the 45 commands in their order of registration and
// sorts it.
void RegisterCommands();

}  // namespace tarnvell
