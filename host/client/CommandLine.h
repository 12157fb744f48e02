// The host's command line:
//   tervanic [options] [BOARD]
//     --windir DIR           the folder that stands for the Windows folder
//     --run "CMD[|PARAMS]"   send a command to the add-in (repeatable, in order)
//     --script FILE          read actions from FILE, one a line
//     --save FILE            write the host board to FILE at the end
//     --snapshot FILE        write the placement window to a PNG at the end
//     --trace                also log every router message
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
};
// Anything but Ok comes with a message saying what is wrong.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

std::string UsageText();

// The folder that stands for the Windows folder when --windir is not given:
// ~/.config/tervanic, made when it is missing; empty when there is no home.
std::string DefaultWindowsFolder();

}  // namespace host
