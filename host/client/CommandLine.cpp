#include "host/client/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    constexpr auto bad = CommandLineResult::BadUsage;
    o = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that takes a value; each may be given once.
        auto value = [&](const char* what, std::string& slot) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs " + what;
                return false;
            }
            if (!slot.empty()) {
                error = a + " is given twice";
                return false;
            }
            slot = args[++i];
            return true;
        };
        if (a == "--windir") {
            if (!value("a folder", o.windowsFolder)) return bad;
        } else if (a == "--script") {
            if (!value("a file", o.scriptFile)) return bad;
            if (!ReadScript(o.scriptFile, o.actions, error)) return CommandLineResult::BadScript;
        } else if (a == "--save") {
            if (!value("a file", o.saveFile)) return bad;
        } else if (a == "--snapshot") {
            if (!value("a file", o.snapshotFile)) return bad;
        } else if (a == "--run") {
            if (i + 1 >= args.size()) {
                error = "--run needs \"CMD[|PARAMS]\"";
                return bad;
            }
            Action run;
            if (!ParseRunOption(args[++i], run, error)) return bad;
            o.actions.push_back(std::move(run));
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--display") {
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
    return CommandLineResult::Ok;
}

std::string UsageText() {
    return "usage: tervanic [--windir DIR] [--run \"CMD[|PARAMS]\"]... [--script FILE] [--save FILE]\n"
           "                [--snapshot FILE] [--trace] [--display] [BOARD]\n";
}

std::string DefaultWindowsFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    std::filesystem::path folder = std::filesystem::path(home) / ".config" / "tervanic";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec) ? folder.string() : std::string();
}

}  // namespace host
