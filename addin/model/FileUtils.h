// The files that live beside the board and the check before one is written.
//
// Contract: paths are held whole, never cut. "\", ":" and "/" all end a
// folder part, so Windows and POSIX paths give the same file names.
// CheckFileUpdatable reads the file's attributes (a missing file reads as
// every attribute set) and answers false with an error box naming the file
// when it must not be written.
#pragma once

#include <string>
#include <string_view>

namespace tarnvell {

// The path with the extension of its file-name part replaced by ext, or
// ext appended after a point when the file name has none.
std::string ReplaceFileExt(std::string_view ext, std::string_view path);
// True when the file may be written: an existing file with the archive
// attribute and without the read-only one, or a missing file whose folder
// may be written (writing creates it). Otherwise an error box
// "\"PATH\" is a read only file, it cannot be updated" or
// "\"PATH\" is not an archive, it cannot be updated", and false.
bool CheckFileUpdatable(const std::string& path);

}  // namespace tarnvell
