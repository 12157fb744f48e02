// The write-back of placements and classes to the editor's board, and the
// lookup of the host's documents.
#include "tests/support/HostClient.h"
#include "ImportFixture.h"

#include "addin/board/BoardImport.h"
#include "addin/board/Gauge.h"
#include "addin/board/PcbObjects.h"
#include "addin/board/WriteBack.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <tuple>

using namespace tarnvell;
using testing_support::HostClient;
using testing_support::ImportTest;

namespace {

// The log entries that start with one of the prefixes.
std::vector<std::string> Entries(const std::vector<std::string>& log, std::initializer_list<const char*> prefixes) {
    std::vector<std::string> r;
    for (const std::string& e : log)
        for (const char* p : prefixes)
            if (e.starts_with(p)) {
                r.push_back(e);
                // Leaving the inner loop here keeps an entry from being added twice when two of
                // the prefixes fit it. The outer loop walks the log from the start, so the result
                // keeps the order of the calls, which the tests compare too.
                break;
            }
    return r;
}

std::string N(uint32_t v) { return std::to_string(v); }

// Everything of a component that its placement fixes.
using Placement = std::tuple<int32_t, int32_t, int32_t, int, int, std::string, std::string>;

// The rectangle and the pins are written as text, so two placements compare with a plain == and a
// failure prints readable values. The pins go in list order: the same pins linked in another order
// count as a different placement.
Placement PlacementOf(const TCompRec* c) {
    std::ostringstream rect, pins;
    rect << c->Rect.x1 << " " << c->Rect.y1 << " " << c->Rect.x2 << " " << c->Rect.y2;
    for (const TPinRec* p = c->FirstPin; p; p = p->Next) pins << p->X << "," << p->Y << " ";
    return {c->X, c->Y, c->Rotation, c->Bottom, c->Fixed, rect.str(), pins.str()};
}

// The map holds copies under the designators and no pointers to records, so a snapshot can still
// be compared after the board has been imported again. If two components shared a designator, the
// later one in CompList would replace the earlier.
std::map<std::string, Placement> Placements() {
    std::map<std::string, Placement> r;
    for (TCompRec* c : Items<TCompRec>(CompList)) r[c->Designator] = PlacementOf(c);
    return r;
}

// Drops the lines that begin with "#" in the first column; a "#" further along a line stays. A
// newline is put after each line kept, so a last line without one gains it.
std::string WithoutComments(const std::string& text) {
    std::istringstream in(text);
    std::string r;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#")) r += line + "\n";
    return r;
}

class WriteBackTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        Open("writeback.board");
        BoardName = "writeback.board";
        editor->ClearLog();
    }
    bool Update() {
        gauge.Start("Updating PCB");
        return UpdatePcb(gauge);
    }
    THostGauge gauge;
};

}  // namespace

TEST_F(WriteBackTest, AnUnchangedModelLeavesTheBoardAsItWasRead) {
    const std::string before = editor->Save(board);
    ASSERT_TRUE(Update());
    EXPECT_TRUE(Entries(editor->Log(), {"QueryComponent"}).empty());
    EXPECT_EQ(PcbInSync, 1);
    // The host's classes are rewritten with the model's sorted members;
    // everything else, K1's fine coordinates and angle among it, stays.
    std::string expected = before;
    // 13 is the length of "members T1 B1", and the replacement is just as long, so the rest of the
    // text keeps its place. If the fixture lost this line, find would give npos and replace would
    // throw, which fails the test.
    expected.replace(expected.find("members T1 B1"), 13, "members B1 T1");
    EXPECT_EQ(editor->Save(board), expected);
    // Makes sure that the fixture really has a part off the model's grid. Without K1 at such a
    // position and angle, the equality above would not show that fine values survive.
    EXPECT_NE(expected.find("comp K1 W at 60005 9003 rot 12.5"), std::string::npos);
    EXPECT_TRUE(boxes->boxes.empty());
}

// The board is compared with the file's own text, not with an earlier Save, so reading and saving
// are covered along with the write-back. Because the write-back sorts class members, the demo file
// has to list them in sorted order.
TEST_F(WriteBackTest, TheDemoBoardComesBackAsItWasRead) {
    ASSERT_EQ(Import(testing_support::ExamplePath("demo.board")), 0);
    BoardName = "demo.board";
    ASSERT_TRUE(Update());
    EXPECT_EQ(editor->Save(board),
              WithoutComments(testing_support::ReadTextFile(testing_support::ExamplePath("demo.board"))));
}

// One model unit is 10 host units, counted from the origin. T1 at (100, 200) becomes 5000 + 1000 =
// 6000 and 7000 + 2000 = 9000. For T2, x - d = 2500 - 200 = 2300, which gives 5000 + 23000 =
// 28000. For B2, y + 200 = 400, which gives 7000 + 4000 = 11000. The logged values after the
// handle are x, y, rotation, layer and whether the part may be moved.
TEST_F(WriteBackTest, ChangedComponentsInHostTerms) {
    // Looks the handle up by designator when it is called. FindComponent's result is used without
    // a check, so the designator must exist in the fixture.
    const auto h = [](const char* d) { return N(FindComponent(d)->HostHandle); };
    // A top part moved to (100, 200) at 90: host (6000, 9000) on origin
    // (5000, 7000), layer 1.
    PlaceComponent(FindComponent("T1"), 100, 200, 90, false);
    // A bottom part at model 270, locked: host 90 on layer 16, not movable.
    FindComponent("B1")->Fixed = 1;
    // Flipped to the bottom at 0: the frame runs from -300 to 500, so
    // d = 200 and x - d is written.
    PlaceComponent(FindComponent("T2"), 2500, 200, 0, true);
    // Flipped back to the top at 90: d = -200, y + 200 is written, at 270.
    PlaceComponent(FindComponent("B2"), 3500, 200, 90, false);
    // Only locked: the host's own placement, finer than the model's, stays.
    FindComponent("K1")->Fixed = 1;
    // Taken after the edits and before the write-back. The same snapshot then serves twice: to
    // show that Update leaves the model alone, and to show that a new import arrives at the same
    // values.
    const auto model = Placements();

    ASSERT_TRUE(Update());
    EXPECT_EQ(Entries(editor->Log(), {"QueryComponent"}),
              (std::vector<std::string>{
                  "QueryComponent 2 " + h("T1") + " 6000 9000 90 1 1",
                  "QueryComponent 2 " + h("B1") + " 20000 9000 90 16 0",
                  "QueryComponent 2 " + h("T2") + " 28000 9000 0 16 1",
                  "QueryComponent 2 " + h("B2") + " 40000 11000 270 1 1",
                  "QueryComponent 2 " + h("K1") + " 60005 9003 12.5 1 0",
              }));
    // The model keeps every placement and lock state.
    EXPECT_EQ(Placements(), model);
    EXPECT_EQ(FindComponent("B1")->Fixed, 1);

    // Read again, the board gives the model's placements back.
    ASSERT_EQ(ImportBoard(nullptr), 0);
    EXPECT_EQ(Placements(), model);
    // On origin (5000, 7000), K1 lies at model (5500.5, 200.3), turned by 12.5, and a Placement
    // has room for whole numbers alone. Had the write-back sent the model's values, this line
    // would show rounded ones; instead just the lock is new.
    EXPECT_NE(editor->Save(board).find("comp K1 W at 60005 9003 rot 12.5 fixed\n"), std::string::npos);
}

TEST_F(WriteBackTest, MovedTurnedAndFlippedPartsOfTheDemoComeBackWhereTheModelHasThem) {
    ASSERT_EQ(Import(testing_support::ExamplePath("demo.board")), 0);
    BoardName = "demo.board";
    int i = 0;
    // The index i picks the case. Parts 4, 9, 14 and 19 get 45, 135, 225 and 315 degrees; the
    // others get 90 * (i % 4), so part 3 is at 270 and part 6 at 180. Part 7 is at 270 with its
    // lock state turned over, as is done for each seventh part from part 0 on.
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        // Every quarter turn on both sides, side changes among them; parts at
        // other angles keep their side, since a flip turns them by the
        // frame's extent along the quarter turns only.
        int32_t rotation = (i % 5 == 4) ? 45 * (1 + 2 * (i % 4)) : 90 * (i % 4);
        // At quarter turns the != turns the side over when i is a multiple of 3 and keeps it
        // otherwise. Part 6, at 180, changes sides; part 7 stays where it was. Part 9 is a
        // multiple of 3 as well, but at 135 degrees it takes the second branch and keeps its side.
        bool bottom = (rotation % 90 == 0) ? (i % 3 == 0) != (c->Bottom != 0) : c->Bottom != 0;
        PlaceComponent(c, 150000 + 37010 * i, 400000 - 21030 * i, rotation, bottom);
        c->Fixed = i % 7 == 0 ? 1 - c->Fixed : c->Fixed;
        ++i;
    }
    const auto model = Placements();
    ASSERT_TRUE(Update());
    EXPECT_EQ(Placements(), model);
    ASSERT_EQ(ImportBoard(nullptr), 0);
    const auto read = Placements();
    // Stops here when parts were lost or gained, before the loop compares them one at a time. A
    // designator missing in spite of equal counts would make at() throw, which also fails the
    // test.
    ASSERT_EQ(read.size(), model.size());
    for (const auto& [designator, placement] : model) {
        // Pins and Rect of parts at other angles may round differently.
        const bool quarter = std::get<2>(placement) % 90 == 0;
        // X, Y, rotation, side and lock have to come back exactly at whatever angle. They are
        // checked one at a time so that a failure tells which of them is off.
        EXPECT_EQ(std::get<0>(read.at(designator)), std::get<0>(placement)) << designator;
        EXPECT_EQ(std::get<1>(read.at(designator)), std::get<1>(placement)) << designator;
        EXPECT_EQ(std::get<2>(read.at(designator)), std::get<2>(placement)) << designator;
        EXPECT_EQ(std::get<3>(read.at(designator)), std::get<3>(placement)) << designator;
        EXPECT_EQ(std::get<4>(read.at(designator)), std::get<4>(placement)) << designator;
        if (quarter) {
            EXPECT_EQ(read.at(designator), placement) << designator;
        }
    }
}

// Parts moved, turned, flipped or unlocked in the host after the import,
// the model unchanged: the write-back compares with what the host holds
// then, so the host gets the model's placement back, the board is in sync,
// and a part that nobody touched keeps the host's finer coordinates.
TEST_F(WriteBackTest, PartsChangedInTheHostAfterTheImportGetTheModelsPlacementBack) {
    const auto model = Placements();
    struct Change {
        const char* designator;
        int32_t x, y;
        double rotation;
        int32_t layer;
        uint8_t movable;
    } changes[] = {{"T1", 17000, 9500, 90, 1, 1}, {"B1", 20000, 9000, 180, 16, 1},
                   {"T2", 30000, 9000, 0, 16, 1},  {"F1", 50000, 9000, 0, 1, 0}};
    for (const Change& c : changes) {
        TPcbComponent host(FindComponent(c.designator)->HostHandle);
        host.Query(sdk::PcbQuery_Read);
        host.X = c.x;
        host.Y = c.y;
        host.Rotation = c.rotation;
        host.Layer = c.layer;
        host.FlagByte = c.movable;
        host.Query(sdk::PcbQuery_Update);
    }
    PcbInSync = 0;
    ASSERT_TRUE(Update());
    EXPECT_EQ(PcbInSync, 1);
    EXPECT_EQ(Placements(), model) << "the model is not changed";
    const std::string saved = editor->Save(board);
    EXPECT_NE(saved.find("comp K1 W at 60005 9003 rot 12.5\n"), std::string::npos) << saved;
    ASSERT_EQ(ImportBoard(nullptr), 0);
    EXPECT_EQ(Placements(), model) << saved;
}

// The percentage is i * 100 / 6 rounded down, taken before component i is handled, so it ends at
// 83 and not at 100. The steps of 16 and 17 are the differences between neighbours: 33 - 16 = 17,
// but 66 - 50 = 16. The first entry is 0 because the gauge starts there.
TEST_F(WriteBackTest, TheGaugeFollowsTheComponents) {
    ASSERT_TRUE(Update());
    // 0, 16, 33, 50, 66 and 83 percent of six components, as increments.
    EXPECT_EQ(Entries(editor->Log(), {"Percent_"}),
              (std::vector<std::string>{"Percent_Init \"Updating PCB\" 100", "Percent_UpdateByNumber 0",
                                        "Percent_UpdateByNumber 16", "Percent_UpdateByNumber 17",
                                        "Percent_UpdateByNumber 17", "Percent_UpdateByNumber 16",
                                        "Percent_UpdateByNumber 17"}));
    EXPECT_EQ(gauge.LastPercent, 83);
}

TEST_F(WriteBackTest, HostClassesAreRewrittenAndNewOnesMadeWithTheirMembers) {
    TCompClassRec* parts = FindCompClass("Parts");
    TNetClassRec* signals = FindNetClass("Signals");
    ASSERT_TRUE(parts && signals);
    // Kept from before the update, so the expected log demands that the host's two classes are
    // refilled under their old handles and not made anew.
    const uint32_t partsHost = parts->HostHandle, signalsHost = signals->HostHandle;
    parts->Members.Add("K1");
    auto* added = NewRecord<TCompClassRec>("Added", "");
    added->Members.Add("T2");
    added->Members.Add("F1");
    CompClassList->Add(added);
    auto* longName = NewRecord<TNetClassRec>("ANetClassNameOf25CharsXYZ", "");
    longName->Members.Add("B");
    longName->Members.Add("A");
    NetClassList->Add(longName);

    ASSERT_TRUE(Update());
    const std::vector<std::string> log = Entries(
        editor->Log(), {"CreateClassObject", "QueryClass", "RemoveAll", "AddMember", "AddObject", "EventRouter"});
    // The host hands out these numbers during the update, so the expected entries can be put
    // together only now. A handle of 0 means that a class has not been made on the host.
    ASSERT_NE(added->HostHandle, 0u);
    ASSERT_NE(longName->HostHandle, 0u);
    const std::string b = N(board), a = N(added->HostHandle), l = N(longName->HostHandle);
    const std::string p = N(partsHost), s = N(signalsHost);
    EXPECT_EQ(log, (std::vector<std::string>{
                       // Component classes: the host's, then the new one, added without events.
                       "QueryClass 0 " + p + " \"Parts\"",
                       "RemoveAllMembersFromClass " + p,
                       "AddMemberToClass " + p + " \"B1\"",
                       "AddMemberToClass " + p + " \"K1\"",
                       "AddMemberToClass " + p + " \"T1\"",
                       "CreateClassObject 9 = " + a,
                       "QueryClass 0 " + a + " \"Added\"",
                       "RemoveAllMembersFromClass " + a,
                       "AddMemberToClass " + a + " \"F1\"",
                       "AddMemberToClass " + a + " \"T2\"",
                       "AddObjectToContainer " + b + " " + a,
                       // Net classes: a new one is announced around its addition;
                       // its name reaches the host as its first 20 characters.
                       "QueryClass 0 " + s + " \"Signals\"",
                       "RemoveAllMembersFromClass " + s,
                       "AddMemberToClass " + s + " \"A\"",
                       "CreateClassObject 8 = " + l,
                       "QueryClass 0 " + l + " \"ANetClassNameOf25Cha\"",
                       "RemoveAllMembersFromClass " + l,
                       "AddMemberToClass " + l + " \"A\"",
                       "AddMemberToClass " + l + " \"B\"",
                       "EventRouter_SendMessage " + l + " 0 12 " + b,
                       "EventRouter_SendMessage " + l + " 0 7 " + b,
                       "AddObjectToContainer " + b + " " + l,
                       "EventRouter_SendMessage " + l + " 0 10 0",
                       "EventRouter_SendMessage " + l + " 0 8 0",
                       "EventRouter_SendMessage " + l + " 0 11 0",
                   }));
    // Shortening the name to 20 characters concerns the host alone; the record keeps its full 25.
    EXPECT_EQ(longName->Name, "ANetClassNameOf25CharsXYZ");
    const std::string saved = editor->Save(board);
    EXPECT_NE(saved.find("class Added comps members F1 T2\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("class ANetClassNameOf25Cha nets members A B\n"), std::string::npos) << saved;

    // A second write-back refreshes the classes it made.
    const uint32_t addedHost = added->HostHandle;
    // With the log emptied, the count below is that of the second update: Parts, Added, Signals
    // and the long-named class, one QueryClass for each. The handles stored by the first update
    // are what keeps Added and the long-named class from being created again.
    editor->ClearLog();
    ASSERT_TRUE(Update());
    EXPECT_TRUE(Entries(editor->Log(), {"CreateClassObject", "EventRouter"}).empty());
    EXPECT_EQ(Entries(editor->Log(), {"QueryClass"}).size(), 4u);
    EXPECT_EQ(added->HostHandle, addedHost);
}

// Signals is already on the board and needs no creation, so the failure set for net classes hits
// "Fails", and "Made" after it succeeds.
TEST_F(WriteBackTest, AClassThatCannotBeMadeIsReportedAndTheOthersGoOn) {
    auto* first = NewRecord<TNetClassRec>("Fails", "");
    first->Members.Add("A");
    NetClassList->Add(first);
    auto* second = NewRecord<TNetClassRec>("Made", "");
    NetClassList->Add(second);
    auto* comps = NewRecord<TCompClassRec>("AlsoFails", "");
    CompClassList->Add(comps);
    editor->FailNextClassCreate(sdk::PcbKind_Net);
    editor->FailNextClassCreate(sdk::PcbKind_Component);

    ASSERT_TRUE(Update());
    ASSERT_EQ(boxes->boxes.size(), 2u);
    // Component classes are written before net classes, so AlsoFails is reported first although
    // its failure was set up second.
    EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error");
    EXPECT_EQ(boxes->boxes[0].text, "Unable to create component class : AlsoFails");
    EXPECT_EQ(boxes->boxes[1].text, "Unable to create net class : Fails");
    // A failed class keeps the handle 0. That is what lets the next write-back try it again, as
    // the end of this test checks.
    EXPECT_EQ(first->HostHandle, 0u);
    EXPECT_EQ(comps->HostHandle, 0u);
    EXPECT_NE(second->HostHandle, 0u);
    const std::string saved = editor->Save(board);
    EXPECT_EQ(saved.find("class Fails"), std::string::npos);
    // A class without members is created all the same; its line then ends right after "nets".
    EXPECT_NE(saved.find("class Made nets\n"), std::string::npos) << saved;

    // The next write-back makes them.
    boxes->boxes.clear();
    ASSERT_TRUE(Update());
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_NE(first->HostHandle, 0u);
    EXPECT_NE(editor->Save(board).find("class Fails nets members A\n"), std::string::npos);
}

TEST_F(WriteBackTest, OnlyObjectsStillOnTheBoardAreWritten) {
    TCompRec* t1 = FindComponent("T1");
    TCompRec* t2 = FindComponent("T2");
    TCompClassRec* parts = FindCompClass("Parts");
    // The update stores a new handle in the record, so the old one has to be saved first to be
    // compared later.
    const uint32_t gone = parts->HostHandle;
    PlaceComponent(t1, 0, 0, 180, false);
    PlaceComponent(t2, 0, 0, 180, false);
    {
        // While this object lives, the host does not show T1 and the class Parts as being on the
        // board. The inner block ends that straight after the update, so the checks below see the
        // full board again.
        testing_support::HiddenObjects hidden({t1->HostHandle, gone});
        ASSERT_TRUE(Update());
    }
    // The component that has gone is skipped; the class is made again.
    EXPECT_EQ(Entries(editor->Log(), {"QueryComponent"}),
              (std::vector<std::string>{"QueryComponent 2 " + N(t2->HostHandle) + " 5000 7000 180 1 1"}));
    EXPECT_NE(parts->HostHandle, gone);
    EXPECT_NE(parts->HostHandle, 0u);
    const std::vector<std::string> made = Entries(editor->Log(), {"CreateClassObject"});
    EXPECT_EQ(made, (std::vector<std::string>{"CreateClassObject 9 = " + N(parts->HostHandle)}));
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(WriteBackTest, ABoardClosedAndOpenedAgainIsNotWritten) {
    HostClient client;
    boxes->boxes.clear();  // the panel's tree pictures are not in this test's folders
    PcbDocumentId = 11;
    OwnDocumentId = 22;
    PlaceComponent(FindComponent("T1"), 0, 0, 0, false);
    editor->Close(board);
    const uint32_t again = editor->Load(testing_support::FixturePath("writeback.board"));
    ASSERT_NE(again, board);
    editor->ClearLog();
    PcbInSync = 0;

    EXPECT_FALSE(Update());
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error");
    EXPECT_EQ(boxes->boxes[0].text, "PCB : writeback.board has been closed and reopened, no update possible");
    EXPECT_TRUE(Entries(editor->Log(), {"Query", "Create", "Remove", "Add"}).empty());
    EXPECT_EQ(client.activated, (std::vector<uint32_t>{11, 22}));
    EXPECT_EQ(PcbInSync, 0);
}

TEST_F(WriteBackTest, TheWriteBackRunsWithThePcbDocumentActive) {
    HostClient client;
    PcbDocumentId = 11;
    OwnDocumentId = 22;
    ASSERT_TRUE(Update());
    EXPECT_EQ(client.activated, (std::vector<uint32_t>{11, 22}));
}

TEST_F(WriteBackTest, TheDocumentsOfTheImportedPcbAndOfTheAddIn) {
    HostClient client;
    using Docs = std::vector<HostClient::Document>;
    // The PCB's document is looked for under the file name stored by the import, so the rows are
    // built from that name and not from a fixed string.
    const std::string pcb = BoardFileName;
    struct Row {
        const char* what;
        Docs documents;
        bool found;
        uint32_t pcbId, ownId;
    };
    const Row rows[] = {
        // With only one document, that is the add-in's own: nothing is looked at.
        {"only the add-in's document", {{"TARNIVEL1", 5}}, false, 1, 2},
        {"both", {{pcb, 11}, {"TARNIVEL1", 22}}, true, 11, 22},
        {"a later match wins", {{pcb, 11}, {"TARNIVEL1", 22}, {pcb, 33}, {"TARNIVELLE2", 44}}, true, 33, 44},
        // Names are compared exactly, case included.
        {"another case", {{"X" + pcb, 11}, {"tarnivel1", 22}, {"Other.board", 33}}, false, 1, 2},
    };
    for (const Row& r : rows) {
        // 1 and 2 occur as no document's id in the rows. A row that finds nothing must leave both
        // in place, which shows that a failed search does not overwrite ids found earlier.
        PcbDocumentId = 1;
        OwnDocumentId = 2;
        boxes->boxes.clear();
        client.documents = r.documents;
        EXPECT_EQ(FindPcbDocuments(), r.found) << r.what;
        EXPECT_EQ(PcbDocumentId, r.pcbId) << r.what;
        EXPECT_EQ(OwnDocumentId, r.ownId) << r.what;
        if (r.found) {
            EXPECT_TRUE(boxes->boxes.empty()) << r.what;
        } else {
            ASSERT_EQ(boxes->boxes.size(), 1u) << r.what;
            EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error");
            EXPECT_EQ(boxes->boxes[0].text, "PCB has been closed, no update will be possible");
        }
    }
}
