#include "addin/model/FileUtils.h"

#include "addin/framework/MessageBoxes.h"
#include "platform/winapi/FileReplace.h"
#include "platform/winapi/WinApi.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace tarnvell {

namespace {

constexpr std::string_view FolderSeparators = "\\:/";

// The folder that holds path: what stands before its last separator, the
// root for a file in it, the current folder for a bare name.
std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of(FolderSeparators);
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

bool FolderWritable(const std::string& path) {
    win::DWORD a = win::GetFileAttributes(FolderOf(path).c_str());
    return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY) && !(a & win::FILE_ATTRIBUTE_READONLY);
}

}  // namespace

std::string ReplaceFileExt(std::string_view ext, std::string_view path) {
    size_t nameStart = path.find_last_of(FolderSeparators);
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = path.find_last_of('.');
    std::string result;
    if (dot != std::string_view::npos && dot >= nameStart)
        result = std::string(path.substr(0, dot + 1));
    else
        result = std::string(path) + ".";
    result += ext;
    return result;
}

bool CheckFileUpdatable(const std::string& path) {
    win::DWORD a = win::GetFileAttributes(path.c_str());
    // A rule file deleted while the board is open is written again, not
    // refused as read-only.
    if (a == win::INVALID_FILE_ATTRIBUTES && FolderWritable(path)) return true;
    if (a & win::FILE_ATTRIBUTE_ARCHIVE) {
        if (!(a & win::FILE_ATTRIBUTE_READONLY)) return true;
        ShowErrorMessage("\"" + path + "\" is a read only file, it cannot be updated");
        return false;
    }
    ShowErrorMessage("\"" + path + "\" is not an archive, it cannot be updated");
    return false;
}

bool WriteTextFile(const std::string& path, std::string_view text) {
    if (win::files::ReplaceFileContents(path, text).Ok()) return true;
    ShowErrorMessage("Unable to write to " + path);
    return false;
}

void TTextReport::Open(const std::string& path, bool append) {
    Close();
    path_ = path;
    text_.clear();
    unreadable_ = false;
    open_ = true;
    if (!append) return;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return;  // a new report
    // A previous text that cannot be read whole is not replaced by a part;
    // what is no regular file is not replaced at all.
    unreadable_ = true;
    if (!S_ISREG(st.st_mode)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    if (in && all << in.rdbuf()) {
        text_ = all.str();
        unreadable_ = false;
    } else if (in && st.st_size == 0) {
        unreadable_ = false;  // an empty file gives no characters to copy
    }
}

void TTextReport::Line(std::string_view text) {
    if (!open_) return;
    text_ += text;
    text_ += "\r\n";
}

bool TTextReport::Close() {
    if (!open_) return true;
    open_ = false;
    std::string text;
    text.swap(text_);
    if (unreadable_) {
        ShowErrorMessage("Unable to write to " + path_);
        return false;
    }
    return WriteTextFile(path_, text);
}

}  // namespace tarnvell
