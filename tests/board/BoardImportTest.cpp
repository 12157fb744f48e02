// The import of the editor's current board into the model: what it reads,
// the progress it shows, the boards it refuses, and Escape in its ratsnest
// step.
#include "tests/support/HostClient.h"
#include "ImportFixture.h"

#include "addin/board/BoardImport.h"
#include "addin/board/HostUnits.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/UndoStack.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tarnvell;
using testing_support::HostClient;
using testing_support::ImportTest;

namespace {

// Rectangles are compared as text, so a failed check prints all four coordinates of both sides.
std::string Show(const TRectangle& r) {
    std::ostringstream s;
    s << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
    return s.str();
}

// Follows the Next chain, so the order of the vertices is checked along with their values. For an
// arc the second pair is not a point but its start and end angle.
std::string Vertices(const TShapeRec* s) {
    std::ostringstream o;
    for (const TVertexRec* v = s->Vertices; v; v = v->Next) o << "(" << v->X << ", " << v->Y << ")";
    return o.str();
}

// The log entries of the progress indicator.
std::vector<std::string> ProgressLog(const std::vector<std::string>& log) {
    // Keeps the order of the entries, because the tests compare the whole sequence and not just
    // how often an entry occurs.
    std::vector<std::string> r;
    for (const std::string& e : log)
        if (e.starts_with("Percent_")) r.push_back(e);
    return r;
}

std::vector<std::string> Repeat(const std::string& entry, int n) { return std::vector<std::string>(n, entry); }

// Callers name T themselves: a bare braced list among the parts has no type from which it could be
// deduced.
template <class T>
std::vector<T> Join(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Nothing of a board is left: the state of a model just reset.
void ExpectEmptyModel() {
    // The lists must still exist and merely be empty. A failed ASSERT returns from this helper
    // only; the test that called it goes on.
    for (const vcl::TList* list : {NetList, CompList, FootprintList, PadStackList, FreePadList, KeepOutList,
                                   NetClassList, CompClassList})
        ASSERT_TRUE(list && list->Count() == 0);
    EXPECT_EQ(BoardRecordCount(), 0u);
    EXPECT_EQ(BoardLoaded, 0);
    EXPECT_EQ(CompCount, 0);
    EXPECT_EQ(UnitScale, 1);
    // The two rectangles are reset to different values: BoardRect to EmptyRect, the start value
    // for growing a rectangle with ExtendRect, and LoadedBoardRect to ZeroRect. After an import
    // with an outline they are equal.
    EXPECT_EQ(Show(BoardRect), Show(EmptyRect));
    EXPECT_EQ(Show(LoadedBoardRect), Show(ZeroRect));
    EXPECT_EQ(DefaultRule, nullptr);
    EXPECT_EQ(BoardHandle, 0u);
    EXPECT_EQ(PcbBoard, nullptr);
    EXPECT_TRUE(BoardFileName.empty());
}

}  // namespace

TEST_F(ImportTest, TheBoardNetsAndLayersAsTheHostHasThem) {
    Open("import.board");
    EXPECT_EQ(BoardHandle, board);
    ASSERT_NE(PcbBoard, nullptr);
    EXPECT_EQ(PcbBoard->Handle, board);
    EXPECT_EQ(BoardFileName, testing_support::FixturePath("import.board"));
    EXPECT_EQ(UnitName, "mil");
    EXPECT_EQ(DisplayDecimals, 0);
    EXPECT_EQ(BoardOriginX, 1000000);
    EXPECT_EQ(BoardOriginY, 2000000);
    EXPECT_EQ(PcbInSync, 0);

    // A board of two signal layers still has its bottom layer at index 16. Indexes 2 to 15 keep a
    // name and a colour but are neither in use nor visible, so the count of layers must not be
    // taken for the index of the last one.
    EXPECT_EQ(SignalLayerCount, 2);
    EXPECT_EQ(BottomLayer, 16);
    EXPECT_EQ(LayerTable[1].Name, "Top");
    EXPECT_EQ(LayerTable[1].Color, 0x0000FF);
    EXPECT_EQ(LayerTable[16].Name, "Bottom");
    EXPECT_EQ(LayerTable[16].Color, 0xFF0000);
    for (int i : {1, 16}) {
        EXPECT_EQ(LayerTable[i].InUse, 1) << i;
        EXPECT_EQ(LayerTable[i].Visible, 1) << i;
    }
    EXPECT_EQ(LayerTable[2].Name, "Mid 1");
    EXPECT_EQ(LayerTable[15].Name, "Mid 14");
    for (int i = 2; i <= 15; ++i) {
        EXPECT_EQ(LayerTable[i].Color, 0x008080) << i;
        EXPECT_EQ(LayerTable[i].InUse, 0) << i;
        EXPECT_EQ(LayerTable[i].Visible, 0) << i;
    }

    ASSERT_EQ(NetList->Count(), 4);
    std::string nets;
    for (TNetRec* n : Items<TNetRec>(NetList)) {
        // The star marks a plane net, so one string checks names, order and flags together.
        nets += n->Name + (n->PlaneNet ? "* " : " ");
        EXPECT_NE(n->HostHandle, 0u);
        // Reading the net back through its handle shows that the handle belongs to this very net
        // and is not just nonzero.
        EXPECT_EQ(ReadPcbObject<TPcbNet>(n->HostHandle)->GetName(), n->Name);
    }
    EXPECT_EQ(nets, "GND* VCC* SIG PAIR ");  // the plane name NOPE names no net
    EXPECT_EQ(FindNet("GND")->HostColor, 0x008000);
    EXPECT_EQ(FindNet("SIG")->HostColor, 0);

    EXPECT_EQ(ViaSize, 40000.0);
    ASSERT_NE(DefaultRule, nullptr);
    EXPECT_EQ(DefaultRule->Name, "Board");
    EXPECT_EQ(DefaultRule->TrackWidth, 10000);
    EXPECT_EQ(DefaultRule->Clearance, 10000);
    // With this scale the rule's 10000 is 10 mil and the via size 40000 is 40 mil.
    EXPECT_EQ(UnitScale, 1000);
    EXPECT_EQ(BoardLoaded, 1);
}

TEST_F(ImportTest, AMetricBoardIsShownInMillimetres) {
    std::string text = testing_support::ReadTextFile(testing_support::FixturePath("import.board"));
    // 14 is the length of "units imperial". If the fixture lacked these words, find would return
    // npos and replace would throw, so the test cannot pass on an unchanged board.
    text.replace(text.find("units imperial"), 14, "units metric");
    ASSERT_EQ(Import(testing_support::WriteTempFile("metric.board", text)), 0);
    EXPECT_EQ(UnitName, "mm");
    EXPECT_EQ(DisplayDecimals, 3);
    // These globals outlive the test, and others expect mil.
    UnitName = "mil";
    DisplayDecimals = 0;
}

TEST_F(ImportTest, ComponentsTheirNamesSidesAndPlacements) {
    Open("import.board");
    struct Row {
        const char* designator;
        const char* footprint;
        int32_t x, y, rotation;
        uint8_t bottom, fixed, placed;
    };
    // The rows stand in the order of CompList, which is the host's order without F1. Names made up
    // for nameless parts depend on what was read before them, so moving a component in the fixture
    // can change them.
    const Row rows[] = {
        {"R1", "R2", 200000, 100000, 0, 0, 0, 1},
        // Host bottom rotations are 180 more than the model's.
        {"R2", "R2", 500000, 100000, 270, 1, 1, 1},
        {"R3", "R2", 800000, 100000, 180, 1, 0, 1},
        // Three components before it (the pad-less F1 does not count); 15
        // host units left of the origin is -1, not -2; 12.5 rounds to even.
        {"NONAME3", "R2", -1, 100000, 12, 0, 0, 1},
        // An empty pattern: two footprints were known, FIDUCIAL among them.
        {"TP", "NONAME2", 1100000, 100000, 0, 0, 0, 1},
        {"OUT", "R2", 8900000, 8800000, 0, 0, 0, 0},
    };
    ASSERT_EQ(CompList->Count(), 6);
    EXPECT_EQ(CompCount, 6);
    std::vector<uint32_t> hosts = HostComponents();
    for (int i = 0; i < 6; ++i) {
        const Row& r = rows[i];
        const TCompRec* c = CompList->At<TCompRec>(i);
        EXPECT_EQ(c->Designator, r.designator);
        EXPECT_EQ(c->FootprintName, r.footprint) << r.designator;
        // Asserted, since the next line reads through the pointer.
        ASSERT_NE(c->Footprint, nullptr) << r.designator;
        EXPECT_EQ(c->Footprint->Name, r.footprint) << r.designator;
        EXPECT_EQ(c->X, r.x) << r.designator;
        EXPECT_EQ(c->Y, r.y) << r.designator;
        EXPECT_EQ(c->Rotation, r.rotation) << r.designator;
        EXPECT_EQ(c->Bottom, r.bottom) << r.designator;
        EXPECT_EQ(c->Fixed, r.fixed) << r.designator;
        EXPECT_EQ(c->Placed, r.placed) << r.designator;
        // The flag has to agree with the geometry. The outline of this board ends at x = 2000000
        // and y = 1110000, so OUT at (8900000, 8800000) lies outside and is the one row with
        // Placed 0.
        EXPECT_EQ(c->Placed, CompOnBoard(c) ? 1 : 0) << r.designator;
        EXPECT_NE(c->FirstPin, nullptr) << r.designator;
        // F1, the second host component, is left out.
        EXPECT_EQ(c->HostHandle, hosts[i == 0 ? 0 : i + 1]) << r.designator;
    }
    // Every footprint read, with or without pads; components of one pattern
    // share it whatever their side.
    std::string footprints;
    for (TFootprintRec* f : Items<TFootprintRec>(FootprintList)) footprints += f->Name + " ";
    EXPECT_EQ(footprints, "R2 FIDUCIAL NONAME2 ");
    // The same pointer, not just the same name: R1 is on the top side and R3 on the bottom.
    EXPECT_EQ(FindComponent("R3")->Footprint, FindComponent("R1")->Footprint);
    EXPECT_EQ(FindFootprint("FIDUCIAL")->PadCount, 0);
    // Pad stacks of the two footprints with pads, then the free pad's.
    EXPECT_EQ(PadStackList->Count(), 4);
    EXPECT_EQ(PadStackCount, 4);
    ASSERT_EQ(FreePadList->Count(), 1);
    EXPECT_EQ(FreePadList->At<TPadRec>(0)->Net, FindNet("GND"));

    // Pins on their nets, and every net's ratsnest a tree.
    EXPECT_EQ(FindNet("PAIR")->PinCount, 2);
    EXPECT_EQ(FindNet("GND")->PinCount, 1);
    // A net with a single pin, as GND here, is marked as built too.
    for (TNetRec* n : Items<TNetRec>(NetList)) EXPECT_EQ(n->TreeBuilt, 1) << n->Name;
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ImportTest, ClassesButSuperclassesAndOtherKinds) {
    Open("import.board");
    ASSERT_EQ(NetClassList->Count(), 2);
    ASSERT_EQ(CompClassList->Count(), 2);
    // Joins the names in list order, so a missing, extra or moved member changes the string.
    auto members = [](const vcl::TStringList& list) {
        std::string s;
        for (int i = 0; i < list.Count(); ++i) s += list.Strings(i) + " ";
        return s;
    };
    TNetClassRec* power = NetClassList->At<TNetClassRec>(0);
    TNetClassRec* vpower = NetClassList->At<TNetClassRec>(1);
    EXPECT_EQ(power->Name, "PowerRails");
    EXPECT_EQ(power->Description, " *** ");
    EXPECT_EQ(power->Display, 0);  // the name begins with "power", in any case
    EXPECT_EQ(vpower->Name, "VPower");
    // "VPower" holds the word too, but not at its start, so it keeps Display 1.
    EXPECT_EQ(vpower->Display, 1);
    // Colours go by position in the list, and net and component classes count separately: each
    // kind starts at entry 0 of its own palette.
    EXPECT_EQ(power->Color, NetClassPalette[0]);
    EXPECT_EQ(vpower->Color, NetClassPalette[1]);
    EXPECT_EQ(members(power->Members), "GND VCC ");
    EXPECT_EQ(members(vpower->Members), "PAIR ");

    TCompClassRec* memory = CompClassList->At<TCompClassRec>(0);
    TCompClassRec* resistors = CompClassList->At<TCompClassRec>(1);
    EXPECT_EQ(memory->Name, "Memory");
    EXPECT_EQ(memory->Description, " *** ");
    EXPECT_EQ(memory->Color, CompClassPalette[0]);
    EXPECT_EQ(resistors->Color, CompClassPalette[1]);
    EXPECT_EQ(members(memory->Members), "R1 R3 ");
    EXPECT_EQ(members(resistors->Members), "R1 R2 R3 ");
    // The kept handles are taken back to the host, which must know each as a class and not as a
    // superclass.
    for (uint32_t h : {power->HostHandle, vpower->HostHandle, memory->HostHandle, resistors->HostHandle}) {
        TPCBObjectClass host(h);
        host.Query(sdk::PcbQuery_Read);
        EXPECT_EQ(host.GetKind(), sdk::PcbKind_Class);
        EXPECT_EQ(host.SuperClass, 0);
    }
}

TEST_F(ImportTest, TheKeepOutOutlineIsTheBoard) {
    Open("import.board");
    ASSERT_EQ(KeepOutList->Count(), 3);
    struct Row {
        uint8_t kind;
        int32_t size, width;
        const char* vertices;
        TRectangle rect;
    };
    // Size depends on the kind: the rotation for a fill, the radius for an arc. The arc reaches
    // 100000 + 20000 / 2 = 110000 from its centre, hence 890000 to 1110000 in x; running from 0 to
    // 180 degrees it covers only the upper half, so y starts at the centre's 1000000. The line's
    // rectangle does not include its width.
    const Row rows[] = {
        {ShapeLine, 0, 10000, "(0, 0)(2000000, 0)", {0, 0, 2000000, 0}},
        // A fill's corners turned by its rotation about its centre; the
        // rotation is kept in the size.
        {ShapeRectangle, 90, 0, "(120000, -80000)(80000, 120000)(80000, -80000)(120000, 120000)",
         {80000, -80000, 120000, 120000}},
        // An arc's centre, then its angles; it reaches its radius and half
        // its width.
        {ShapeArc, 100000, 20000, "(1000000, 1000000)(0, 180)", {890000, 1000000, 1110000, 1110000}},
    };
    int i = 0;
    for (const Row& r : rows) {
        const TObstacleRec* o = KeepOutList->At<TObstacleRec>(i++);
        EXPECT_EQ(o->Code, 10);
        ASSERT_EQ(o->Shapes.Count(), 1);
        const TShapeRec* s = o->Shapes.At<TShapeRec>(0);
        EXPECT_EQ(s->Kind, r.kind);
        EXPECT_EQ(s->Layer, KeepOutLayer);
        EXPECT_EQ(s->Size, r.size);
        EXPECT_EQ(s->Width, r.width);
        EXPECT_EQ(Vertices(s), r.vertices);
        EXPECT_EQ(Show(o->Rect), Show(r.rect)) << int(r.kind);
    }
    // The union of the three rectangles: the fill gives the lower edge of -80000, the track the
    // right edge of 2000000 and the arc the upper edge of 1110000.
    EXPECT_EQ(Show(BoardRect), Show(TRectangle{0, -80000, 2000000, 1110000}));
    EXPECT_EQ(Show(LoadedBoardRect), Show(BoardRect));
    EXPECT_EQ(Show(ViewRect), Show(BoardRect));
}

TEST_F(ImportTest, WithoutAKeepOutOutlineTheComponentsMakeTheBoard) {
    // The complete file comes first, so the second import also has to replace the outline of a
    // board already loaded. The boxes of this first run are then dropped to keep them out of the
    // count.
    ASSERT_EQ(Import(testing_support::FixturePath("walk.board")), 0);
    boxes->boxes.clear();
    std::string text = testing_support::ReadTextFile(testing_support::FixturePath("walk.board"));
    // Cuts everything from the first "keepout" to the end of the text, so the fixture must keep
    // its outline after the components.
    text.resize(text.find("keepout"));
    ASSERT_EQ(Import(testing_support::WriteTempFile("no-outline.board", text)), 0);
    ASSERT_EQ(boxes->boxes.size(), 2u);  // the pin walk's, then the outline's
    EXPECT_EQ(boxes->boxes[1].caption, "Qon/Client Warning");
    EXPECT_EQ(boxes->boxes[1].text, "No board outline found on \"Keep Out\" layer");
    // Growing from EmptyRect leaves just the extent of the components. As the board is made from
    // that same extent, none can lie outside it, and each one is Placed.
    TRectangle components = EmptyRect;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        ExtendRect(components, c->Rect);
        EXPECT_EQ(c->Placed, 1) << c->Designator;
    }
    EXPECT_EQ(Show(BoardRect), Show(components));
    EXPECT_EQ(KeepOutList->Count(), 0);
}

TEST_F(ImportTest, ProgressCaptionsAndStatusTexts) {
    HostClient client;
    Open("import.board");
    // The net updates come before any Percent_Init. The component indicator is opened with 100
    // although seven updates follow, while the ratsnest one is opened with 4, the number of nets.
    const std::vector<std::string> expected = Join<std::string>({
        Repeat("Percent_Update", 4),  // one a net
        {"Percent_Init \"Reading components\" 100"},
        Repeat("Percent_Update", 7),  // one a host component, F1 too
        {"Percent_Finish", "Percent_Init \"Minimize ratsnest\" 4"},
        Repeat("Percent_UpdateByNumber 1", 4),
        {"Percent_Finish"},
    });
    EXPECT_EQ(ProgressLog(editor->Log()), expected);
    EXPECT_EQ(client.ProgressTexts(),
              (std::vector<std::string>{"Get nets", "Get components", "Get Classes", "Get free primitives",
                                        "Minimize ratsnest : GND", "Minimize ratsnest : VCC",
                                        "Minimize ratsnest : SIG", "Minimize ratsnest : PAIR", "Initialisation"}));
    // Every host iterator is released.
    int made = 0, destroyed = 0;
    for (const std::string& e : editor->Log()) {
        // The comparison adds 1 for a match and 0 otherwise.
        made += e.starts_with("CreateIterator");
        destroyed += e.starts_with("DestroyIterator");
    }
    EXPECT_EQ(made, destroyed);
}

TEST_F(ImportTest, ANetGetsItsTreeAtImportBelowAHundredPins) {
    // One part with 99 pads on NEARLY and 100 on BIG.
    std::string text = "board\nunits imperial\n\nnet NEARLY\nnet BIG\n\nfootprint MANY\n";
    for (int i = 1; i <= 199; ++i)
        text += "  pad " + std::to_string(i) + " " + std::to_string(i * 100000) + " 0 top rect 40000 40000\n";
    text += "end\n\ncomp U1 MANY at 0 0\n";
    // Pads 1 to 99 go to NEARLY and pads 100 to 199, a hundred of them, to BIG.
    for (int i = 1; i <= 199; ++i) text += "  net " + std::to_string(i) + (i <= 99 ? " NEARLY\n" : " BIG\n");
    text += "end\n\nkeepout track 0 0 30000000 0\n";
    ASSERT_EQ(Import(testing_support::WriteTempFile("many.board", text)), 0);
    // The pin counts are checked next to the flags, to show that the two nets really lie on either
    // side of the limit.
    EXPECT_EQ(FindNet("NEARLY")->PinCount, 99);
    EXPECT_EQ(FindNet("NEARLY")->TreeBuilt, 1);
    EXPECT_EQ(FindNet("BIG")->PinCount, 100);
    EXPECT_EQ(FindNet("BIG")->TreeBuilt, 0);
}

// ---------------------------------------------------------------- failures

TEST_F(ImportTest, EveryRefusedBoardHasItsBoxAndLeavesAnEmptyModel) {
    const std::string nets = "board\nnet A\n";
    // A component whose footprint holds a track but no pad. The import leaves such parts out, so
    // this board is refused just like one without components.
    const std::string padless = nets + "footprint M\n  track 0 0 10000 0\nend\ncomp M1 M at 0 0\nend\n";
    struct Row {
        const char* what;
        std::string text;  // none: no board is current
        const char* box;
    };
    // Each text goes one step further than the one before, so each row meets the next check: a
    // board, then a net, then a component with pads.
    const Row rows[] = {
        {"no board open", "", "No PCB is currently open in Client."},
        {"no net", "board\n", "No Net is currently defined in Pcb."},
        {"no component", nets, "No Component is currently defined in Pcb."},
        {"only components without pads", padless, "No Component is currently defined in Pcb."},
    };
    for (const Row& r : rows) {
        // A complete model first: the failure must not leave it behind.
        Open("import.board");
        // Cleared after the good import, so that the single box expected below is the refusal's.
        boxes->boxes.clear();
        // Closing the board that Open loaded leaves the editor without a current one, so
        // ImportBoard is called directly; the other rows are loaded through Import.
        if (r.text.empty()) {
            editor->Close(board);
            EXPECT_EQ(ImportBoard(nullptr), 1) << r.what;
        } else {
            EXPECT_EQ(Import(testing_support::WriteTempFile("refused.board", r.text)), 1) << r.what;
        }
        ASSERT_EQ(boxes->boxes.size(), 1u) << r.what;
        EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error") << r.what;
        EXPECT_EQ(boxes->boxes[0].text, r.box) << r.what;
        ExpectEmptyModel();
        EXPECT_EQ(PcbInSync, 0);
    }
    // A board read after a refused one is read whole.
    Open("import.board");
    EXPECT_EQ(CompList->Count(), 6);
}

TEST_F(ImportTest, WithoutTheEditorThereIsNoBoard) {
    Open("import.board");
    boxes->boxes.clear();
    // The editor goes only after a complete import, so there is a model to empty even though the
    // host can no longer be asked. The box is the same as for an editor without a board.
    editor.reset();  // unloaded: the import binds nothing
    EXPECT_EQ(ImportBoard(nullptr), 1);
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text, "No PCB is currently open in Client.");
    ExpectEmptyModel();
}

TEST_F(ImportTest, EscapeInTheRatsnestStepStopsTheImport) {
    // At the first net and at the last: the import stops even with only one
    // net left.
    for (int poll : {1, 4}) {
        boxes->boxes.clear();
        board = editor->Load(testing_support::FixturePath("import.board"));
        editor->ClearLog();
        // The stub counts polls across imports, so the target is the count so far plus poll. The
        // first poll falls at the first of the four nets and the fourth at the last.
        const long due = win::Stub_PollCount() + poll;
        win::Stub_SetPollHook([due](long p) {
            if (p == due) CancelRequested = 1;
        });
        const int32_t result = ImportBoard(vcl::Application);
        // Removed before the second import below, which has to run through.
        win::Stub_SetPollHook(nullptr);
        EXPECT_EQ(result, 1) << poll;
        ASSERT_EQ(boxes->boxes.size(), 1u) << poll;
        EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error");
        EXPECT_EQ(boxes->boxes[0].text, "Transfer interrupted by user");
        std::vector<std::string> progress = ProgressLog(editor->Log());
        // Only the entries after this one belong to the ratsnest step. The ASSERT that follows
        // guards ratsnest + 1, which would be invalid at the end of the vector.
        auto ratsnest = std::find(progress.begin(), progress.end(), "Percent_Init \"Minimize ratsnest\" 4");
        ASSERT_NE(ratsnest, progress.end());
        const std::vector<std::string> rest(ratsnest + 1, progress.end());
        // The net at which the request arrives still logs its update: one for poll 1, four for
        // poll 4. Percent_Finish comes in both cases, so a cancelled import closes its indicator.
        EXPECT_EQ(rest, Join<std::string>({Repeat("Percent_UpdateByNumber 1", poll), {"Percent_Finish"}})) << poll;
        ExpectEmptyModel();
        // The next import clears the request and reads the board.
        EXPECT_EQ(ImportBoard(vcl::Application), 0);
        // The hook set the request to 1 and this test never resets it, so the 0 comes from the
        // import.
        EXPECT_EQ(CancelRequested, 0);
    }
}

TEST_F(ImportTest, EverythingThatPointsIntoThePreviousBoardIsEmptied) {
    Open("import.board");
    TCompRec* r1 = FindComponent("R1");
    // From here on, each place that can refer to the loaded board gets an entry: the current
    // component, the undo list, the conflicts and the placement tree. Left as they are, they would
    // point to records of a board that has been replaced.
    CurrentComp = r1;
    ComponentPicked = 1;
    NewUndoSlot();
    SaveCompForUndo(r1);
    ConflictList->Add(NewRecord<TConflictRec>());
    PlaceTreeRoot = NewRecord<TPlaceNode>(r1);
    // Static, so that a handler without captures can reach the count and the count outlives the
    // test body. It is set to 0 separately because a static is initialised only once, even if the
    // test is repeated.
    static int released = 0;
    released = 0;
    AddBoardReleasedHandler([] { ++released; });

    // The same board is read again: even then the old records are replaced, and references to them
    // must go.
    ASSERT_EQ(ImportBoard(nullptr), 0);
    EXPECT_EQ(CurrentComp, nullptr);
    EXPECT_EQ(ComponentPicked, 0);
    EXPECT_EQ(UndoList->Count(), 0);
    // -1 is the top of an empty undo list, as 0 would be its first slot.
    EXPECT_EQ(UndoTop, -1);
    EXPECT_EQ(ConflictList->Count(), 0);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    EXPECT_EQ(released, 1);
}
