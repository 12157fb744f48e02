// The class and footprint-rule editor driven as a user drives it.
#include "RulesFixture.h"

#include "addin/rules/ClassEditor.h"

using namespace rules_test;

namespace {

// Shows the editor with a scripted user and checks what reaches the records. A test first sets the
// mode, the list index being edited (-1 for a new entry) and the target record, then calls Run,
// which returns the dialog's result. OK writes the fields and the right-hand list to the target; a
// marked name makes OK end as Cancel does, with the target untouched. Clearances are shown in mil
// and stored times 1000.
class ClassEditor : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        editor = vcl::CreateForm<TDualListDlg>(nullptr);
    }
    void TearDown() override {
        delete editor;
        RulesTest::TearDown();
    }
    int Run(const Driver& drive) { return ShowWith(*editor, drive); }
    // Selects the items of a list as a user's Ctrl-clicks do.
    static void Select(vcl::TListBox* list, std::initializer_list<int> items) {
        // Earlier selections are cleared first, so exactly the given items move. The indexes refer
        // to the list as it stands at the call and shift once items have moved.
        for (int i = 0; i < list->Items().Count(); ++i) list->SetSelected(i, false);
        for (int i : items) list->SetSelected(i, true);
    }
    TDualListDlg* editor = nullptr;
};

// With no target the editor is adding: all footprints without a rule are offered, and each one
// moved to the right gets the same fields on OK. The clearance is never typed, so the default of 5
// is stored as 5000.
TEST_F(ClassEditor, AddedFootprintRulesAllTakeTheSameFields) {
    editor->Mode = TDualListDlg::ModeFootprint;
    editor->TargetFootprint = nullptr;
    editor->DefaultClearance = 5;
    std::string left;
    EXPECT_EQ(Run([&](win::IUserActions& user) {
                  left = editor->SrcList->Items().Text();
                  user.Click("IncAllBtn");
                  user.Choose("cbLayer", "Top Layer");
                  user.Choose("cbDir", "Long edge vert. up");
                  user.Type("eDescr", "same");
                  user.ClickDefaultButton();
              }),
              vcl::mrOk);
    EXPECT_EQ(left, "C0603\r\nDIP14\r\nR0805\r\n");
    EXPECT_EQ(editor->Caption(), "Add/Edit Footprint Rule");
    for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList)) {
        EXPECT_EQ(fp->RuleClear, 5000) << fp->Name;
        EXPECT_EQ(fp->RuleLayer, 1);
        EXPECT_EQ(fp->RuleDirection, 1);
        EXPECT_EQ(fp->RuleDescription, "same");
    }
    // The target is also an output. After adding, it points at the last footprint written.
    EXPECT_EQ(editor->TargetFootprint->Name, "R0805") << "the last one updated";

    // Editing offers no footprints; moving the edited one out changes nothing.
    TFootprintRec* dip = FootprintList->At<TFootprintRec>(0);
    // A target set beforehand turns the same mode into editing that one footprint.
    editor->TargetFootprint = dip;
    Run([&](win::IUserActions& user) {
        left = editor->SrcList->Items().Text();
        // Moving the only footprint out leaves OK nothing to write to, so the 99 is dropped and
        // the target comes back null.
        user.Click("ExAllBtn");
        user.Type("eClassClear", "99");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(left, "");
    EXPECT_EQ(dip->RuleClear, 5000);
    EXPECT_EQ(editor->TargetFootprint, nullptr);
}

// Leaving the field checks the number. A negative one raises a box and the field returns to 3, the
// last good value; 10 is accepted silently, so there is exactly one box. OK then stores 10 x 1000.
TEST_F(ClassEditor, ClearancesAreCheckedOnLeavingAndOnOK) {
    auto* cls = NewRecord<TCompClassRec>("Class_1", "");
    cls->Clear = 3000;
    CompClassList->Add(cls);
    editor->Mode = TDualListDlg::ModeCompClass;
    editor->EditIndex = 1;
    editor->TargetCompClass = cls;
    testing_support::BoxRecorder boxes;
    std::string shown[3];
    Run([&](win::IUserActions& user) {
        shown[0] = user.Value("eClassClear");
        user.Type("eClassClear", "-1");
        user.Leave();
        shown[1] = user.Value("eClassClear");
        user.Type("eClassClear", "10");
        user.Leave();
        shown[2] = user.Value("eClassClear");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Class clearance error : -1"}));
    EXPECT_EQ(shown[0], "3");
    EXPECT_EQ(shown[1], "3") << "the old value stays";
    EXPECT_EQ(shown[2], "10");
    EXPECT_EQ(cls->Clear, 10000);

    // Enter in the field reaches OK without leaving it: the value is taken all the same.
    Run([&](win::IUserActions& user) {
        user.Type("eClassClear", "12");
        // Enter presses the default button while the field still has the focus. OK therefore has
        // to read the field itself and cannot rely on the check made on leaving.
        user.PressKey(win::VK_RETURN);
    });
    EXPECT_EQ(cls->Clear, 12000);
}

// A class goes to the host's board, whose file cannot hold every name.
TEST_F(ClassEditor, ANameTheHostCannotHoldIsMarkedAndNothingIsWritten) {
    // Both targets are set in both modes, so a write to the wrong one would show as well. Neither
    // record is in a list, hence the index of -1.
    for (const int mode : {TDualListDlg::ModeCompClass, TDualListDlg::ModeNetClass}) {
        for (const std::string name : {"say \"hi\"", "\"quoted", "line\rend"}) {
            SCOPED_TRACE(name);
            auto* mine = NewRecord<TCompClassRec>("Mine", "first");
            auto* nets = NewRecord<TNetClassRec>("MyNets", "first");
            editor->Mode = mode;
            editor->EditIndex = -1;
            editor->TargetCompClass = mine;
            editor->TargetNetClass = nets;
            std::string marked;
            const int result = Run([&](win::IUserActions& user) {
                user.Type("DstLabel", name);
                // The mark is part of the field's own text and appears while typing, before OK. OK
                // finds the marked name and ends as Cancel.
                marked = user.Value("DstLabel");
                user.ClickDefaultButton();
            });
            EXPECT_EQ(marked, "NOT ALLOWED : " + name);
            EXPECT_EQ(editor->DstLabel->Color(), vcl::clRed);
            EXPECT_EQ(result, vcl::mrCancel);
            EXPECT_EQ(mine->Name, "Mine");
            EXPECT_EQ(nets->Name, "MyNets");
        }
    }
    // A quote where no quotes are needed is held.
    auto* mine = NewRecord<TCompClassRec>("Mine", "first");
    CompClassList->Add(mine);
    editor->Mode = TDualListDlg::ModeCompClass;
    editor->EditIndex = CompClassList->Count() - 1;
    editor->TargetCompClass = mine;
    EXPECT_EQ(Run([&](win::IUserActions& user) {
                  // Unlike the refused names, this one has no blank and does not begin with a
                  // quote.
                  user.Type("DstLabel", "5\"");
                  user.ClickDefaultButton();
              }),
              vcl::mrOk);
    EXPECT_EQ(mine->Name, "5\"");
}

// Names are compared without regard to case, so host_PARTS clashes with Host_Parts. The new
// description is lost along with the name, as OK writes either all fields or none.
TEST_F(ClassEditor, ANameInUseIsMarkedAndNothingIsWritten) {
    auto* mine = NewRecord<TCompClassRec>("Mine", "first");
    CompClassList->Add(mine);
    editor->Mode = TDualListDlg::ModeCompClass;
    editor->EditIndex = 1;
    editor->TargetCompClass = mine;
    std::string marked;
    vcl::TColor colour = 0;
    const int result = Run([&](win::IUserActions& user) {
        user.Type("DstLabel", "host_PARTS");
        marked = user.Value("DstLabel");
        colour = editor->DstLabel->Color();
        user.Type("eDescr", "changed");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(marked, "IN USE : host_PARTS");
    EXPECT_EQ(colour, vcl::clRed);
    EXPECT_EQ(result, vcl::mrCancel) << "it ends as Cancel does";
    EXPECT_EQ(mine->Name, "Mine");
    EXPECT_EQ(mine->Description, "first");

    Run([&](win::IUserActions& user) {
        // The entry at EditIndex is left out of the comparison. Without that a class could not
        // change the case of its own name, or even be saved under it.
        user.Type("DstLabel", "MINE");
        marked = user.Value("DstLabel");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(marked, "MINE") << "its own name is not in use";
    EXPECT_EQ(mine->Name, "MINE");
}

// IncludeBtn leaves the moved items reversed: C1, R2 and U1 arrive as U1, R2, C1. Excluding them
// restores the original left list, and IncAllBtn keeps the list's order, so the members are saved
// as C1, R1, R2, U1.
TEST_F(ClassEditor, ItemsMoveInTheOrderOfTheText) {
    auto* cls = NewRecord<TCompClassRec>("Class_1", "");
    editor->Mode = TDualListDlg::ModeCompClass;
    editor->EditIndex = -1;
    editor->TargetCompClass = cls;
    std::string right, left, back;
    bool leftButtons = true;
    Run([&](win::IUserActions& user) {
        left = editor->SrcList->Items().Text();
        Select(editor->SrcList, {0, 2, 3});
        user.Click("IncludeBtn");
        right = editor->DstList->Items().Text();
        Select(editor->DstList, {0, 1, 2});
        user.Click("ExcludeBtn");
        back = editor->SrcList->Items().Text();
        user.Click("IncAllBtn");
        leftButtons = editor->IncludeBtn->Enabled() || editor->IncAllBtn->Enabled();
        user.ClickDefaultButton();
    });
    EXPECT_EQ(left, "C1 (C0603)\r\nR1 (R0805)\r\nR2 (R0805)\r\nU1 (DIP14)\r\n") << "U2 is in the host's class";
    EXPECT_EQ(right, "U1 (DIP14)\r\nR2 (R0805)\r\nC1 (C0603)\r\n");
    EXPECT_EQ(back, left);
    EXPECT_FALSE(leftButtons) << "an emptied list leaves nothing to select";
    // The lists show the footprint in brackets after the designator, while the members hold the
    // designator alone.
    EXPECT_EQ(cls->Members.Text(), "C1\r\nR1\r\nR2\r\nU1\r\n");
    // The class was never added to a list, so the test still owns it and releases it.
    DisposeRecord(cls);
}

// The footprint is cut off at the bracket that ends the entry, not at the first blank, which would
// turn U 7 into a part named U.
TEST_F(ClassEditor, ADesignatorWithABlankIsTheComponents) {
    MakeComp("U 7", FootprintList->At<TFootprintRec>(1), 100000, 100000);
    auto* cls = NewRecord<TCompClassRec>("Class_1", "");
    editor->Mode = TDualListDlg::ModeCompClass;
    editor->EditIndex = -1;
    editor->TargetCompClass = cls;
    Run([&](win::IUserActions& user) {
        user.Choose("SrcList", "U 7 (R0805)");
        user.Click("IncludeBtn");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(cls->Members.Text(), "U 7\r\n");
    DisposeRecord(cls);
}

// U1 is not offered because only small parts may join, and C1 is already on the right. The net box
// offers the members of the power class in sorted order.
TEST_F(ClassEditor, DecouplingGroupsOfferSmallPartsAndThePowerNets) {
    auto* power = NewRecord<TNetClassRec>("power_0", "");
    power->Members.Add("VCC");
    power->Members.Add("GND");
    NetClassList->Add(power);
    auto* group = NewRecord<TCompClassRec>("Decoup_0", "");
    group->PowerNet = "VCC";
    group->Direction = 2;
    group->Clear = 4000;
    group->Members.Add("C1");
    DecouplingList->Add(group);
    editor->Mode = TDualListDlg::ModeDecoupling;
    editor->EditIndex = 0;
    editor->TargetCompClass = group;
    std::string left, right, nets, net, site;
    Run([&](win::IUserActions& user) {
        left = editor->SrcList->Items().Text();
        right = editor->DstList->Items().Text();
        nets = editor->cbNet->Items().Text();
        net = user.Value("cbNet");
        site = user.Value("cbSite");
        user.Choose("cbNet", "GND");
        user.Choose("cbSite", "Below power pin");
        user.ClickDefaultButton();
    });
    EXPECT_EQ(left, "R1 (R0805)\r\nR2 (R0805)\r\n");
    EXPECT_EQ(right, "C1 (C0603)\r\n");
    EXPECT_EQ(nets, "GND\r\nVCC\r\n");
    EXPECT_EQ(net, "VCC");
    // Direction holds the site for these groups: 2 is the centre of the component and 3 is below
    // the power pin.
    EXPECT_EQ(site, "Centre of component");
    EXPECT_EQ(group->PowerNet, "GND");
    EXPECT_EQ(group->Direction, 3);
    // The clearance was not touched, so it has to survive the trip through the field: 4000 is
    // shown as 4 and stored as 4000 again.
    EXPECT_EQ(group->Clear, 4000);
    EXPECT_EQ(editor->Caption(), "Add/Edit Decoupling Capacitor Class");
}

}  // namespace
