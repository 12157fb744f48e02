// What the fuzz programs share: a folder of the process's own for inputs
// that the code under test reads from files, and the report of a broken
// promise, which ends the run so that libFuzzer keeps the input.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// Made on first use, removed at exit. Its name is never freed, since the
// removal runs after the destructors of static objects.
inline const std::string& Folder() {
    static const std::string* folder = [] {
        std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/tv-fuzz-XXXXXX");
        if (!mkdtemp(tmpl.data())) Fail("cannot make a folder for the inputs");
        auto* kept = new std::string(tmpl);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return kept;
    }();
    return *folder;
}

// Gives the file a time stamp of its own, so that a reader which keeps a
// file's image until the file changes sees each version, however fast
// they come.
inline void Restamp(const std::string& path) {
    static long long stamps = 0;
    ++stamps;
    const timespec stamp[2] = {{stamps, 0}, {stamps, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), stamp, 0) != 0) Fail("cannot stamp " + path);
}

// Writes the input to the file, stamped.
inline void WriteInput(const std::string& path, std::string_view data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size()) Fail("cannot write " + path);
    if (std::fclose(f) != 0) Fail("cannot write " + path);
    Restamp(path);
}

}  // namespace fuzz
