// The window's own dialogs reached through its commands on the demo board.
#include "WindowFixture.h"

#include "addin/window/MouseState.h"
#include "addin/window/ViewOptions.h"

namespace window_test {
namespace {

// Checks INI settings, dialogs and modes through a real window on the demo board. The INI text is
// written before Open, which reads it and then imports the board; the import must not turn the
// hidden bottom layer back on. The top layer, not named in the file, keeps its default of 1.
TEST_F(WindowTest, ALayerHiddenInTheIniFileStaysHiddenAfterTheImport) {
    WriteIni("[Layers]\nBottom=0\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(LayerTable[1].Visible, 1);
    EXPECT_EQ(LayerTable[BottomLayer].Visible, 0);
    EXPECT_EQ(ShowBottomLayer, 0);
}

// The command looks at the form's change flags after the dialog closes and runs the check when the
// DRC box ended in another state. The cases share one window, so the third ticks what the second
// unticked.
TEST_F(WindowTest, ViewOptionsRunsTheRuleCheckOnlyWhenDrcErrorsChanged) {
    ASSERT_TRUE(Open());
    struct Case {
        const char* box;
        bool tick;
        bool checked;
    };
    for (const Case& c : {Case{"Des_disp", true, false}, Case{"DRC_disp", false, true}, Case{"DRC_disp", true, true}}) {
        // Without this the message left by the second case would pass for a check run by the
        // third.
        window->PromptMessage.clear();
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_TRUE(user.Tick(c.box, c.tick));
            EXPECT_TRUE(user.Click("bClose"));
        });
        window->View_Options(nullptr);
        EXPECT_EQ(window->PromptMessage == "Check Placement design rules", c.checked) << c.box << c.tick;
        // The std::string makes this a comparison of text, not of pointers. Cases on another box
        // expect the errors to be still shown.
        EXPECT_EQ(ShowDrcErrors != 0, c.box != std::string("DRC_disp") || c.tick);
    }
    EXPECT_EQ(ShowDesignators, 1);
    EXPECT_NE(ReadFile(iniPath).find("Designator=1"), std::string::npos);
}

TEST_F(WindowTest, HelpAboutShowsTheAboutBox) {
    ASSERT_TRUE(Open());
    std::string caption;
    // The driver just notes the caption and presses nothing; the dialog still ends once it
    // returns.
    DialogDriver driver([&](win::IUserActions& user) { caption = user.Caption(); });
    window->Help_about(nullptr);
    EXPECT_EQ(caption, "About Tarnivelle");
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// The modes are globals that outlive a window, so each is set before Open to prove that opening
// clears it. Joined with OR, they give 0 only when none is left on.
TEST_F(WindowTest, ANewDocumentStartsFromNoneOfTheLastOnesModes) {
    ComponentPicked = 1;
    HoleMode = RubberBandArmed = RubberBandActive = HoleAnchorPending = 1;
    SlideMode = OriginMode = tarnvell::CrossProbeChooseMode = 1;
    CurrentDesignator = "GONE";
    ASSERT_TRUE(Open());
    EXPECT_EQ(ComponentPicked | HoleMode | RubberBandArmed | RubberBandActive | HoleAnchorPending | SlideMode |
                  OriginMode | tarnvell::CrossProbeChooseMode,
              0);
    EXPECT_EQ(CurrentDesignator, "");
    window->Place_Move(nullptr);
    EXPECT_EQ(PlaceMode, 1) << "a guarded command runs";
}

}  // namespace
}  // namespace window_test
