// A temporary folder of the test's own, removed with everything in it.
#pragma once

#include <string>

namespace testing_support {

// Made empty under the system's temporary folder with a name that begins
// with the prefix; removed, read-only entries too, when it goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tv-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Root() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Writes the file with exactly that text; its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace testing_support
