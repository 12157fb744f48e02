// The spin button, the header and the tabbed notebook.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/TabNotBk.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

constexpr win::COLORREF Black = 0, Face = 0xC0C0C0;

// Each test gets its own shown form. Controls come from Make with the form as owner, and Mouse
// sends messages straight to a control's window. Handlers append to log, so one comparison checks
// which events fired and in what order.
class MoreControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages left by an earlier test would otherwise be handled by this test's first
        // ProcessMessages.
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->SetBounds(0, 0, 460, 320);
        form->Show();
    }
    void TearDown() override {
        delete form;
        win::Stub_ClearMessageQueue();
    }
    template <class T>
    T* Make(TWinControl* parent, const char* name, int l, int t, int w, int h) {
        // The form is the owner of each control whatever its parent, so tests keep plain pointers
        // and delete nothing but the form.
        T* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    void Mouse(TWinControl* c, win::UINT msg, int x, int y) {
        // wParam tells which buttons are held during the event, so a release carries 0 while a
        // press or a drag move carries MK_LBUTTON. SendMessage returns after the window has
        // handled the message, so results can be checked at once.
        win::SendMessage(c->Handle(), msg, msg == win::WM_LBUTTONUP ? win::WPARAM{0} : win::WPARAM{win::MK_LBUTTON},
                         win::MAKELPARAM(x, y));
    }
    TForm* form = nullptr;
    std::vector<std::string> log;
};

TEST_F(MoreControlsTest, SpinButtonStepsByHalfAndByArrowKeys) {
    auto* spin = Make<TSpinButton>(form, "Spin", 10, 10, 16, 24);
    spin->OnUpClick = [&](TObject*) { log.push_back("up"); };
    spin->OnDownClick = [&](TObject*) { log.push_back("down"); };
    // The button is 24 high: y = 3 falls in the upper half and y = 20 in the lower.
    Mouse(spin, win::WM_LBUTTONDOWN, 8, 3);
    Mouse(spin, win::WM_LBUTTONUP, 8, 3);
    Mouse(spin, win::WM_LBUTTONDOWN, 8, 20);
    Mouse(spin, win::WM_LBUTTONUP, 8, 20);
    TUserActions user(*form);
    EXPECT_TRUE(user.Set("Spin", "UP"));
    EXPECT_FALSE(user.Set("Spin", "sideways"));
    EXPECT_TRUE(user.PressKey(win::VK_DOWN)) << "the spin has the focus since its click";
    // The first pair comes from the mouse, the second from Set and the arrow key; the refused word
    // adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "up", "down"}));

    // Painting waits for the poll, so the pixels can be read only after it.
    Application->ProcessMessages();
    int arrows = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x) arrows += win::Stub_GetSurfacePixel(spin->Handle(), x, y) == Black;
    EXPECT_GE(arrows, 2 * 12) << "two arrows of four rows each";
    EXPECT_EQ(win::Stub_GetSurfacePixel(spin->Handle(), 3, 3), Face);
}

TEST_F(MoreControlsTest, HeaderSectionsResizeByDragAndInCode) {
    auto* header = Make<THeader>(form, "Head", 10, 10, 300, 20);
    for (const char* s : {"Class", "Colour", "Description"}) header->Sections().Add(s);
    EXPECT_EQ(header->SectionWidth(1), 50);
    // Three sections have the indexes 0 to 2; an index past the end reads as width 0 instead of
    // failing.
    EXPECT_EQ(header->SectionWidth(3), 0);
    header->OnSizing = [&](TObject*, int s, int w) { log.push_back("sizing " + std::to_string(s) + " " + std::to_string(w)); };
    header->OnSized = [&](TObject*, int s, int w) { log.push_back("sized " + std::to_string(s) + " " + std::to_string(w)); };
    header->SetSectionWidth(0, 81);
    // There is no section 7, and the call is ignored.
    header->SetSectionWidth(7, 10);
    EXPECT_EQ(header->SectionWidth(0), 81);
    EXPECT_TRUE(log.empty()) << "setting a width in code fires nothing";

    // The edge of section 1 lies at 81 + 50; grabbed one pixel off and dragged 20 to the left.
    Mouse(header, win::WM_LBUTTONDOWN, 130, 10);
    // The width changes by the mouse's travel, 50 + (110 - 130) = 30. Measuring from the section's
    // left edge would give 110 - 81 = 29, so the one-pixel grab offset has to be kept.
    Mouse(header, win::WM_MOUSEMOVE, 110, 10);
    Mouse(header, win::WM_LBUTTONUP, 110, 10);
    EXPECT_EQ(header->SectionWidth(1), 30);
    TUserActions user(*form);
    // The text is section=width. It fires both events, as a finished drag does, while the unknown
    // section 5 returns false and logs nothing.
    EXPECT_TRUE(user.Set("Head", "2=12"));
    EXPECT_FALSE(user.Set("Head", "5=12"));
    EXPECT_EQ(header->SectionWidth(2), 12);
    EXPECT_EQ(log, (std::vector<std::string>{"sizing 1 30", "sized 1 30", "sizing 2 12", "sized 2 12"}));

    Mouse(header, win::WM_LBUTTONDOWN, 40, 10);  // inside a section: nothing moves
    Mouse(header, win::WM_MOUSEMOVE, 60, 10);
    Mouse(header, win::WM_LBUTTONUP, 60, 10);
    EXPECT_EQ(header->SectionWidth(0), 81);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(MoreControlsTest, NotebookShowsOnePageAndTheUserChangesItByItsTab) {
    auto* book = Make<TTabbedNotebook>(form, "Book", 8, 8, 440, 280);
    // The handler reads ActivePage itself, so the log also proves that the new page is already
    // active when the event fires.
    book->OnClick = [&](TObject*) { log.push_back("page " + book->ActivePage()); };
    TTabPage* general = book->AddPage("General Preferences");
    TTabPage* options = book->AddPage("Options");
    // The form owns the box, but the page is its parent, so the box can be reached only while that
    // page shows.
    auto* box = Make<TCheckBox>(options, "Box", 10, 10, 100, 17);
    EXPECT_EQ(book->PageIndex(), 0);
    EXPECT_TRUE(general->Visible());
    EXPECT_FALSE(options->Visible());
    // bottom is the first row below the tab, so a page starting exactly there passes.
    EXPECT_GT(general->Top(), book->TabRect(0).bottom - 1) << "the page lies under the tabs";

    TUserActions user(*form);
    EXPECT_FALSE(user.Tick("Box", true)) << "a control on a hidden page is out of reach";
    EXPECT_TRUE(user.Choose("Book", "options"));
    EXPECT_TRUE(user.Tick("Box", true));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(user.Value("Book"), "Options");
    EXPECT_FALSE(user.Choose("Book", "Net Classes"));

    // Index 9 is ignored, the first 0 changes the page and fires, and the second 0 changes
    // nothing. Unlike a header width, a page set in code does fire its event.
    book->SetPageIndex(9);
    book->SetPageIndex(0);
    book->SetPageIndex(0);
    EXPECT_EQ(log, (std::vector<std::string>{"page Options", "page General Preferences"}));

    // A click on the second tab.
    const TRect tab = book->TabRect(1);
    // Three pixels in from the corner is inside the tab and off its edge.
    Mouse(book, win::WM_LBUTTONDOWN, tab.left + 3, tab.top + 3);
    Mouse(book, win::WM_LBUTTONUP, tab.left + 3, tab.top + 3);
    EXPECT_EQ(book->PageIndex(), 1);
    EXPECT_EQ(book->FindPage("OPTIONS"), options);
    Application->ProcessMessages();
    EXPECT_EQ(win::Stub_GetSurfacePixel(book->Handle(), book->Width() - 2, book->Height() - 2), 0x808080u)
        << "the page frame's shadow";
}

}  // namespace
