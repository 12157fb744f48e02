// Handles, kinds, iterators and the board's own fields.
#include "EditorHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>

using namespace testing_support;

namespace {

// Each test loads the board anew, and a load hands out new handles, so no handle may be kept from
// one test to the next.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = LoadBoard(SourcePath("examples/all-records.board"));
        ASSERT_NE(board, 0u);
        comps = Iterate(board, sdk::PcbKind_Component, 0, 0);
        // The tests pick components by position, so a wrong count has to stop here: after a fatal
        // failure in SetUp, GoogleTest skips the test body but still runs TearDown.
        ASSERT_EQ(comps.size(), 4u);
    }
    void TearDown() override { TrvStub_CloseBoard(board); }

    uint32_t board = 0;
    std::vector<uint32_t> comps;  // Q1, "", J1, X1
};

// Expects the handle of a net: the query's answer is not checked. The variables beside the name
// only give the other outputs somewhere to go.
std::string NetName(uint32_t net) {
    uint16_t v;
    sdk::TPcbString20 name;
    uint8_t b;
    int32_t color;
    PcbApi_QueryNet(1, net, &v, &name, &b, &color);
    return Text(name);
}

// Expects the handle of a class, for the same reason as NetName: a refused query would go
// unnoticed here.
std::string ClassName(uint32_t cls) {
    uint16_t v;
    uint8_t kind, super;
    sdk::TPcbString20 name;
    PcbApi_QueryClass(1, cls, &v, &kind, &super, &name);
    return Text(name);
}

}  // namespace

// Method 0 walks a collection of the board. The component without a designator still holds its
// place in the list, and names with a space or a # come through whole.
TEST_F(ObjectsTest, BoardCollectionsComeInFileOrder) {
    std::vector<std::string> nets, classes, designators;
    for (uint32_t n : Iterate(board, sdk::PcbKind_Net, 0, 0)) nets.push_back(NetName(n));
    for (uint32_t c : Iterate(board, sdk::PcbKind_Class, 0, 0)) classes.push_back(ClassName(c));
    for (uint32_t c : comps) designators.push_back(DesignatorOf(c));
    EXPECT_EQ(nets, (std::vector<std::string>{"GND", "VCC", "SIG A", "R#1"}));
    EXPECT_EQ(classes, (std::vector<std::string>{"All Nets", "PowerRails", "Memory", "Pads", "Empty"}));
    EXPECT_EQ(designators, (std::vector<std::string>{"Q1", "", "J1", "X1"}));
    // The layer does not filter board collections.
    EXPECT_EQ(Iterate(board, sdk::PcbKind_Net, 0, 28).size(), 4u);
}

// Method 1 gives the primitives that lie directly on the board. Layer 0 stands for no filter: the
// 3 tracks found with it are the 2 on layer 28 and the 1 on layer 1.
TEST_F(ObjectsTest, FreePrimitivesByKindAndLayer) {
    struct Case {
        int32_t kind, layer;
        size_t count;
    };
    // The last two rows expect nothing for different reasons: this board has texts in its
    // components but no free ones, and a net is no primitive, so method 1 does not find it
    // although method 0 does.
    const Case cases[] = {
        {sdk::PcbKind_Pad, 0, 2},   {sdk::PcbKind_Pad, 34, 1},  {sdk::PcbKind_Pad, 1, 1},
        {sdk::PcbKind_Track, 0, 3}, {sdk::PcbKind_Track, 28, 2}, {sdk::PcbKind_Track, 1, 1},
        {sdk::PcbKind_Arc, 0, 2},   {sdk::PcbKind_Arc, 28, 1},   {sdk::PcbKind_Arc, 16, 1},
        {sdk::PcbKind_Fill, 0, 2},  {sdk::PcbKind_Fill, 28, 1},  {sdk::PcbKind_Text, 0, 0},
        {sdk::PcbKind_Net, 0, 0},
    };
    for (const Case& c : cases) {
        auto found = Iterate(board, c.kind, 1, c.layer);
        EXPECT_EQ(found.size(), c.count) << "kind " << c.kind << " layer " << c.layer;
        for (uint32_t h : found) EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(h), c.kind);
    }
    // Free primitives belong to no component.
    uint16_t f, v;
    uint8_t layer, fb;
    // comp starts at 99 so that the 0 expected below can only come from the query.
    uint32_t net, comp = 99;
    // The filter leaves the one free track on layer 1. at() throws when the list is empty, where
    // [] would read past its end.
    uint32_t track = Iterate(board, sdk::PcbKind_Track, 1, 1).at(0);
    EXPECT_EQ(PcbApi_QueryPrimitive(1, track, &f, &v, &layer, &net, &comp, &fb), 1);
    EXPECT_EQ(comp, 0u);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(NetName(net), "VCC");
}

// Method 2 gives the primitives of one component. The filter goes by the layer a primitive has on
// the placed component, which is why Q1 has 3 pads on layer 16 and none on layer 1.
TEST_F(ObjectsTest, ComponentPrimitivesWithTheLayerOfTheirSide) {
    uint32_t q1 = comps[0];  // SOT on the bottom: its top pads lie on layer 16
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Pad, 2, 0).size(), 3u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Pad, 2, 16).size(), 3u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Pad, 2, 1).size(), 0u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Track, 2, 0).size(), 1u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Track, 2, 18).size(), 1u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Arc, 2, 0).size(), 1u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Text, 2, 0).size(), 2u);
    EXPECT_EQ(Iterate(q1, sdk::PcbKind_Fill, 2, 0).size(), 0u);
    uint32_t j1 = comps[2];  // through-hole pads on the multi-layer and layer 2
    EXPECT_EQ(Iterate(j1, sdk::PcbKind_Pad, 2, 34).size(), 1u);
    EXPECT_EQ(Iterate(j1, sdk::PcbKind_Pad, 2, 2).size(), 1u);
    // X1 has no pads. That gives an empty list, just as a wrong container does, so emptiness alone
    // does not tell the two apart.
    EXPECT_EQ(Iterate(comps[3], sdk::PcbKind_Pad, 2, 0).size(), 0u);
    // Every primitive names its component.
    for (uint32_t pad : Iterate(q1, sdk::PcbKind_Pad, 2, 0)) {
        PadFields p;
        // Stops at a refused query, since the fields would then still hold their defaults and the
        // comparison below would say nothing.
        ASSERT_EQ(p.Query(pad), 1);
        EXPECT_EQ(p.component, q1);
    }
}

TEST_F(ObjectsTest, AWrongContainerOrMethodGivesAnEmptyIteration) {
    EXPECT_TRUE(Iterate(comps[0], sdk::PcbKind_Pad, 1, 0).empty());    // method 1 wants the board
    EXPECT_TRUE(Iterate(board, sdk::PcbKind_Pad, 2, 0).empty());       // method 2 wants a component
    EXPECT_TRUE(Iterate(12345678, sdk::PcbKind_Net, 0, 0).empty());    // no such object
    EXPECT_TRUE(Iterate(board, sdk::PcbKind_Component, 7, 0).empty());  // no such method
    // Only the low byte of kind, method and layer counts.
    EXPECT_EQ(Iterate(board, 0x100 | sdk::PcbKind_Net, 0x200, 0x300).size(), 4u);
}

// An iterator keeps one position: GetFirstObject sets it back to the start, so the second round
// repeats the first. Once destroyed, its handle gives 0 like the end of a walk, and destroying it
// again answers 0 instead of 1.
TEST_F(ObjectsTest, FirstObjectStartsAgainAndADestroyedIteratorGivesNothing) {
    uint32_t it = PcbApi_CreateIterator(board, sdk::PcbKind_Net, 0, 0);
    ASSERT_NE(it, 0u);
    uint32_t first = PcbApi_GetFirstObject(it);
    uint32_t second = PcbApi_GetNextObject(it);
    EXPECT_NE(first, second);
    EXPECT_EQ(PcbApi_GetFirstObject(it), first);
    EXPECT_EQ(PcbApi_GetNextObject(it), second);
    EXPECT_EQ(PcbApi_DestroyIterator(it), 1);
    EXPECT_EQ(PcbApi_GetNextObject(it), 0u);
    EXPECT_EQ(PcbApi_DestroyIterator(it), 0);
}

TEST_F(ObjectsTest, EveryObjectHasItsOwnHandleAndKind) {
    // The set starts with the board's handle, so an object sharing it fails like any other
    // duplicate: insert() then reports false in second.
    std::set<uint32_t> handles = {board};
    auto add = [&](const std::vector<uint32_t>& hs, int32_t kind) {
        for (uint32_t h : hs) {
            EXPECT_NE(h, 0u);
            EXPECT_TRUE(handles.insert(h).second) << h;
            EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(h), kind);
        }
    };
    add(Iterate(board, sdk::PcbKind_Net, 0, 0), sdk::PcbKind_Net);
    add(comps, sdk::PcbKind_Component);
    add(Iterate(board, sdk::PcbKind_Class, 0, 0), sdk::PcbKind_Class);
    // A primitive is found either free through method 1 or in its component through method 2, so
    // both walks are needed to reach them all. The 9 free ones are 2 pads, 3 tracks, 2 arcs and 2
    // fills.
    for (int32_t kind : {sdk::PcbKind_Pad, sdk::PcbKind_Track, sdk::PcbKind_Arc, sdk::PcbKind_Fill}) {
        add(Iterate(board, kind, 1, 0), kind);
        for (uint32_t c : comps) add(Iterate(c, kind, 2, 0), kind);
    }
    for (uint32_t c : comps) add(Iterate(c, sdk::PcbKind_Text, 2, 0), sdk::PcbKind_Text);
    // The board, 4 nets, 4 components, 5 classes, 9 free primitives, 8 pads,
    // 3 tracks and 2 arcs of components, 8 component texts.
    EXPECT_EQ(handles.size(), 44u);
    // The board answers 0, the same as an unknown handle, so this call cannot tell whether a board
    // handle is still valid.
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(board), 0);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(0), 0);
    // A std::set is sorted, so rbegin() is the largest handle gathered here, and a million more
    // lies beyond them all.
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(*handles.rbegin() + 1000000), 0);

    uint32_t cls = Iterate(board, sdk::PcbKind_Class, 0, 0).at(0);
    // The switch adds bit 7 to the kind: 13 + 128 = 141. Code that compares the answer with
    // PcbKind_Class has to mask that bit first. Switching it off brings back the plain 13.
    TrvStub_SetObjectIdHighBit(cls, 1);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(cls), 141);
    TrvStub_SetObjectIdHighBit(cls, 0);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(cls), 13);
}

TEST_F(ObjectsTest, QueriesOfAnotherKindOrAnUnknownHandleChangeNothing) {
    PadFields p;
    // 77, and below it 55 and 9, are marks that no query here would give by chance: if they
    // survive, the refused call wrote nothing.
    p.x = 77;
    EXPECT_EQ(p.Query(comps[0]), 0);
    EXPECT_EQ(p.Query(0), 0);
    EXPECT_EQ(p.x, 77);
    ComponentFields c;
    c.x = 55;
    EXPECT_EQ(c.Query(1, Iterate(board, sdk::PcbKind_Net, 0, 0)[0]), 0);
    EXPECT_EQ(c.x, 55);
    uint8_t bits = 9;
    PcbApi_GetObjectBitField2(1, 0, &bits);
    EXPECT_EQ(bits, 9);
    // With a valid handle the same call does write, turning the 9 into 0. Without this step the
    // check before it would also pass for a function that never writes.
    PcbApi_GetObjectBitField2(1, comps[0], &bits);
    EXPECT_EQ(bits, 0);
}

TEST_F(ObjectsTest, TheBoardReportsItsFileOriginUnitsAndPlanes) {
    int32_t v1 = 1, v2 = 1, v3 = 1, ox = 0, oy = 0;
    sdk::TPcbString255 file;
    // unit starts at 1 because 0 is the expected answer. Starting at 0, a query that left it alone
    // would pass.
    uint8_t b1 = 1, unit = 1, b2 = 1;
    ASSERT_EQ(PcbApi_QueryBoard(1, board, &v1, &file, &b1, &ox, &oy, &v2, &v3, &unit, &b2), 1);
    EXPECT_EQ(Text(file), SourcePath("examples/all-records.board"));
    EXPECT_EQ(ox, 100000);
    EXPECT_EQ(oy, 200000);
    EXPECT_EQ(unit, 0);  // metric
    sdk::TPcbString255 planes[4];
    // The last two planes have no net. The old text shows that the query empties their strings and
    // does not skip them.
    for (auto& p : planes) sdk::SetPcbString(p, "old");
    ASSERT_EQ(PcbApi_QueryBoardInternalPlaneNets(1, board, &planes[0], &planes[1], &planes[2], &planes[3]), 1);
    EXPECT_EQ(Text(planes[0]), "GND");
    EXPECT_EQ(Text(planes[1]), "VCC");
    EXPECT_EQ(Text(planes[2]), "");
    EXPECT_EQ(Text(planes[3]), "");
    int32_t g[12];
    // Filled with 5 so that the zeros below prove all twelve outputs were written.
    std::fill(std::begin(g), std::end(g), 5);
    EXPECT_EQ(PcbApi_QueryBoardGrids(1, board, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], &g[9],
                                     &g[10], &g[11]),
              1);
    for (int32_t x : g) EXPECT_EQ(x, 0);
    char name[8];
    // The answer is the full length of the name even when the buffer is too small. Of the 8 bytes,
    // 7 take characters and the last the terminating zero, so a caller can compare the answer with
    // its buffer to notice a cut. Without a board the answer is -1.
    EXPECT_EQ(TrvStub_GetBoardFileName(board, name, sizeof name),
              static_cast<int32_t>(SourcePath("examples/all-records.board").size()));
    EXPECT_EQ(std::string(name).size(), 7u);
    EXPECT_EQ(TrvStub_GetBoardFileName(0, name, sizeof name), -1);
}

TEST_F(ObjectsTest, ALongFileNameIsCutToItsField) {
    TempFolder t;
    // The length is split between folder and file because file systems commonly limit a single
    // name to 255 bytes. 200 + 1 + 100 + 6 is already 307 before the temporary folder's own path.
    std::string dir = t.Path(std::string(200, 'd'));
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    std::string path = dir + "/" + std::string(100, 'f') + ".board";
    // Write() wants a name relative to the temporary folder, so the folder's path and its slash
    // are cut off again. The single word board is enough for the loader.
    uint32_t b = LoadBoard(t.Write(path.substr(t.Path("").size()), "board\n"));
    ASSERT_NE(b, 0u);
    sdk::TPcbString255 file;
    int32_t v, ox, oy;
    uint8_t b1, unit;
    // v and b1 each serve several outputs, since only the file name matters here.
    PcbApi_QueryBoard(1, b, &v, &file, &b1, &ox, &oy, &v, &v, &unit, &b1);
    EXPECT_EQ(file.Length, 255);
    EXPECT_EQ(Text(file), path.substr(0, 255));
    TrvStub_CloseBoard(b);
}

// Runs without the fixture, so it has to close the boards it loads itself.
TEST(CurrentBoard, ALoadMakesItCurrentAndClosingRetiresEveryHandle) {
    uint32_t a = LoadBoard(SourcePath("examples/minimal.board"));
    uint32_t b = LoadBoard(SourcePath("examples/minimal.board"));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), b);
    EXPECT_EQ(TrvStub_SetCurrentBoard(a), 1);
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), a);
    // A refused switch leaves the current board as it was and does not clear it.
    EXPECT_EQ(TrvStub_SetCurrentBoard(999999999), 0);
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), a);

    uint32_t comp = Iterate(a, sdk::PcbKind_Component, 0, 0).at(0);
    uint32_t it = PcbApi_CreateIterator(a, sdk::PcbKind_Net, 0, 0);
    EXPECT_EQ(TrvStub_CloseBoard(a), 1);
    // Closing the current board leaves none current: b is still open but does not move up.
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), 0u);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(comp), 0);
    // The iterator was made before the close and ends with its board, so a handle kept too long
    // gives 0.
    EXPECT_EQ(PcbApi_GetFirstObject(it), 0u);
    ComponentFields c;
    EXPECT_EQ(c.Query(1, comp), 0);
    EXPECT_EQ(TrvStub_CloseBoard(a), 0);

    // Loaded again, the same file has new handles.
    uint32_t again = LoadBoard(SourcePath("examples/minimal.board"));
    EXPECT_NE(again, a);
    EXPECT_NE(Iterate(again, sdk::PcbKind_Component, 0, 0).at(0), comp);
    // b was loaded from the same file as a, yet closing a left its objects alone.
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(Iterate(b, sdk::PcbKind_Component, 0, 0).at(0)), 9);
    TrvStub_CloseBoard(b);
    TrvStub_CloseBoard(again);
}
