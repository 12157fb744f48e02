// Board files: what is written reads back the same, and every bad line is
// refused with its file, line and what was expected, loading nothing.
#include "EditorHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

using namespace testing_support;

namespace {

// The file without its comment lines: the written form of the board.
std::string WithoutCommentLines(const std::string& text) {
    // Only lines with # in the first column are dropped. Blank lines stay, and so does a comment
    // after a record, so the rest of the text must already have the saved form. Each kept line
    // gets a newline, even a last line that had none.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.empty() || line[0] != '#') out += line + "\n";
    return out;
}

// Returns the net handles in the order the board iterates them, which the tests use as the order
// of definition.
std::vector<uint32_t> Nets(uint32_t board) { return Iterate(board, sdk::PcbKind_Net, 0, 0); }

std::string NetName(uint32_t net) {
    uint16_t v;
    sdk::TPcbString20 name;
    uint8_t b;
    int32_t color;
    // The call fills all of its outputs, so variables are needed for each, though only the name is
    // used.
    PcbApi_QueryNet(1, net, &v, &name, &b, &color);
    return Text(name);
}

}  // namespace

// Holds the example files to the exact spacing, order and number format of the writer. An example
// that loads well but is laid out differently fails here.
TEST(BoardFile, EveryExampleIsSavedInTheFormItWasWritten) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("examples"))) {
        if (entry.path().extension() != ".board") continue;
        ++seen;
        std::string path = entry.path().string();
        std::string error;
        uint32_t b = LoadBoard(path, &error);
        // Stops at the first board that does not load, since the lines below need a valid handle.
        ASSERT_NE(b, 0u) << error;
        EXPECT_EQ(SavedText(b), WithoutCommentLines(ReadFile(path))) << path;
        TrvStub_CloseBoard(b);
    }
    // Without a lower limit the test would pass on an empty folder, because the loop would then
    // check nothing.
    EXPECT_GE(seen, 3);
}

// Saving, loading and saving again must give the same text. The example holds all kinds of
// records, so a field that the writer or the reader loses shows up as a difference.
TEST(BoardFile, ASavedBoardLoadsAsTheSameBoard) {
    TempFolder t;
    uint32_t a = LoadBoard(SourcePath("examples/all-records.board"));
    ASSERT_NE(a, 0u);
    std::string first = SavedText(a);
    uint32_t b = LoadBoard(t.Write("again.board", first));
    ASSERT_NE(b, 0u);
    EXPECT_EQ(SavedText(b), first);
    // The same objects in the same order, with new handles.
    EXPECT_EQ(Nets(a).size(), Nets(b).size());
    // Both boards are open at once, so their objects cannot share handles. A handle is therefore
    // no way to recognise the same net in two boards.
    EXPECT_NE(Nets(a), Nets(b));
    TrvStub_CloseBoard(a);
    TrvStub_CloseBoard(b);
}

TEST(BoardFile, OptionsInAnyOrderAndDefaultsAreWrittenInTheFixedForm) {
    TempFolder t;
    // The input mixes line ends with and without a carriage return, a tab as indent, options in
    // unusual order and values equal to their defaults. A # starts a comment only where a word
    // could start, so the net R#1 keeps its name while "# a comment" is dropped.
    uint32_t b = LoadBoard(t.Write("any.board",
                                   "board\r\n"
                                   "units imperial\r\n"
                                   "net A color 255 # a comment\r\n"
                                   "net R#1\r\n"
                                   "footprint F pattern F\n"
                                   "\tpad 1 0 0 layer multi top rect 20 20 hole 10 rot 450 bottom rect 20 20\n"
                                   "  track 0 0 10 0 layer topoverlay\n"
                                   "end\n"
                                   "comp \"U 1\" F at 5 6 comment \"\" side top rot -90\n"
                                   "  net @1 R#1\n"
                                   "end\n"
                                   "track 0 0 1 1 layer keepout\n"));
    ASSERT_NE(b, 0u);
    // Angles are brought into one turn: 450 becomes 90 and -90 becomes 270. Values that say
    // nothing new are left out, such as a pattern equal to the footprint's name, a bottom shape
    // equal to the top one, an empty comment or the side top. Pad @1 is written by its name
    // because that name is unique in the footprint, the track on the keepout layer becomes a
    // keepout record, and the origin is written although the input has none.
    EXPECT_EQ(SavedText(b),
              "board\norigin 0 0\nunits imperial\n\n"
              "net A color 0x0000FF\nnet R#1\n\n"
              "footprint F\n  pad 1 0 0 rot 90 hole 10 top rect 20 20\n  track 0 0 10 0\nend\n\n"
              "comp \"U 1\" F at 5 6 rot 270\n  net 1 R#1\nend\n\n"
              "keepout track 0 0 1 1\n");
    TrvStub_CloseBoard(b);
}

TEST(BoardFile, QuotedTextsHoldAnyByteButTheQuote) {
    TempFolder t;
    // A blank, a #, a tab and a byte above 127: each would end the word, start a comment or fall
    // outside ASCII if the name were not quoted.
    std::string name = "A # \t\xE9";
    uint32_t b = LoadBoard(t.Write("q.board", "board\nnet \"" + name + "\"\nnet \"\"\n"));
    ASSERT_NE(b, 0u);
    auto nets = Nets(b);
    ASSERT_EQ(nets.size(), 2u);
    EXPECT_EQ(NetName(nets[0]), name);
    // An empty name is allowed. It has to be saved as a pair of quotes, since without them the
    // record would have no name at all.
    EXPECT_EQ(NetName(nets[1]), "");
    EXPECT_NE(SavedText(b).find("net \"" + name + "\"\nnet \"\"\n"), std::string::npos);
    TrvStub_CloseBoard(b);
}

// One file that must be refused: its whole text, the line the message has to name and a part of
// the message.
struct BadCase {
    std::string text;
    int line;
    // Searched for anywhere in the message, so a row may give only the telling part of a long
    // text.
    const char* expected;
};

// Lines 2 and up of the footprint and component cases share this start.
#define TV_FOOTPRINT "board\nnet A\nfootprint F\n  pad 1 0 0 top rect 1 1\n  pad X 0 0 top rect 1 1\n  pad X 0 0 top rect 1 1\nend\n"

const BadCase BadCases[] = {
    {"", 1, "expected \"board\" as the first record, found the end of the file"},
    {"# only a comment\n\n", 2, "expected \"board\" as the first record, found the end of the file"},
    {"net A\n", 1, "expected \"board\" as the first record, found \"net\""},
    {"board extra\n", 1, "expected the end of the line after \"board\", found \"extra\""},
    {"board\nboard\n", 2, "\"board\" is given twice"},
    {"board\norigin 1\n", 2, "expected the origin's y, found the end of the line"},
    {"board\norigin 1 x\n", 2, "expected the origin's y (a whole number from -2147483648 to 2147483647), found \"x\""},
    {"board\norigin 1 2147483648\n", 2, "expected the origin's y (a whole number"},
    {"board\norigin 1 \"2\"\n", 2, "expected the origin's y (a whole number"},
    {"board\norigin 0 0\norigin 0 0\n", 3, "\"origin\" is given twice, first at line 2"},
    {"board\nunits feet\n", 2, "expected imperial or metric, found \"feet\""},
    {"board\nplanes\n", 2, "expected the name of a plane net, found the end of the line"},
    {"board\nplanes A B C D E\n", 2, "expected at most 4 plane nets, found \"E\""},
    {"board\nnet ABCDEFGHIJKLMNOPQRSTU\n", 2,
     "expected a net name of at most 20 characters, found \"ABCDEFGHIJKLMNOPQRSTU\" (21 characters)"},
    {"board\nnet A\nnet A\n", 3, "net \"A\" is defined twice, first at line 2"},
    {"board\nnet A colour 5\n", 2, "expected color, or the end of the line, found \"colour\""},
    {"board\nnet A color -1\n", 2, "expected the net's colour (0 to 0xFFFFFFFF), found \"-1\""},
    {"board\nnet A color 0x100000000\n", 2, "expected the net's colour"},
    {"board\nnet \"A\n", 2, "expected a closing quote before the end of the line"},
    {"board\nnet \"A\"B\n", 2, "expected a blank after the closing quote, found \"B\""},
    {"board\nfootprint F\n  pad 12345 0 0 top rect 1 1\nend\n", 3,
     "expected a pad name of at most 4 characters, found \"12345\" (5 characters)"},
    {"board\nfootprint F\n  pad 1 0 0\nend\n", 3, "expected \"top\" and the pad's top shape and sizes"},
    {"board\nfootprint F\n  pad 1 0 0 top square 1 1\nend\n", 3,
     "expected the pad's top shape (none, round, rect, octagon or 0 to 255), found \"square\""},
    {"board\nfootprint F\n  pad 1 0 0 top rect -1 1\nend\n", 3,
     "expected the pad's top x size (a whole number from 0 to 2147483647), found \"-1\""},
    {"board\nfootprint F\n  pad 1 0 0 top rect 1\nend\n", 3, "expected the pad's top y size, found the end of the line"},
    {"board\nfootprint F\n  pad 1 0 0 rot 1 rot 2 top rect 1 1\nend\n", 3, "\"rot\" is given twice"},
    {"board\nfootprint F\n  pad 1 0 0 rot inf top rect 1 1\nend\n", 3,
     "expected the pad's rotation (a number of degrees), found \"inf\""},
    {"board\nfootprint F\n  pad 1 0 0 top rect 1 1 layer 0\nend\n", 3, "expected the pad's layer (top, bottom"},
    {"board\nnet A\nfootprint F\n  pad 1 0 0 top rect 1 1 net A\nend\n", 4,
     "expected rot, hole, layer, top, inner, bottom, or the end of the line, found \"net\""},
    {"board\nfootprint F\n  fill 0 0 1 1\nend\n", 3,
     "expected pad, track, arc or end in footprint \"F\" begun at line 2, found \"fill\""},
    {"board\nfootprint F\n  track 0 0 1\nend\n", 3, "expected the track's y2, found the end of the line"},
    {"board\nfootprint F\n  arc 0 0 -5 0 90\nend\n", 3, "expected the arc's radius (a whole number from 0"},
    {"board\nfootprint F\n  pad 1 0 0 top rect 1 1\n", 2, "footprint \"F\" is not closed: expected \"end\""},
    {"board\nfootprint F\nend extra\n", 3, "expected the end of the line after \"end\", found \"extra\""},
    {"board\nfootprint F\nend\nfootprint F\nend\n", 4, "footprint \"F\" is defined twice, first at line 2"},
    {"board\nfootprint F pattern\nend\n", 2, "expected the footprint's pattern, found the end of the line"},
    {"board\nfootprint F pattern " + std::string(251, 'P') + "\nend\n", 2,
     "expected the footprint's pattern of at most 250 characters"},
    {"board\ncomp U1 F at 0 0\nend\n", 2,
     "unknown footprint \"F\": a footprint is defined before the components that use it"},
    {TV_FOOTPRINT "comp U1 F 0 0\nend\n", 8, "expected \"at\" and the component's position, found \"0\""},
    {TV_FOOTPRINT "comp U1 F at 0 0 side left\nend\n", 8,
     "expected top or bottom for the component's side, found \"left\""},
    {TV_FOOTPRINT "comp U1 F at 0 0 fixed fixed\nend\n", 8, "\"fixed\" is given twice"},
    {TV_FOOTPRINT "comp U1 F at 0 0 comment " + std::string(255, 'c') + "\nend\n", 8, "expected the component's comment of at most 254 characters"},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  net 2 A\nend\n", 9, "expected a pad of footprint \"F\", found \"2\""},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  net @4 A\nend\n", 9,
     "expected a pad of footprint \"F\", which has 3 pads, found \"@4\""},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  net X A\nend\n", 9,
     "footprint \"F\" has 2 pads named \"X\": expected the pad's number instead, as @2"},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  net 1 B\nend\n", 9, "unknown net \"B\": a net is defined before it is used"},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  net 1 A\n  net @1 A\nend\n", 10,
     "pad @1 of component \"U1\" already has net \"A\""},
    {TV_FOOTPRINT "comp U1 F at 0 0\n  pad 1 0 0 top rect 1 1\nend\n", 9,
     "expected net or end in component \"U1\" begun at line 8, found \"pad\""},
    {TV_FOOTPRINT "comp U1 F at 0 0\n", 8, "component \"U1\" is not closed: expected \"end\" before the end of the file"},
    {"board\nend\n", 2, "\"end\" without a footprint or component to close"},
    {"board\nvia 0 0 10\n", 2, "expected a record (origin, units, planes, net, footprint, comp, pad, track, arc, fill, "
                               "keepout or class), found \"via\""},
    {"board\n\"net\" A\n", 2, "expected a record (origin"},
    {"board\npad 1 0 0 top rect 1 1 net B\n", 2, "unknown net \"B\""},
    {"board\nkeepout pad 0 0\n", 2, "expected track, arc or fill after \"keepout\", found \"pad\""},
    {"board\nkeepout track 0 0 1 1 layer top\n", 2, "expected width, or the end of the line, found \"layer\""},
    {"board\nkeepout fill 0 0 1 1 net A\n", 2, "expected rot, or the end of the line, found \"net\""},
    {"board\nclass C things\n", 2, "expected nets, comps or kind and a number for the class's members, found \"things\""},
    {"board\nclass C kind 300\n", 2, "expected the class's member kind (0 to 255), found \"300\""},
    {"board\nclass C nets extra\n", 2, "expected super, members or the end of the line, found \"extra\""},
    {"board\nclass ABCDEFGHIJKLMNOPQRSTU nets\n", 2, "expected a class name of at most 20 characters"},
    {"board\nclass C nets members " + std::string(256, 'M') + "\n", 2,
     "expected a member name of at most 255 characters"},
    // A CR that is not the line's last byte: the writer could not write it.
    {"board\nnet \"A\rB\"\n", 2, "expected a text without a carriage return, found one after \"A\""},
    {"board\nnet A\rB\r\n", 2, "expected a text without a carriage return, found one after \"A\""},
    {"board\nnet A\nclass C nets members X\rY\n", 3, "expected a text without a carriage return, found one after \"X\""},
};

// A good board stays open throughout, so that a failed load can be caught changing it or taking
// its place as the current board.
TEST(BoardFile, EveryBadLineIsRefusedWithItsLineAndNothingIsLoaded) {
    TempFolder t;
    uint32_t good = LoadBoard(SourcePath("examples/minimal.board"));
    ASSERT_NE(good, 0u);
    auto goodNets = Nets(good);
    int n = 0;
    for (const BadCase& c : BadCases) {
        // Each case gets its own file name, so the path in a message tells which row failed.
        std::string path = t.Write("bad" + std::to_string(++n) + ".board", c.text);
        std::string error;
        EXPECT_EQ(LoadBoard(path, &error), 0u) << c.text;
        // The message must begin with path, line and colon, in that order; the comparison covers
        // just this start, and the wording is checked separately.
        std::string start = path + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.substr(0, start.size()), start) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error << "\n  expected: " << c.expected;
        // A refused file must not leave a half-built board behind as the current one.
        EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), good);
    }
    // Comparing handles, not only names, shows that the good board's nets are still the same
    // objects.
    EXPECT_EQ(Nets(good), goodNets);
    TrvStub_CloseBoard(good);
}

// When nothing could be read there is no line to point at, so the message has only the path and
// the reason.
TEST(BoardFile, AFileThatCannotBeReadIsNamed) {
    TempFolder t;
    std::string error;
    EXPECT_EQ(LoadBoard(t.Path("missing.board"), &error), 0u);
    EXPECT_EQ(error, t.Path("missing.board") + ": cannot be read: No such file or directory");
    // The empty name makes the path of the temporary folder itself, which exists but holds no text
    // to read.
    EXPECT_EQ(LoadBoard(t.Path(""), &error), 0u);
    EXPECT_NE(error.find("cannot be read: it is a folder"), std::string::npos) << error;
}

// Two failures at different points: a destination whose folder does not exist, and a handle that
// is not the loaded board's. In the second case the destination is writable, so the old text
// survives only if the board is looked up before the file is touched.
TEST(BoardFile, AFailedSaveKeepsTheOldFile) {
    TempFolder t;
    uint32_t b = LoadBoard(SourcePath("examples/all-records.board"));
    ASSERT_NE(b, 0u);
    char err[512] = {};
    std::string nowhere = t.Path("no/such/folder.board");
    EXPECT_EQ(TrvStub_SaveBoard(b, nowhere.c_str(), err, sizeof err), 0);
    EXPECT_EQ(std::string(err), nowhere + ": cannot be written: No such file or directory");
    std::string target = t.Write("kept.board", "old");
    EXPECT_EQ(TrvStub_SaveBoard(12345, target.c_str(), err, sizeof err), 0);
    EXPECT_EQ(ReadFile(target), "old");
    TrvStub_CloseBoard(b);
}

// What a save does to what the path names: a link's target is written, a
// file keeps its mode, a user's file beside it is left alone; a target that
// is no regular file or is write-protected is refused and left as it was.
TEST(BoardFile, ASaveWritesThroughLinksAndRefusesWhatIsNoWritableFile) {
    TempFolder t;
    uint32_t b = LoadBoard(SourcePath("examples/minimal.board"));
    ASSERT_NE(b, 0u);
    const std::string saved = SavedText(b);
    char err[512] = {};
    auto save = [&](const std::string& path) {
        // Clears the previous message, so that a failure printed by a later check does not show an
        // older error.
        err[0] = 0;
        return TrvStub_SaveBoard(b, path.c_str(), err, sizeof err);
    };

    // Builds chain.board -> links/link.board -> ../target.board. A relative link counts from the
    // folder that holds the link, so the last step leads out of links to target.board; resolving
    // it from any other folder would miss the file.
    const std::string target = t.Write("target.board", "old");
    std::filesystem::create_directory(t.Path("links"));
    std::filesystem::create_symlink("../target.board", t.Path("links/link.board"));
    std::filesystem::create_symlink(t.Path("links/link.board"), t.Path("chain.board"));
    ASSERT_EQ(save(t.Path("chain.board")), 1) << err;
    // Both links must still be links. Putting a new file in place of the path as given would turn
    // chain.board into a plain file and leave the target with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(t.Path("chain.board")));
    EXPECT_TRUE(std::filesystem::is_symlink(t.Path("links/link.board")));
    EXPECT_EQ(ReadFile(target), saved);

    // The link's target does not exist yet. The save must create new.board where the link points,
    // not fail and not replace the link.
    std::filesystem::create_symlink("new.board", t.Path("dangling.board"));
    ASSERT_EQ(save(t.Path("dangling.board")), 1) << err;
    EXPECT_EQ(ReadFile(t.Path("new.board")), saved);

    // Mode 0640 differs from what a new file usually gets, so a save that writes a new file and
    // swaps it in has to carry the mode over.
    const std::string shared = t.Write("shared.board", "old");
    std::filesystem::permissions(shared, std::filesystem::perms(0640));
    // This name is one a save might pick for its own temporary file. It belongs to the user here,
    // so its text must come through unchanged.
    const std::string users = t.Write("shared.board.saving", "the user's");
    ASSERT_EQ(save(shared), 1) << err;
    EXPECT_EQ(std::filesystem::status(shared).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(ReadFile(users), "the user's");
    int files = 0;
    // The four are target.board, new.board, shared.board and shared.board.saving. is_regular_file
    // follows links, so links have to be excluded explicitly or chain.board and dangling.board
    // would count as well.
    for (const auto& e : std::filesystem::directory_iterator(t.Path(""))) files += e.is_regular_file() && !e.is_symlink() ? 1 : 0;
    EXPECT_EQ(files, 4) << "no temporary file is left";

    const std::string fifo = t.Path("fifo.board");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The type of the target must be checked before it is opened: opening a FIFO for writing
    // normally waits for a reader, and the test would hang.
    EXPECT_EQ(save(fifo), 0);
    EXPECT_EQ(std::string(err), fifo + ": is not a regular file, it is not replaced");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // A folder is refused with the same message as the FIFO.
    EXPECT_EQ(save(t.Path("links")), 0);
    EXPECT_EQ(std::string(err), t.Path("links") + ": is not a regular file, it is not replaced");

    const std::string locked = t.Write("locked.board", "old");
    // Replacing a file by renaming depends on the permissions of its folder, not on the file's own
    // mode. The mode therefore has to be checked explicitly, or a read-only file would be replaced
    // all the same.
    std::filesystem::permissions(locked, std::filesystem::perms(0444));
    EXPECT_EQ(save(locked), 0);
    EXPECT_EQ(std::string(err), locked + ": is write-protected, it is not replaced");
    EXPECT_EQ(ReadFile(locked), "old");
    EXPECT_EQ(std::filesystem::status(locked).permissions(), std::filesystem::perms(0444));
    TrvStub_CloseBoard(b);
}
