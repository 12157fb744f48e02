// Writes a board in the grammar that the reader takes, with every record's
// fields in one fixed order and defaults left out, so a written board can
// be compared with an expected file.
#pragma once

#include "host/pcbeditor/BoardData.h"

#include <string>

namespace host {

// False, with the reason, when a text of the board has no written form.
bool WriteBoardText(const BoardData& board, std::string& out, std::string& error);

// Replaces the file through its links, as win::files::ReplaceFileContents
// does: a failed or refused save leaves the old file.
bool WriteBoardFile(const BoardData& board, const std::string& path, std::string& error);

}  // namespace host
