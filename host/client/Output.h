// What a user of the host would see goes to standard output, one event a
// line in a form that tests compare; diagnostics go to standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

// One event line. Tests may take the lines instead of standard output.
void Emit(std::string_view line);
// Writes out what Emit holds back (standard output that is not a terminal).
void FlushOutput();
// Every line as it comes, also to a pipe: a run on a display is watched live.
void SetOutputLineByLine();
void SetOutputSink(std::function<void(const std::string&)> sink);  // nullptr: standard output

// The texts of the events.
std::string StatusLine(int box, std::string_view text);             // status N: TEXT
std::string BoxLine(std::string_view caption, std::string_view text);  // box CAPTION: TEXT
std::string ProgressLine(std::string_view caption, long position, long total);  // progress CAPTION P/TOTAL
std::string ProcessLine(std::string_view module, std::string_view command, std::string_view params);
std::string OpenLine(std::string_view type, std::string_view file);  // open TYPE FILE

// A text on one line: every line break (CR, LF or CR LF) becomes " / ".
std::string OneLine(std::string_view text);

// A diagnostic on standard error, after the program's name.
void Diagnostic(std::string_view text);

}  // namespace host
