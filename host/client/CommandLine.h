// The host's command line:
//   tervanic [options] [BOARD]
//     --windir DIR           the folder that stands for the Windows folder
//     --run "CMD[|PARAMS]"   send a command to the add-in (repeatable, in order)
//     --script FILE          read actions from FILE, one a line
//     --save FILE            write the host board to FILE at the end
//     --snapshot FILE        write the placement window to a PNG at the end
//     --trace                also log every router message
//     --help                 print the usage and end
//     --display              show the windows on the X display (DISPLAY) and
//                            run until the user quits; without a display
//                            the run goes on headless
// The actions of --run and --script are carried out in the order given.
#pragma once

#include "host/client/Script.h"

#include <string>
#include <vector>

namespace host {

struct Options {
    std::string windowsFolder;  // empty: the default folder
    bool trace = false;
    bool display = false;
    std::string board;
    std::string scriptFile;
    std::string saveFile;
    std::string snapshotFile;
    std::vector<Action> actions;
};

enum class CommandLineResult {
    Ok,
    BadUsage,   // an unknown option, a missing value, a second board
    BadScript,  // a script that cannot be read or has a bad line
    Help,       // --help: print the usage, run nothing
};
// BadUsage and BadScript come with a message saying what is wrong. The
// board's path comes back resolved against the current folder, so that the
// add-in's files beside the board land beside it wherever they are opened.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

std::string UsageText();

// The folder that stands for the Windows folder when --windir is not given:
// ~/.config/tervanic, made when it is missing; empty when there is no home.
// A folder without the add-in's program INI gets one that names the
// bitmaps that come with the program, so the panel has its pictures.
std::string DefaultWindowsFolder();

// The add-in's program INI, in the Windows folder.
constexpr const char* ProgramIniName = "Tarnivelle98.INI";
// The folder of the bitmaps that come with the program, ending with "/";
// empty when it is not there.
std::string ProgramBitmapFolder();

}  // namespace host
