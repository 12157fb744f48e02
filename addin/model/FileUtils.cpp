#include "addin/model/FileUtils.h"

#include "addin/framework/MessageBoxes.h"
#include "platform/winapi/WinApi.h"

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

}  // namespace tarnvell
