/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first
 * argument that is wrong, then checks the Windows folder and makes the board path absolute. Script
 * files are read during that pass, so a bad script is reported from here as well. Apart from the
 * parser, it finds the folder of the program's bitmaps and prepares the default Windows folder,
 * whose INI points at those bitmaps.
 */
#include "host/client/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace host {

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    constexpr auto bad = CommandLineResult::BadUsage;
    o = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that takes a value; each may be given once.
        auto value = [&](const char* what, std::string& slot) {
            // Refusing an empty value also keeps the test for a repeated option right, since that
            // test takes an empty slot to mean "not given yet".
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs " + what;
                return false;
            }
            if (!slot.empty()) {
                error = a + " is given twice";
                return false;
            }
            // Advancing i here keeps the loop from seeing the value as an argument: with "--save
            // out.board demo.board", i moves from 0 to 1, and the next pass takes demo.board as
            // the board.
            slot = args[++i];
            return true;
        };
        if (a == "--windir") {
            if (!value("a folder", o.windowsFolder)) return bad;
        } else if (a == "--script") {
            if (!value("a file", o.scriptFile)) return bad;
            // Read at its place among the arguments, so its actions and those of --run keep the
            // order of the command line.
            if (!ReadScript(o.scriptFile, o.actions, error)) return CommandLineResult::BadScript;
        } else if (a == "--save") {
            if (!value("a file", o.saveFile)) return bad;
        } else if (a == "--snapshot") {
            if (!value("a file", o.snapshotFile)) return bad;
        } else if (a == "--run") {
            // This does not go through the value helper, which would refuse a second --run.
            if (i + 1 >= args.size()) {
                error = "--run needs \"CMD[|PARAMS]\"";
                return bad;
            }
            Action run;
            if (!ParseRunOption(args[++i], run, error)) return bad;
            o.actions.push_back(std::move(run));
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--help") {
            // Returns at once: later arguments are not looked at, while a mistake before --help
            // has already ended the parse.
            return CommandLineResult::Help;
        } else if (a == "--display") {
            // A lone "-" has size 1, so it passes this test and is taken as the board's name.
            o.display = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return bad;
        } else if (a.empty()) {
            error = "the board file name is empty";
            return bad;
        } else if (!o.board.empty()) {
            error = "one board file only: " + o.board + " and " + a;
            return bad;
        } else {
            o.board = a;
        }
    }
    if (!o.windowsFolder.empty() && !std::filesystem::is_directory(o.windowsFolder)) {
        error = "--windir " + o.windowsFolder + " is not a folder";
        return bad;
    }
    // Works on the text of the path, so the file need not exist: "sub/../demo.board" in /work
    // becomes "/work/demo.board". If the current folder cannot be found, the path stays as typed.
    if (!o.board.empty()) {
        std::error_code ec;
        std::filesystem::path board = std::filesystem::absolute(o.board, ec);
        if (!ec) o.board = board.lexically_normal().string();
    }
    return CommandLineResult::Ok;
}

std::string UsageText() {
    return "usage: tervanic [options] [BOARD]\n"
           "  --windir DIR           the folder that stands for the Windows folder\n"
           "                         (default: ~/.config/tervanic)\n"
           "  --run \"CMD[|PARAMS]\"   send a command to the add-in (repeatable, in order)\n"
           "  --script FILE          read actions from FILE, one a line (docs/script.md)\n"
           "  --save FILE            write the host board to FILE at the end\n"
           "  --snapshot FILE        write the placement window to a PNG at the end\n"
           "  --trace                also log every router message\n"
           "  --display              show the windows on the X display (DISPLAY) and run\n"
           "                         until the user quits; without a display, headless\n"
           "  --help                 print this text\n"
           "Exit codes: 0 done, 1 an expectation failed, 2 bad usage, a script line that\n"
           "cannot be carried out, a command the add-in does not know, or a board file\n"
           "that cannot be read.\n";
}

std::string ProgramBitmapFolder() {
    std::error_code ec;
    const std::filesystem::path folder = TERVANIC_BITMAP_FOLDER;
    // Joining with an empty name adds the closing separator that callers expect.
    return std::filesystem::is_directory(folder, ec) ? (folder / "").string() : std::string();
}

std::string DefaultWindowsFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    std::filesystem::path folder = std::filesystem::path(home) / ".config" / "tervanic";
    std::error_code ec;
    // The error is not looked at here; the folder test that follows decides, and it also accepts a
    // folder that was there before.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    const std::filesystem::path ini = folder / ProgramIniName;
    const std::string bitmaps = ProgramBitmapFolder();
    // Written once: what the user changes in it afterwards stays.
    if (!bitmaps.empty() && !std::filesystem::exists(ini, ec)) {
        // The text goes to a side file that is renamed when complete, so a failed write leaves no
        // half-written INI that later runs would take for the user's own.
        const std::filesystem::path part = folder / (std::string(ProgramIniName) + ".part");
        bool written = false;
        {
            std::ofstream out(part, std::ios::binary);
            out << "[Directories]\r\nBitMap=" << bitmaps << "\r\n";
            written = static_cast<bool>(out.flush());
        }
        // The block above has closed the stream by now. A failure removes the side file, and the
        // folder is still returned, just without an INI.
        if (written) std::filesystem::rename(part, ini, ec);
        if (!written || ec) std::filesystem::remove(part, ec);
    }
    return folder.string();
}

}  // namespace host
