// The temporary folder of the tests.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

// Makes a folder with a unique name, writes files into it and deletes it with its contents at the
// end. An empty path_ means that the folder could not be made; the constructor reports that and
// the destructor then does nothing.
TempFolder::TempFolder(const std::string& prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in the buffer itself, so templ holds the real name
    // afterwards.
    path_ = mkdtemp(templ.data()) ? templ : std::string();
    EXPECT_FALSE(path_.empty()) << "no temporary folder for " << prefix;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    // With an error code these calls report failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    // A test may have taken the write permission away: give it back first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    std::string p = Path(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    EXPECT_TRUE(out.good()) << p;
    return p;
}

}  // namespace testing_support
