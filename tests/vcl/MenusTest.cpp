// Popup menus and scroll bars: what the user does to them and what code
// does.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Checks popup menus and scroll bars with the user's part played by code. A popup hook stands in
// for the user: it gets a description of the menu and returns the index of the chosen item.
// Handlers and hooks write to one log, so its order shows which of them ran first. Mouse messages
// go to the form, which passes them on to the control under the point.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    void TearDown() override {
        // The hooks capture local variables of a test by reference. Those are gone by now, so a
        // hook left in place would reach into dead variables at the next popup.
        win::Stub_SetPopupHook(nullptr);
        delete form;
    }
    TNotifyEvent Note(const char* what) {
        return [this, what](TObject*) { log.push_back(what); };
    }
    TForm* form = nullptr;
    std::vector<std::string> log;
};

TEST_F(MenusTest, APopupClicksTheChosenItemBeforeItReturnsAndOnlyWhenItCanBeChosen) {
    auto* menu = new TPopupMenu(form);
    menu->SetName("PlaceMenu");
    menu->Add("Cancel1", "&Cancel", Note("cancel"));
    menu->Add("N1", "-", Note("line"));
    TMenuItem* rotate = menu->Add("Rotate1", "&Rotate", Note("rotate"));
    // Add returns the new item, so it can be hidden in the same statement.
    menu->Add("Hidden", "Hidden", Note("hidden"))->Visible = false;
    menu->Add("Zoom", "Zoom", Note("zoom"));
    rotate->Enabled = false;
    std::vector<win::PopupInfo> seen;
    // One answer for each of the six popups below: the four shown items in turn, then -1 for a
    // dismissed menu and 9, which is past the last item.
    std::vector<int> answers = {0, 1, 2, 3, -1, 9};
    win::Stub_SetPopupHook([&](const win::PopupInfo& info) {
        seen.push_back(info);
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    for (int i = 0; i < 6; ++i) {
        menu->Popup(30, 40);
        // Logged after Popup, so "cancel" before "returned" shows that the click ran inside the
        // call and wasn't left for later.
        log.push_back("returned");
    }
    // The separator and the disabled item do nothing; the hidden one is
    // not shown, so index 3 is "Zoom".
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "returned", "returned", "returned", "zoom", "returned",
                                             "returned", "returned"}));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].Menu, "PlaceMenu");
    EXPECT_EQ(seen[0].Items, (std::vector<std::string>{"&Cancel", "-", "&Rotate", "Zoom"}));
    // The separator is reported as not enabled, just like the disabled item.
    EXPECT_EQ(seen[0].Enabled, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(seen[0].X, 30);
    EXPECT_EQ(menu->PopupPoint().y, 40);

    // Without a driver a menu is dismissed.
    win::Stub_SetPopupHook(nullptr);
    log.clear();
    menu->Popup(0, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenusTest, ARightReleaseOpensTheControlsMenuAtTheCursorAfterTheMouseUp) {
    auto* box = new TPaintBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 100, 100);
    auto* menu = new TPopupMenu(form);
    menu->Add("", "Item", Note("item"));
    box->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        log.push_back(b == mbRight ? "up right" : b == mbMiddle ? "up middle" : "up left");
    };
    box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        if (b == mbMiddle) log.push_back("down middle");
    };
    win::Stub_SetPopupHook([&](const win::PopupInfo&) {
        log.push_back("popup");
        return 0;
    });
    // The messages are sent to the form's handle; the point 20, 20 falls inside the box, which
    // begins at 10, 10.
    const win::HWND h = form->Handle();
    const win::LPARAM at = win::MAKELPARAM(20, 20);
    win::SendMessage(h, win::WM_RBUTTONDOWN, win::MK_RBUTTON, at);
    win::SendMessage(h, win::WM_RBUTTONUP, 0, at);
    box->PopupMenu = menu;
    win::SendMessage(h, win::WM_RBUTTONDOWN, win::MK_RBUTTON, at);
    win::SendMessage(h, win::WM_RBUTTONUP, 0, at);
    // With AutoPopup off the menu stays attached but a right release no longer opens it, so the
    // last "up right" has no "popup" after it.
    menu->AutoPopup = false;
    win::SendMessage(h, win::WM_RBUTTONUP, 0, at);
    win::SendMessage(h, win::WM_MBUTTONDOWN, win::MK_MBUTTON, at);
    win::SendMessage(h, win::WM_MBUTTONUP, 0, at);
    EXPECT_EQ(log, (std::vector<std::string>{"up right", "up right", "popup", "item", "up right", "down middle",
                                             "up middle"}));
}

TEST_F(MenusTest, AScrollBarHandsEachScrollsPositionToItsHandler) {
    TScrollBar bar(nullptr);
    bar.Min = 0;
    bar.Max = 40;
    bar.Position = 10;
    bar.LargeChange = 16;
    std::vector<int> codes;
    bar.OnScroll = [&](TObject*, TScrollCode code, int& p) {
        codes.push_back(static_cast<int>(code));
        codes.push_back(p);
        // The position is passed by reference and applied after the handler returns. The log gets
        // the proposed 0, the minimum, but the 5 set here is what the bar ends up with.
        if (code == scTop) p = 5;
    };
    bar.Scroll(scLineDown);
    bar.Scroll(scPageDown);
    // A second page from 27 would reach 43, so the handler is given 40, the maximum.
    bar.Scroll(scPageDown);
    bar.Scroll(scTrack, 12);
    bar.Scroll(scTop);
    EXPECT_EQ(codes, (std::vector<int>{scLineDown, 11, scPageDown, 27, scPageDown, 40, scTrack, 12, scTop, 0}));
    EXPECT_EQ(bar.Position, 5);
}

}  // namespace
