// Reads the board file grammar (docs/board-format.md). A board is returned
// only when every line was read; a bad line gives the file name, the line
// number and what was expected, and no board at all.
#pragma once

#include "host/pcbeditor/BoardData.h"

#include <memory>
#include <string>
#include <string_view>

namespace host {

// The board of the text; name is the file name the messages give. Handles
// are left 0 for the editor to give.
std::unique_ptr<BoardData> ReadBoardText(std::string_view text, const std::string& name, std::string& error);

std::unique_ptr<BoardData> ReadBoardFile(const std::string& path, std::string& error);

}  // namespace host
