// The placement dialogs driven as a user drives them, through the modal
// driver: their defaults, the options they leave, the checks of typed
// coordinates with their boxes, OK and Cancel.
#include "EngineBoards.h"

#include "addin/engine/PlaceOptions.h"
#include "addin/engine/PlacementDialogs.h"
#include "platform/winapi/ModalDriver.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

using Driver = std::function<void(win::IUserActions&)>;

// Shows the dialog modally with the driver installed; its modal result.
int ShowWith(vcl::TForm& dialog, const Driver& drive) {
    // The window handle is not needed. An empty driver does nothing, which leaves it to the modal
    // stub to close the dialog; the tests below rely on that pressing the default button.
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        if (drive) drive(user);
    });
    const int result = dialog.ShowModal();
    // The hook holds references to this call's arguments, so it must be gone before they are.
    win::Stub_SetModalHook(nullptr);
    return result;
}

// Flattens the recorded message boxes to "caption: text", in the order they appeared, so a test
// checks their number and wording at once.
std::vector<std::string> Texts(const testing_support::BoxRecorder& boxes) {
    std::vector<std::string> out;
    for (const win::MessageBoxInfo& b : boxes.boxes) out.push_back(b.caption + ": " + b.text);
    return out;
}

// The dialogs read and write globals, so the fixture sets them to known values before each test
// and puts back those that would leak into others.
class PlacementDialogs : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Closing the options menu writes this global even on Cancel, so the value from before the
        // test is kept for TearDown.
        savedExtraSpace = ExtraSpacePercent;
        AutoPlaceOptions = TAutoPlaceOptions{};
        // With a scale of 1000 and mil as the unit, a coordinate of 5000 is shown as 5.
        UnitScale = 1000;
        UnitName = "mil";
        DisplayDecimals = 0;
        UserOrigin = TIntPoint{0, 0};
        MousePos = TIntPoint{0, 0};
    }
    void TearDown() override {
        // ShowWith clears the hook itself; this covers a test that left it by an exception.
        win::Stub_SetModalHook(nullptr);
        ExtraSpacePercent = savedExtraSpace;
        AutoPlaceOptions = TAutoPlaceOptions{};
        UnitName = "mil";
        DisplayDecimals = 0;
        CurrentDesignator.clear();
        EngineTest::TearDown();
    }
    // Collects the message boxes raised while the test runs, so a refused input can be checked by
    // its text and an accepted one by an empty list.
    testing_support::BoxRecorder boxes;
    int32_t savedExtraSpace = 0;
};

// ---------------------------------------------------------------- options

TEST_F(PlacementDialogs, TheOptionsStartAsTheyShouldAndPlaceIsTheDefault) {
    // Created without an owner, so the unique_ptr is the only one to delete the form.
    std::unique_ptr<TAutoPlaceMenu> menu(vcl::CreateForm<TAutoPlaceMenu>(nullptr));
    std::vector<std::string> seen;
    const int result = ShowWith(*menu, [&](win::IUserActions& user) {
        seen.push_back(user.Caption());
        // The values are read while the dialog is open: check boxes give 1 or 0, radio groups the
        // chosen item's text, buttons their caption.
        for (const char* c : {"cbLarge", "cbDiscrete", "cbDecoup", "rgPost", "rgAlgo", "cbEClear", "cbEColl",
                              "cbEKeepout", "PlaceBtn", "CancelBtn"})
            seen.push_back(std::string(c) + "=" + user.Value(c));
        EXPECT_FALSE(user.Type("eExtraSpace", "70")) << "the hidden edit is out of reach";
        // No button is clicked: Enter has to reach Place as the default button and close with
        // mrOk.
        EXPECT_TRUE(user.PressKey(win::VK_RETURN));
    });
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"Auto Place options", "cbLarge=1", "cbDiscrete=0", "cbDecoup=0",
                                              "rgPost=None", "rgAlgo=Best placement", "cbEClear=0", "cbEColl=0",
                                              "cbEKeepout=0", "PlaceBtn=Place", "CancelBtn=Cancel"}));
    // Place has just written the controls back, so equality with a fresh record shows that the
    // initial ticks match the record's own defaults.
    const TAutoPlaceOptions defaults;
    EXPECT_EQ(AutoPlaceOptions.PlaceLarge, defaults.PlaceLarge);
    EXPECT_EQ(AutoPlaceOptions.PlaceSmall, defaults.PlaceSmall);
    EXPECT_EQ(AutoPlaceOptions.PostPlacement, 0);
    // Algorithm holds the chosen item's index: "Best placement" is 1, and "Best time" is 0 in the
    // next test.
    EXPECT_EQ(AutoPlaceOptions.Algorithm, 1);
    EXPECT_EQ(menu->BorderStyle, vcl::bsDialog);
}

// One form is shown four times. Its controls keep their state between showings, while the global
// options change only on Place, so the two can differ after a Cancel.
TEST_F(PlacementDialogs, PlaceLeavesTheChoicesCancelLeavesThemAloneAndTheyStayForTheNextRun) {
    std::unique_ptr<TAutoPlaceMenu> menu(vcl::CreateForm<TAutoPlaceMenu>(nullptr));
    EXPECT_EQ(ShowWith(*menu,
                       [](win::IUserActions& user) {
                           EXPECT_TRUE(user.Tick("cbLarge", false));
                           EXPECT_TRUE(user.Tick("cbDiscrete", true));
                           EXPECT_TRUE(user.Tick("cbDecoup", true));
                           EXPECT_TRUE(user.Choose("rgPost", "Shrink"));
                           EXPECT_TRUE(user.Choose("rgAlgo", "Best time"));
                           EXPECT_TRUE(user.Tick("cbEClear", true));
                           EXPECT_TRUE(user.Tick("cbEColl", true));
                           EXPECT_TRUE(user.Tick("cbEKeepout", true));
                           EXPECT_TRUE(user.Click("PlaceBtn"));
                       }),
              vcl::mrOk);
    // Reads the global at each call rather than once, so the same lambda serves after Place and
    // after Cancel.
    auto options = [] {
        const TAutoPlaceOptions& o = AutoPlaceOptions;
        return std::vector<int>{o.PlaceLarge,          o.PlaceSmall,           o.PlaceDecoupling,
                                o.PostPlacement,       o.Algorithm,            o.AllowClearanceErrors,
                                o.AllowCollisionErrors, o.AllowKeepoutErrors};
    };
    // In the lambda's order: large off, small and decoupling on, "Shrink" as 2, "Best time" as 0,
    // and the three allowed errors on.
    const std::vector<int> placed = {0, 1, 1, 2, 0, 1, 1, 1};
    EXPECT_EQ(options(), placed);

    // Changed and cancelled: the options stay as the last Place left them,
    // the boxes as the user left them.
    EXPECT_EQ(ShowWith(*menu,
                       [](win::IUserActions& user) {
                           EXPECT_EQ(user.Value("rgPost"), "Shrink");
                           EXPECT_TRUE(user.Choose("rgPost", "Spread"));
                           EXPECT_TRUE(user.ClickCancelButton());
                       }),
              vcl::mrCancel);
    EXPECT_EQ(options(), placed);
    // The form still shows the "Spread" chosen before the Cancel although the options hold
    // "Shrink". Escape cancels just as the button does.
    EXPECT_EQ(ShowWith(*menu,
                       [](win::IUserActions& user) {
                           EXPECT_EQ(user.Value("rgPost"), "Spread");
                           EXPECT_EQ(user.Value("cbDiscrete"), "1");
                           EXPECT_TRUE(user.PressKey(win::VK_ESCAPE));
                       }),
              vcl::mrCancel);
    EXPECT_EQ(ShowWith(*menu, nullptr), vcl::mrOk) << "without a driver: Place";
    // The last showing ends with Place, which takes over the "Spread" left in the form: index 1.
    EXPECT_EQ(AutoPlaceOptions.PostPlacement, 1);
}

// Values from 1 to 99 are kept. Anything outside is replaced by 50 rather than moved to the nearer
// bound: 100 and 120 both become 50, not 99, and 0 becomes 50, not 1.
TEST_F(PlacementDialogs, TheExtraSpaceGoesThroughTheHiddenEditAndIsKeptWithinBounds) {
    struct Case {
        int32_t atCreation;
        int32_t afterClose;
    } cases[] = {{120, 50}, {0, 50}, {-3, 50}, {99, 99}, {1, 1}, {55, 55}, {100, 50}};
    for (const Case& c : cases) {
        // Set before the form is created, since the edit takes its text at creation; hence a new
        // form for each case.
        ExtraSpacePercent = c.atCreation;
        std::unique_ptr<TAutoPlaceMenu> menu(vcl::CreateForm<TAutoPlaceMenu>(nullptr));
        // The edit shows the raw value, even -3 or 120; the bounds are applied only on closing.
        EXPECT_EQ(menu->eExtraSpace->Text(), std::to_string(c.atCreation));
        EXPECT_FALSE(menu->eExtraSpace->Visible());
        EXPECT_EQ(ShowWith(*menu, [](win::IUserActions& user) { user.ClickCancelButton(); }), vcl::mrCancel);
        EXPECT_EQ(ExtraSpacePercent, c.afterClose) << c.atCreation << ": also when cancelled";
    }
    std::unique_ptr<TAutoPlaceMenu> menu(vcl::CreateForm<TAutoPlaceMenu>(nullptr));
    // The edit is hidden from the user, so the test writes to the control directly.
    menu->eExtraSpace->SetText("many");
    ShowWith(*menu, nullptr);
    EXPECT_EQ(ExtraSpacePercent, 50) << "a text that is no number";
}

// ---------------------------------------------------------------- push-aside choice

TEST_F(PlacementDialogs, TheChoiceFocusesSplashWhenThePartsWentClear) {
    // Checks the look first, then every way out of the dialog: Splash gives mrOk, Place its own
    // PlaceResult, and both Cancel and Escape mrCancel.
    std::unique_ptr<TBtnBottomDlg> dlg(vcl::CreateForm<TBtnBottomDlg>(nullptr));
    EXPECT_EQ(dlg->Position, vcl::poScreenCenter);
    EXPECT_TRUE(dlg->Font().Style().Contains(vcl::fsBold));
    EXPECT_EQ(dlg->OKBtn->Caption(), " Splash");
    EXPECT_EQ(dlg->PlaceBtn->Caption(), " Place");
    EXPECT_EQ(dlg->CancelBtn->Caption(), " Cancel");
    EXPECT_EQ(dlg->BiPict1->Picture().Width(), 96);
    EXPECT_EQ(dlg->OKBtn->Glyph().Width(), 16);

    // Called before the dialog is shown: it picks the picture and decides which button gets the
    // focus.
    dlg->ShowPushResult(true);
    EXPECT_TRUE(dlg->BiPict1->Visible());
    EXPECT_FALSE(dlg->BiPict2->Visible());
    EXPECT_FALSE(dlg->BiPict3->Visible());
    std::string caption;
    vcl::TWinControl* focus = nullptr;
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           caption = user.Caption();
                           // Read from inside the driver, because the focus has to be taken while
                           // the dialog is open.
                           focus = dlg->FocusedControl();
                           user.PressKey(win::VK_RETURN);
                       }),
              vcl::mrOk);
    EXPECT_EQ(caption, "Select an option");
    EXPECT_EQ(focus, dlg->OKBtn);
    EXPECT_EQ(ShowWith(*dlg, [](win::IUserActions& user) { user.Click("PlaceBtn"); }), TBtnBottomDlg::PlaceResult);
    EXPECT_EQ(ShowWith(*dlg, [](win::IUserActions& user) { user.Click("CancelBtn"); }), vcl::mrCancel);
    EXPECT_EQ(ShowWith(*dlg, [](win::IUserActions& user) { user.PressKey(win::VK_ESCAPE); }), vcl::mrCancel);
    EXPECT_EQ(ShowWith(*dlg, nullptr), vcl::mrOk) << "without a driver: Splash";
}

// Here the third picture replaces the first, Splash cannot be clicked and Place has the focus, so
// the same Enter key now ends in PlaceResult instead of mrOk.
TEST_F(PlacementDialogs, WhenThePartsCannotGoClearSplashIsOutOfReach) {
    std::unique_ptr<TBtnBottomDlg> dlg(vcl::CreateForm<TBtnBottomDlg>(nullptr));
    dlg->ShowPushResult(false);
    EXPECT_FALSE(dlg->BiPict1->Visible());
    EXPECT_TRUE(dlg->BiPict3->Visible());
    vcl::TWinControl* focus = nullptr;
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           focus = dlg->FocusedControl();
                           // The refused click leaves the dialog open, so the Enter that follows
                           // still has something to close.
                           EXPECT_FALSE(user.Click("OKBtn"));
                           user.PressKey(win::VK_RETURN);
                       }),
              TBtnBottomDlg::PlaceResult)
        << "Enter presses the focused Place";
    EXPECT_EQ(focus, dlg->PlaceBtn);
    EXPECT_EQ(ShowWith(*dlg, nullptr), vcl::mrCancel) << "no default button to close it with";
    // The same dialog is switched back, which shows that the earlier false leaves nothing behind:
    // Splash is the default again.
    dlg->ShowPushResult(true);
    EXPECT_EQ(ShowWith(*dlg, nullptr), vcl::mrOk);
}

// ---------------------------------------------------------------- typed position

class PositionDialog : public PlacementDialogs {
protected:
    // The base sets the units and clears the options first. The part stands on the bottom at
    // (5000, 5000) turned by 90, so the fields start as 5, 5, Bottom and 90.
    void SetUp() override {
        PlacementDialogs::SetUp();
        BoardRect = TRectangle{0, 0, 100000, 100000};
        part = MakeComp("U1", RowFootprint("ROW3", 3), 5000, 5000, 90, true);
        CurrentDesignator = "U1";
        dlg.reset(vcl::CreateForm<TMenuPlaceCoo>(nullptr));
    }
    void TearDown() override {
        // The dialog goes first, while the globals and the board it works on are still there.
        dlg.reset();
        PlacementDialogs::TearDown();
    }
    // The tests pick entries by index: 0 is the caption, 1 and 2 the coordinates, 3 the side, 4
    // the angle and 5 the placement type.
    std::vector<std::string> Shown(win::IUserActions& user) {
        std::vector<std::string> v = {user.Caption()};
        for (const char* c : {"ePosX", "ePosY", "cbSide", "cbAngle", "rbPlaceType"})
            v.push_back(std::string(c) + "=" + user.Value(c));
        return v;
    }
    TCompRec* part = nullptr;
    std::unique_ptr<TMenuPlaceCoo> dlg;
};

// The driver only reads, so the dialog closes through its default OK. The results are in board
// units, 5000 for the 5 shown, and side 1 stands for the bottom.
TEST_F(PositionDialog, ThePartsPlacementIsShownAndOkKeepsItWhenNothingWasTyped) {
    std::vector<std::string> shown;
    EXPECT_EQ(ShowWith(*dlg, [&](win::IUserActions& user) { shown = Shown(user); }), vcl::mrOk);
    EXPECT_EQ(shown, (std::vector<std::string>{"Define new reference position", "ePosX=5", "ePosY=5",
                                               "cbSide=Bottom", "cbAngle=90", "rbPlaceType=Absolute"}));
    EXPECT_EQ(dlg->PosX, 5000);
    EXPECT_EQ(dlg->PosY, 5000);
    EXPECT_EQ(dlg->PosSide, 1);
    EXPECT_EQ(dlg->PosAngle, 90);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PositionDialog, RelativeToTheUserOriginAndBack) {
    // The part at 5000, 5000 is then 4000, 3000 from the origin, shown as 4 and 3.
    UserOrigin = TIntPoint{1000, 2000};
    part->Rotation = 45;  // shown as 0, and OK turns it to 0
    std::vector<std::string> relative, absolute;
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           // Switching the type refills both fields from the stored position, so
                           // text typed but not yet taken is lost: this 77 here, and the 9 in Y on
                           // the way back.
                           EXPECT_TRUE(user.Type("ePosX", "77"));
                           EXPECT_TRUE(user.Choose("rbPlaceType", "Relative"));
                           relative = Shown(user);
                           EXPECT_TRUE(user.Type("ePosY", "9"));
                           EXPECT_TRUE(user.Choose("rbPlaceType", "Absolute"));
                           absolute = Shown(user);
                           EXPECT_TRUE(user.Choose("rbPlaceType", "Relative"));
                           EXPECT_TRUE(user.Choose("cbSide", "Top"));
                           EXPECT_TRUE(user.Click("OKBtn"));
                       }),
              vcl::mrOk);
    EXPECT_EQ(relative, (std::vector<std::string>{"Define new reference position", "ePosX=4", "ePosY=3",
                                                  "cbSide=Bottom", "cbAngle=0", "rbPlaceType=Relative"}))
        << "the typed 77 is dropped";
    EXPECT_EQ(absolute[1], "ePosX=5");
    EXPECT_EQ(absolute[2], "ePosY=5");
    // The result is absolute whichever type is chosen: 4000 + 1000 in X and 3000 + 2000 in Y.
    EXPECT_EQ(dlg->PosX, 5000) << "relative 4000 and the origin";
    EXPECT_EQ(dlg->PosY, 5000);
    EXPECT_EQ(dlg->PosAngle, 0);
    EXPECT_EQ(dlg->PosSide, 0);
}

TEST_F(PositionDialog, TypedValuesAreTakenWhenTheFieldIsLeftOrEnterIsPressed) {
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           // Spaces around the number are ignored, and the fraction counts
                           // although DisplayDecimals is 0: 12.5 x 1000 = 12500.
                           EXPECT_TRUE(user.Type("ePosX", " 12.5 "));
                           EXPECT_TRUE(user.Leave());
                           // Checked before the dialog closes, so it is leaving the field that
                           // takes the value, not OK.
                           EXPECT_EQ(dlg->PosX, 12500);
                           EXPECT_TRUE(user.Type("ePosY", "-0.4"));
                           EXPECT_TRUE(user.PressKey(win::VK_RETURN));
                       }),
              vcl::mrOk);
    EXPECT_EQ(dlg->PosX, 12500);
    EXPECT_EQ(dlg->PosY, -400);

    // The second showing starts from the part again, not from the 12500 typed before: 5 mil x
    // 0.0254 = 0.127 mm.
    UnitName = "mm";
    DisplayDecimals = 3;
    std::vector<std::string> shown;
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           shown = Shown(user);
                           // Neither Leave nor Enter follows, so here the closing OK has to take
                           // the typed text.
                           EXPECT_TRUE(user.Type("ePosX", "2.54"));
                       }),
              vcl::mrOk);
    EXPECT_EQ(shown[1], "ePosX=0.127") << "5 mil in mm";
    EXPECT_EQ(dlg->PosX, 100000) << "2.54 mm is 100 mil";
    // Reading the shown text back could lose precision through rounding, so an untouched field
    // must not be parsed again.
    EXPECT_EQ(dlg->PosY, 5000) << "shown as 0.127 mm, kept exactly when not typed";
}

// Refused are text that is no number, a decimal comma, an empty field, and numbers out of range.
// The limit is 1000000 mil either way; 1e999 is too large even for a double.
TEST_F(PositionDialog, ABadCoordinateGetsItsBoxAndTheOldValueStays) {
    struct Case {
        const char* field;
        const char* text;
        std::string box;
    } cases[] = {
        {"ePosX", "abc", "Qon/Client Error: Coordinate X error : abc"},
        {"ePosY", "12,5", "Qon/Client Error: Coordinate Y error : 12,5"},
        {"ePosX", "", "Qon/Client Error: Coordinate X error : "},
        {"ePosX", "1e12", "Qon/Client Error: Coordinate X error : 1e12"},
        {"ePosY", "-1000001", "Qon/Client Error: Coordinate Y error : -1000001"},
        {"ePosX", "1e999", "Qon/Client Error: Coordinate X error : 1e999"},
    };
    for (const Case& c : cases) {
        // The recorder lives as long as the test, so without this a case would also see the boxes
        // of the cases before it.
        boxes.boxes.clear();
        bool openAfterLeave = false, openAfterOk = false;
        const int result = ShowWith(*dlg, [&](win::IUserActions& user) {
            EXPECT_TRUE(user.Type(c.field, c.text));
            // Leaving the field raises the box but must not close the dialog; whether it is still
            // open is noted before OK is tried.
            user.Leave();
            openAfterLeave = !user.Closed();
            user.Click("OKBtn");
            openAfterOk = !user.Closed();
            // OK was refused, so the dialog has to be cancelled for the showing to end.
            user.ClickCancelButton();
        });
        EXPECT_EQ(result, vcl::mrCancel) << c.text;
        EXPECT_TRUE(openAfterLeave) << c.text;
        EXPECT_TRUE(openAfterOk) << c.text << ": OK does not take a refused text";
        // Exactly one box although both Leave and OK met the bad text: the refusal is reported
        // once.
        EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.box}) << c.text;
        EXPECT_EQ(dlg->PosX, 5000) << c.text;
        EXPECT_EQ(dlg->PosY, 5000) << c.text;
    }
    // The largest coordinates are taken.
    EXPECT_EQ(ShowWith(*dlg,
                       [](win::IUserActions& user) {
                           user.Type("ePosX", "1000000");
                           user.Type("ePosY", "-1000000");
                       }),
              vcl::mrOk);
    EXPECT_EQ(dlg->PosX, 1000000000);
    EXPECT_EQ(dlg->PosY, -1000000000);
}

// The whole exchange happens in a single showing: the first Enter raises the box and returns to
// the driver with the dialog open, the second takes 7 as 7000 and closes it. X was not touched and
// keeps the part's 5000.
TEST_F(PositionDialog, EnterOnABadCoordinateKeepsTheDialogOpenUntilItIsMended) {
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           user.Type("ePosY", "x1");
                           user.PressKey(win::VK_RETURN);
                           EXPECT_FALSE(user.Closed());
                           user.Type("ePosY", "7");
                           user.PressKey(win::VK_RETURN);
                       }),
              vcl::mrOk);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Qon/Client Error: Coordinate Y error : x1"});
    EXPECT_EQ(dlg->PosY, 7000);
    EXPECT_EQ(dlg->PosX, 5000);
}

// With DefineOrigin set, the dialog starts from the mouse position instead of the part, under
// another caption and without side and angle.
TEST_F(PositionDialog, TheUserOriginIsDefinedFromTheMouse) {
    dlg->DefineOrigin = 1;
    MousePos = TIntPoint{3000, 8000};
    UserOrigin = TIntPoint{1000, 1000};
    std::vector<std::string> shown;
    bool sideReached = true;
    EXPECT_EQ(ShowWith(*dlg,
                       [&](win::IUserActions& user) {
                           shown = Shown(user);
                           sideReached = user.Choose("cbSide", "Bottom");
                           user.Choose("rbPlaceType", "Relative");
                           // Appended after the entries from Shown, so it is read below as the
                           // last one: (3000 - 1000) / 1000 = 2.
                           shown.push_back(user.Value("ePosX"));
                           user.Type("ePosX", "1");
                       }),
              vcl::mrOk);
    EXPECT_EQ(shown[0], "Define new origin position");
    EXPECT_EQ(shown[1], "ePosX=3");
    EXPECT_EQ(shown[2], "ePosY=8");
    EXPECT_EQ(shown.back(), "2") << "relative to the old origin";
    EXPECT_FALSE(sideReached) << "side and angle are hidden";
    EXPECT_FALSE(dlg->cbSide->Visible());
    EXPECT_FALSE(dlg->lbAngle->Visible());
    // The 1 was typed as relative, so the old origin is added: 1000 + 1000. Y was left alone and
    // stays at the mouse's 8000.
    EXPECT_EQ(dlg->PosX, 2000);
    EXPECT_EQ(dlg->PosY, 8000);

    // The same dialog is reused and still has Relative chosen, so both the mode and the choice are
    // put back by hand before it is shown for the part.
    dlg->DefineOrigin = 0;
    dlg->rbPlaceType->SetItemIndex(0);
    ShowWith(*dlg, nullptr);
    EXPECT_TRUE(dlg->cbSide->Visible()) << "shown again for a part";
}

// No component is called U9. The designator is changed after the dialog was created, so the part
// is looked up on showing, and the driver never gets its turn.
TEST_F(PositionDialog, WithoutThePartTheDialogClosesAtOnce) {
    CurrentDesignator = "U9";
    bool driven = false;
    EXPECT_EQ(ShowWith(*dlg, [&](win::IUserActions&) { driven = true; }), vcl::mrCancel);
    EXPECT_FALSE(driven);
}

TEST_F(PlacementDialogs, TheDocumentMakesTheThreeAndTheGlobalsGoWithThem) {
    // A plain component stands in for the document as owner, so deleting it can be seen to take
    // the three forms along.
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    CreatePlacementDialogs(owner.get());
    ASSERT_NE(AutoPlaceMenu, nullptr);
    ASSERT_NE(BtnBottomDlg, nullptr);
    ASSERT_NE(MenuPlaceCoo, nullptr);
    EXPECT_EQ(AutoPlaceMenu->Owner(), owner.get());
    EXPECT_EQ(MenuPlaceCoo->ClassName(), "TMenuPlaceCoo");
    EXPECT_NE(dynamic_cast<TMyForm*>(BtnBottomDlg), nullptr);
    // Deleting the owner deletes the forms, and each global must then be null rather than point to
    // a deleted form.
    owner.reset();
    EXPECT_EQ(AutoPlaceMenu, nullptr);
    EXPECT_EQ(BtnBottomDlg, nullptr);
    EXPECT_EQ(MenuPlaceCoo, nullptr);
}

}  // namespace
