// The view options dialog through the modal driver: its defaults, what each
// control sets, what it keeps in the program INI file and when.
#include "WindowFixture.h"

#include "addin/display/CongestionMap.h"
#include "addin/window/ViewOptions.h"

#include <memory>
#include <vector>

namespace window_test {
namespace {

// Tests the view options form on its own, with an INI file but no board or window. LoadFromIni
// turns the file into control states and global display flags, a driven ShowModal changes them,
// and closing writes the file if something was changed. The flags are globals that outlive a test,
// so the tests set or load what they depend on before checking it. The form has no owner and
// belongs to the fixture.
class ViewOptions : public ProgramIniTest {
protected:
    void SetUp() override {
        ProgramIniTest::SetUp();
        // A global left set by an earlier test would otherwise be taken over by the dialog at
        // activation.
        ShowCongestionMap = 0;
        form.reset(vcl::CreateForm<TViewOptForm>(nullptr));
    }
    // The form goes before the base class closes the program INI object, so that object still
    // exists while the form is destroyed.
    void TearDown() override {
        win::Stub_SetModalHook(nullptr);
        form.reset();
        ProgramIniTest::TearDown();
    }
    // Gathers the flags into one list so that a single comparison also catches a flag that changed
    // by mistake. The order is that of the column heads in the first test; the last two entries
    // are the layer table's own copies of the top and bottom visibility.
    std::vector<int> Flags() const {
        return {ShowTopLayer,   ShowBottomLayer, ShowTopSilk, ShowBottomSilk, ShowKeepOut,      ShowRatsnest,
                ShowDrcErrors,  ShowDesignators, ShowClasses, LargeCrossCursor, ShowGrid,         GridDots,
                LayerTable[1].Visible, LayerTable[BottomLayer].Visible};
    }
    std::unique_ptr<TViewOptForm> form;
};

TEST_F(ViewOptions, AnEmptyIniFileGivesTheDefaultDisplay) {
    // These three are set opposite to their defaults, so the comparison proves that loading with
    // no file resets them and does not merely leave them alone.
    ShowRatsnest = 1;
    ShowDesignators = 1;
    LayerTable[1].Visible = 0;
    form->LoadFromIni();
    //                                  top bot slkT slkB keep rats drc des cls large grid dots L1 L16
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(BoardCursor, vcl::crCross);
    EXPECT_EQ(ColorCongested, 196);
    EXPECT_EQ(ColorFairlyFree, 12582911);
    EXPECT_EQ(NetClassPalette[3], 0x007FFF);
    EXPECT_EQ(CompClassPalette[7], 0x7F7FFF);
    EXPECT_EQ(form->clNetClass[3]->Color(), 0x007FFF);
    EXPECT_FALSE(std::filesystem::exists(iniPath)) << "loading writes nothing";
}

// Covers the forms a value may take: any key left out keeps its default, as Bottom does with 1;
// Ratsnest=5 counts as on and becomes 1; colours may be decimal or hexadecimal with $ or 0x, so
// $10 gives 16 and 0x20 gives 32. Grid=2 means lines, which is ShowGrid 1 with GridDots 0.
TEST_F(ViewOptions, TheIniFileDecidesEveryControlAndItsFlag) {
    WriteIni("[Layers]\nTop=0\nRatsnest=5\nDRC_error=0\n[Display]\nDesignator=1\nClasses=0\nCursor=1\nGrid=2\n"
             "[Color]\nCongested=255\nRefClasse2=$10\nNetClasse0=0x20\n");
    form->LoadFromIni();
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(BoardCursor, vcl::crNone);
    EXPECT_EQ(ColorCongested, 255);
    EXPECT_EQ(CompClassPalette[2], 16);
    EXPECT_EQ(NetClassPalette[0], 32);
    EXPECT_EQ(form->clRefClass[2]->Color(), 16);
}

// One changed box makes the close write the three sections in full, defaults included, not just
// the changed key. The text is compared byte for byte, with CR LF line ends and decimal colours.
TEST_F(ViewOptions, UntickingTopWritesTheSectionsAtCloseAndLoadsBackTheSame) {
    form->LoadFromIni();
    int result = 0;
    {
        DialogDriver driver([](win::IUserActions& user) {
            EXPECT_EQ(user.Caption(), "View-Options");
            EXPECT_TRUE(user.Tick("Top_Disp", false));
            EXPECT_TRUE(user.Click("bClose"));
        });
        result = form->ShowModal();
    }
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_TRUE(form->DisplayChanged);
    // The rule check display has its own change flag, which a layer box must not set.
    EXPECT_FALSE(form->DrcDisplayChanged);
    EXPECT_EQ(ShowTopLayer, 0);
    EXPECT_EQ(LayerTable[1].Visible, 0);
    EXPECT_EQ(ReadFile(iniPath),
              "[Layers]\r\nTop=0\r\nBottom=1\r\nSilkscreen_Top=1\r\nSilkscreen_Bot=1\r\nKeepout=1\r\nRatsnest=0\r\n"
              "DRC_error=1\r\n[Display]\r\nDesignator=0\r\nClasses=1\r\nCursor=0\r\nGrid=0\r\n[Color]\r\n"
              "Congested=196\r\nNearly_Congested=4227327\r\nQuite_Congested=8454143\r\nFairly_Free=12582911\r\n");

    std::unique_ptr<TViewOptForm> again(vcl::CreateForm<TViewOptForm>(nullptr));
    // Set back to 1 so that the 0 found below can only have come from the file through the second
    // form.
    ShowTopLayer = 1;
    again->LoadFromIni();
    EXPECT_FALSE(again->Top_Disp->Checked());
    EXPECT_TRUE(again->Bot_Disp->Checked());
    EXPECT_EQ(ShowTopLayer, 0);
}

// Filling a box from a global at activation must not be taken for a user's change. Both ways of
// closing are tried on the same form, since either could start a write.
TEST_F(ViewOptions, ClosingWithoutAChangeWritesNothingNotEvenFromTheTitleBar) {
    form->LoadFromIni();
    ShowCongestionMap = 1;  // the dialog takes it at activation, which is no change
    for (bool titleBar : {false, true}) {
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_EQ(user.Value("Cong_disp"), "1");
            if (titleBar)
                form->Close();
            else
                user.ClickDefaultButton();
        });
        form->ShowModal();
        EXPECT_FALSE(form->DisplayChanged);
        EXPECT_FALSE(form->DrcDisplayChanged);
    }
    EXPECT_FALSE(std::filesystem::exists(iniPath));
}

// DisplayChanged is set by a tick even if it is later undone, while DrcDisplayChanged tells
// whether the state at close differs from the one at opening. Off and on again thus gives true for
// the first and false for the second.
TEST_F(ViewOptions, DrcSwitchedOffAndOnAgainIsADisplayChangeButNoDrcChange) {
    form->LoadFromIni();
    struct Case {
        std::vector<bool> ticks;
        bool drcChanged;
    };
    // The order matters: the cases share one form, and the third can tick the box because the
    // second left it off.
    for (const Case& c : {Case{{false, true}, false}, Case{{false}, true}, Case{{true}, true}}) {
        DialogDriver driver([&](win::IUserActions& user) {
            for (bool t : c.ticks) EXPECT_TRUE(user.Tick("DRC_disp", t));
            EXPECT_TRUE(user.Click("bClose"));
        });
        form->ShowModal();
        EXPECT_TRUE(form->DisplayChanged);
        EXPECT_EQ(form->DrcDisplayChanged != 0, c.drcChanged) << c.ticks.size();
        EXPECT_TRUE(std::filesystem::exists(iniPath));
    }
    EXPECT_EQ(ShowDrcErrors, 1);
}

// A box's new colour reaches the congestion map and the file, but for a palette box it stays on
// the form. ColorChange opens the colour dialog modally and returns after it has closed, so the
// two changes run one after the other.
TEST_F(ViewOptions, ColourBoxesChangeThroughTheColourDialogAndPalettesOnlyOnScreen) {
    form->LoadFromIni();
    std::vector<uint32_t> offered;
    {
        // The colour dialog opens inside the view options: the same driver
        // answers both, told apart by their class.
        DialogDriver driver([&](win::IUserActions& user) {
            // The driver is entered again for the inner dialog while its outer call is still
            // waiting in ColorChange. The return keeps the steps meant for the view options from
            // running there.
            if (user.FormClass() == "TColorDialog") {
                offered.push_back(static_cast<uint32_t>(std::stoul(user.Value("Color"))));
                // The offered colour has just been stored, so a size of 1 means the first colour
                // dialog, for the congestion box, and 2 the palette box.
                user.Type("Color", offered.size() == 1 ? "$00AA00" : "$112233");
                user.ClickDefaultButton();
                return;
            }
            EXPECT_TRUE(user.Choose("Notebook", "Colours"));
            // A double click on a box: the congestion colour, then a palette one.
            form->ColorChange(form->col_cong3);
            form->ColorChange(form->clNetClass[1]);
            EXPECT_TRUE(user.Click("col_cong2"));
            EXPECT_TRUE(form->bClose->Focused()) << "nothing can be typed into a colour box";
            EXPECT_TRUE(user.Click("bClose"));
        });
        form->ShowModal();
    }
    EXPECT_EQ(offered, (std::vector<uint32_t>{196, 0x00FF00}));
    EXPECT_EQ(form->col_cong3->Color(), 0x00AA00);
    EXPECT_EQ(ColorCongested, 0x00AA00) << "the map draws with the box's colour";
    EXPECT_EQ(form->clNetClass[1]->Color(), 0x112233);
    EXPECT_EQ(NetClassPalette[1], 0x00FF00) << "the palette itself stays";
    EXPECT_TRUE(form->DisplayChanged);
    const std::string ini = ReadFile(iniPath);
    // 0x00AA00 is 170 * 256 = 43520 in the file's decimal form.
    EXPECT_NE(ini.find("Congested=43520\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("NetClasse"), std::string::npos) << "palettes are never written";

    // The next document's dialog shows the palette colour again.
    std::unique_ptr<TViewOptForm> next(vcl::CreateForm<TViewOptForm>(nullptr));
    next->LoadFromIni();
    EXPECT_EQ(next->clNetClass[1]->Color(), 0x00FF00);
    EXPECT_EQ(next->col_cong3->Color(), 0x00AA00);

    // A cancelled colour dialog changes nothing.
    next->DisplayChanged = 0;
    next->ColorChange(next->col_cong2);
    EXPECT_EQ(next->col_cong2->Color(), 4227327);
    EXPECT_FALSE(next->DisplayChanged);
}

// A choice may be given by its text or its index. The large cross goes with crNone as the board's
// cursor, the small one with crCross. The last case follows Lines, which left GridDots at 0, and
// shows that No display sets it back to 1.
TEST_F(ViewOptions, TheCursorAndGridChoicesSetTheirFlags) {
    form->LoadFromIni();
    struct Case {
        const char* cursor;
        const char* grid;
        int large, boardCursor, showGrid, dots;
    };
    for (const Case& c : {Case{"Large cross", "Dots", 1, vcl::crNone, 1, 1}, Case{"0", "Lines", 0, vcl::crCross, 1, 0},
                          Case{"1", "No display", 1, vcl::crNone, 0, 1}}) {
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_TRUE(user.Choose("rgCursor", c.cursor));
            EXPECT_TRUE(user.Choose("rgGrid", c.grid));
            EXPECT_TRUE(user.Click("bClose"));
        });
        form->ShowModal();
        EXPECT_EQ(std::vector<int>({LargeCrossCursor, BoardCursor, ShowGrid, GridDots}),
                  std::vector<int>({c.large, c.boardCursor, c.showGrid, c.dots}))
            << c.cursor << " " << c.grid;
    }
}

// The file's path is occupied by a folder after loading, so the write at close is what fails. The
// one recorded box must name the full path, and the flag keeps the new choice although it was not
// saved.
TEST_F(ViewOptions, AFailedWriteIsShownWithTheFilesName) {
    form->LoadFromIni();
    std::filesystem::create_directories(iniPath);  // a folder where the file should be
    DialogDriver driver([](win::IUserActions& user) {
        user.Tick("Keep_Disp", false);
        user.Click("bClose");
    });
    form->ShowModal();
    // Stops here when no box was recorded, because the next line reads the first one.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to write to " + iniPath);
    EXPECT_EQ(ShowKeepOut, 0) << "the choice holds for this run";
}

}  // namespace
}  // namespace window_test
