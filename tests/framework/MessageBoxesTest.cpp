// The add-in's message boxes: captions, icons, buttons and owner.
#include "Harness.h"

#include "addin/framework/MessageBoxes.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnvell;

namespace {

TEST(MessageBoxes, CaptionsIconsAndButtons) {
    testing_support::BoxRecorder rec;
    // Clears whatever router state an earlier test may have left, because the boxes must have
    // owner 0 here.
    testing_support::ForgetRouter();
    ShowErrorMessage("e");
    ShowInformationMessage("i");
    ShowWarningMessage("w");
    ConfirmMessage("c");
    CommandNotImplemented("Place_Align", "Align components");
    ASSERT_EQ(rec.boxes.size(), 5u);
    // The rows stand in the order of the five calls above.
    struct Expect {
        const char* caption;
        win::UINT type;
    } expect[] = {
        {"Qon/Client Error", win::MB_OK | win::MB_ICONERROR},
        {"Qon/Client Information", win::MB_OK | win::MB_ICONINFORMATION},
        {"Qon/Client Warning", win::MB_OK | win::MB_ICONERROR},
        {"Confirm", win::MB_YESNO},
        {"Qon/Client", win::MB_OK | win::MB_ICONERROR},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rec.boxes[i].caption, expect[i].caption);
        EXPECT_EQ(rec.boxes[i].type, expect[i].type) << expect[i].caption;
        EXPECT_EQ(rec.boxes[i].owner, 0u) << "no owner without a router";
    }
    EXPECT_EQ(rec.boxes[4].text,
              "Command Not Implemented In This Release\rCommand Id : Place_Align\rDescription : Align components\r");
}

TEST(MessageBoxes, OwnedByTheHostMainWindowAndCutTo255) {
    testing_support::BoxRecorder rec;
    testing_support::LoadRouter();
    Router_SetClientMainWindowHandle(0x5150);
    // 300 characters go in and 255 are shown.
    ShowErrorMessage(std::string(300, 'a'));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].owner, 0x5150u);
    EXPECT_EQ(rec.boxes[0].text, std::string(255, 'a'));
    Router_SetClientMainWindowHandle(0);
    win::FreeLibrary(RouterLibrary);
    testing_support::ForgetRouter();
}

TEST(MessageBoxes, ConfirmIsTrueOnlyForYes) {
    testing_support::BoxRecorder rec;
    // Two answers serve the first two calls; the third finds none left and gets the default
    // button.
    rec.answers = {win::IDYES, win::IDNO};
    EXPECT_TRUE(ConfirmMessage("Save?"));
    EXPECT_FALSE(ConfirmMessage("Save?"));
    EXPECT_TRUE(ConfirmMessage("Save?")) << "the default button of a Yes/No box is Yes";
}

}  // namespace
