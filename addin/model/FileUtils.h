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

// Replaces the file with the text (win::files::ReplaceFileContents: links
// followed, a temporary file beside it renamed over it). On failure the
// error box "Unable to write to " + path, the previous file whole, false.
bool WriteTextFile(const std::string& path, std::string_view text);

// A report file written whole when it is closed: its lines gather in
// memory, after the file's previous text when it is opened for appending,
// and Close writes them with WriteTextFile.
class TTextReport {
public:
    void Open(const std::string& path, bool append);
    bool IsOpen() const { return open_; }
    const std::string& Path() const { return path_; }
    // One line ended by CR LF; nothing when the report is not open.
    void Line(std::string_view text);
    // Writes the report and closes it; false, after the box, when it could
    // not be written. Nothing happens when it is not open.
    bool Close();

private:
    std::string path_;
    std::string text_;
    bool open_ = false;
    bool unreadable_ = false;  // its previous text could not be read
};

}  // namespace tarnvell
