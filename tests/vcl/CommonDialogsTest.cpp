// The common dialogs: file names, drivers, the colour dialog.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UserActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vcl;

namespace {

// Checks how typed file names are resolved, and runs the save, open and colour dialogs with a hook
// that plays the user. Drive sets the hook, which stays in place for further dialogs until another
// Drive or TearDown replaces it. Each call of the hook adds the form's class to shown, so a test
// can tell which dialogs came up.
class CommonDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { win::Stub_SetModalHook(nullptr); }
    // Answers the next dialogs with `act`, noting each one's class.
    void Drive(std::function<void(win::IUserActions&)> act) {
        // act is copied into the hook, but whatever it captured by reference must still be alive
        // when the dialog runs.
        win::Stub_SetModalHook([this, act](win::HWND, win::IUserActions& user) {
            shown += user.FormClass() + " ";
            act(user);
        });
    }
    std::string shown;
};

TEST(DialogFileNameTest, TypedNamesResolveInTheFolderAndTakeTheDefaultExtension) {
    // The rows cover a folder with and without a final slash, a typed extension that keeps its
    // case, an absolute path that ignores the folder, a dot in a folder name that is not an
    // extension, and neither folder nor extension.
    struct Case {
        const char *typed, *dir, *ext, *path;
    } cases[] = {
        {"board", "/tmp/tec", "tec", "/tmp/tec/board.tec"},
        {"board", "/tmp/tec/", "tec", "/tmp/tec/board.tec"},
        {"a.TEC", "/tmp/tec", "tec", "/tmp/tec/a.TEC"},
        {"/abs/b", "/tmp/tec", "tec", "/abs/b.tec"},
        {"my.dir/c", "", "tec", "my.dir/c.tec"},
        {"d", "", "", "d"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveDialogFileName(c.typed, c.dir, c.ext), c.path) << c.typed;
}

TEST_F(CommonDialogsTest, AnUnansweredFileDialogIsCancelled) {
    TSaveDialog save(nullptr);
    save.FileName = "keep.tec";
    // Runs without a hook here and with a driver that does nothing below; both must return false
    // and keep the name.
    EXPECT_FALSE(save.Execute());
    Drive([](win::IUserActions&) {});
    EXPECT_FALSE(save.Execute()) << "the default button that ends it cancels";
    EXPECT_EQ(save.FileName, "keep.tec");
}

TEST_F(CommonDialogsTest, TheDriverTypesAName) {
    TOpenDialog open(nullptr);
    open.Filter = "Technology file|*.TEC|All files|*.*";
    open.DefaultExt = "tec";
    open.InitialDir = "/boards";
    open.FileName = "old.tec";
    std::string first, types;
    Drive([&](win::IUserActions& user) {
        // Read before anything is typed, so these are the values the dialog opens with; the file
        // type shows the filter's first text without its pattern.
        first = user.Value("FileName");
        types = user.Value("FileType");
        // The spaces are trimmed, InitialDir is put in front and the default extension added,
        // which gives /boards/cpu.tec.
        user.Type("FileName", "  cpu ");
        user.PressKey(win::VK_RETURN);
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(shown, "TOpenDialog ");
    EXPECT_EQ(first, "old.tec");
    EXPECT_EQ(types, "Technology file");
    EXPECT_EQ(open.FileName, "/boards/cpu.tec");

    // Cancelling must discard both the new name and the new file type.
    Drive([](win::IUserActions& user) {
        user.Choose("FileType", "All files");
        user.Type("FileName", "x");
        user.ClickCancelButton();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "/boards/cpu.tec");
    EXPECT_EQ(open.FilterIndex, 1);

    bool stayed = false;
    Drive([&](win::IUserActions& user) {
        user.Type("FileName", " ");
        user.ClickDefaultButton();
        stayed = !user.Closed();
        // The dialog is still open after the blank name, so the same run can go on. y.txt has an
        // extension and gets no tec, and FilterIndex counts from 1, so the second filter is 2.
        user.Set("FileName", "y.txt");
        user.Choose("FileType", "All files");
        user.ClickDefaultButton();
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_TRUE(stayed) << "an empty name does not end the dialog";
    EXPECT_EQ(open.FileName, "/boards/y.txt");
    EXPECT_EQ(open.FilterIndex, 2);
}

TEST_F(CommonDialogsTest, TheColourDialogTakesANumber) {
    TColorDialog dialog(nullptr);
    // In decimal this is 255 * 65536 + 255 = 16711935, the text the dialog must open with.
    dialog.Color = 0xFF00FF;
    EXPECT_FALSE(dialog.Execute());
    std::string first;
    bool stayed = false;
    Drive([&](win::IUserActions& user) {
        first = user.Value("Color");
        // Not a number, so the dialog has to stay open; the $ in the next entry marks a
        // hexadecimal one.
        user.Type("Color", "red");
        user.ClickDefaultButton();
        stayed = !user.Closed();
        user.Type("Color", "$0000FF");
        user.ClickDefaultButton();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(shown, "TColorDialog ");
    EXPECT_EQ(first, "16711935");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.Color, 0x0000FF);
    // 65280 is a valid colour, so only the cancel button can be why Color stays as it was.
    Drive([](win::IUserActions& user) { user.Set("Color", "65280"), user.ClickCancelButton(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color, 0x0000FF);
}

}  // namespace
