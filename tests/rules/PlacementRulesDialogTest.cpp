// The rules dialog driven as a user drives it: its defaults, the checks of
// the general lengths and of the congestion defaults with their boxes and
// messages, the marks it leaves, its closing, and the rules it applies.
#include "RulesFixture.h"

#include "addin/model/CongestionGrid.h"
#include "addin/rules/AutoClassify.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/PlacementRulesDialog.h"

using namespace rules_test;

namespace {

// Each test starts with newly created and loaded dialogs on top of the shared board. The order
// matters: the base set-up runs first and the globals are set before the dialogs are created and
// loaded. At the end the dialogs go before the base clears up. The tests act on controls through
// Show and then compare globals, the marks of the form, or the rule file.
class RulesDialog : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // These globals outlive a single test, so they get known values before Load. The first
        // test sees them again as box states and as the layer count of 2.
        DrcCheckGrid = 0;
        ShowGrid = 0;
        LiveCongestion = 0;
        IncludeSmallInTree = 0;
        SignalLayerCount = 2;
        CreateRulesDialogs(nullptr);
        form = PreferenceForm;
        form->Load();
    }
    void TearDown() override {
        // The element type is spelled out because the five pointers are of different form classes,
        // from which no common type could be deduced. PreferenceForm is the object that form
        // points to, so form is not deleted a second time.
        for (vcl::TForm* f : std::initializer_list<vcl::TForm*>{PreferenceForm, DualListDlg, AutoClassW, ReportForm, MemoForm})
            delete f;
        // A test that stops early with the live grid turned on must not pass that state to the
        // next one.
        LiveCongestion = 0;
        RulesTest::TearDown();
    }
    // Shows the dialog on its page; the driver acts, then it is closed.
    int Show(const char* page, const Driver& drive) {
        // Gives back the result of ShowWith. The page is chosen before the driver runs, since a
        // user can only reach the controls of the page in front. An empty driver is allowed and
        // just opens and closes the dialog. The lambda captures by reference, which is enough
        // because the dialog runs and closes within this call.
        return ShowWith(*form, [&](win::IUserActions& user) {
            user.Choose("tabPlaceRule", page);
            if (drive) drive(user);
        });
    }
    TPreferenceForm* form = nullptr;
};

// The values are collected while the dialog is open and compared afterwards as one map, so a
// failure lists all differing controls together. Lengths are stored in thousandths of the unit:
// the grid of 10000 appears as "10".
TEST_F(RulesDialog, ItStartsWithTheFilesDefaultsAndTheBoxesOfItsDesign) {
    std::map<std::string, std::string> shown;
    Show("General Preferences", [&](win::IUserActions& user) {
        for (const char* c : {"Lge_clear", "Sm_Clear", "Nudge", "Grid", "Plc_Prefs", "Lyr_prefs"}) shown[c] = user.Value(c);
        // The second group of controls is on the other page, so the driver changes pages before it
        // reads them.
        user.Choose("tabPlaceRule", "Options");
        for (const char* c : {"cbCheckClearance", "cbCheckSideRot", "cbCheckGrid", "rtCong_disp", "cNetBusses",
                              "cDecoupling", "cbIncDis", "vNLayer", "edClear", "edWidth", "edVia", "cobRouter"})
            shown[c] = user.Value(c);
    });
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {"Lge_clear", "0"}, {"Sm_Clear", "0"}, {"Nudge", "100"}, {"Grid", "10"},
                         {"Plc_Prefs", "(no Preferences)"}, {"Lyr_prefs", "(any layer)"},
                         {"cbCheckClearance", "1"}, {"cbCheckSideRot", "0"}, {"cbCheckGrid", "0"}, {"rtCong_disp", "0"},
                         {"cNetBusses", "1"}, {"cDecoupling", "1"}, {"cbIncDis", "0"}, {"vNLayer", "2"},
                         {"edClear", "10"}, {"edWidth", "10"}, {"edVia", "40"}, {"cobRouter", "Specctra"}}));
    EXPECT_EQ(RouterIndex, 2);
    // The router shown in the combo box and the capacity must come from the same table row, here
    // row 2.
    EXPECT_EQ(CongCapacity, RouterTable[2].Efficiency);
    EXPECT_EQ(DrcCheckClearance, 1);
    EXPECT_EQ(DrcCheckSideRot, 0);
    // Opening the dialog, changing pages and reading must not count as an edit.
    EXPECT_EQ(form->RulesModified, 0);
}

TEST_F(RulesDialog, GeneralLengthsAreCheckedWhenLeft) {
    // A null box means that the text is accepted. With mil as the unit, "12.5" is stored as 12.5 *
    // 1000 = 12500, and a grid of "0" or "0.0001" is raised to 1, while a nudge of "0" is refused.
    // The mark follows the accepted typing and not a difference in value: a clearance of "0" typed
    // over a stored 0 still sets modified to 1.
    struct Case {
        const char *field, *typed, *box;
        int32_t large, nudge, grid;
        uint8_t modified;
    } cases[] = {
        {"Grid", "0", nullptr, 0, 100000, 1, 1},
        {"Grid", "0.0001", nullptr, 0, 100000, 1, 1},
        {"Grid", "12.5", nullptr, 0, 100000, 12500, 1},
        {"Grid", "-1", "Placement grid size error : -1", 0, 100000, 10000, 0},
        {"Grid", "1x", "Placement grid size error : 1x", 0, 100000, 10000, 0},
        {"Nudge", "0", "Nudge distance error : 0", 0, 100000, 10000, 0},
        {"Nudge", "25", nullptr, 0, 25000, 10000, 1},
        {"Lge_clear", "0", nullptr, 0, 100000, 10000, 1},
        {"Lge_clear", "7", nullptr, 7000, 100000, 10000, 1},
        {"Lge_clear", "", "Large Component clearance error : ", 0, 100000, 10000, 0},
        {"Sm_Clear", "-2", "Small Component clearance error : -2", 0, 100000, 10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // All cases share one form and one set of globals, so each case first puts back the values
        // that the table's unchanged columns assume.
        LargeCompClearance = 0;
        NudgeStep = 100000;
        GridStep = 10000;
        form->RulesModified = 0;
        // Made anew for each case, so that it holds only the boxes of that case.
        testing_support::BoxRecorder boxes;
        std::string after;
        Show("General Preferences", [&](win::IUserActions& user) {
            user.Type(c.field, c.typed);
            user.Leave();
            // Read after the field is left but before the dialog closes, because this is where a
            // refused text is replaced.
            after = user.Value(c.field);
        });
        EXPECT_EQ(Texts(boxes), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(LargeCompClearance, c.large);
        EXPECT_EQ(NudgeStep, c.nudge);
        EXPECT_EQ(GridStep, c.grid);
        EXPECT_EQ(form->RulesModified, c.modified);
        // Only refused texts are checked for the field's display: "-1" in Grid must turn back into
        // the text for 10000. Accepted cases are judged by the stored numbers alone.
        if (c.box) {
            const std::string f = c.field;
            EXPECT_EQ(after, form->LengthText(f == "Grid" ? 10000 : f == "Nudge" ? 100000 : 0))
                << "the field shows the stored value again";
        }
    }
}

// Typed lengths at the ends of what a length can be, in both units: the
// stored result or the field's refusal; nothing beyond the model's range of
// one thousand million units is stored, and a grid or nudge keeps at least
// the finest step, a thousandth of the unit.
TEST_F(RulesDialog, ExtremeLengthsAreStoredOrRefusedInEitherUnit) {
    // One inch is 25.4 mm or 1000 mil, hence 1000000 units. A thousandth of a millimetre is 39.37
    // units, stored as 39, so the lowest grid is 39 in mm but 1 in mil. 1000000 mil is exactly the
    // upper limit and is accepted; 3000000 mil would be 3000000000 units and is refused. A nudge
    // of 1e-300 is above zero and is raised to the finest step, where a plain 0 is refused.
    struct Case {
        const char *unit, *field, *typed;
        int32_t stored;  // -1: refused with the field's box
    } cases[] = {
        {"mil", "Lge_clear", "0", 0},          {"mil", "Lge_clear", "1e-300", 0},
        {"mil", "Lge_clear", "1e300", -1},     {"mil", "Lge_clear", "-5", -1},
        {"mil", "Lge_clear", "3000000", -1},   {"mil", "Lge_clear", "1000000", 1000000000},
        {"mil", "Sm_Clear", "1e300", -1},      {"mil", "Sm_Clear", "-1e300", -1},
        {"mil", "Nudge", "0", -1},             {"mil", "Nudge", "1e-300", 1},
        {"mil", "Nudge", "1e300", -1},         {"mil", "Nudge", "-5", -1},
        {"mil", "Nudge", "3000000", -1},       {"mil", "Grid", "0", 1},
        {"mil", "Grid", "1e-300", 1},          {"mil", "Grid", "1e300", -1},
        {"mil", "Grid", "-5", -1},             {"mil", "Grid", "3000000", -1},
        {"mm", "Lge_clear", "0", 0},           {"mm", "Lge_clear", "1e-300", 0},
        {"mm", "Lge_clear", "1e300", -1},      {"mm", "Lge_clear", "-5", -1},
        {"mm", "Lge_clear", "3000000", -1},    {"mm", "Lge_clear", "25.4", 1000000},
        {"mm", "Nudge", "0", -1},              {"mm", "Nudge", "1e-300", 39},
        {"mm", "Nudge", "1e300", -1},          {"mm", "Nudge", "-5", -1},
        {"mm", "Grid", "0", 39},               {"mm", "Grid", "1e-300", 39},
        {"mm", "Grid", "0.001", 39},           {"mm", "Grid", "1e300", -1},
        {"mm", "Grid", "-5", -1},              {"mm", "Grid", "3000000", -1},
    };
    const std::map<std::string, std::string> messages = {{"Lge_clear", "Large Component clearance error : "},
                                                         {"Sm_Clear", "Small Component clearance error : "},
                                                         {"Nudge", "Nudge distance error : "},
                                                         {"Grid", "Placement grid size error : "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.field + " " + c.typed);
        UnitName = c.unit;
        // The decimals are changed together with the unit, because a thousandth of a millimetre
        // needs three places while mil is shown here with none.
        DisplayDecimals = UnitName == "mm" ? 3 : 0;
        // No accepted case in the table results in 5, so finding 5 afterwards proves that nothing
        // was stored.
        LargeCompClearance = SmallCompClearance = 5;
        NudgeStep = GridStep = 5;
        testing_support::BoxRecorder boxes;
        Show("General Preferences", [&](win::IUserActions& user) {
            user.Type(c.field, c.typed);
            user.Leave();
        });
        const std::string f = c.field;
        // Picks the global that belongs to the typed field; whatever is not one of the first three
        // names is Grid.
        const int32_t stored = f == "Lge_clear" ? LargeCompClearance
                               : f == "Sm_Clear" ? SmallCompClearance
                               : f == "Nudge"    ? NudgeStep
                                                 : GridStep;
        if (c.stored < 0) {
            // The message ends with the text exactly as typed, not with a converted number.
            EXPECT_EQ(Texts(boxes), std::vector<std::string>{messages.at(f) + c.typed});
            EXPECT_EQ(stored, 5) << "the old value stays";
        } else {
            EXPECT_TRUE(Texts(boxes).empty());
            EXPECT_EQ(stored, c.stored);
        }
    }
    // The unit is global, so it is put back to mil, which the other tests' numbers rely on.
    UnitName = "mil";
    DisplayDecimals = 0;
}

// Clicking into a clearance and leaving it is enough to ask for a recheck, while the modified mark
// needs typing. The second part leaves out the Leave step: the Return key alone has to take over
// the typed text and close the dialog.
TEST_F(RulesDialog, LeavingAClearanceAsksForARecheckAndEnterChecksAndCloses) {
    form->RecheckRules = 0;
    Show("General Preferences", [&](win::IUserActions& user) {
        user.Click("Lge_clear");
        user.Leave();
    });
    EXPECT_EQ(form->RecheckRules, 1);
    EXPECT_EQ(form->RulesModified, 0) << "nothing was typed";

    bool closed = false;
    DrcCheckGrid = 1;
    Show("General Preferences", [&](win::IUserActions& user) {
        user.Type("Grid", "25");
        user.PressKey(win::VK_RETURN);
        closed = user.Closed();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(GridStep, 25000);
    EXPECT_EQ(form->RecheckRules, 1);
    // A new ini object reads the file from disk, so this checks the saved file and not a value in
    // memory. The default of 0 would expose a missing key.
    EXPECT_EQ(vcl::TIniFile(RuleFileName).ReadInteger("Preferences", "Grid", 0), 25000) << "saved on closing";

    // The choice is stored as a number, 4 for this entry and 2 for the bottom layer. The last Show
    // opens the dialog again to see that the stored layer is turned back into its text.
    Show("General Preferences", [&](win::IUserActions& user) { user.Choose("Plc_Prefs", "Long edge hor. left"); });
    EXPECT_EQ(PrefDirection, 4);
    Show("General Preferences", [&](win::IUserActions& user) { user.Choose("Lyr_prefs", "Bottom Layer"); });
    EXPECT_EQ(PrefLayer, 2);
    std::string layer;
    Show("General Preferences", [&](win::IUserActions& user) { layer = user.Value("Lyr_prefs"); });
    EXPECT_EQ(layer, "Bottom Layer");
}

// Unlike the general lengths, these fields react while the user types. There is no Leave here: the
// error label and the restored text are read straight after typing.
TEST_F(RulesDialog, CongestionDefaultsAreCheckedAsTheyAreTyped) {
    RulesChanged = 0;
    std::string error, field;
    bool closed = false;
    Show("Options", [&](win::IUserActions& user) {
        user.Type("edClear", "");
        error = user.Value("lTError");
        field = user.Value("edClear");
        // A valid entry after a refused one must still be taken and let Return close the dialog:
        // 50 is stored as 50000.
        user.Type("edVia", "50");
        user.PressKey(win::VK_RETURN);
        closed = user.Closed();
    });
    EXPECT_EQ(error, "Must be a number greater than 0");
    EXPECT_EQ(field, "10") << "the stored clearance at once";
    EXPECT_TRUE(closed);
    EXPECT_EQ(ViaSize, 50000);
    EXPECT_EQ(RulesChanged, 1);
    EXPECT_EQ(form->RulesModified, 0) << "these fields set none of the dialog's marks";
    RulesChanged = 0;
    Show("Options", [&](win::IUserActions& user) { user.Type("edWidth", "10"); });
    EXPECT_EQ(RulesChanged, 0) << "the value it had";
    std::string layers;
    Show("Options", [&](win::IUserActions& user) {
        user.Type("edWidth", "8");
        user.Set("SpinLayer", "up");
        user.Set("SpinLayer", "up");
        // Two steps up and one down from 2 end at 3, so both directions of the spin are covered.
        user.Set("SpinLayer", "down");
        layers = user.Value("vNLayer");
    });
    EXPECT_EQ(layers, "3");
    EXPECT_EQ(PendingLayerCount, 3);
    EXPECT_EQ(SignalLayerCount, 2) << "the spin shows a count, nothing applies it";
    EXPECT_EQ(DefaultRule->TrackWidth, 8000);
    // The pitch is the track width plus the clearance: 8000 + 10000 = 18000. It has to follow when
    // only the width is typed.
    EXPECT_EQ(TrackPitch, 18000);
}

// The first two boxes change rules and set the modified mark without a repaint. The live grid box
// changes the drawing, so it asks for one.
TEST_F(RulesDialog, CheckBoxesOfTheRuleCheckAndTheLiveGrid) {
    BoardLoaded = 1;
    Show("Options", [&](win::IUserActions& user) {
        user.Tick("cbCheckGrid", true);
        user.Tick("cbIncDis", true);
    });
    EXPECT_EQ(DrcCheckGrid, 1);
    EXPECT_EQ(IncludeSmallInTree, 1);
    EXPECT_EQ(form->RulesModified, 1);
    EXPECT_EQ(form->RedrawNeeded, 0);
    Show("Options", [&](win::IUserActions& user) { user.Tick("rtCong_disp", true); });
    EXPECT_EQ(LiveCongestion, 1);
    EXPECT_EQ(form->RedrawNeeded, 1);
    EXPECT_GT(CongCellList->Count(), 0) << "turned on: the live grid is built again";
    Show("Options", [&](win::IUserActions& user) { user.Tick("rtCong_disp", false); });
    EXPECT_EQ(LiveCongestion, 0);
    EXPECT_EQ(form->RedrawNeeded, 1) << "turned off: only a repaint";
}

// C1 is put in a class and in a decoupling group to see which wins. ClassIndex counts within the
// component classes or within the groups, and DecouplingMember tells which list is meant. C1
// therefore gets index 1 with flag 0, after the host's class at index 0, and R1 gets index 0 with
// flag 1.
TEST_F(RulesDialog, ApplyRulesGivesClassesBeforeGroups) {
    auto* cls = NewRecord<TCompClassRec>("C", "");
    cls->Members.Add("C1");
    CompClassList->Add(cls);
    auto* group = NewRecord<TCompClassRec>("G", "");
    group->Members.Add("C1");
    group->Members.Add("R1");
    DecouplingList->Add(group);
    auto* power = NewRecord<TNetClassRec>("power_0", "");
    power->Members.Add("VCC");
    // A class that is not displayed must take its nets out of the ratsnest. Both nets start with
    // the flag set, so a change can be seen on VCC and its absence on A0.
    power->Display = 0;
    NetClassList->Add(power);
    vcc->InRatsnest = 1;
    a0->InRatsnest = 1;
    form->ApplyRules();
    EXPECT_EQ(c1->ClassIndex, 1);
    EXPECT_EQ(c1->DecouplingMember, 0);
    EXPECT_EQ(r1->ClassIndex, 0);
    EXPECT_EQ(r1->DecouplingMember, 1);
    EXPECT_EQ(u2->ClassIndex, 0) << "in the host's class";
    EXPECT_EQ(u1->ClassIndex, -1);
    EXPECT_EQ(vcc->ClassIndex, 1);
    EXPECT_EQ(vcc->InRatsnest, 0);
    EXPECT_EQ(a0->InRatsnest, 1) << "a net without class keeps its flag";
    // The test does not set Power itself; the mark comes from ApplyRules, and filling the list
    // below depends on it.
    EXPECT_EQ(power->Power, 1);

    form->FillPowerClassList();
    EXPECT_EQ(form->cbPowerNet->Items().Text(), "(No Class)\r\npower_0\r\n");
    // Index 1 is power_0, after the fixed first entry. Once that class is deleted nothing is
    // selected, which is -1 and not the index 0 of "(No Class)".
    EXPECT_EQ(form->cbPowerNet->ItemIndex(), 1);
    NetClassList->Delete(1);
    form->FillPowerClassList();
    EXPECT_EQ(form->cbPowerNet->Items().Text(), "(No Class)\r\n");
    EXPECT_EQ(form->cbPowerNet->ItemIndex(), -1);
}

}  // namespace
