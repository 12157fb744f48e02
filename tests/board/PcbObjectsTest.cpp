// Wrappers of the editor's objects: each kind read through its query in the
// editor's field order, names and texts, class members, the board's query
// sequence, texts the editor gives with a length beyond their field, and
// the per-layer sizes of pads and vias.
#include "tests/support/PcbEditorHarness.h"

#include "addin/board/PcbBoard.h"
#include "addin/board/PcbObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::ExamplePath;
using testing_support::LoadedEditor;
using testing_support::SlotOverride;

namespace {

// The handles come back in the order the iterator gives them. The tests pick objects by position,
// such as nets[2] or classes[1], so they depend on the order of the objects in the example board.
std::vector<uint32_t> Objects(uint32_t container, int32_t kind, int32_t method, int32_t layer = 0) {
    std::vector<uint32_t> r;
    ForEachHostObject(container, kind, method, layer, [&](uint32_t h) { r.push_back(h); });
    return r;
}

// Gives null when the object is of another class, which is how the tests check the class chosen
// for a handle. The pointer is borrowed: it is valid only while the unique_ptr passed in keeps its
// object.
template <class T>
T* As(const std::unique_ptr<TPCBObject>& o) {
    return dynamic_cast<T*>(o.get());
}

std::vector<std::string> MemberNames(const TPCBObjectClass& c) {
    std::vector<std::string> r;
    for (int i = 0; i < c.Members.Count(); ++i) r.push_back(c.Members.Strings(i));
    return r;
}

}  // namespace

TEST(PcbObjects, EachKindWrapsAsItsClassReadInTheEditorsFieldOrder) {
    LoadedEditor editor;
    uint32_t board = editor.Load(ExamplePath("all-records.board"));

    // Net handles are kept for the whole test, because the pads and the track below are checked
    // against nets[0] and nets[1] by handle and not by name.
    std::vector<uint32_t> nets = Objects(board, sdk::PcbKind_Net, sdk::PcbIterate_Board);
    ASSERT_EQ(nets.size(), 4u);
    auto gnd = CreatePcbObjectFromHandle(nets[0]);
    ASSERT_NE(As<TPcbNet>(gnd), nullptr);
    EXPECT_EQ(gnd->GetKind(), sdk::PcbKind_Net);
    EXPECT_EQ(gnd->GetName(), "GND");
    EXPECT_EQ(As<TPcbNet>(gnd)->Color, 0x008000);
    EXPECT_EQ(CreatePcbObjectFromHandle(nets[2])->GetName(), "SIG A");

    std::vector<uint32_t> comps = Objects(board, sdk::PcbKind_Component, sdk::PcbIterate_Board);
    ASSERT_EQ(comps.size(), 4u);
    auto q1 = CreatePcbObjectFromHandle(comps[0]);
    auto* c = As<TPcbComponent>(q1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), "Q1");
    EXPECT_EQ(c->PatternName(), "SOT23");
    EXPECT_EQ(c->Layer, sdk::PcbLayer_Bottom);
    EXPECT_TRUE(c->OnBottom());
    EXPECT_EQ(c->Movable(), 0);  // fixed
    EXPECT_EQ(c->Rotation, 90.0);
    // The comment is a text object of its own, and the component holds just its handle. The link
    // runs both ways: the text wrapped below names comps[0] as its component.
    EXPECT_EQ(GetPcbObjectText(c->CommentHandle), "BC847");
    auto comment = CreatePcbObjectFromHandle(c->CommentHandle);
    ASSERT_NE(As<TPcbText>(comment), nullptr);
    EXPECT_EQ(comment->GetComponentHandle(), comps[0]);
    EXPECT_EQ(CreatePcbObjectFromHandle(comps[1])->GetName(), "");  // an empty designator
    // The temporary wrapper lives until the end of the full expression, so the borrowed pointer is
    // still valid when Rotation is read. Storing that pointer for a later line would leave it
    // dangling.
    EXPECT_EQ(As<TPcbComponent>(CreatePcbObjectFromHandle(comps[1]))->Rotation, 90.5);

    // Q1's pads on the bottom side: the editor reports them turned and mirrored.
    std::vector<uint32_t> pads = Objects(comps[0], sdk::PcbKind_Pad, sdk::PcbIterate_Component);
    ASSERT_EQ(pads.size(), 3u);
    // The typed read is used where the kind is already known from the iteration, while
    // CreatePcbObjectFromHandle has to ask the editor for the kind first.
    auto p1 = ReadPcbObject<TPcbPad>(pads[0]);
    EXPECT_EQ(p1->GetName(), "1");
    EXPECT_EQ(p1->GetComponentHandle(), comps[0]);
    EXPECT_EQ(p1->GetNetHandle(), nets[0]);
    EXPECT_EQ(p1->Layer, sdk::PcbLayer_Bottom);
    // Mirroring turns (-10000, -20000) into (-10000, 20000), and the quarter turn maps (x, y) to
    // (-y, x), which gives (-20000, -10000). Doing the two steps in the other order would give
    // (20000, 10000).
    EXPECT_EQ(p1->X, -20000);  // local (-10000, -20000) mirrored in y, turned by 90
    EXPECT_EQ(p1->Y, -10000);
    EXPECT_EQ(p1->BotXSize, 40000);
    EXPECT_EQ(p1->BotYSize, 20000);
    EXPECT_EQ(p1->BotShape, sdk::PcbShape_Rectangle);
    EXPECT_EQ(p1->HoleSize, 0);
    EXPECT_EQ(p1->GetRotation(), 90.0);
    auto p3 = ReadPcbObject<TPcbPad>(pads[2]);
    EXPECT_EQ(p3->GetNetHandle(), nets[1]);
    EXPECT_EQ(p3->BotShape, 5);

    auto track = CreatePcbObjectFromHandle(Objects(board, sdk::PcbKind_Track, sdk::PcbIterate_Free)[0]);
    ASSERT_NE(As<TPcbTrack>(track), nullptr);
    EXPECT_EQ(track->GetX2(), 900000);
    EXPECT_EQ(track->GetWidth(), 2000);
    EXPECT_EQ(track->GetNetHandle(), nets[1]);
    auto arc = CreatePcbObjectFromHandle(Objects(board, sdk::PcbKind_Arc, sdk::PcbIterate_Free)[0]);
    ASSERT_NE(As<TPcbArc>(arc), nullptr);
    EXPECT_EQ(As<TPcbArc>(arc)->Radius, 5000);
    EXPECT_EQ(As<TPcbArc>(arc)->StartAngle, 45.0);
    EXPECT_EQ(arc->GetLayer(), sdk::PcbLayer_Bottom);
    auto fill = CreatePcbObjectFromHandle(Objects(board, sdk::PcbKind_Fill, sdk::PcbIterate_Free)[0]);
    ASSERT_NE(As<TPcbFill>(fill), nullptr);
    EXPECT_EQ(fill->GetRotation(), 45.0);
    EXPECT_EQ(fill->GetY2(), 10000);

    std::vector<uint32_t> classes = Objects(board, sdk::PcbKind_Class, sdk::PcbIterate_Board);
    ASSERT_EQ(classes.size(), 5u);
    auto all = CreatePcbObjectFromHandle(classes[0]);
    auto* cls = As<TPCBObjectClass>(all);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetName(), "All Nets");
    EXPECT_EQ(cls->MemberKind, sdk::PcbKind_Net);
    EXPECT_EQ(cls->SuperClass, 1);
    // Members holds names and not handles. The list is the class's own and is not filled from the
    // board's nets: it has two entries here, while the board has four nets.
    EXPECT_EQ(MemberNames(*cls), (std::vector<std::string>{"GND", "VCC"}));
    auto memory = CreatePcbObjectFromHandle(classes[2]);
    EXPECT_EQ(As<TPCBObjectClass>(memory)->MemberKind, sdk::PcbKind_Component);

    // Kind 141: bit 7 set, low bits 13.
    auto fail = reinterpret_cast<host::TTrvStub_SetObjectIdHighBit>(
        win::GetProcAddress(editor.module, "TrvStub_SetObjectIdHighBit"));
    // Setting the bit turns the class's kind 13 into 13 + 128 = 141, the raw value that the
    // editor's function then reports.
    fail(classes[1], 1);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(classes[1]), 141);
    // The wrapper must be chosen as if the kind were 141 - 128 = 13. A factory that compared the
    // raw value with the known kinds would give null here.
    auto marked = CreatePcbObjectFromHandle(classes[1]);
    ASSERT_NE(As<TPCBObjectClass>(marked), nullptr);
    EXPECT_EQ(marked->GetName(), "PowerRails");

    EXPECT_EQ(CreatePcbObjectFromHandle(0), nullptr);
    EXPECT_EQ(CreatePcbObjectFromHandle(0xFFFFFF00u), nullptr);  // no such object: kind 0
}

TEST(PcbObjects, AWrapperStartsEmptyWithItsKind) {
    // A plain array lets each pair be built in place. A vector made from the same braces would
    // have to copy the pairs, and a unique_ptr cannot be copied.
    const std::pair<std::unique_ptr<TPCBObject>, int> kinds[] = {
        {std::make_unique<TPcbArc>(7), 1},        {std::make_unique<TPcbPad>(7), 2},
        {std::make_unique<TPcbVia>(7), 3},        {std::make_unique<TPcbTrack>(7), 4},
        {std::make_unique<TPcbText>(7), 5},       {std::make_unique<TPcbFill>(7), 6},
        {std::make_unique<TPcbFromTo>(7), 7},     {std::make_unique<TPcbNet>(7), 8},
        {std::make_unique<TPcbComponent>(7), 9},  {std::make_unique<TPcbPolygon>(7), 10},
        {std::make_unique<TPcbDimension>(7), 11}, {std::make_unique<TPcbCoordinate>(7), 12},
        {std::make_unique<TPCBObjectClass>(7), 13}, {std::make_unique<TPcbRule>(7), 14},
    };
    // No editor is loaded in this test, so the values come from the constructors alone. Query
    // reports 0 for each kind but 13: a class wrapper reports 1 even then, so its result does not
    // show that anything was read.
    for (const auto& [o, kind] : kinds) {
        EXPECT_EQ(o->GetKind(), kind);
        EXPECT_EQ(o->GetHandle(), 7u);
        EXPECT_EQ(o->GetX(), 0);
        EXPECT_EQ(o->GetFlags(), 0);
        EXPECT_EQ(o->GetLayer(), 0);
        EXPECT_EQ(o->GetNetHandle(), 0u);
        EXPECT_EQ(o->GetName(), "");
        // Without the editor a query changes nothing.
        EXPECT_EQ(o->Query(sdk::PcbQuery_Read), kind == 13 ? 1 : 0) << kind;
        EXPECT_EQ(o->GetX(), 0);
    }
    TPCBObjectClass cls(7);
    // A fresh class wrapper already has a member kind, net, so this value alone does not prove
    // that a class was read from the editor.
    EXPECT_EQ(cls.MemberKind, sdk::PcbKind_Net);
    EXPECT_EQ(cls.SuperClass, 0);
    EXPECT_EQ(cls.Members.Count(), 0);
}

namespace {

// Counts the calls that reach the replaced id query. Nothing resets it, so the check for 0 holds
// only while no earlier code has called CountingId.
int IdCalls = 0;
int32_t CountingId(uint32_t) {
    ++IdCalls;
    // Any handle is said to be a text, so a lookup of handle 0 that did go ahead would not stop at
    // an unknown kind.
    return sdk::PcbKind_Text;
}

}  // namespace

TEST(PcbObjects, TextsOfHandlesThatWrapAsNoTextAreEmpty) {
    LoadedEditor editor;
    uint32_t board = editor.Load(ExamplePath("all-records.board"));
    uint32_t comp = Objects(board, sdk::PcbKind_Component, sdk::PcbIterate_Board)[0];
    {
        // The braces limit the override to the two checks inside them. The lookups after the block
        // need the real kinds, since they depend on a net being told from a text.
        SlotOverride id(sdk::PcbApiFn_PcbApi_GetObjectIdFromObjectHandle, &CountingId);
        EXPECT_EQ(GetPcbObjectText(0), "");
        EXPECT_EQ(IdCalls, 0);  // handle 0 asks the editor nothing
    }
    uint32_t net = Objects(board, sdk::PcbKind_Net, sdk::PcbIterate_Board)[0];
    EXPECT_EQ(GetPcbObjectText(net), "");  // a net has no text
    EXPECT_EQ(GetPcbObjectText(0xFFFFFF00u), "");
    // The component is read while the editor can still answer, so DesignatorHandle is set before
    // the id query is taken away. GetName looks the text up again at each call: the same wrapper
    // gives "Q1" here and an empty name in the block below.
    auto c = ReadPcbObject<TPcbComponent>(comp);
    EXPECT_EQ(c->GetName(), "Q1");
    {
        // An editor that cannot say what a handle is: no wrapper, no text.
        SlotOverride id(sdk::PcbApiFn_PcbApi_GetObjectIdFromObjectHandle, nullptr);
        EXPECT_EQ(GetPcbObjectText(c->DesignatorHandle), "");
        EXPECT_EQ(c->GetName(), "");
    }
}

namespace {

// An editor that leaves every text's length byte at 255.
int32_t LongNet(int32_t, uint32_t, uint16_t*, sdk::TPcbString20* name, uint8_t*, int32_t*) {
    // All 20 characters are set and none is a terminating null, so neither the length byte nor the
    // content marks the end. Only the size of the field can stop the reader.
    std::memset(name->Chars, 'N', sizeof name->Chars);
    name->Length = 255;
    return 1;
}

int32_t LongPad(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, uint32_t*, uint8_t*, uint32_t*, int32_t*, int32_t*,
                int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, uint8_t*, uint8_t*, uint8_t*,
                sdk::TPcbString4* name, uint8_t*, uint8_t*, double*) {
    // Copies the four letters without the literal's closing null, so the field is full and
    // unterminated.
    std::memcpy(name->Chars, "ABCD", 4);
    name->Length = 255;
    return 1;
}

// The whole parameter list is kept, though only the pattern is used, because the wrapper passes
// its full set of fields to whatever function is in the slot. The fields left alone keep the
// wrapper's initial values.
int32_t LongComponent(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, uint8_t*, uint32_t*, uint32_t*,
                      sdk::TPcbString250* pattern, uint8_t*, uint8_t*, int32_t*, int32_t*, int32_t*, double*,
                      uint8_t*) {
    std::memset(pattern->Chars, 'P', sizeof pattern->Chars);
    pattern->Length = 255;
    return 1;
}

int32_t LongText(int32_t, uint32_t, uint16_t*, uint16_t*, uint8_t*, uint32_t*, uint8_t*, uint32_t*, int32_t*,
                 int32_t*, int32_t*, int32_t*, double*, uint8_t*, sdk::TPcbString254* text, int32_t*, int32_t*,
                 int32_t*) {
    std::memset(text->Chars, 'T', sizeof text->Chars);
    text->Length = 255;
    return 1;
}

}  // namespace

// Each reader must take the smaller of the length byte and the field's size: 255 is cut to 20, 4,
// 250 and 254 characters. No board is loaded; the replaced functions ignore the handle, so 1
// serves for all four.
TEST(PcbObjects, TextsAreReadWithinTheirFieldWhateverTheLengthByteSays) {
    SlotOverride net(sdk::PcbApiFn_PcbApi_QueryNet, &LongNet);
    SlotOverride pad(sdk::PcbApiFn_PcbApi_QueryPad, &LongPad);
    SlotOverride comp(sdk::PcbApiFn_PcbApi_QueryComponent, &LongComponent);
    SlotOverride text(sdk::PcbApiFn_PcbApi_QueryText, &LongText);
    EXPECT_EQ(ReadPcbObject<TPcbNet>(1)->GetName(), std::string(20, 'N'));
    EXPECT_EQ(ReadPcbObject<TPcbPad>(1)->GetName(), "ABCD");
    EXPECT_EQ(ReadPcbObject<TPcbComponent>(1)->PatternName(), std::string(250, 'P'));
    EXPECT_EQ(ReadPcbObject<TPcbText>(1)->GetText(), std::string(254, 'T'));
}

TEST(PcbObjects, AClassWriteReplacesTheHostsMembersInListOrder) {
    LoadedEditor editor;
    uint32_t board = editor.Load(ExamplePath("all-records.board"));
    uint32_t memory = Objects(board, sdk::PcbKind_Class, sdk::PcbIterate_Board)[2];

    auto cls = ReadPcbObject<TPCBObjectClass>(memory);
    EXPECT_EQ(MemberNames(*cls), (std::vector<std::string>{"Q1", "J1"}));
    cls->Query(sdk::PcbQuery_Read);  // a second read appends
    // Two members read twice make four, Q1 and J1 each being listed two times. Code that reads a
    // wrapper again must clear Members first, or a later write would send the duplicates to the
    // host.
    EXPECT_EQ(cls->Members.Count(), 4);

    // Drops the entries made by loading and reading, so that the comparison below sees the write
    // alone.
    editor.ClearLog();
    cls->Members.Clear();
    // The names are added out of alphabetical order on purpose of the check: U9 before A1 shows
    // that the write keeps the list's order and does not sort.
    cls->Members.Add("U9");
    cls->Members.Add("A1");
    sdk::SetPcbString(cls->Name, "Memory2");
    cls->Query(sdk::PcbQuery_Write);
    std::string h = std::to_string(memory);
    // The name is written first, then the host's members are removed, then the new ones are added
    // one by one. Adding before the removal would lose the new members, and leaving the removal
    // out would keep Q1 and J1.
    EXPECT_EQ(editor.Log(), (std::vector<std::string>{"QueryClass 0 " + h + " \"Memory2\"",
                                                      "RemoveAllMembersFromClass " + h,
                                                      "AddMemberToClass " + h + " \"U9\"",
                                                      "AddMemberToClass " + h + " \"A1\""}));
    // Read through a new wrapper, because a read into cls would append to the members it already
    // holds.
    EXPECT_EQ(MemberNames(*ReadPcbObject<TPCBObjectClass>(memory)), (std::vector<std::string>{"U9", "A1"}));

    // An empty member list empties the host class.
    cls->Members.Clear();
    cls->Query(sdk::PcbQuery_Write);
    EXPECT_EQ(ReadPcbObject<TPCBObjectClass>(memory)->Members.Count(), 0);
}

// ---------------------------------------------------------------- the board

TEST(PcbObjects, TheBoardWrapperReadsFileOriginUnitsAndPlanes) {
    LoadedEditor editor;
    std::string path = ExamplePath("all-records.board");
    uint32_t board = editor.Load(path);
    TPcbBoard b(board);
    EXPECT_EQ(b.Query(sdk::PcbQuery_Read), 1);
    EXPECT_EQ(b.GetFileName(), path);
    EXPECT_EQ(b.OriginX, 100000);
    EXPECT_EQ(b.OriginY, 200000);
    EXPECT_FALSE(b.Imperial());  // metric
    EXPECT_EQ(b.GetPlaneNet(0), "GND");
    EXPECT_EQ(b.GetPlaneNet(1), "VCC");
    // Index 2 is a plane without a net. The planes query has four names, so the valid indexes are
    // 0 to 3, and 4 must give an empty name instead of reading past them.
    EXPECT_EQ(b.GetPlaneNet(2), "");
    EXPECT_EQ(b.GetPlaneNet(4), "");
    EXPECT_EQ(b.LayerInfo[0].InUse, 1);

    // A board handle of 0 makes the query report 0 even with an editor loaded, and the file name
    // stays empty.
    TPcbBoard none(0);
    EXPECT_EQ(none.Query(sdk::PcbQuery_Read), 0);
    EXPECT_EQ(none.GetFileName(), "");
}

namespace {

// Shared by all the replaced board queries, which only append to it. A test must clear it before
// its query, or entries of an earlier run would come first.
std::vector<std::string> BoardCalls;

// An index of 0 is recorded as the bare word: 3 gives "layer3" but 0 gives "layer". A loop that
// wrongly started at 0 would therefore still show up as a differing entry.
void Record(const char* what, int32_t n = 0) { BoardCalls.push_back(n ? std::string(what) + std::to_string(n) : what); }

int32_t FakeBoard(int32_t, uint32_t, int32_t*, sdk::TPcbString255*, uint8_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                  uint8_t*, uint8_t*) {
    Record("board");
    // Differs from the 1 that the other replacements return, so the test can tell whose result the
    // wrapper passes on.
    return 7;
}
int32_t FakeLayerInfo(int32_t, uint32_t, int32_t layer, uint8_t*, uint8_t*, int32_t*) {
    Record("layer", layer);
    return 1;
}
// Serves two slots, the grids and the output options, as both take twelve integers. The record
// therefore shows two such calls but not which of them came first.
int32_t FakeTwelve(int32_t, uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                   int32_t*, int32_t*, int32_t*, int32_t*) {
    Record("twelve");
    return 1;
}
int32_t FakePlot(int32_t, uint32_t, int32_t layer, uint8_t*) {
    Record("plot", layer);
    return 1;
}
int32_t FakeFlip(int32_t, uint32_t, int32_t layer, uint8_t*) {
    Record("flip", layer);
    return 1;
}
int32_t FakeGerber(int32_t, uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                   int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                   int32_t*) {
    Record("gerber");
    return 1;
}
int32_t FakePrinter(int32_t, uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                    int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                    int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) {
    Record("printer");
    return 1;
}
int32_t FakePen(int32_t, uint32_t, int32_t pen, int32_t*, int32_t*) {
    Record("pen", pen);
    return 1;
}
int32_t FakeComposite(int32_t, uint32_t, int32_t layer, int32_t*, int32_t*, uint8_t*, int32_t*) {
    Record("composite", layer);
    return 1;
}
int32_t FakePlacer(int32_t, uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) {
    Record("placer");
    return 1;
}
int32_t FakePlanes(int32_t, uint32_t, sdk::TPcbString255*, sdk::TPcbString255*, sdk::TPcbString255*,
                   sdk::TPcbString255*) {
    Record("planes");
    return 1;
}
int32_t FakeChangeOrder(int32_t, uint32_t, int32_t*, int32_t*) {
    Record("eco");
    return 1;
}

}  // namespace

TEST(PcbObjects, TheBoardIsQueriedGroupByGroupInOneSequence) {
    using namespace sdk;
    // The overrides stay in place until the end of the test. They cover the whole sequence of the
    // board's query, so no editor has to be loaded.
    SlotOverride s1(PcbApiFn_PcbApi_QueryBoard, &FakeBoard);
    SlotOverride s2(PcbApiFn_PcbApi_QueryBoardLayerInfo, &FakeLayerInfo);
    SlotOverride s3(PcbApiFn_PcbApi_QueryBoardGrids, &FakeTwelve);
    SlotOverride s4(PcbApiFn_PcbApi_QueryBoardOutputOptions, &FakeTwelve);
    SlotOverride s5(PcbApiFn_PcbApi_QueryBoardOutputOptionsPlotLayers, &FakePlot);
    SlotOverride s6(PcbApiFn_PcbApi_QueryBoardOutputOptionsFlipLayers, &FakeFlip);
    SlotOverride s7(PcbApiFn_PcbApi_QueryBoardGerberOptions, &FakeGerber);
    SlotOverride s8(PcbApiFn_PcbApi_QueryBoardPrinterOptions, &FakePrinter);
    SlotOverride s9(PcbApiFn_PcbApi_QueryBoardPrinterOptionsPlotterPen, &FakePen);
    SlotOverride s10(PcbApiFn_PcbApi_QueryBoardPrinterOptionsCompositeLayer, &FakeComposite);
    SlotOverride s11(PcbApiFn_PcbApi_QueryBoardTervanicPlacerOptions, &FakePlacer);
    SlotOverride s12(PcbApiFn_PcbApi_QueryBoardInternalPlaneNets, &FakePlanes);
    SlotOverride s13(PcbApiFn_PcbApi_QueryBoardEngineeringChangeOrderOptions, &FakeChangeOrder);
    BoardCalls.clear();
    TPcbBoard b(5);
    EXPECT_EQ(b.Query(PcbQuery_Read), 7);  // the first call's result

    std::vector<std::string> expected{"board"};
    for (int l = 1; l <= 42; ++l) expected.push_back("layer" + std::to_string(l));
    expected.insert(expected.end(), {"twelve", "twelve"});
    // All the plot layers are asked before the first flip layer. One loop that asked both for each
    // layer would make the same number of calls but fail the comparison.
    for (int l = 1; l <= 53; ++l) expected.push_back("plot" + std::to_string(l));
    for (int l = 1; l <= 53; ++l) expected.push_back("flip" + std::to_string(l));
    expected.insert(expected.end(), {"gerber", "printer"});
    for (int p = 1; p <= 8; ++p) expected.push_back("pen" + std::to_string(p));
    for (int l = 1; l <= 42; ++l) expected.push_back("composite" + std::to_string(l));
    expected.insert(expected.end(), {"placer", "planes", "eco"});
    // The sum is 1 + 42 + 2 + 53 + 53 + 2 + 8 + 42 + 3 = 206. It checks the expected list itself,
    // so a wrong loop bound above is noticed apart from a wrong query.
    EXPECT_EQ(expected.size(), 206u);
    EXPECT_EQ(BoardCalls, expected);
}

// ---------------------------------------------------------------- per-layer sizes

namespace {

// The four values differ, so a size shows which rule was applied: a width of 600 becomes 700 with
// the solder mask, 640 with the paste mask and 660 with the plane clearance.
enum { SolderMask = 50, PasteMask = 20, PlaneClearance = 30, Relief = 70 };
// The connection code that the replaced pad query returns. It outlives a test, so a test that
// changes it has to set it back to 0.
int32_t PadConnection = 0;

// The rule handle carries the kind that was asked for: kind 13 gives rule 113. The replaced rule
// queries below recognise their own rule by this number.
uint32_t Rule(uint32_t, int32_t kind) { return 100 + kind; }
// Gives the real expansion only for rule 113 and -1 for any other. Asking for the wrong kind of
// rule thus shows in the size: 600 would become 598 and not 700.
int32_t Solder(int32_t, uint32_t rule, int32_t* v) {
    *v = rule == 113 ? SolderMask : -1;
    return 1;
}
int32_t Paste(int32_t, uint32_t rule, int32_t* v) {
    *v = rule == 114 ? PasteMask : -1;
    return 1;
}
int32_t Plane(int32_t, uint32_t rule, int32_t* v) {
    *v = rule == 112 ? PlaneClearance : -1;
    return 1;
}
// Only the relief is filled in; the other outputs keep what the caller put there.
int32_t Connect(int32_t, uint32_t rule, uint8_t*, int32_t* relief, int32_t*, int32_t*) {
    *relief = rule == 106 ? Relief : -1;
    return 1;
}
int32_t Connection(uint32_t) { return PadConnection; }

// Holds the overrides as members, so they last as long as the object. A test must keep it as a
// named local while it asks for mask or plane sizes.
struct RuleEditor {
    SlotOverride find{sdk::PcbApiFn_PcbApi_FindDominantRuleForObject, &Rule};
    SlotOverride solder{sdk::PcbApiFn_PcbApi_QueryRuleSolderMaskExpansionRule, &Solder};
    SlotOverride paste{sdk::PcbApiFn_PcbApi_QueryRulePasteMaskExpansionRule, &Paste};
    SlotOverride plane{sdk::PcbApiFn_PcbApi_QueryRulePowerPlaneExpansionRule, &Plane};
    SlotOverride connect{sdk::PcbApiFn_PcbApi_QueryRulePowerPlaneConnectStyleRule, &Connect};
    SlotOverride code{sdk::PcbApiFn_PcbApi_QueryPad_PwrGnd, &Connection};
};

// Top, middle and bottom differ in size and shape, so each answer shows which of the three it came
// from. The rotation stays at its initial 0.
void MakeMultiLayer(TPcbPad& p) {
    p.Layer = sdk::PcbLayer_MultiLayer;
    p.X = 1000;
    p.Y = 2000;
    p.TopXSize = 600, p.TopYSize = 400, p.TopShape = sdk::PcbShape_Rectangle;
    p.MidXSize = 500, p.MidYSize = 500, p.MidShape = sdk::PcbShape_Round;
    p.BotXSize = 700, p.BotYSize = 300, p.BotShape = sdk::PcbShape_Octagonal;
    p.HoleSize = 300;
}

}  // namespace

TEST(PcbObjects, APadsSizeOnEachHostLayer) {
    RuleEditor rules;
    TPcbPad pad(9);
    MakeMultiLayer(pad);
    struct Row {
        int32_t layer, x, y, shape;
    };
    // Layers 1, 8 and 16 give the top, middle and bottom sizes as they are. Layer 21 adds 2 * 50
    // to the top's 600 x 400 and layer 22 adds it to the bottom's 700 x 300. Layer 23 is built
    // from the hole, 300 + 2 * 30 = 360, and is round whatever the pad's shape. Layer 19 is 0 for
    // this multi-layer pad.
    const Row rows[] = {
        {1, 600, 400, 2},    {8, 500, 500, 1},    {16, 700, 300, 3},  {17, 0, 0, 0},
        {19, 0, 0, 0},       {21, 700, 500, 2},   {22, 800, 400, 3},  {23, 360, 360, 1},
        {27, 300, 300, 1},   {30, 0, 0, 0},       {34, 500, 500, 1},  {40, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(pad.LayerXSize(r.layer), r.x) << r.layer;
        EXPECT_EQ(pad.LayerYSize(r.layer), r.y) << r.layer;
        EXPECT_EQ(pad.LayerShape(r.layer), r.shape) << r.layer;
        EXPECT_EQ(pad.LayerMinSize(r.layer), std::min(r.x, r.y)) << r.layer;
    }
    PadConnection = 0x80 | 1;  // a relief connection
    // The hole of 300 grows by the relief of 70 on each side to 440, where layer 23 above, with
    // code 0, used the clearance and gave 360.
    EXPECT_EQ(pad.LayerXSize(24), 300 + 2 * Relief);
    // The code is shared with the tests that follow and with the pads below, so it goes back to
    // its initial value.
    PadConnection = 0;

    TPcbPad top(9);
    top.Layer = sdk::PcbLayer_Top;
    top.TopXSize = top.TopYSize = 400;
    top.MidXSize = top.MidYSize = 100;
    // A pad on the top layer alone does get a paste mask size, 400 + 2 * 20 = 440, unlike the
    // multi-layer pad above.
    EXPECT_EQ(top.LayerXSize(19), 400 + 2 * PasteMask);
    EXPECT_EQ(top.LayerXSize(16), 0);
    EXPECT_EQ(top.LayerXSize(23), 0);  // no hole through the plane
    TPcbPad keepOut(9);
    keepOut.Layer = sdk::PcbLayer_KeepOut;
    keepOut.MidXSize = keepOut.MidYSize = 100;
    // The top and bottom sizes were left at 0, so the 100 can only come from the middle size.
    EXPECT_EQ(keepOut.LayerXSize(5), 100);
    EXPECT_EQ(keepOut.LayerXSize(28), 100);
}

TEST(PcbObjects, APadsCentreLineRunsAlongItsLongerSide) {
    TPcbPad pad(9);
    MakeMultiLayer(pad);
    // Top 600 x 400: the line's ends are the centres of the round ends.
    EXPECT_EQ(pad.LayerEndPoint(1, 0), (TIntPoint{900, 2000}));
    // The ends lie half the difference of the sides from the centre: (600 - 400) / 2 = 100, so x
    // is 1000 - 100 = 900 and 1000 + 100 = 1100.
    EXPECT_EQ(pad.LayerEndPoint(1, 1), (TIntPoint{1100, 2000}));
    // The turn takes the offset (-100, 0) to (0, -100), so end 0 moves from (900, 2000) to (1000,
    // 1900).
    pad.Rotation = 90;
    EXPECT_EQ(pad.LayerEndPoint(1, 0), (TIntPoint{1000, 1900}));
    EXPECT_EQ(pad.LayerEndPoint(1, 1), (TIntPoint{1000, 2100}));
    // Equal sizes: one point.
    EXPECT_EQ(pad.LayerEndPoint(8, 0), (TIntPoint{1000, 2000}));
    EXPECT_EQ(pad.LayerEndPoint(8, 1), (TIntPoint{1000, 2000}));
    // On a layer where the pad has no size the answer is the origin and not the pad's centre, so a
    // caller has to check the size before using the point.
    EXPECT_EQ(pad.LayerEndPoint(40, 0), (TIntPoint{0, 0}));
    // Corners of the layer's box, turned with the pad.
    pad.Rotation = 0;
    // The margin is added to each half side: 300 + 10 and 200 + 10 taken from (1000, 2000) give
    // (690, 1790). Corner 2 is the opposite one, with both added.
    EXPECT_EQ(pad.LayerCorner(1, 0, 10), (TIntPoint{690, 1790}));
    EXPECT_EQ(pad.LayerCorner(1, 2, 10), (TIntPoint{1310, 2210}));
    pad.Rotation = 90;
    // The offset (-300, -200) turned by 90 becomes (200, -300), so corner 0 is no longer the one
    // with the smallest x.
    EXPECT_EQ(pad.LayerCorner(1, 0, 0), (TIntPoint{1200, 1700}));
}

TEST(PcbObjects, AViaOnItsLayersAndTheirMasksAndPlanes) {
    RuleEditor rules;
    TPcbVia via(4);
    via.Size = 500;
    via.HoleSize = 200;
    via.FirstLayer = 1;
    via.LastLayer = 16;
    // Copper layers give the via's own 500, the mask layers 500 + 2 * 50 = 600, and plane layer 24
    // the hole with its clearance, 200 + 2 * 30 = 260.
    const std::pair<int32_t, int32_t> rows[] = {{1, 500},  {8, 500},  {16, 500}, {21, 600},
                                                {22, 600}, {24, 260}, {30, 0},   {17, 0}};
    for (auto [layer, size] : rows) EXPECT_EQ(via.LayerSize(layer), size) << layer;
    via.LastLayer = 8;  // blind
    EXPECT_EQ(via.LayerSize(9), 0);
    // The bottom mask has no opening once the via ends at layer 8, as it no longer reaches layer
    // 16.
    EXPECT_EQ(via.LayerSize(22), 0);
    EXPECT_EQ(via.GetSize(), 500);
}

TEST(PcbObjects, OtherObjectsAnswerOnlyOnTheirOwnLayer) {
    TPcbTrack track(3);
    track.Layer = 1;
    // Both ends have y = 20, so the box around the track is 100 wide and has no height. Corner 0
    // with a margin of 5 is then (10 - 5, 20 - 5).
    track.X = 10, track.Y = 20, track.X2 = 110, track.Y2 = 20, track.Width = 8;
    EXPECT_EQ(track.LayerMinSize(1), 8);
    EXPECT_EQ(track.LayerMinSize(2), 0);
    EXPECT_EQ(track.LayerEndPoint(1, 1), (TIntPoint{110, 20}));
    EXPECT_EQ(track.LayerEndPoint(2, 1), (TIntPoint{0, 0}));
    // A box of height 0 is grown but not turned.
    EXPECT_EQ(track.Corner(0, 5), (TIntPoint{5, 15}));
    TPcbFill fill(4);
    // X and Y stay 0, so the box is 200 x 100 around (100, 50). Corner 0 has the offset (-100,
    // -50), which a turn by 90 makes (50, -100), giving (150, -50).
    fill.X2 = 200, fill.Y2 = 100, fill.Rotation = 90;
    EXPECT_EQ(fill.Corner(0, 0), (TIntPoint{150, -50}));
    EXPECT_EQ(fill.Corner(2, 0), (TIntPoint{50, 150}));
    EXPECT_EQ(DegToRad(180), std::numbers::pi);
}

TEST(PcbObjects, IteratorsAreDestroyedAndNoneWithoutAnEditor) {
    {
        LoadedEditor editor;
        uint32_t board = editor.Load(ExamplePath("all-records.board"));
        editor.ClearLog();
        int seen = 0;
        ForEachHostObject(board, sdk::PcbKind_Net, sdk::PcbIterate_Board, 0, [&](uint32_t) { ++seen; });
        EXPECT_EQ(seen, 4);
        std::vector<std::string> log = editor.Log();
        // One entry for the creation and one for the destruction: the steps from net to net are
        // not logged, and a missing destruction would leave a single entry.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].starts_with("CreateIterator"));
        EXPECT_TRUE(log[1].starts_with("DestroyIterator"));
    }
    // Made after the block has ended the editor's life. First and Next both give 0, the value that
    // ends an iteration, so a loop over it runs no times.
    THostIterator none(1, sdk::PcbKind_Net, 0, 0);
    EXPECT_EQ(none.First(), 0u);
    EXPECT_EQ(none.Next(), 0u);
}
