/*
 * Formats events as single lines and sends them to one outlet, which is an installed sink or,
 * without one, standard output. The sink and the flush mode are static locals, made on first use
 * and shared by the whole process. The functions that build event texts only return strings;
 * nothing is written until a caller passes one to Emit. Diagnostics go to standard error after
 * standard output is flushed, which keeps the two in order on a shared terminal.
 */
#include "host/client/Output.h"

#include <unistd.h>

#include <cstdio>

namespace host {

namespace {

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// A terminal shows each line as it comes; a pipe or a file takes them in
// blocks, flushed before a box, before a diagnostic and at the end.
bool& LineByLine() {
    // Asked once, at the first call; redirecting standard output later does not change the mode.
    static bool lineByLine = isatty(fileno(stdout)) != 0;
    return lineByLine;
}

}  // namespace

void Emit(std::string_view line) {
    if (Sink()) {
        Sink()(std::string(line));
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    if (LineByLine()) std::fflush(stdout);
}

void FlushOutput() {
    if (!Sink()) std::fflush(stdout);
}

void SetOutputLineByLine() { LineByLine() = true; }

void SetOutputSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

std::string StatusLine(int box, std::string_view text) {
    return "status " + std::to_string(box) + ": " + OneLine(text);
}

std::string BoxLine(std::string_view caption, std::string_view text) {
    return "box " + OneLine(caption) + ": " + OneLine(text);
}

std::string ProgressLine(std::string_view caption, long position, long total) {
    return "progress " + OneLine(caption) + " " + std::to_string(position) + "/" + std::to_string(total);
}

std::string ProcessLine(std::string_view module, std::string_view command, std::string_view params) {
    std::string line = "process " + std::string(module) + ":" + std::string(command);
    if (!params.empty()) line += " " + OneLine(params);
    return line;
}

std::string OpenLine(std::string_view type, std::string_view file) {
    return "open " + OneLine(type) + " " + OneLine(file);
}

std::string OneLine(std::string_view text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair, which would otherwise count twice: "a\r\nb"
            // becomes "a / b", while two LFs in a row still give two separators.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            r += " / ";
        } else {
            r += c;
        }
    }
    return r;
}

void Diagnostic(std::string_view text) {
    FlushOutput();
    std::fprintf(stderr, "tervanic: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

}  // namespace host
