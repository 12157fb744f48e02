#include "platform/winapi/WinApi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace win {

namespace {

std::string& WindowsFolder() {
    // HOME is read once, on first use; later changes to it have no effect.
    static std::string folder = [] {
        const char* home = std::getenv("HOME");
        return std::string(home && *home ? home : "/tmp") + "/.config/tervanic";
    }();
    return folder;
}

}  // namespace

// On Linux: read-only is "the user may not write it"; a regular file is archive; a missing one is every bit.
DWORD GetFileAttributes(const char* path) {
    struct stat st {};
    if (!path || stat(path, &st) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISREG(st.st_mode)) attr |= FILE_ATTRIBUTE_ARCHIVE;
    // A file without any write bit is read-only even for the superuser, who
    // may write everything.
    if (access(path, W_OK) != 0 || !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attr |= FILE_ATTRIBUTE_READONLY;
    return attr;
}

// The folder that the host or a test names, which stands for the system's own Windows folder.
UINT GetWindowsDirectory(char* buffer, UINT size) {
    const std::string& f = WindowsFolder();
    // A short buffer gets the size needed with the terminator, success the length without it: for
    // a folder of 10 characters, size 10 returns 11 and size 11 returns 10.
    if (!buffer || size <= f.size()) return static_cast<UINT>(f.size() + 1);
    std::memcpy(buffer, f.c_str(), f.size() + 1);
    return static_cast<UINT>(f.size());
}

void Stub_SetWindowsDirectory(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    WindowsFolder() = f;
}

}  // namespace win
