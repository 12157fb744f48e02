// The Tune dialog driven as a user drives it: what it shows, the layer
// spin, the checks of typed values (in mil and in mm) and the ways it
// closes.
#include "AnalysisFixture.h"

#include "addin/analysis/TuneDialog.h"
#include "platform/winapi/ModalDriver.h"

#include <functional>
#include <memory>

using namespace analysis_test;

namespace {

using Driver = std::function<void(win::IUserActions&)>;

// The dialog works on global state, so SetUp gives it the same rules before each test. Lengths are
// held as mil times UnitScale: at 1000, a Clearance of 10000 is 10 mil and a TrackWidth of 8000 is
// 8 mil.
class TuneDialog : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        UnitScale = 1000;
        DefaultRule->Clearance = 10000;
        DefaultRule->TrackWidth = 8000;
        ViaSize = 40000;
        PendingLayerCount = SignalLayerCount = 2;
        RulesChanged = 0;
        RunCongestionRequested = 0;
        RouterIndex = 1;
        form.reset(vcl::CreateForm<TContrastForm>(nullptr));
        for (const TRouterRec& r : RouterTable) form->cobRouter->Items().Add(r.Name);
    }
    // The hook goes first, so that nothing drives the form while it is destroyed. The unit globals
    // are put back because tests here switch them to mm and they would outlast the fixture.
    void TearDown() override {
        win::Stub_SetModalHook(nullptr);
        form.reset();
        UnitName = "mil";
        DisplayDecimals = 0;
        AnalysisTest::TearDown();
    }
    // ShowModal returns only once the dialog has closed, so the driver is installed beforehand and
    // runs inside that call; it has to close the form itself. The hook holds drive by reference
    // and is therefore removed before Show returns.
    int Show(const Driver& drive) {
        win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) { drive(user); });
        const int result = form->ShowModal();
        win::Stub_SetModalHook(nullptr);
        return result;
    }
    std::unique_ptr<TContrastForm> form;
};

TEST_F(TuneDialog, ShowsTheRulesInTheDisplayUnit) {
    UnitName = "mm";
    DisplayDecimals = 3;
    std::vector<std::string> seen;
    Show([&](win::IUserActions& user) {
        seen.push_back(user.Caption());
        for (const char* c : {"cobRouter", "vNLayer", "vUnit", "edClear", "edWidth", "edVia", "lTError"})
            seen.push_back(std::string(c) + "=" + user.Value(c));
        EXPECT_TRUE(user.Click("bkOk"));
    });
    // 10000 is 10 mil, and 10 * 0.0254 gives 0.254 mm; 8000 gives 0.2032, shown to three decimals,
    // and 40000 gives 1.016. A single space in lTError means no error.
    EXPECT_EQ(seen, (std::vector<std::string>{"Tune", "cobRouter=Tervanic Route 3/98", "vNLayer=           2",
                                              "vUnit=mm", "edClear=0.254", "edWidth=0.203", "edVia=1.016",
                                              "lTError= "}));
    EXPECT_EQ(form->FormStyle, vcl::fsStayOnTop);
    EXPECT_EQ(form->cobRouter->Hint, "Router Choice");
}

TEST_F(TuneDialog, TheLayerSpinStopsAtTwoAndAt123) {
    PendingLayerCount = 3;
    Show([](win::IUserActions& user) {
        // From 3 the first step reaches 2 and the other two change nothing.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(user.Set("SpinLayer", "down"));
        EXPECT_EQ(user.Value("vNLayer"), "           2");
        EXPECT_TRUE(user.Click("bkOk"));
    });
    EXPECT_EQ(PendingLayerCount, 2);
    PendingLayerCount = 122;
    Show([](win::IUserActions& user) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(user.Set("SpinLayer", "up"));
        EXPECT_TRUE(user.Click("bkOk"));
    });
    EXPECT_EQ(PendingLayerCount, 123);
    // SignalLayerCount still holds the 2 from SetUp: the spin and bkOk touch the pending count
    // only.
    EXPECT_EQ(SignalLayerCount, 2) << "the window applies it";
    EXPECT_EQ(RulesChanged, 0);
}

TEST_F(TuneDialog, TypedValuesAreCheckedWhenTheirEditIsLeft) {
    // The numbers are the stored values expected once the edit is left: 0.5 mm is 0.5 / 0.0254 =
    // 19.685 mil, stored as 19685. The text shown can be coarser than the value: 6.4 is kept as
    // 6400 but shows as 6. A refused text gives way to the old value and leaves changed at 0.
    struct Case {
        const char* unit;
        const char* edit;
        const char* typed;
        int32_t clearance, width;
        double via;
        uint8_t changed;
        const char* error;
        const char* shown;
    } cases[] = {
        {"mil", "edClear", "12", 12000, 8000, 40000, 1, " ", "12"},
        {"mil", "edWidth", "6.4", 10000, 6400, 40000, 1, " ", "6"},
        {"mil", "edVia", "25.5", 10000, 8000, 25500, 1, " ", "26"},
        {"mil", "edClear", "10", 10000, 8000, 40000, 0, " ", "10"},
        {"mil", "edClear", "0", 10000, 8000, 40000, 0, "Must be a number greater than 0", "10"},
        {"mil", "edWidth", "-3", 10000, 8000, 40000, 0, "Must be a number greater than 0", "8"},
        {"mil", "edVia", "abc", 10000, 8000, 40000, 0, "Must be a number greater than 0", "40"},
        {"mil", "edClear", "1e300", 10000, 8000, 40000, 0, "Must be a number greater than 0", "10"},
        // The shown value typed again is the stored one in mm too.
        {"mm", "edClear", "0.254", 10000, 8000, 40000, 0, " ", "0.254"},
        {"mm", "edClear", "0.5", 19685, 8000, 40000, 1, " ", "0.500"},
    };
    for (const Case& c : cases) {
        DefaultRule->Clearance = 10000;
        DefaultRule->TrackWidth = 8000;
        ViaSize = 40000;
        // Starting from 0 shows that the pitch is worked out in this run, even after a refused
        // value, when it must come to 10000 + 8000.
        TrackPitch = 0;
        RulesChanged = 0;
        UnitName = c.unit;
        DisplayDecimals = UnitName == "mm" ? 3 : 0;
        std::string error, shown;
        Show([&](win::IUserActions& user) {
            EXPECT_TRUE(user.Type(c.edit, c.typed));
            // Leaving the edit runs the check; message and text are read before bkOk closes the
            // form.
            EXPECT_TRUE(user.Leave());
            error = user.Value("lTError");
            shown = user.Value(c.edit);
            EXPECT_TRUE(user.Click("bkOk"));
        });
        EXPECT_EQ(DefaultRule->Clearance, c.clearance) << c.unit << " " << c.typed;
        EXPECT_EQ(DefaultRule->TrackWidth, c.width) << c.typed;
        EXPECT_EQ(ViaSize, c.via) << c.typed;
        EXPECT_EQ(RulesChanged, c.changed) << c.unit << " " << c.typed;
        EXPECT_EQ(error, c.error) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        if (std::string(c.edit) != "edVia") {
            EXPECT_EQ(TrackPitch, c.clearance + c.width) << c.typed;
        }
    }
}

TEST_F(TuneDialog, EnterTakesTheTypedValueAndCloses) {
    const int result = Show([](win::IUserActions& user) {
        EXPECT_TRUE(user.Type("edWidth", "15"));
        // No Leave comes first: Return alone has to store 15 * 1000, bring the pitch to 15000 +
        // 10000 and close the form.
        EXPECT_TRUE(user.PressKey(win::VK_RETURN));
        EXPECT_TRUE(user.Closed());
    });
    EXPECT_NE(result, vcl::mrNone);
    EXPECT_EQ(DefaultRule->TrackWidth, 15000);
    EXPECT_EQ(TrackPitch, 25000);
    EXPECT_EQ(RulesChanged, 1);
    EXPECT_EQ(RunCongestionRequested, 0);
}

TEST_F(TuneDialog, RunCongestionAsksForAnAnalysisAndCloses) {
    Show([](win::IUserActions& user) {
        EXPECT_TRUE(user.Click("bRunCong"));
        EXPECT_TRUE(user.Closed());
    });
    EXPECT_EQ(RunCongestionRequested, 1);
}

}  // namespace
