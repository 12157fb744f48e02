// The class pages of the rules dialog: the add, edit and remove flows with
// the class editor, the grids, headers and footprint viewer, and the
// technology file buttons.
#include "RulesFixture.h"

#include "addin/rules/AutoClassify.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/PlacementRulesDialog.h"
#include "addin/rules/RuleFiles.h"
#include "platform/winapi/Gdi.h"

using namespace rules_test;

namespace {

// Runs the rules dialog on one of its pages, with a scripted user there and another in whatever
// dialog it opens. Show installs a single modal hook for both and tells them apart by form class,
// so nested dialogs need no further setup. Closing the rules dialog applies the rules to the
// components and saves them if something changed, so tests look at component indexes and the rule
// file after Show. The three change marks on the form tell what a step altered.
class ClassPages : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Creates the dialogs and sets their global pointers, so it has to come before
        // PreferenceForm is read. Load then fills the grids from the current lists.
        CreateRulesDialogs(nullptr);
        form = PreferenceForm;
        form->Load();
    }
    void TearDown() override {
        // The dialogs were created without an owner, so nothing else deletes them. They go before
        // the fixture's board does.
        for (vcl::TForm* f : std::initializer_list<vcl::TForm*>{PreferenceForm, DualListDlg, AutoClassW, ReportForm, MemoForm})
            delete f;
        RulesTest::TearDown();
    }
    // The rules dialog on a page; the rules driver acts there, the editor
    // driver in every class editor or file dialog it opens.
    void Show(const char* page, const Driver& rules, const Driver& editor = {}) {
        // Called for every modal dialog, including one opened by a click inside the first call.
        // With no editor driver a nested dialog is neither driven nor recorded.
        win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
            if (user.FormClass() == "TPreferenceForm") {
                user.Choose("tabPlaceRule", page);
                if (rules) rules(user);
            } else if (editor) {
                opened.push_back(user.FormClass() + " " + user.Caption());
                editor(user);
            }
        });
        form->ShowModal();
        // The hook refers to this call's arguments and must not outlive it.
        win::Stub_SetModalHook(nullptr);
    }
    std::string Marks() const {
        // Three digits in a fixed order: rules modified, classes changed, recheck needed. A
        // cancelled edit has to leave 000.
        return std::to_string(form->RulesModified) + std::to_string(form->ClassesChanged) +
               std::to_string(form->RecheckRules);
    }
    void ClearMarks() { form->RulesModified = form->ClassesChanged = form->RecheckRules = 0; }
    TPreferenceForm* form = nullptr;
    std::vector<std::string> opened;
};

// The proposed number is the count of classes already in the list, here the host's one, so
// Class_1. Only four of the five parts can be taken, because U2 stays in the host's class.
TEST_F(ClassPages, AddingAComponentClassProposesTheNextName) {
    std::string proposed;
    Show("Component Classes", [](win::IUserActions& user) { user.Click("bAddCompClass"); },
         [&](win::IUserActions& user) {
             proposed = user.Value("DstLabel");
             user.Click("IncAllBtn");
             user.ClickDefaultButton();
         });
    EXPECT_EQ(proposed, "Class_1");
    ASSERT_EQ(CompClassList->Count(), 2);
    EXPECT_EQ(CompClassList->At<TCompClassRec>(1)->Members.Count(), 4);
    EXPECT_EQ(form->CompClassGrid->RowCount(), 2);
    EXPECT_EQ(form->ClassesChanged, 1);
    EXPECT_EQ(u1->ClassIndex, 1) << "closing applied the rules";
    EXPECT_EQ(vcl::TIniFile(RuleFileName).ReadString("Classes", "Name1", ""), "Class_1") << "and saved them";

    // The add button makes its record before the editor opens. Cancel has to release it, and the
    // board's record count shows whether it did.
    const size_t records = BoardRecordCount();
    ClearMarks();
    Show("Component Classes", [](win::IUserActions& user) { user.Click("bAddCompClass"); },
         [](win::IUserActions& user) { user.ClickCancelButton(); });
    EXPECT_EQ(CompClassList->Count(), 2);
    EXPECT_EQ(BoardRecordCount(), records) << "the new record is released";
    EXPECT_EQ(Marks(), "000");
}

// With two classes in the list the proposal is NetClass_2, which clashes with netclass_2 whatever
// the case. The editor opens with the name already marked, so pressing OK at once adds nothing and
// raises no box.
TEST_F(ClassPages, ANetClassNamedLikeAnotherIsNeverAdded) {
    testing_support::BoxRecorder boxes;
    // Named by an earlier proposal, before a class was removed.
    NetClassList->Add(NewRecord<TNetClassRec>("netclass_2", ""));
    std::string proposed;
    Show("Net Classes", [](win::IUserActions& user) { user.Click("AddNetClass"); },
         [&](win::IUserActions& user) {
             proposed = user.Value("DstLabel");
             user.ClickDefaultButton();
         });
    EXPECT_EQ(proposed, "IN USE : NetClass_2");
    EXPECT_EQ(NetClassList->Count(), 2);
    EXPECT_EQ(form->ClassesChanged, 0);
    EXPECT_TRUE(boxes.boxes.empty());

    Show("Net Classes", [](win::IUserActions& user) { user.Click("AddNetClass"); },
         [&](win::IUserActions& user) {
             user.Type("DstLabel", "power_rails");
             user.Choose("SrcList", "VCC");
             user.Click("IncludeBtn");
             // This box sets whether the nets are displayed; No is stored as 0.
             user.Choose("cbYesNo", "No");
             user.ClickDefaultButton();
         });
    ASSERT_EQ(NetClassList->Count(), 3);
    EXPECT_EQ(NetClassList->At<TNetClassRec>(2)->Members.Text(), "VCC\r\n");
    EXPECT_EQ(NetClassList->At<TNetClassRec>(2)->Display, 0);
    EXPECT_EQ(Marks().substr(0, 2), "11");
    // The new class also reaches the power class list, where netclass_2 does not appear. The first
    // entry stands for no class.
    EXPECT_EQ(form->cbPowerNet->Items().Text(), "(No Class)\r\npower_rails\r\n");
}

// ClassIndex is a position in the list, so removing the host's class at 0 moves Second from 1 to
// 0. R1 would point past the end of the list if the indexes waited for the dialog to close. U2
// loses its class and gets -1.
TEST_F(ClassPages, RemovingAClassBringsTheIndexesUpToDateAtOnce) {
    auto* second = NewRecord<TCompClassRec>("Second", "");
    second->Members.Add("R1");
    CompClassList->Add(second);
    form->ApplyRules();
    ASSERT_EQ(r1->ClassIndex, 1);
    // A value no index takes, so a driver that never ran cannot pass for -1, the index of a part
    // without a class.
    int32_t during = -9;
    Show("Component Classes", [&](win::IUserActions& user) {
        user.Choose("CompClassGrid", "0");
        user.Click("bRemoveCompClass");
        during = r1->ClassIndex;
    });
    EXPECT_EQ(during, 0) << "while the dialog is still open";
    EXPECT_EQ(CompClassList->Count(), 1);
    EXPECT_EQ(u2->ClassIndex, -1);
    EXPECT_EQ(Marks(), "111");
}

// Takes one rule through its whole life: added in the editor, saved to a technology file, removed,
// then read back from that file. Each Show depends on the state the one before it left.
TEST_F(ClassPages, FootprintRulesAreAddedRemovedAndKeptInTechnologyFiles) {
    Show("Footprint Clearances", [](win::IUserActions& user) { user.Click("bAddFootprint"); },
         [](win::IUserActions& user) {
             user.Choose("SrcList", "R0805");
             user.Click("IncludeBtn");
             user.Type("eClassClear", "8");
             user.ClickDefaultButton();
         });
    auto* r = FootprintList->At<TFootprintRec>(1);
    EXPECT_EQ(r->RuleClear, 8000);
    EXPECT_EQ(FootprintRuleCount, 1);
    EXPECT_EQ(form->FootprintGrid->Cells(0, 0), "R0805");
    EXPECT_EQ(form->FootprintGrid->Cells(1, 0), "8");
    EXPECT_EQ(Marks(), "111");

    const std::string tec = dir + "/parts.tec";
    Show("Footprint Clearances", [](win::IUserActions& user) { user.Click("bSaveTec"); },
         [&](win::IUserActions& user) {
             // The name is typed without its last four characters, the extension, so the save
             // dialog has to add it.
             user.Type("FileName", tec.substr(0, tec.size() - 4));
             user.ClickDefaultButton();
         });
    EXPECT_EQ(TecFileName, tec) << "the default extension is added";
    EXPECT_EQ(Get(tec), "[Footprints]\r\nCount=1\r\nName0=R0805\r\nClear0=8000\r\nLayer0=0\r\nDirection0=0\r\n"
                        "Description0=\r\n");
    EXPECT_EQ(form->TEC_file->Caption(), tec);

    Show("Footprint Clearances", [](win::IUserActions& user) { user.Click("bRemoveFootprint"); });
    // Removing a rule keeps the footprint and sets its clearance to -1. A clearance of 0 would
    // still count as a rule.
    EXPECT_EQ(r->RuleClear, -1);
    EXPECT_EQ(FootprintRuleCount, 0);
    // The grid never has fewer than one row, so an empty list is told by the blank cell and not by
    // the row count.
    EXPECT_EQ(form->FootprintGrid->RowCount(), 1);
    EXPECT_EQ(form->FootprintGrid->Cells(0, 0), "") << "an empty first row";

    // The open file object is compared by address. Loading the file that is already open has to
    // reuse it and still bring back the 8000.
    vcl::TIniFile* before = TecIni.get();
    Show("Footprint Clearances", [](win::IUserActions& user) { user.Click("bLoadTec"); },
         [&](win::IUserActions& user) {
             user.Type("FileName", tec);
             user.ClickDefaultButton();
         });
    EXPECT_EQ(TecIni.get(), before) << "the same file is read again through its open object";
    EXPECT_EQ(r->RuleClear, 8000);
    EXPECT_EQ(form->FootprintGrid->Cells(0, 0), "R0805");
    // The list grows over all the Show calls of the test. Removing a rule adds no entry, as it
    // opens no dialog.
    EXPECT_EQ(opened, (std::vector<std::string>{"TDualListDlg Add/Edit Footprint Rule", "TSaveDialog Save As",
                                                "TOpenDialog Open"}));
}

// A column is one pixel narrower than its header section, which leaves room for the grid line. A
// section of 10 is pushed back to 32, so the column gets 31; in the net header a section of 5 ends
// with a column of 39.
TEST_F(ClassPages, HeadersSizeTheColumnsAndKeepAMinimum) {
    EXPECT_EQ(form->CompClassGrid->ColWidths(0), 80);
    EXPECT_EQ(form->NetClassGrid->ColWidths(3), 71) << "the last net column takes the whole width";
    form->ClassHeader->SetSectionWidth(2, 10);
    // The handler is called directly with the new width, as dragging the section would do.
    form->ClassHeaderSized(form->ClassHeader, 2, 10);
    EXPECT_EQ(form->ClassHeader->SectionWidth(2), 32);
    EXPECT_EQ(form->CompClassGrid->ColWidths(2), 31);
    form->NetHeader->SetSectionWidth(0, 5);
    form->NetHeaderSized(form->NetHeader, 0, 5);
    EXPECT_EQ(form->NetClassGrid->ColWidths(0), 39);
}

// Counts pixels of exact colours in single cells. Off, in row 1, has Display 0 and must show the
// red cross and no green tick. Colour values are in blue, green, red order, so 0x0000FF is red and
// 0x800000 is dark blue.
TEST_F(ClassPages, GridsDrawTheirEntries) {
    auto* off = NewRecord<TNetClassRec>("Off", "");
    off->Display = 0;
    NetClassList->Add(off);
    auto* group = NewRecord<TCompClassRec>("Decoup_0", "");
    group->Direction = 7;  // out of range: an empty cell
    DecouplingList->Add(group);
    std::map<std::string, int> seen;
    Show("Net Classes", [&](win::IUserActions& user) {
        // The grids paint when messages are processed, so this has to happen before pixels are
        // read and again after each change of row or page.
        vcl::Application->ProcessMessages();
        auto count = [&](vcl::TCustomGrid* g, int col, int row, win::COLORREF colour) {
            const vcl::TRect r = g->CellRect(col, row);
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) n += win::Stub_GetSurfacePixel(g->Handle(), x, y) == colour;
            return n;
        };
        seen["tick"] = count(form->NetClassGrid, 2, 1, 0x008000);
        seen["cross"] = count(form->NetClassGrid, 2, 1, 0x0000FF);
        seen["selected"] = count(form->NetClassGrid, 0, 0, 0x800000);
        seen["colour"] = count(form->NetClassGrid, 1, 1, 0x42348F);
        // Selecting row 1 takes the highlight off row 0, whose tick is then counted in its normal
        // colours.
        user.Choose("NetClassGrid", "1");
        vcl::Application->ProcessMessages();
        seen["tick0"] = count(form->NetClassGrid, 2, 0, 0x008000);
        user.Choose("tabPlaceRule", "Decoupling Caps");
        // Draws the group with the direction that is out of range. Nothing is counted here; the
        // check is that painting gets through it.
        vcl::Application->ProcessMessages();
    });
    EXPECT_EQ(seen["tick"], 0);
    EXPECT_GT(seen["cross"], 10);
    EXPECT_GT(seen["selected"], 100) << "the selected row in the highlight colour";
    EXPECT_GT(seen["colour"], 100) << "the colour cell in the class colour";
    EXPECT_GT(seen["tick0"], 10);
}

// The viewer draws with the same global view rectangle, scale and screen corners as the board
// window. Each is given its own odd value first, so one that is not restored shows up.
TEST_F(ClassPages, TheFootprintViewerPutsTheBoardViewBack) {
    auto* r = FootprintList->At<TFootprintRec>(1);
    // Gives the footprint a rule, so that the grid has an entry for the viewer to draw.
    r->RuleClear = 0;
    ViewRect = TRectangle{1, 2, 3, 4};
    ViewScale = 1234;
    ScreenTopLeft = TIntPoint{5, 6};
    ScreenBottomRight = TIntPoint{700, 800};
    win::COLORREF background = 0;
    Show("Footprint Clearances", [&](win::IUserActions&) {
        vcl::Application->ProcessMessages();
        form->FP_Viewer->Repaint();
        // The viewer has no surface of its own and paints on its parent's, so the pixel is read
        // there, two pixels inside its corner. It proves that the viewer did paint; otherwise
        // unchanged view values would prove nothing.
        background = win::Stub_GetSurfacePixel(form->FP_Viewer->Parent()->Handle(), form->FP_Viewer->Left() + 2,
                                               form->FP_Viewer->Top() + 2);
    });
    EXPECT_EQ(background, static_cast<win::COLORREF>(ColorBackground));
    EXPECT_EQ(ViewRect.x1, 1);
    EXPECT_EQ(ViewRect.y2, 4);
    EXPECT_EQ(ViewScale, 1234);
    EXPECT_EQ(ScreenTopLeft.x, 5);
    EXPECT_EQ(ScreenBottomRight.y, 800);
}

}  // namespace

namespace {

// The fixture's A0 and A1 with A2 and A3 make the four nets a bus needs, and C1 between VCC and
// GND makes a decoupling group. Both must reach the grids, the components and the rule file.
TEST_F(ClassPages, RunAutoClassMakesClassesAppliesAndSavesThem) {
    MakeNet("A2");
    MakeNet("A3");
    auto* power = NewRecord<TNetClassRec>("power_1", "");
    power->Members.Add("VCC");
    power->Members.Add("GND");
    NetClassList->Add(power);
    AddPin(vcc, c1->FirstPin);
    AddPin(gnd, c1->FirstPin->Next);
    // The power class was added after Load, so the form's list has to be filled again before it
    // can be chosen.
    form->FillPowerClassList();
    std::string shown;
    Show("Options",
         [](win::IUserActions& user) {
             user.Tick("cMemory", false);
             user.Click("bRunAutoClass");
         },
         [&](win::IUserActions& user) {
             shown = user.Value("cNetBusses") + " / " + user.Value("cDecoupling");
             // Closing the result window with Cancel does not undo anything: the classes were made
             // before it opened.
             user.ClickCancelButton();
         });
    EXPECT_EQ(opened, (std::vector<std::string>{"TAutoClassW Auto Generate Classes"}));
    EXPECT_EQ(shown, "Net busses : 1 Class(es) created / Decoupling capacitors : Class created");
    EXPECT_EQ(AutoClassMemory, 0);
    EXPECT_EQ(form->NetClassGrid->RowCount(), 3);
    EXPECT_EQ(form->Decoup_Grid->RowCount(), 1);
    EXPECT_EQ(form->RulesModified, 1);
    EXPECT_EQ(form->ClassesChanged, 1);
    // The value is 1 although the group is at index 0 of its list, so do not use it as a list
    // index.
    EXPECT_EQ(c1->DecouplingMember, 1) << "the rules were applied";
    // The host's class is 0 and power_1 is 1, so the new bus is 2.
    EXPECT_EQ(a0->ClassIndex, 2);
    const vcl::TIniFile saved(RuleFileName);
    EXPECT_EQ(saved.ReadString("NetClasses", "Name2", ""), "Bus_A");
    EXPECT_EQ(saved.ReadString("Decoupling", "Name0", ""), "Decoup_VCC");

    // The window's command runs it without showing the rules dialog; a second
    // run finds nothing new.
    form->RulesModified = 0;
    form->bRunAutoClassClick(nullptr);
    EXPECT_FALSE(AutoClassW->AnythingMade());
    EXPECT_EQ(form->RulesModified, 0);
    EXPECT_TRUE(AutoClassW->lnoclass->Visible());
}

}  // namespace

namespace {

// Choosing a file that does not exist still makes it the current technology file, but the rules in
// memory stay as they are. The rule was set by hand without touching the count, so the 1 shows
// that the footprints were counted again.
TEST_F(ClassPages, AMissingTechnologyFileChangesNoRule) {
    auto* r = FootprintList->At<TFootprintRec>(1);
    r->RuleClear = 4000;
    // Taken before the dialog opens. Closing would save a changed rule set, so equal contents
    // afterwards show that the failed load was not taken for a change.
    const std::string before = Get(RuleFileName);
    Show("Footprint Clearances", [](win::IUserActions& user) { user.Click("bLoadTec"); },
         [&](win::IUserActions& user) {
             user.Type("FileName", dir + "/none.tec");
             user.ClickDefaultButton();
         });
    EXPECT_EQ(TecFileName, dir + "/none.tec");
    EXPECT_EQ(FootprintRuleCount, 1) << "counted again from the footprints";
    EXPECT_EQ(r->RuleClear, 4000);
    EXPECT_FALSE(FileExists(dir + "/none.tec")) << "reading makes no file";
    EXPECT_EQ(Get(RuleFileName), before) << "nothing stored changed, so nothing was saved";
}

}  // namespace
