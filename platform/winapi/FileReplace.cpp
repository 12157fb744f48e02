/*
 * Resolves a path to the file it finally names, checks that file, and swaps new content in through
 * a temporary one. ReplaceFileContents drives the steps: FollowLinks fixes the target, WriteAll
 * fills the temporary file, and rename makes it visible. The result starts out as Failed, so an
 * early return on a system error only has to set the error number.
 */
#include "platform/winapi/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace win::files {

namespace {

constexpr int MaxLinks = 40;  // as the system's own path resolution

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// umask reports the mask only while setting one, hence the second call to put it back. A mask of
// 022 gives 0644.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string ReplaceResult::Reason() const {
    switch (status) {
        case ReplaceStatus::Replaced: return {};
        case ReplaceStatus::NotRegular: return "is not a regular file";
        case ReplaceStatus::WriteProtected: return "is write-protected";
        case ReplaceStatus::Failed: break;
    }
    return std::strerror(error);
}

bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    // The last pass sees where the 40th link led, so 40 links resolve and a 41st ends in ELOOP.
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        // A link's size can be reported as 0, hence the 255. readlink adds no terminator, so n
        // alone gives the length.
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0) return true;  // gone meanwhile: the path as it stands
        std::string link(buffer.data(), static_cast<size_t>(n));
        // A relative link counts from the link's own folder: /a/b pointing to c/d gives /a/c/d.
        target = !link.empty() && link[0] == '/' ? link : FolderOf(target) + link;
    }
    errno = ELOOP;
    return false;
}

ReplaceResult ReplaceFileContents(const std::string& path, std::string_view data) {
    ReplaceResult r;
    if (!FollowLinks(path, r.target)) {
        r.error = errno;
        return r;
    }
    struct stat st {};
    const bool exists = stat(r.target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        r.status = ReplaceStatus::NotRegular;
        return r;
    }
    // The permission bits also count for a user whom the system lets write
    // anything.
    if (exists && (access(r.target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        r.status = ReplaceStatus::WriteProtected;
        return r;
    }
    // Beside the target means on the same file system, which rename needs.
    std::string temp = r.target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)!fchown(fd, st.st_uid, st.st_gid);  // kept where the system allows it
    ok = ok && WriteAll(fd, data);
    // Saved before close and unlink, which can overwrite errno.
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), r.target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        r.error = error;
        return r;
    }
    r.status = ReplaceStatus::Replaced;
    return r;
}

}  // namespace win::files
