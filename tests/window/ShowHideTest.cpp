// The show/hide dialog on the demo board: its pages, marks, toggles and
// bulk operations on the model's visibility flags.
#include "WindowFixture.h"

#include "addin/model/Lookups.h"
#include "addin/window/ShowHide.h"
#include "addin/window/ViewOptions.h"

#include <vector>

namespace window_test {
namespace {

// Runs the show/hide dialog on the opened demo board and checks what its pages, toggles and bulk
// button do to the model's visibility flags. SetUp opens the board, takes the dialog the program
// keeps in a global, and prepares two net classes. A test then drives the dialog through Show and
// reads the net, class and component records afterwards, since the dialog changes those records
// directly. The dialog and class pointers are borrowed: they exist after Open and are not freed
// here.
class ShowHide : public WindowTest {
protected:
    // Open must come after the INI text is written, because start-up reads it there. The asserts
    // stop a test whose board or classes are absent before a null pointer is used.
    void SetUp() override {
        WindowTest::SetUp();
        NoClassesAtStartUp();
        ASSERT_TRUE(Open());
        dialog = tarnvell::Show_Hide;
        ASSERT_NE(dialog, nullptr);
        // The board's power-named class of the two plane nets, and its bus
        // class with a member that names no net.
        power = FindNetClass("Power");
        bus = FindNetClass("DataBus");
        ASSERT_TRUE(power && bus);
        // A class may name a net that is not on the board; with this member present, the class
        // tests also prove that such a name is skipped and does not count as hidden.
        bus->Members.Add("NOSUCH");
        // Both classes start as shown, so a later 0 can only come from the dialog.
        power->Display = bus->Display = 1;
    }
    // Shows the dialog on a page, runs what, and closes it with Close.
    int Show(const char* page, const std::function<void(win::IUserActions&)>& what) {
        DialogDriver driver([&](win::IUserActions& user) {
            // The page has to be chosen before what runs, since the rows that what looks up and
            // selects belong to the current page.
            EXPECT_TRUE(user.Choose("rgType", page));
            if (what) what(user);
            user.Click("bClose");
        });
        return dialog->ShowModal();
    }
    // The index is valid for the page now listed, so it is asked for inside the function given to
    // Show. A name that is not listed gives -1.
    int RowOf(const std::string& name) const { return dialog->Rows.IndexOf(name); }
    TNetRec* Net(const char* name) const { return FindNet(name); }
    TShow_Hide* dialog = nullptr;
    TNetClassRec* power = nullptr;
    TNetClassRec* bus = nullptr;
};

// One line of text is gathered for a page while it is on screen: caption, heading of the fourth
// section, first row and row count. Comparing the three lines at once shows a wrong page next to
// the right ones.
TEST_F(ShowHide, EachPageListsItsRecordsByNameWithItsCaptionAndFourthSection) {
    std::vector<std::string> seen;
    for (const char* page : {"Nets", "Net classes", "Components"}) {
        Show(page, [&](win::IUserActions& user) {
            // Sections count from 0, so index 3 is the fourth one.
            seen.push_back(user.Caption() + " | " + dialog->Header->Sections().Strings(3) + " | " +
                           dialog->Rows.Strings(0) + " | " + std::to_string(dialog->DrawGrid->RowCount()));
        });
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Show/Hide net | Class | ADC | 34",
                                              "Show/Hide net class | Comment | DataBus | 2",
                                              "Show/Hide connections on component | Footprint | C1 | 33"}));
    // The widths are read after the loop and so belong to the last page shown, Components with its
    // 33 rows. The last column is then 157 - 1 - 17 = 139 pixels wide.
    EXPECT_EQ(dialog->Header->SectionWidth(1), 24);
    EXPECT_EQ(dialog->DrawGrid->ColWidths(0), 81);
    EXPECT_EQ(dialog->DrawGrid->ColWidths(3), 157 - 1 - 17) << "33 rows do not fit: room for the scroll bar";
}

// The button holds one state for the whole dialog: a click applies the action in its caption to
// the current page and flips the caption. Three clicks are traced here: hide on Nets, show on Net
// classes, hide on Net classes. Nets of the power-named class are passed over when hiding.
TEST_F(ShowHide, HideAllThenShowAllSharesItsValueAcrossPagesAndSparesPowerNets) {
    // The rules applied at start-up set the power nets' own state.
    const uint8_t gnd = Net("GND")->InRatsnest;
    Show("Nets", [&](win::IUserActions& user) {
        EXPECT_EQ(user.Value("bSelAll"), "Hide All");
        EXPECT_TRUE(user.Click("bSelAll"));
        EXPECT_EQ(user.Value("bSelAll"), "Show All");
    });
    EXPECT_EQ(Net("D0")->InRatsnest, 0);
    EXPECT_EQ(Net("GND")->InRatsnest, gnd) << "a net of a power-named class";
    EXPECT_EQ(Net("XTAL1")->InRatsnest, 0);
    // The next click, on another page, shows.
    Show("Net classes", [&](win::IUserActions& user) { EXPECT_TRUE(user.Click("bSelAll")); });
    EXPECT_EQ(bus->Display, 1);
    EXPECT_EQ(Net("D0")->InRatsnest, 1);
    // XTAL1 was hidden by the click on the Nets page and belongs to no class, so showing the
    // classes does not reach it.
    EXPECT_EQ(Net("XTAL1")->InRatsnest, 0) << "only the nets of the classes";
    EXPECT_EQ(dialog->bSelAll->Caption(), "Hide All");
    // Hiding the classes leaves the power-named class alone.
    Show("Net classes", [&](win::IUserActions& user) { EXPECT_TRUE(user.Click("bSelAll")); });
    EXPECT_EQ(bus->Display, 0);
    EXPECT_EQ(power->Display, 1);
    EXPECT_EQ(Net("D1")->InRatsnest, 0);
}

// A class counts as shown when its nets are shown too, not by its own Display flag alone. With
// Display at 1 and D1 at 0 the toggle therefore shows the whole class; a class with nothing hidden
// is what the next toggle hides.
TEST_F(ShowHide, APartlyShownClassShowsABarAndADoubleClickShowsAllOfIt) {
    Net("D1")->InRatsnest = 0;
    EXPECT_FALSE(ClassNetsAllVisible(bus));
    Show("Net classes", [&](win::IUserActions& user) {
        // The double click acts on the selected row, so the row is chosen first.
        EXPECT_TRUE(user.Choose("DrawGrid", std::to_string(RowOf("DataBus"))));
        dialog->DrawGridDblClick(dialog->DrawGrid);
    });
    EXPECT_EQ(bus->Display, 1);
    EXPECT_EQ(Net("D1")->InRatsnest, 1);
    EXPECT_TRUE(ClassNetsAllVisible(bus)) << "the member without a net is skipped";
    // All shown: the next double click hides the class and its nets.
    Show("Net classes", [&](win::IUserActions& user) {
        user.Choose("DrawGrid", std::to_string(RowOf("DataBus")));
        // Called directly this time: it is the same toggle the double click leads to, and it works
        // on the selected row as well.
        dialog->ToggleRow();
    });
    EXPECT_EQ(bus->Display, 0);
    EXPECT_EQ(Net("D0")->InRatsnest, 0);
}

// Two toggles of one component are traced. The first shows its nets and turns the Display of their
// class back on; the second hides the signal nets but leaves that class flag at 1, so hiding is
// not the exact reverse of showing.
TEST_F(ShowHide, TogglingAComponentHidesItsSignalNetsOnlyAndShowsTheirClasses) {
    TCompRec* u1 = FindComponent("U1");
    ASSERT_NE(u1, nullptr);
    bus->Display = 0;
    // D0 belongs to a hidden class, so U1's nets are not all shown: the
    // first toggle shows them.
    EXPECT_FALSE(ComponentNetsAllVisible(u1));
    std::vector<uint8_t> trees;
    // TreeBuilt is recorded for a bus net, a power net and a net without a class, to prove that
    // two toggles change visibility without touching the built trees.
    for (TNetRec* n : {Net("D0"), Net("GND"), Net("XTAL1")}) trees.push_back(n->TreeBuilt);
    // Taken before the first toggle, so the later comparison covers both the showing and the
    // hiding.
    const uint8_t gnd = Net("GND")->InRatsnest;
    Show("Components", [&](win::IUserActions& user) {
        user.Choose("DrawGrid", std::to_string(RowOf("U1")));
        dialog->ToggleRow();
    });
    EXPECT_EQ(u1->RatsnestVisible, 1);
    EXPECT_EQ(bus->Display, 1);
    EXPECT_TRUE(ComponentNetsAllVisible(u1));
    Show("Components", [&](win::IUserActions& user) {
        user.Choose("DrawGrid", std::to_string(RowOf("U1")));
        dialog->ToggleRow();
    });
    EXPECT_EQ(u1->RatsnestVisible, 0);
    EXPECT_EQ(Net("D0")->InRatsnest, 0);
    EXPECT_EQ(Net("XTAL1")->InRatsnest, 0);
    EXPECT_EQ(Net("GND")->InRatsnest, gnd) << "power-named and plane nets keep theirs";
    EXPECT_EQ(bus->Display, 1);
    std::vector<uint8_t> after;
    for (TNetRec* n : {Net("D0"), Net("GND"), Net("XTAL1")}) after.push_back(n->TreeBuilt);
    EXPECT_EQ(after, trees) << "the nets' trees stay as they were built";
}

// Needs no board or window, since the mark is drawn on whatever canvas it is given. One pixel on
// the mark is tested for its colour and one away from it for the background.
TEST(VisibilityMark, ATickACrossAndABarInTheCellsCorner) {
    struct Case {
        int kind;
        int x, y;
        // TColor keeps red in the low byte: 0x008000 is green for the tick, 0x0000FF red for the
        // cross and 0x00FFFF yellow for the bar.
        vcl::TColor colour;
    };
    // The tick runs (4, 4) to (8, 13) in a 15-pixel cell, the cross's two
    // strokes meet at (8, 8), the bar lies along y 6.
    for (const Case& c : {Case{0, 6, 8, 0x008000}, Case{1, 8, 8, 0x0000FF}, Case{2, 8, 6, 0x00FFFF}}) {
        // The cell is twice as wide as it is high. The mark must stay in the left 15 pixels, so
        // the pixel at x 25 has to keep the white painted beforehand.
        vcl::TBitmap bitmap;
        bitmap.SetSize(30, 15);
        bitmap.Canvas().Brush().SetColor(vcl::clWhite);
        bitmap.Canvas().FillRect(vcl::TRect{0, 0, 30, 15});
        DrawVisibilityMark(bitmap.Canvas(), vcl::TRect{0, 0, 30, 15}, c.kind);
        EXPECT_EQ(bitmap.Canvas().Pixels(c.x, c.y), c.colour) << c.kind;
        EXPECT_EQ(bitmap.Canvas().Pixels(25, 8), vcl::clWhite) << c.kind;
    }
}

// SCL is the control: it must stay shown while the selected net SDA goes from shown to hidden.
TEST_F(ShowHide, TheNetsPageTogglesOneNet) {
    Show("Nets", [&](win::IUserActions& user) {
        user.Choose("DrawGrid", std::to_string(RowOf("SDA")));
        dialog->DrawGridDblClick(dialog->DrawGrid);
    });
    EXPECT_EQ(Net("SDA")->InRatsnest, 0);
    EXPECT_EQ(Net("SCL")->InRatsnest, 1);
}

// The dialog's ratsnest box is carried over to the view options form, which owns the setting. It
// is opened through the window's command, not by Show, because the copying is checked after the
// command has returned.
TEST_F(ShowHide, DisplayRatsnestGoesToTheViewOptionsAndApplyOrCloseSetIt) {
    ASSERT_NE(tarnvell::ViewOptForm, nullptr);
    ShowRatsnest = 0;
    {
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_EQ(user.Value("Rats_disp"), "0");
            EXPECT_TRUE(user.Tick("Rats_disp", true));
            EXPECT_TRUE(user.Click("bApply"));
            // Read while the dialog is still open: Apply takes effect at once and does not wait
            // for the close.
            EXPECT_EQ(ShowRatsnest, 1);
            // Unticked and ticked again, the box ends where Apply left it, so closing must keep
            // the flag at 1.
            EXPECT_TRUE(user.Tick("Rats_disp", false));
            EXPECT_TRUE(user.Tick("Rats_disp", true));
            EXPECT_TRUE(user.Click("bClose"));
        });
        window->View_Connections(nullptr);
    }
    EXPECT_EQ(ShowRatsnest, 1);
    EXPECT_TRUE(tarnvell::ViewOptForm->Rats_disp->Checked());
    EXPECT_TRUE(tarnvell::ViewOptForm->DisplayChanged);
    // Closed from its title bar: the box's state is still copied.
    {
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_TRUE(user.Tick("Rats_disp", false));
            dialog->Close();
        });
        window->View_Connections(nullptr);
    }
    EXPECT_EQ(ShowRatsnest, 0) << "unticked in the view options";
    EXPECT_FALSE(tarnvell::ViewOptForm->Rats_disp->Checked());
}

}  // namespace
}  // namespace window_test
