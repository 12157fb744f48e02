// The placer panel on the demo board: its views, sorting, the net length
// and gauges, placing from it and the tree it holds.
#include "tests/window/WindowFixture.h"

#include "addin/display/DialGauge.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/RuleCheck.h"
#include "addin/framework/HostRequests.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/Numbers.h"
#include "addin/model/PlaceTree.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Outline.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/Gdi.h"

#include <filesystem>
#include <string>
#include <vector>

namespace window_test {
namespace {

using Texts = std::vector<std::string>;

// The demo board in the window, the panel made as the server module makes
// it, with the tree pictures of the examples, and filled as for a new board.
class PlacerPanelTest : public WindowTest {
protected:
    // The order matters: the ini file is written before the panel is made, because the making
    // reads the picture folder from it, and the board is open before the panel is told to show it.
    void SetUp() override {
        WindowTest::SetUp();
        // The board's own classes only: no power class or decoupling groups
        // made at start-up.
        WriteIni("[Directories]\nBitMap=" + testing_support::ExamplePath("bitmaps") + "/\n[Autoclasse]\nStartUp=0\n");
        CreatePlacerPanel();
        // Borrowed from the global, which FreePlacerPanel gives up in TearDown. The tests never
        // delete it.
        panel = ZibboPanel;
        // A fatal failure here ends SetUp and googletest skips the test body, so no test runs on a
        // window without a board. TearDown still runs.
        ASSERT_TRUE(Open());
        PanelShowNewBoard();
    }
    // Undoes SetUp in reverse: the panel goes before the window and board of the base fixture.
    void TearDown() override {
        FreePlacerPanel();
        WindowTest::TearDown();
    }
    // Outline rows count from 1, not 0. That leaves 0 free to mean "no row" in SelectedItem and
    // CurrentRow throughout these tests.
    Texts Rows() const {
        Texts rows;
        for (int i = 1; i <= panel->Outline1->ItemCount(); ++i) rows.push_back(panel->Outline1->Items(i).Text);
        return rows;
    }
    void View(int row) { PanelShowView(row); }
    // FindOutlineItem returns 1 when no row has the text, so the row found is compared with the
    // text before it is selected. The assertion leaves this helper only; the calling test goes on
    // after a failure.
    void Select(const std::string& text) {
        const int row = FindOutlineItem(panel->Outline1, text);
        ASSERT_EQ(panel->Outline1->Items(row).Text, text);
        panel->Outline1->SetSelectedItem(row);
    }
    static TCompRec* Comp(const char* designator) { return FindComponent(designator); }
    TZibboPanel* panel = nullptr;
};

TEST_F(PlacerPanelTest, EachViewListsItsRowsWithItsButtonsAndControls) {
    // One view with what it must show. The columns flag stands for both the header and the Partial
    // box, which appear and vanish together.
    struct Case {
        int view;
        Texts rows;
        const char* place;
        const char* placeNext;
        bool columns, sort, incDis, scrollBar;
    };
    // Sorted by reference, yet C10 stands before C1 and R10 to R15 before R1. This is neither
    // numeric nor plain string order, so the list is written out instead of being sorted here.
    const Texts small{"C10", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "D1", "R10", "R11", "R12",
                      "R13", "R14", "R15", "R1",  "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "X1"};
    // The demo board has C1 and X1 placed among its 27 small components, and all its large ones.
    // That leaves 25 rows, from C10 to R9, in the same order as the small list.
    Texts unplaced;
    for (const std::string& r : small)
        if (r != "C1" && r != "X1") unplaced.push_back(r);
    // The cases run on one panel, so each view also has to undo the captions and visibility the
    // one before it set. U5 is a large component but is not in the tree, hence five rows there
    // against six in the large list.
    const Case cases[] = {
        {ViewTree, {"J1", "U3", "U1", "U2", "U4"}, "Place", "Place Next", false, false, true, true},
        {ViewLarge, {"J1", "U1", "U2", "U3", "U4", "U5"}, "Place", "Place All", true, true, false, false},
        {ViewSmall, small, "Place", "Place All", true, true, false, false},
        {ViewDecoupling, {}, "Place", "Place All", true, false, false, false},
        {ViewUnplaced, unplaced, "Place", "Place All", true, true, false, false},
        {ViewClasses, {"Logic", "U2", "U3"}, "Place", "Place All", true, false, false, false},
        {ViewDrcErrors, {}, "Jump", "Auto Move", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        View(c.view);
        EXPECT_EQ(CurrentView, c.view);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(panel->bPlace->Caption(), c.place);
        EXPECT_EQ(panel->bPlaceNext->Caption(), c.placeNext);
        EXPECT_EQ(panel->hView->Visible(), c.columns);
        EXPECT_EQ(panel->cbPartial->Visible(), c.columns);
        EXPECT_EQ(panel->sbSort0->Visible(), c.sort);
        EXPECT_EQ(panel->cbIncDis->Visible(), c.incDis);
        EXPECT_EQ(panel->ScrollBarH->Visible(), c.scrollBar);
        EXPECT_EQ(panel->Outline1->SelectedItem(), 0) << "a fill selects no row";
    }
    // The tree's rows hang under their parents' rows and hold the nodes.
    View(ViewTree);
    // Depth counts from 0 and outline levels from 1: a node at depth 0 sits at level 1, its
    // children at level 2.
    for (int i = 1; i <= panel->Outline1->ItemCount(); ++i) {
        // Data is an untyped pointer, and this cast holds for the tree view only. Other views keep
        // no nodes in their rows.
        const auto* node = static_cast<TPlaceNode*>(panel->Outline1->Items(i).Data);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(panel->Outline1->Items(i).Level, node->Depth + 1);
        EXPECT_EQ(panel->RowComponent(i), node->Comp);
    }
    EXPECT_EQ(panel->Outline1->Items(1).Data, PlaceTreeRoot);
    // The classes view: the class name has no component.
    View(ViewClasses);
    EXPECT_EQ(panel->RowComponent(1), nullptr);
    EXPECT_EQ(panel->RowComponent(2), Comp("U2"));
}

TEST_F(PlacerPanelTest, SortButtonsOrderTheListsByTypeReferenceFootprintOrConnections) {
    View(ViewLarge);
    EXPECT_TRUE(panel->sbSort1->Down()) << "by reference at start";
    vcl::TSpeedButton* buttons[] = {panel->sbSort0, panel->sbSort1, panel->sbSort2, panel->sbSort3};
    // Calls the handlers directly, so no real click presses the button. The Down state checked
    // below therefore has to come from the handler's own work.
    auto click = [&](int sort) {
        switch (sort) {
            case 0: panel->sbSort0Click(buttons[0]); break;
            case 1: panel->sbSort1Click(buttons[1]); break;
            case 2: panel->sbSort2Click(buttons[2]); break;
            default: panel->sbSort3Click(buttons[3]); break;
        }
    };
    // Each list is the full expected order, ties included. By connections U3 stands before U2
    // although both have 12, so ties there do not fall back to the reference. The reference sort
    // has to stay last, since the checks after the loop expect it to be in force.
    const std::pair<int, Texts> cases[] = {
        {0, {"U1", "U2", "U3", "U4", "U5", "J1"}},  // kind 1 before 8
        {2, {"J1", "U2", "U3", "U4", "U5", "U1"}},  // HDR2X5 .. TQFP32
        {3, {"U1", "U3", "U2", "J1", "U4", "U5"}},  // 21, 12, 12, 10, 8, 5
        {1, {"J1", "U1", "U2", "U3", "U4", "U5"}},
    };
    for (const auto& [sort, rows] : cases) {
        click(sort);
        EXPECT_TRUE(buttons[sort]->Down());
        EXPECT_EQ(Rows(), rows);
    }
    EXPECT_FALSE(panel->sbSort3->Down()) << "one of the group is down";
    EXPECT_EQ(SortType, 1);
    // The header lays the buttons over its sections, none narrower than 15.
    panel->hView->SetSectionWidth(1, 4);
    // The event is raised by hand with the section and the width just set. From the header's left
    // the buttons then start at 0, 34, 34 + 15 = 49 and 49 + 46 = 95.
    panel->hViewSized(panel->hView, 1, 4);
    EXPECT_EQ(panel->hView->SectionWidth(1), 15);
    EXPECT_EQ(panel->sbSort0->Left(), panel->hView->Left());
    EXPECT_EQ(panel->sbSort0->Width(), 34);
    EXPECT_EQ(panel->sbSort1->Left(), panel->hView->Left() + 34);
    EXPECT_EQ(panel->sbSort1->Width(), 15);
    EXPECT_EQ(panel->sbSort2->Left(), panel->sbSort1->Left() + 15);
    EXPECT_EQ(panel->sbSort3->Left(), panel->sbSort2->Left() + 46);
    EXPECT_EQ(panel->sbSort3->Width(), 78);
}

TEST_F(PlacerPanelTest, NetLengthAndGaugesFollowTheTotalAgainstTheReference) {
    // Kept because the test overwrites the global total. Every later value is worked out from this
    // one.
    const double total = TotalRatsLength;
    ASSERT_GT(total, 0);
    // Takes the present total as the reference, so the change in brackets is 0 and the gauge
    // stands at its middle, 10 of 20 elements.
    panel->bReseTLengthClick(panel->bReseTLength);
    EXPECT_EQ(panel->lNetlength->Caption(), FormatReal(0, total / UnitScale) + " [0]");
    EXPECT_EQ(panel->jLeng->NbElementsOn(), 10);
    struct Case {
        double factor;
        int lit;
    };
    for (const Case& c : {Case{1.1, 16}, Case{2, 20}, Case{0.5, 0}, Case{1, 10}}) {
        // Scaled from the saved total, not from the last case, so the factors do not build up. Ten
        // percent more lights six elements above the middle; doubling and halving end at the
        // gauge's limits, 20 and 0.
        TotalRatsLength = total * c.factor;
        panel->RefreshGauges();
        EXPECT_EQ(panel->jLeng->NbElementsOn(), c.lit) << c.factor;
    }
    // Lengths are held in units of UnitScale and shown divided by it. Showing a length leaves the
    // reference alone, which is why the next change reads -40 and not -2540.
    TotalRatsLength = total + 2500 * UnitScale;
    panel->ShowNetLength();
    EXPECT_EQ(panel->lNetlength->Caption(), FormatReal(0, total / UnitScale + 2500) + " [+2500]");
    TotalRatsLength = total - 40 * UnitScale;
    panel->ShowNetLength();
    EXPECT_EQ(panel->lNetlength->Caption(), FormatReal(0, total / UnitScale - 40) + " [-40]");

    // Without a length the gauge stands by the sign of the change alone.
    for (const Case& c : {Case{0, 10}, Case{1, 0}}) {
        // Here the factor scales the reference, not the total. With 0 both are zero, so nothing
        // changed and the gauge stays at 10; with 1 the length fell from the total to nothing and
        // it goes to 0.
        LengthReference = total * c.factor;
        TotalRatsLength = 0;
        panel->RefreshGauges();
        EXPECT_EQ(panel->jLeng->NbElementsOn(), c.lit);
    }
    // The congestion gauge keeps the score within its count.
    for (const auto& [score, lit] : {std::pair{7, 7}, std::pair{25, 20}, std::pair{-3, 0}}) {
        CongScore = score;
        panel->RefreshGauges();
        EXPECT_EQ(panel->jCong->NbElementsOn(), lit);
    }
    // The gauge follows the score even while hidden; showing it is a separate call.
    EXPECT_FALSE(panel->jCong->Visible());
    PanelShowCongestionGauge(true);
    EXPECT_TRUE(panel->jCong->Visible());

    // With both gauges showing, no control of the lower part covers another
    // and each lies inside it.
    vcl::TPanel* part = panel->Panel2;
    // Control bounds are relative to their parent, so the part's own area starts at 0, 0 wherever
    // the part lies in the panel.
    const vcl::TRect inside{0, 0, part->Width(), part->Height()};
    for (int i = 0; i < part->ControlCount(); ++i) {
        const vcl::TControl* a = part->Controls(i);
        const vcl::TRect r = a->BoundsRect();
        EXPECT_TRUE(r.left >= inside.left && r.top >= inside.top && r.right <= inside.right && r.bottom <= inside.bottom)
            << a->Name();
        // Starting after i compares each pair once and never a control with itself. Visible is not
        // asked, so hidden controls need room of their own too.
        for (int j = i + 1; j < part->ControlCount(); ++j) {
            const vcl::TRect o = part->Controls(j)->BoundsRect();
            // The comparisons are strict, so controls that only touch are fine: one from 0 to 34
            // and one from 34 to 49 share an edge but no pixel.
            EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                << a->Name() << " and " << part->Controls(j)->Name();
        }
    }
}

TEST_F(PlacerPanelTest, ATreeReplacedLeavesNoRowsWithItsNodesAndTheRefillShowsTheNewOne) {
    // Rows of this view point straight at tree nodes. Whatever replaces the tree has to drop them
    // at once, or a click or repaint before the refill would follow a pointer to an old node.
    View(ViewTree);
    ASSERT_GT(panel->Outline1->ItemCount(), 0);
    panel->Outline1->SetSelectedItem(2);
    panel->CurrentRow = 2;
    // The build only clears the rows. Filling the view again is a separate call, so the outline is
    // empty in between.
    BuildReferenceTree("U1", nullptr);
    EXPECT_EQ(panel->Outline1->ItemCount(), 0) << "the rows went with the old nodes";
    EXPECT_EQ(panel->CurrentRow, 0);
    PanelRefillView();
    EXPECT_EQ(Rows().front(), "U1");
    EXPECT_EQ(panel->Outline1->Items(1).Data, PlaceTreeRoot);

    // Other views hold no nodes and keep their rows.
    View(ViewLarge);
    // An empty designator leaves the choice of the root to the build, where "U1" above prescribed
    // it.
    BuildReferenceTree("", nullptr);
    EXPECT_EQ(panel->Outline1->ItemCount(), 6);

    // The board's release empties every view.
    ReleaseBoard();
    EXPECT_EQ(panel->Outline1->ItemCount(), 0);
}

// Every command that replaces the tree or the components' placed state
// leaves the view shown filled as a fresh fill of it would be.
TEST_F(PlacerPanelTest, CommandsThatReplaceTheTreeOrThePlacementsFillTheViewAgain) {
    // One command run from one view. The member pointer lets the table name any window command
    // that takes a string; the loop passes null to each.
    struct Step {
        const char* what;
        int view;
        void (TZibboWindow::*command)(const char*);
        bool changes;  // the rows differ from those before the command
    };
    // The steps share one board, so their order counts: each undo takes back the unplacing just
    // before it. Placement changes what the unplaced list holds, while the tree keeps the same
    // rows either way.
    const Step steps[] = {
        {"automatic placement, tree", ViewTree, &TZibboWindow::Auto_Place, false},
        {"unplacing, unplaced list", ViewUnplaced, &TZibboWindow::Auto_Unplace, true},
        {"undo, unplaced list", ViewUnplaced, &TZibboWindow::Undo, true},
        {"unplacing, tree", ViewTree, &TZibboWindow::Auto_Unplace, false},
        {"undo, tree", ViewTree, &TZibboWindow::Undo, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        View(step.view);
        const Texts before = Rows();
        (window->*step.command)(nullptr);
        // Read before the refill below, so it holds what the command itself left in the view. A
        // command that forgot to fill would be caught by the comparison.
        const Texts shown = Rows();
        if (step.view == ViewTree) {
            EXPECT_FALSE(shown.empty());
        }
        EXPECT_EQ(shown != before, step.changes);
        PanelRefillView();
        EXPECT_EQ(shown, Rows()) << "as a fresh fill shows it";
    }
}

TEST_F(PlacerPanelTest, ResetTreeAndIncludeSmallRebuildTheTreeAndEndInTheTreeView) {
    View(ViewLarge);
    // Drops the tree without building another: the panel ends in the tree view with no root and no
    // rows.
    PanelResetTree();
    EXPECT_EQ(panel->cbView->ItemIndex(), ViewTree);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    EXPECT_EQ(panel->Outline1->ItemCount(), 0);

    // From the large components the first row (J1) roots the new tree.
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    View(ViewLarge);
    // The root is taken from the first row of the view showing at the time of the call, so the
    // view has to be chosen first.
    PanelSetIncludeSmall(true);
    EXPECT_EQ(IncludeSmallInTree, 1);
    EXPECT_EQ(panel->cbView->ItemIndex(), ViewTree);
    EXPECT_EQ(CurrentView, ViewTree);
    ASSERT_NE(PlaceTreeRoot, nullptr);
    EXPECT_EQ(PlaceTreeRoot->Designator, "J1");
    // Five is the number of rows the tree has without the small components.
    EXPECT_GT(panel->Outline1->ItemCount(), 5) << "small components joined the tree";
    EXPECT_EQ(Rows().front(), "J1");

    // From the classes view the first row is a class name: the tree picks
    // its own root rather than having none.
    View(ViewClasses);
    PanelSetIncludeSmall(false);
    ASSERT_NE(PlaceTreeRoot, nullptr);
    EXPECT_EQ(Rows(), (Texts{"J1", "U3", "U1", "U2", "U4"}));
    // Setting the state it has already runs nothing.
    View(ViewLarge);
    PanelSetIncludeSmall(false);
    EXPECT_EQ(CurrentView, ViewLarge);
}

TEST_F(PlacerPanelTest, ClickingARowMakesItCurrentAndHighlightsItsComponent) {
    View(ViewLarge);
    // Since rows count from 1, the count is also the number of the last row. An off-by-one limit
    // in the handler would fail just here.
    const int last = panel->Outline1->ItemCount();
    panel->Outline1->SetSelectedItem(last);
    panel->Outline1Click(panel->Outline1);
    EXPECT_EQ(panel->CurrentRow, last) << "the last row like any other";
    EXPECT_EQ(CurrentDesignator, "U5");
    ASSERT_EQ(HighlightList->Count(), 1);
    EXPECT_EQ(HighlightList->Get(0), Comp("U5"));
    panel->Outline1Click(panel->Outline1);
    EXPECT_EQ(HighlightList->Count(), 0) << "a second click takes the highlight off";

    // While a component hangs on the cursor from the panel, the selection goes back.
    ComponentPicked = 1;
    PanelPlaceMode = 1;
    panel->Outline1->SetSelectedItem(1);
    panel->Outline1Click(panel->Outline1);
    EXPECT_EQ(panel->Outline1->SelectedItem(), last);
    EXPECT_EQ(panel->CurrentRow, last);
}

TEST_F(PlacerPanelTest, AUserChoosesAViewARowAndPlacesIt) {
    panel->Show();
    // Works the controls by name as a user would, so the selection and the handlers run together
    // instead of being called one by one as in the other tests.
    vcl::TUserActions user(*panel);
    ASSERT_TRUE(user.Choose("cbView", "Small components"));
    EXPECT_EQ(CurrentView, ViewSmall);
    // Typed in lower case on purpose: the choice still has to land on the row "R4".
    ASSERT_TRUE(user.Choose("Outline1", "r4"));
    EXPECT_EQ(CurrentDesignator, "R4");
    EXPECT_EQ(panel->CurrentRow, FindOutlineItem(panel->Outline1, "R4"));
    ASSERT_TRUE(user.Click("bPlace"));
    EXPECT_EQ(PanelPlaceMode, 1);
    EXPECT_EQ(CurrentComp, Comp("R4"));
    ASSERT_TRUE(user.Click("sbSort3"));
    EXPECT_EQ(SortType, 3);
    EXPECT_EQ(panel->Outline1->SelectedItem(), 0) << "the view was filled again";
}

TEST_F(PlacerPanelTest, PlaceStartsAPanelMoveOfTheSelectedComponent) {
    View(ViewLarge);
    panel->bPlaceClick(panel->bPlace);
    EXPECT_EQ(PanelPlaceMode, 0) << "nothing selected";
    Select("U4");
    ComponentPicked = 1;
    panel->bPlaceClick(panel->bPlace);
    EXPECT_EQ(PanelPlaceMode, 0) << "a component hangs on the cursor";
    ComponentPicked = 0;
    // The three other modes are switched on first so that the start of the panel move has
    // something to clear. Their sum is checked in one go at the end.
    PlaceMode = 1;
    LockMode = 1;
    SlideMode = 1;
    panel->bPlaceClick(panel->bPlace);
    EXPECT_EQ(PanelPlaceMode, 1);
    EXPECT_EQ(CurrentComp, Comp("U4"));
    EXPECT_EQ(CurrentDesignator, "U4");
    EXPECT_EQ(PlaceMode + LockMode + SlideMode, 0);
}

TEST_F(PlacerPanelTest, PlaceAllGoesDownTheUnplacedListUntilNoneIsLeft) {
    View(ViewUnplaced);
    const int count = panel->Outline1->ItemCount();
    // Picks up the first row and turns on the automatic advance, which lets PanelPlaceNext go on
    // to the next component after each drop.
    panel->bPlaceNextClick(panel->bPlaceNext);
    ASSERT_EQ(CurrentComp, Comp("C10"));
    EXPECT_EQ(panel->Outline1->SelectedItem(), 1);
    EXPECT_EQ(PanelPlaceMode, 1);
    EXPECT_EQ(PanelAutoAdvance, 1);
    EXPECT_EQ(Comp("C10")->Mark, 1);
    // Each drop places the component and asks for the next one.
    for (int placed = 1; placed < count; ++placed) {
        // Stands in for the drop: the component counts as placed before the next is asked for,
        // otherwise it would still be in the list. With 25 rows the first round leaves 24 and the
        // last leaves only R9.
        CurrentComp->Placed = 1;
        PanelPlaceNext();
        // Fatal, because the next round writes through CurrentComp.
        ASSERT_NE(CurrentComp, nullptr) << placed;
        EXPECT_EQ(panel->Outline1->ItemCount(), count - placed) << "placed components leave the list";
    }
    EXPECT_EQ(CurrentComp, Comp("R9"));
    CurrentComp->Placed = 1;
    // With the list empty the call ends the run: no current component, and the place mode, the
    // advance and the current row all back to 0.
    PanelPlaceNext();
    EXPECT_EQ(CurrentComp, nullptr);
    EXPECT_EQ(PanelPlaceMode, 0);
    EXPECT_EQ(PanelAutoAdvance, 0);
    EXPECT_EQ(panel->CurrentRow, 0);
}

TEST_F(PlacerPanelTest, PlaceNextInTheTreeGoesLevelByLevel) {
    View(ViewTree);
    // The demo board has every large component placed. Freeing just these two leaves exactly two
    // candidates in the tree, so the third request below must find none.
    for (const char* d : {"U4", "U2"}) Comp(d)->Placed = 0;
    const TPlaceNode* u2 = nullptr;
    const TPlaceNode* u4 = nullptr;
    for (TPlaceNode* n = PlaceTreeRoot; n; n = NextPlaceNode(n)) {
        if (n->Designator == "U2") u2 = n;
        if (n->Designator == "U4") u4 = n;
    }
    ASSERT_TRUE(u2 && u4);
    // The expected order is worked out from the tree itself: the node nearer the root comes first,
    // and at equal depth U2, whose row stands above U4's.
    const char* first = u2->Depth <= u4->Depth ? "U2" : "U4";
    SetStatusBox(StatusBoxPrompt, "");
    panel->bPlaceNextClick(panel->bPlaceNext);
    ASSERT_NE(CurrentComp, nullptr);
    EXPECT_EQ(CurrentComp->Designator, first);
    EXPECT_EQ(panel->Outline1->Items(panel->CurrentRow).Text, first);
    EXPECT_EQ(DecapStepPending, 0);
    CurrentComp->Placed = 1;
    PanelPlaceNext();
    ASSERT_NE(CurrentComp, nullptr);
    EXPECT_NE(CurrentComp->Designator, first);
    CurrentComp->Placed = 1;
    PanelPlaceNext();
    EXPECT_EQ(CurrentComp, nullptr);
    EXPECT_EQ(PanelPlaceMode, 0);
}

TEST_F(PlacerPanelTest, PlaceAllInTheClassesViewStopsAtTheNextClassName) {
    auto* other = NewRecord<TCompClassRec>("Other", "");
    // Members are kept as designators, not as pointers to components, so the names must exist on
    // the board for the rows to find them.
    other->Members.Add("R1");
    other->Members.Add("R2");
    // The class has to be in the list before the view is chosen, since the rows are made when the
    // view is filled.
    CompClassList->Add(other);
    View(ViewClasses);
    ASSERT_EQ(Rows(), (Texts{"Logic", "U2", "U3", "Other", "R1", "R2"}));
    // Logic's members are placed: the search ends at "Other".
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(CurrentComp, nullptr);
    EXPECT_EQ(PanelPlaceMode, 0);

    Comp("U3")->Placed = 0;
    // Puts the search back to the top of the list. U3 is then found in row 3, behind the class
    // name and the placed U2.
    panel->CurrentRow = 0;
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(CurrentComp, Comp("U3"));
    EXPECT_EQ(panel->CurrentRow, 3);
    CurrentComp->Placed = 1;
    PanelPlaceNext();
    EXPECT_EQ(CurrentComp, nullptr) << "R1 belongs to the next class";

    // Started on the other class, it goes through R1 and R2.
    panel->Outline1->SetSelectedItem(4);
    panel->CurrentRow = 4;
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(CurrentComp, Comp("R1"));
}

TEST_F(PlacerPanelTest, TheDecouplingViewListsGroupsAndPlaceAllStepsThroughTheirCapacitors) {
    // Decoupling groups use the same record as component classes but live in their own list. The
    // fixture's ini makes none at start-up, so the test supplies one.
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "");
    group->Members.Add("C2");
    group->Members.Add("C3");
    DecouplingList->Add(group);
    View(ViewDecoupling);
    EXPECT_EQ(Rows(), (Texts{"Decoup_VCC", "C2", "C3"}));
    // Row 1 is the group's name and has no component to place, so the first capacitor taken is C2
    // in row 2.
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(CurrentComp, Comp("C2"));
    EXPECT_EQ(DecapStepPending, 1) << "the window's next move finds the capacitor's site";
    CurrentComp->Placed = 1;
    PanelPlaceNext();
    EXPECT_EQ(CurrentComp, Comp("C3")) << "from the first row again";
}

TEST_F(PlacerPanelTest, RuleErrorsListTheirKindJumpToThemAndMoveToRepair) {
    TCompRec* u4 = Comp("U4");
    TCompRec* u5 = Comp("U5");
    // Puts U5 exactly on U4, with the same rotation and on the same side, so that the check is
    // certain to find a collision.
    MoveComponent(u5, u4->X, u4->Y, u4->Rotation, u4->Bottom != 0);
    // The switch is global. It is put back right after the check so that the rest of the test runs
    // with the board's own setting.
    const uint8_t checkClearance = DrcCheckClearance;
    DrcCheckClearance = 1;
    CheckAllDRC(nullptr);
    DrcCheckClearance = checkClearance;
    // Fatal, because the first error is read through a pointer further down.
    ASSERT_GT(DRCErrorList->Count(), 0);
    View(ViewDrcErrors);
    ASSERT_EQ(panel->Outline1->ItemCount(), DRCErrorList->Count());
    EXPECT_EQ(Rows().front(), "Collision");
    const auto* error = DRCErrorList->At<TDRCError>(0);
    EXPECT_EQ(DrcRowDetail(error), error->CompA->Designator + "/" + error->CompB->Designator);

    // Auto Move with no row selected does nothing.
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(DrcFixPending, 0);
    panel->Outline1->SetSelectedItem(1);
    panel->bPlaceNextClick(panel->bPlaceNext);
    EXPECT_EQ(DrcFixPending, 1) << "the repair runs at the window's next move without a host";
    // Both components of the collision are queued for the repair, and the first of the pair
    // becomes the current one.
    ASSERT_EQ(PlaceQueue->Count(), 2);
    EXPECT_EQ(CurrentComp, error->CompA);

    // Jump: the view grows by quarters round both components.
    const TRectangle a = error->CompA->Rect, b = error->CompB->Rect;
    const TRectangle both{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
    panel->bPlaceClick(panel->bPlace);
    // The left side moves out by a quarter of the width, the right side then by a quarter of the
    // width already grown. For a pair spanning 0 to 400 the left becomes -100 and the right 400 +
    // 500 / 4 = 525.
    const int32_t x1 = both.x1 - (both.x2 - both.x1) / 4;
    EXPECT_EQ(ViewRect.x1, x1);
    EXPECT_EQ(ViewRect.x2, both.x2 + (both.x2 - x1) / 4);

    // A row whose error has gone is one without an error.
    ClearDRCErrors();
    EXPECT_EQ(panel->RowError(1), nullptr);
    EXPECT_EQ(panel->RowComponent(1), nullptr);
    // Nothing is compared here: the point is that drawing gets through a row whose error is no
    // longer in the list.
    panel->Outline1->Repaint();
}

TEST_F(PlacerPanelTest, AClearanceRowShowsBothDesignatorsAndTheDepth) {
    auto* error = NewRecord<TDRCError>();
    error->Kind = ConflictClearance;
    error->CompA = Comp("R1");
    error->CompB = Comp("R2");
    // The depth is held in internal units, so ten user units are stored as 10 * UnitScale and
    // shown with three decimals.
    error->Depth = 10 * UnitScale;
    EXPECT_EQ(DRCErrorKindName(error->Kind), "Clearance");
    EXPECT_EQ(DrcRowDetail(error), "R1/R2 : 10.000");
    // The second component is still set, but an off-grid error concerns one component alone, so
    // only the first is shown.
    error->Kind = ErrorOffGrid;
    EXPECT_EQ(DrcRowDetail(error), "R1");
}

TEST_F(PlacerPanelTest, RowsAreDrawnWithTheirPicturesAndColumns) {
    View(ViewLarge);
    win::HWND h = panel->Outline1->Handle();
    // The pixels read below come from the stub's surface, so the outline has to be drawn again
    // after each change and before each look.
    panel->Outline1->Repaint();
    // J1, fixed: the first picture of the connector strip at the row's left.
    bool picture = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) picture |= win::Stub_GetSurfacePixel(h, x, y) == 0x808080u;
    EXPECT_TRUE(picture);
    // The footprint column has text; the connections column stays empty while Partial is ticked.
    auto inked = [&](int x1, int x2, int row) {
        int n = 0;
        for (int y = row * 13; y < row * 13 + 13; ++y)
            for (int x = x1; x < x2; ++x) n += win::Stub_GetSurfacePixel(h, x, y) == 0u;
        return n;
    };
    // Columns start where the header sections before them end: 34 + 31 = 65 for the footprint and
    // 65 + 46 = 111 for the connections.
    const int footprint = 34 + 31, connections = footprint + 46;
    EXPECT_GT(inked(footprint, connections, 1), 0);
    EXPECT_EQ(inked(connections, connections + 30, 1), 0);
    panel->cbPartial->SetChecked(false);
    panel->Outline1->Repaint();
    EXPECT_GT(inked(connections, connections + 30, 1), 0);
}

// A panel whose bitmap folder lacks the large components' picture.
class PanelBitmapsTest : public ProgramIniTest {
protected:
    // The global ini is cleared once the panel is gone, so that a test that expects to start
    // without one does not find the last test's.
    void TearDown() override {
        FreePlacerPanel();
        ProgramIni = nullptr;
        ProgramIniTest::TearDown();
    }
};

TEST_F(PanelBitmapsTest, AMissingLargePictureIsReportedAndTheOthersLoadWhenPresent) {
    // The ending slash is needed: file names are appended to the folder as it stands.
    const std::string pictures = folder + "/pictures/";
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(testing_support::ExamplePath("bitmaps/Cap_tree.bmp"), pictures + "Cap_tree.bmp");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the panel tries to load it.
    std::ofstream(pictures + "IC_DRC.bmp") << "not a bitmap";
    WriteIni("[Directories]\nBitMap=" + pictures + "\nHelp=/help/\n");
    CreatePlacerPanel();
    // One box for the missing picture and one for the unreadable file. The capacitor picture loads
    // without a word.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Qon/Client Information");
    EXPECT_EQ(boxes.boxes[0].text, pictures + "ic_tree.bmp not found");
    EXPECT_NE(boxes.boxes[1].text.find(pictures + "IC_DRC.bmp"), std::string::npos) << "a bad file is named";
    EXPECT_TRUE(TreeBitmaps(BitmapLarge).Empty());
    EXPECT_EQ(TreeBitmaps(BitmapCapacitor).Width(), 36);
    EXPECT_TRUE(TreeBitmaps(BitmapDrc).Empty());
    EXPECT_EQ(HelpFolder, "/help/");
    EXPECT_EQ(SortType, 1);
    EXPECT_EQ(ZibboPanel->jLeng->NbElements(), 20);
    EXPECT_EQ(ZibboPanel->jLeng->NbElementsOn(), 1);
    EXPECT_EQ(ZibboPanel->jLeng->ColorOn(), 8388608);
    // There are no rows at all yet, and the answer is still 1. A caller has to compare the row's
    // text before trusting the result.
    EXPECT_EQ(FindOutlineItem(ZibboPanel->Outline1, "U1"), 1) << "1 when no row has the text";
}

TEST_F(PanelBitmapsTest, WithoutTheIniTheFolderIsTheDefaultOne) {
    CreatePlacerPanel();
    // None of the pictures is found in the default folder, yet only the large components' one is
    // reported. The others are reported when present but unreadable, as the bad file above shows
    // for one of them.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "C:\\ic_tree.bmp not found");
    EXPECT_EQ(BitmapFolder, "C:\\");
}

}  // namespace
}  // namespace window_test
