// A small board in memory for the rules' tests, a folder of its own that
// stands for the Windows folder and holds the board's files, and helpers
// that read and write those files.
#pragma once

#include "tests/support/BoardBuilders.h"
#include "tests/support/BoxRecorder.h"

#include "addin/model/Clock.h"
#include "addin/model/FileUtils.h"
#include "addin/rules/RuleSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/winapi/ModalDriver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rules_test {

using namespace tarnvell;
using model_test::AddPin;
using model_test::MakeComp;
using model_test::MakeFootprint;
using model_test::MakeNet;

using Driver = std::function<void(win::IUserActions&)>;

// Gives each test a small board in memory and a temporary folder of its own. SetUp empties the
// model, points the Windows directory and the board's file names into the folder, sets the globals
// the rules use and builds the board last. TearDown removes the modal hook and the ini objects
// before it frees the model. The record pointers in the fields belong to the model, so a test must
// not delete them or use them after TearDown.
class RulesTest : public model_test::ModelTest {
protected:
    void SetUp() override {
        // Comes first, because it resets the model that the lines below fill.
        ModelTest::SetUp();
        dir = temp.Root();
        win::Stub_SetWindowsDirectory(dir);
        BoardFileName = dir + "/board.pcb";
        // Derived from BoardFileName, so it must be set after it: board.pcb gives the tec file of
        // the same name in the same folder.
        RuleFileName = ReplaceFileExt("tec", BoardFileName);
        UnitScale = 1000;
        UnitName = "mil";
        DisplayDecimals = 0;
        GridStep = 10000;
        NudgeStep = 100000;
        LargeCompClearance = SmallCompClearance = 0;
        PrefDirection = PrefLayer = 0;
        BuildBoard();
    }
    void TearDown() override {
        // Catches a hook that is still set when a test ends, for example when an exception left
        // ShowWith early.
        win::Stub_SetModalHook(nullptr);
        RuleIni.reset();
        TecIni.reset();
        TecFileName.clear();
        ModelTest::TearDown();
    }

    // DIP14 (four pads: large) for U1 and U2, R0805 for R1 and R2, C0603 for
    // C1; nets VCC, GND, A0 and A1; a class and a net class from the host.
    void BuildBoard() {
        // Must be set before MakeComp runs, which marks a component as placed when its rectangle
        // overlaps BoardRect; all five components below lie inside it.
        BoardRect = TRectangle{0, 0, 4000000, 3000000};
        model_test::SetDefaultRule();
        TFootprintRec* dip = MakeFootprint("DIP14", TRectangle{-40000, -20000, 40000, 20000},
                                           {{-30000, -10000}, {-10000, -10000}, {10000, 10000}, {30000, 10000}});
        TFootprintRec* r = MakeFootprint("R0805", TRectangle{-10000, -5000, 10000, 5000}, {{-6000, 0}, {6000, 0}}, true);
        TFootprintRec* c = MakeFootprint("C0603", TRectangle{-8000, -4000, 8000, 4000}, {{-5000, 0}, {5000, 0}}, true);
        u1 = MakeComp("U1", dip, 500000, 500000);
        u2 = MakeComp("U2", dip, 1500000, 500000);
        r1 = MakeComp("R1", r, 500000, 1500000);
        r2 = MakeComp("R2", r, 800000, 1500000);
        c1 = MakeComp("C1", c, 1000000, 2000000);
        // The nets start without pins; a test links them with AddPin.
        vcc = MakeNet("VCC");
        gnd = MakeNet("GND");
        a0 = MakeNet("A0");
        a1 = MakeNet("A1");
        hostClass = NewRecord<TCompClassRec>("Host_Parts", "from the host");
        hostClass->HostHandle = 77;
        // Members are held by name, so this text has to match the designator given to MakeComp
        // above.
        hostClass->Members.Add("U2");
        CompClassList->Add(hostClass);
        hostNets = NewRecord<TNetClassRec>("Host_Nets", "");
        hostNets->HostHandle = 78;
        hostNets->Members.Add("GND");
        NetClassList->Add(hostNets);
    }

    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out when Put returns; binary mode keeps line ends as given.
    void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A missing file gives an empty string, just as an empty file does; FileExists tells the two
    // apart.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string Joined(const vcl::TStringList& list) {
        std::string out;
        for (int i = 0; i < list.Count(); ++i) out += (i ? "," : "") + list.Strings(i);
        return out;
    }
    static bool FileExists(const std::string& path) { return std::ifstream(path).good(); }
    static std::string Today() { return DateToStr(Now()); }
    static std::vector<std::string> Texts(const testing_support::BoxRecorder& boxes) {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes) out.push_back(b.text);
        return out;
    }
    // Shows a dialog modally with the driver; its modal result.
    static int ShowWith(vcl::TForm& dialog, const Driver& drive) {
        // Other forms may be shown while this one is open, so the driver acts only on a form of
        // the dialog's class. An empty Driver is allowed and is not called.
        win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
            if (user.FormClass() == dialog.ClassName() && drive) drive(user);
        });
        const int result = dialog.ShowModal();
        // The hook refers to this call's parameters, so it must not outlive the call.
        win::Stub_SetModalHook(nullptr);
        return result;
    }

    // Made before SetUp and removed after TearDown, so the folder exists as long as the test's
    // objects may use it.
    testing_support::TempFolder temp{"tv-rules"};
    std::string dir;
    TCompRec *u1 = nullptr, *u2 = nullptr, *r1 = nullptr, *r2 = nullptr, *c1 = nullptr;
    TNetRec *vcc = nullptr, *gnd = nullptr, *a0 = nullptr, *a1 = nullptr;
    TCompClassRec* hostClass = nullptr;
    TNetClassRec* hostNets = nullptr;
};

}  // namespace rules_test
