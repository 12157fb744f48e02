// The board reader and writer. A refused text names its line; an accepted
// board has a written form, which reads back as a board that writes the
// same bytes.
#include "tests/fuzz/FuzzSupport.h"

#include "host/pcbeditor/BoardReader.h"
#include "host/pcbeditor/BoardWriter.h"

#include <algorithm>

namespace {

// "NAME:LINE: what", with LINE from 1 to one past the text's last line.
bool NamesItsLine(const std::string& error, const std::string& name, std::string_view text) {
    if (error.compare(0, name.size() + 1, name + ":") != 0) return false;
    size_t at = name.size() + 1, end = at;
    while (end < error.size() && end - at < 10 && error[end] >= '0' && error[end] <= '9') ++end;
    if (end == at || end >= error.size() || error[end] != ':') return false;
    const long line = std::stol(error.substr(at, end - at));
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    return line >= 1 && line <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    auto board = host::ReadBoardText(text, "input.board", error);
    if (!board) {
        if (!NamesItsLine(error, "input.board", text)) fuzz::Fail("a refusal without its line: " + error);
        return 0;
    }
    std::string written;
    if (!host::WriteBoardText(*board, written, error)) fuzz::Fail("an accepted board cannot be written: " + error);
    auto again = host::ReadBoardText(written, "written.board", error);
    if (!again) fuzz::Fail("the written board is refused: " + error + "\n--- written:\n" + written);
    std::string rewritten;
    if (!host::WriteBoardText(*again, rewritten, error)) fuzz::Fail("the board read back cannot be written: " + error);
    if (rewritten != written)
        fuzz::Fail("the board read back writes other bytes\n--- written:\n" + written + "\n--- read back and written:\n" +
                   rewritten);
    return 0;
}
