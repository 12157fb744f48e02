// tervanic: the stand-in host program. It loads the router and the add-in,
// asks the add-in for its document, carries out the user's actions and
// reports on standard output what a user of the host would see.
#include "host/client/Board.h"
#include "host/client/CommandLine.h"
#include "host/client/Host.h"
#include "host/client/Output.h"
#include "host/client/Script.h"
#include "platform/winapi/Display.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::Options options;
    std::string error;
    switch (host::ParseCommandLine(args, options, error)) {
        case host::CommandLineResult::Ok:
            break;
        case host::CommandLineResult::BadUsage:
            host::Diagnostic(error);
            std::fputs(host::UsageText().c_str(), stderr);
            return 2;
        case host::CommandLineResult::BadScript:
            host::Diagnostic(error);
            return 2;
        case host::CommandLineResult::Help:
            std::fputs(host::UsageText().c_str(), stdout);
            return 0;
    }
    // The PCB editor is in the process before the add-in, which finds it
    // there; it outlives the add-in.
    host::PcbEditor editor;
    if (!editor.Load()) return 2;
    if (!options.board.empty() && !editor.LoadBoard(options.board)) return 2;

    host::HostSettings settings;
    settings.windowsFolder = options.windowsFolder.empty() ? host::DefaultWindowsFolder() : options.windowsFolder;
    settings.board = options.board;
    settings.trace = options.trace;
    if (options.display) {
        std::string why;
        settings.display = win::Stub_OpenDisplay(why);
        if (!settings.display) host::Diagnostic("--display: " + why + "; the run goes on without a display");
        else
            host::SetOutputLineByLine();
    }
    host::Host h(settings);
    h.SetEditor(&editor);
    if (!h.Start() || !h.LoadAddIn()) return 2;
    h.OpenDocument();
    h.BuildWindow();
    h.ProcessMessages();
    std::vector<std::string> unknown;
    int code = host::RunActions(h, options.actions, unknown);
    // The end of the run closes the document: the host asks the add-in
    // first (on a display, when the user quits), and what its close query
    // writes back is in the board that is saved.
    if (code == 0 && settings.display)
        h.RunWindow();
    else
        h.QueryClose();
    if (code == 0) {
        if (!options.saveFile.empty() && !editor.SaveBoard(options.saveFile)) code = 2;
        std::string error;
        if (!options.snapshotFile.empty() &&
            h.Snapshot(options.snapshotFile, "window", error) != host::SnapshotResult::Written) {
            host::Diagnostic("--snapshot: " + error);
            code = 2;
        }
        if (code == 0 && !unknown.empty()) {
            host::Diagnostic(host::UnknownCommandsText(unknown));
            code = 2;
        }
    }
    h.CloseDocument();
    h.UnloadAddIn();
    host::FlushOutput();
    win::Stub_CloseDisplay();
    return code;
}
