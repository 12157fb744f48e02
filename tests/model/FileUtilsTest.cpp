// File-name helpers and the check that a file may be updated.
#include "addin/model/FileUtils.h"

#include "platform/winapi/WinApi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tarnvell;

namespace {

// Only a dot after the last separator starts an extension, so the one in "My.Boards" is left alone
// and "cpu" gains ".tec". Of several dots the last counts, and a trailing dot is not doubled. The
// new extension is passed first and without its dot.
TEST(FileNames, ExtensionOfTheFileNamePartIsReplaced) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\Boards\\cpu.pcb", "tec", "C:\\Boards\\cpu.tec"},
        {"C:\\Boards\\cpu.pcb", "rep", "C:\\Boards\\cpu.rep"},
        {"C:\\My.Boards\\cpu", "tec", "C:\\My.Boards\\cpu.tec"},
        {"C:\\Boards\\cpu.rev2.pcb", "tec", "C:\\Boards\\cpu.rev2.tec"},
        {"C:cpu", "tec", "C:cpu.tec"},
        {"/home/u/boards/cpu.pcb", "tec", "/home/u/boards/cpu.tec"},
        {"/home/u/my.boards/cpu", "tec", "/home/u/my.boards/cpu.tec"},
        {"/home/u/my.boards/cpu.rev2.pcb", "xls", "/home/u/my.boards/cpu.rev2.xls"},
        {"relative/cpu.", "tec", "relative/cpu.tec"},
        {"cpu", "tec", "cpu.tec"},
        {"", "tec", ".tec"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceFileExt(c.ext, c.path), c.expected) << c.path;
}

// The path grows from 257 to 261 characters, past the 260 of the Windows MAX_PATH, so a fixed
// buffer of that size would cut it.
TEST(FileNames, LongPathsAreKeptWhole) {
    std::string folder = "/" + std::string(250, 'f') + "/";
    std::string path = folder + "board";
    EXPECT_EQ(ReplaceFileExt("tec", path), folder + "board.tec");
}

// Catches message boxes while it is in scope and answers each with OK, so no test waits for a
// user. The handler holds this object's address, so the destructor must unregister it, and the
// object must not be copied or moved.
class RecordedBoxes {
public:
    RecordedBoxes() {
        win::Stub_SetMessageBoxHandler([this](const win::MessageBoxInfo& i) {
            boxes.push_back(i);
            return win::IDOK;
        });
    }
    ~RecordedBoxes() { win::Stub_SetMessageBoxHandler(nullptr); }
    std::vector<win::MessageBoxInfo> boxes;
};

class Updatable : public ::testing::Test {
protected:
    void SetUp() override { dir = temp.Root(); }
    std::string Make(const std::string& name, mode_t mode) {
        std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is written before
        // chmod can take away write permission. Using chmod also makes the mode independent of the
        // umask.
        std::ofstream(path) << "[Preferences]\n";
        chmod(path.c_str(), mode);
        return path;
    }
    testing_support::TempFolder temp{"tv-model"};
    std::string dir;
};

TEST_F(Updatable, AWritableFileMayBeUpdated) {
    RecordedBoxes rec;
    EXPECT_TRUE(CheckFileUpdatable(Make("cpu.tec", 0644)));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Updatable, AReadOnlyFileIsRefusedByName) {
    RecordedBoxes rec;
    std::string path = Make("cpu.tec", 0444);
    EXPECT_FALSE(CheckFileUpdatable(path));
    // An assertion that ends the test, since boxes[0] below would be out of range if no box had
    // been shown.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].caption, "Qon/Client Error");
    EXPECT_EQ(rec.boxes[0].text, "\"" + path + "\" is a read only file, it cannot be updated");
}

// The .tec name does not help a folder: it is refused with a text of its own, not the read-only
// one.
TEST_F(Updatable, AFolderIsNotAnArchive) {
    RecordedBoxes rec;
    std::string path = dir + "/sub.tec";
    std::filesystem::create_directory(path);
    EXPECT_FALSE(CheckFileUpdatable(path));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "\"" + path + "\" is not an archive, it cannot be updated");
}

TEST_F(Updatable, AMissingFileInAWritableFolderMayBeCreated) {
    RecordedBoxes rec;
    EXPECT_TRUE(CheckFileUpdatable(dir + "/deleted.tec"));
    EXPECT_TRUE(rec.boxes.empty());
}

// With no parent folder the file could not be created either. The answer is the read-only message,
// although nothing exists at that path.
TEST_F(Updatable, AMissingFileInAMissingFolderIsRefusedAsReadOnly) {
    RecordedBoxes rec;
    std::string path = dir + "/gone/cpu.tec";
    EXPECT_FALSE(CheckFileUpdatable(path));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "\"" + path + "\" is a read only file, it cannot be updated");
}

}  // namespace
