// INI files under the Windows profile rules.
#include "platform/vcl/IniFiles.h"

#include "platform/winapi/WinApi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace vcl;

namespace {

// Checks TIniFile against real files in a temporary folder, which SetUp also makes the Windows
// folder so that bare names resolve into it. Put writes raw text without going through the objects
// under test, and Get reads the bytes back unchanged, so line ends and layout can be compared
// exactly. The tests go from lookup and number rules, through the place of written keys, to
// sharing, failure, links and batches. Reads follow the file's present state, and writes reach the
// disk at once unless a batch is open.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.Root();
        win::Stub_SetWindowsDirectory(dir);
    }
    // The stream is a temporary that ends with the statement, so the text is flushed and the file
    // closed before a test goes on.
    void Put(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::string Get(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing_support::TempFolder temp{"tv-ini"};
    std::string dir;
};

TEST_F(IniFileTest, ABareNameLiesInTheWindowsFolder) {
    TIniFile ini("Settings.INI");
    EXPECT_EQ(ini.FileName(), dir + "/Settings.INI");
    TIniFile abs("/somewhere/else.ini");
    EXPECT_EQ(abs.FileName(), "/somewhere/else.ini");
}

TEST_F(IniFileTest, ReadsWithDefaultsAndCaseBlindNames) {
    // Back stands in two sections whose names differ only in case. The first one answers with
    // 0x00FF00, its spaces trimmed, and the 99 of the second isn't returned.
    Put("a.ini",
        "; comment\n[Colors]\nBack = 0x00FF00 \nFront=$10\nneg=-12\nwrapped=0xFFFFFFFF\nempty=\nbad=12abc\n"
        "big=2147483648\n[colors]\nBack=99\n[Other]\nflag=2\nno=0\nword=yes\n");
    TIniFile ini("a.ini");
    struct Case {
        const char *section, *key;
        int32_t def, expect;
    } ints[] = {
        {"COLORS", "back", -1, 0x00FF00},  // first section and key win
        {"Colors", "Front", -1, 16},        {"Colors", "neg", 0, -12},
        {"Colors", "wrapped", 0, -1},       {"Colors", "empty", 5, 5},
        {"Colors", "bad", 5, 5},            {"Colors", "big", 5, 5},
        {"Colors", "missing", 7, 7},        {"Missing", "back", 8, 8},
    };
    // Hex values may fill 32 bits and are then taken as signed, so 0xFFFFFFFF is -1. Decimal
    // 2147483648 is one past the largest int32_t and gives the default, as do an empty value and
    // 12abc, which isn't read as 12.
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.def), c.expect) << c.key;
    EXPECT_EQ(ini.ReadString("Colors", "empty", "def"), "") << "present but empty is not the default";
    EXPECT_EQ(ini.ReadString("Colors", "nokey", "def"), "def");
    // A number need not be 1 to count as true: 2 does as well.
    EXPECT_TRUE(ini.ReadBool("other", "flag", false));
    EXPECT_FALSE(ini.ReadBool("other", "no", true));
    EXPECT_TRUE(ini.ReadBool("other", "word", true));
    TIniFile none("missing.ini");
    EXPECT_EQ(none.ReadString("a", "b", "dflt"), "dflt");
}

TEST_F(IniFileTest, LongValuesAreCutTo255) {
    // The value is 300 characters long; the 45 past the limit are dropped without an error.
    Put("l.ini", "[S]\nk=" + std::string(300, 'v') + "\n");
    EXPECT_EQ(TIniFile("l.ini").ReadString("S", "k", "").size(), 255u);
}

TEST_F(IniFileTest, WritesReplaceInPlaceAndAppendWhereTheyBelong) {
    Put("w.ini", "top comment\n[A]\nx=1\ny=2\n\n; about B\n[B]\nz=3\n");
    TIniFile ini("w.ini");
    ini.WriteString("a", "Y", "20");  // replaced where it stands, its spelling kept
    ini.WriteInteger("A", "new", -5);  // after the last key of A
    ini.WriteBool("C", "flag", true);  // a new section at the end
    // The file came in with bare \n, and a write gives \r\n to the untouched lines too. The new
    // key goes before the blank line that closes section A, so the comment about B stays next to
    // B.
    EXPECT_EQ(Get("w.ini"),
              "top comment\r\n[A]\r\nx=1\r\ny=20\r\nnew=-5\r\n\r\n; about B\r\n[B]\r\nz=3\r\n[C]\r\nflag=1\r\n");
}

TEST_F(IniFileTest, AnErasedSectionWrittenAgainMovesToTheEnd) {
    Put("e.ini", "[A]\na=1\n[B]\nb=1\n[C]\nc=1\n");
    TIniFile ini("e.ini");
    // Erasing drops the header with the keys, so the place between A and C is lost. The next write
    // starts the section anew, spelled as in that write, and its keys stand in the order written.
    ini.EraseSection("b");
    ini.WriteString("B", "second", "2");
    ini.WriteString("B", "first", "1");
    EXPECT_EQ(Get("e.ini"), "[A]\r\na=1\r\n[C]\r\nc=1\r\n[B]\r\nsecond=2\r\nfirst=1\r\n");
    TStringList keys;
    ini.ReadSection("b", keys);
    ASSERT_EQ(keys.Count(), 2);
    EXPECT_EQ(keys.Strings(0), "second");
    ini.EraseSection("NoSuch");  // nothing to do, no error
}

TEST_F(IniFileTest, ObjectsOnOneFileSeeEachOthersWrites) {
    TIniFile one("shared.ini");
    TIniFile two("shared.ini");
    // After this read, two has already looked for the key, so the 42 below can't come from a first
    // load.
    EXPECT_EQ(two.ReadInteger("S", "k", 0), 0);
    one.WriteInteger("S", "k", 42);
    EXPECT_EQ(two.ReadInteger("S", "k", 0), 42);
    // a change made behind the objects' backs is seen too
    Put("shared.ini", "[S]\nk=43\n");
    EXPECT_EQ(one.ReadInteger("S", "k", 0), 43);
}

TEST_F(IniFileTest, AFailedWriteNamesThePathAndKeepsEarlierWrites) {
    TIniFile ini("ro.ini");
    ini.WriteString("S", "kept", "1");
    chmod((dir + "/ro.ini").c_str(), 0444);
    try {
        ini.WriteString("S", "lost", "2");
        FAIL() << "the write went through";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir + "/ro.ini");
    }
    EXPECT_EQ(ini.ReadString("S", "kept", ""), "1");
    // The refused value isn't kept in memory either: a read after the failure gives what the file
    // holds.
    EXPECT_EQ(ini.ReadString("S", "lost", "none"), "none");
    TIniFile nofolder("/nonexistent-folder/x.ini");
    EXPECT_THROW(nofolder.WriteString("S", "k", "v"), EIniFileException);
}

// A settings file reached through a link is the link's target: the link
// stays, the target is written and keeps its mode, nothing else is left in
// the folder; what is no regular file is neither read nor replaced.
TEST_F(IniFileTest, WritesGoThroughLinksAndLeaveWhatIsNoFile) {
    Put("real.ini", "[S]\na=1\n");
    chmod((dir + "/real.ini").c_str(), 0640);
    // The link's target is a relative name, which the system resolves from the link's own folder.
    ASSERT_EQ(symlink("real.ini", (dir + "/link.ini").c_str()), 0);
    TIniFile ini("link.ini");
    ini.WriteString("S", "b", "2");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat((dir + "/link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Get("real.ini"), "[S]\r\na=1\r\nb=2\r\n");
    ASSERT_EQ(stat((dir + "/real.ini").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, still the 0640 set above and
    // not those of a newly made file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_EQ(mkfifo((dir + "/fifo.ini").c_str(), 0644), 0);
    TIniFile fifo("fifo.ini");
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    EXPECT_EQ(fifo.ReadString("S", "a", "default"), "default") << "read without waiting for a writer";
    EXPECT_THROW(fifo.WriteString("S", "a", "1"), EIniFileException);
    ASSERT_EQ(lstat((dir + "/fifo.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The three entries are real.ini, link.ini and fifo.ini; -A also lists names that begin with a
    // dot.
    EXPECT_EQ(std::system(("test $(ls -A " + dir + " | wc -l) -eq 3").c_str()), 0) << "no temporary file is left";
}

TEST_F(IniFileTest, ABatchOfWritesReachesTheFileInOneWrite) {
    Put("b.ini", "; created\n[First]\na=1\n; note\n[Last]\nz=9\n");
    TIniFile ini("b.ini"), other("b.ini");
    ini.BeginUpdate();
    ini.BeginUpdate();
    ini.WriteString("First", "b", "2");  // shifts the section after it
    // The line "; note" stands above the header of Last and so belongs to First. It survives the
    // erase, and b=2 is placed before it, right after the last key of First.
    ini.EraseSection("Last");
    ini.WriteString("Last", "y", "8");
    ini.WriteInteger("last", "x", -7);
    ini.WriteString("New", "k", "v");
    ini.WriteString("First", "a", "one");
    EXPECT_EQ(other.ReadString("first", "B", ""), "2") << "every object reads the batch at once";
    EXPECT_EQ(other.ReadInteger("Last", "x", 0), -7);
    ini.EndUpdate();
    EXPECT_EQ(Get("b.ini"), "; created\n[First]\na=1\n; note\n[Last]\nz=9\n") << "nothing written before the last end";
    ini.EndUpdate();
    EXPECT_EQ(Get("b.ini"), "; created\r\n[First]\r\na=one\r\nb=2\r\n; note\r\n[Last]\r\ny=8\r\nx=-7\r\n[New]\r\nk=v\r\n");
    ini.WriteString("Last", "w", "6");
    EXPECT_EQ(TIniFile("b.ini").ReadString("LAST", "w", ""), "6") << "writes go straight to the file again";

    chmod((dir + "/b.ini").c_str(), 0444);
    const std::string before = Get("b.ini");
    ini.BeginUpdate();
    // This write doesn't fail although the file is read-only: inside a batch the disk is left
    // alone until the last EndUpdate, and the exception comes from there.
    ini.WriteString("First", "c", "3");
    EXPECT_THROW(
        {
            try {
                ini.EndUpdate();
            } catch (const EIniFileException& e) {
                EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir + "/b.ini");
                // Thrown on so that EXPECT_THROW still sees the exception once its text has been
                // checked.
                throw;
            }
        },
        EIniFileException);
    EXPECT_EQ(Get("b.ini"), before);
    EXPECT_EQ(ini.ReadString("First", "c", "none"), "none") << "the image follows the file again";
}

}  // namespace
