// The progress gauge: absolute percentages reach the host as increments.
#include "tests/support/PcbEditorHarness.h"

#include "addin/board/Gauge.h"

#include <gtest/gtest.h>

using namespace tarnvell;
using testing_support::LoadedEditor;

// Drives a THostGauge by hand and compares the editor's call log with the exact calls expected.
// Start sets LastPercent back to 0, and each Update reports Percent minus LastPercent and then
// moves LastPercent up or down to Percent. The last case has no editor to log anything, so it
// watches LastPercent instead.
TEST(Gauge, TheHostReceivesTheStepsSinceTheLastReport) {
    LoadedEditor editor;
    THostGauge gauge;
    EXPECT_EQ(gauge.Percent, 0);
    EXPECT_EQ(gauge.LastPercent, 0);
    gauge.LastPercent = 40;  // left from an earlier run
    gauge.Start("Placed : ");
    EXPECT_EQ(gauge.LastPercent, 0);
    gauge.Percent = 10;
    gauge.Update();
    gauge.Update();  // the same percent again: a step of 0
    gauge.Percent = 5;
    gauge.Update();  // lower than before: a negative step
    gauge.Percent = 100;
    gauge.Update();
    gauge.Finish();
    EXPECT_EQ(gauge.LastPercent, 100);
    // The steps add up to the final percent: 10 + 0 - 5 + 95 = 100.
    EXPECT_EQ(editor.Log(), (std::vector<std::string>{"Percent_Init \"Placed : \" 100", "Percent_UpdateByNumber 10",
                                                      "Percent_UpdateByNumber 0", "Percent_UpdateByNumber -5",
                                                      "Percent_UpdateByNumber 95", "Percent_Finish"}));
}

TEST(Gauge, ALongCaptionIsCutTo255Characters) {
    LoadedEditor editor;
    THostGauge gauge;
    gauge.Start(std::string(300, 'c'));
    EXPECT_EQ(editor.Log(), (std::vector<std::string>{"Percent_Init \"" + std::string(255, 'c') + "\" 100"}));
}

TEST(Gauge, WithoutTheInterfaceItOnlyKeepsCount) {
    BindPcbApi();
    // A handle of 0 shows that no editor is bound, so the counts below come from the gauge alone.
    ASSERT_EQ(PcbApiLibrary, 0u);
    THostGauge gauge;
    gauge.Start("Checking");
    gauge.Percent = 30;
    gauge.Update();
    EXPECT_EQ(gauge.LastPercent, 30);
    gauge.Percent = 20;
    gauge.Update();
    EXPECT_EQ(gauge.LastPercent, 20);
    gauge.Finish();
    gauge.Start("Again");
    EXPECT_EQ(gauge.LastPercent, 0);
}
