// Replacing a file's whole content safely, for every module that writes
// files the user keeps (boards, settings, reports).
//
// Contract: the path's symbolic links are followed and their target is the
// file written; a target that exists and is not a regular file, or that is
// write-protected, is refused and left alone. Otherwise the data goes to a
// temporary file of a unique name beside the target, which then takes the
// target's place in one rename: a failure at any step leaves the previous
// file whole and removes the temporary one. A replaced file keeps its
// permission bits; a new one gets 0666 less the process's umask.
#pragma once

#include <string>
#include <string_view>

namespace win::files {

enum class ReplaceStatus { Replaced, NotRegular, WriteProtected, Failed };

struct ReplaceResult {
    ReplaceStatus status = ReplaceStatus::Failed;
    int error = 0;       // errno of a failure
    std::string target;  // the file meant, its links followed
    bool Ok() const { return status == ReplaceStatus::Replaced; }
    // "is not a regular file", "is write-protected" or the system's text
    // of the failure.
    std::string Reason() const;
};

// The file that path names with every symbolic link followed, a link whose
// target does not exist yet included; false (errno ELOOP) for a chain of
// links that does not end.
bool FollowLinks(const std::string& path, std::string& target);

ReplaceResult ReplaceFileContents(const std::string& path, std::string_view data);

}  // namespace win::files
