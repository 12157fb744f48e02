// The board's rule file and the technology files, on a small board. The
// input is read as the rule file, then as a technology file and as the
// program's and the host's settings; the rules it gave are saved into a
// rule file and a technology file and read again on the same board, and
// come back the same.
#include "tests/fuzz/FuzzSupport.h"

#include "addin/model/FileUtils.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/Records.h"
#include "addin/rules/RuleFiles.h"
#include "addin/rules/RuleSettings.h"
#include "platform/vcl/IniFiles.h"
#include "platform/winapi/WinApi.h"

#include <sstream>

namespace {

using namespace tarnvell;

TFootprintRec* Footprint(const std::string& name, int32_t half, int pads) {
    TFootprintRec* fp = NewFootprint(name);
    fp->Frame = TRectangle{-half, -half, half, half};
    for (int n = 0; n < pads; ++n) {
        const int32_t x = -half / 2 + n * half / pads;
        auto* pad = NewRecord<TPadRec>(x, 0, std::to_string(n + 1));
        pad->Rect = TRectangle{x - 5, -5, x + 5, 5};
        pad->PadStack = NewPadStack(std::to_string(PadStackCount));
        fp->Pads.Add(pad);
    }
    fp->PadCount = fp->Pads.Count();
    fp->SizeClass = pads > 3 ? 1 : 2;
    return fp;
}

void Comp(const std::string& designator, TFootprintRec* fp, int32_t x, int32_t y) {
    TCompRec* c = NewComponent(designator, fp->Name);
    c->Footprint = fp;
    PlaceComponent(c, x, y, 0, false);
    CreateCompPins(c);
    c->Placed = 1;
}

// A fresh model: three footprints, five components, four nets, and a class
// and a net class from the host.
void FreshBoard(const std::string& folder) {
    if (!ModelUnset) FreeModel();
    ResetModel();
    BoardFileName = folder + "/board.pcb";
    RuleFileName = ReplaceFileExt("tec", BoardFileName);
    UnitScale = 1000;
    UnitName = "mil";
    GridStep = 10000;
    NudgeStep = 100000;
    LargeCompClearance = SmallCompClearance = 0;
    PrefDirection = PrefLayer = 0;
    ReadPreferences(nullptr, nullptr);
    BoardRect = TRectangle{0, 0, 4000000, 3000000};
    DefaultRule = NewRecord<TRuleRec>("Board");
    DefaultRule->TrackWidth = DefaultRule->Clearance = 10000;
    TFootprintRec* dip = Footprint("DIP14", 40000, 4);
    TFootprintRec* r = Footprint("R0805", 10000, 2);
    TFootprintRec* c = Footprint("C0603", 8000, 2);
    Comp("U1", dip, 500000, 500000);
    Comp("U2", dip, 1500000, 500000);
    Comp("R1", r, 500000, 1500000);
    Comp("R2", r, 800000, 1500000);
    Comp("C1", c, 1000000, 2000000);
    for (const char* name : {"VCC", "GND", "A0", "A1"}) NetList->Add(NewRecord<TNetRec>(name));
    auto* parts = NewRecord<TCompClassRec>("Host_Parts", "from the host");
    parts->HostHandle = 77;
    parts->Members.Add("U2");
    CompClassList->Add(parts);
    auto* nets = NewRecord<TNetClassRec>("Host_Nets", "");
    nets->HostHandle = 78;
    nets->Members.Add("GND");
    NetClassList->Add(nets);
}

void CloseRuleFile() {
    RuleIni.reset();
}

// What the rule file gives the model.
std::string Rules() {
    std::ostringstream s;
    s << "grid " << GridStep << " nudge " << NudgeStep << " large " << LargeCompClearance << " small "
      << SmallCompClearance << " direction " << PrefDirection << " layer " << PrefLayer << "\n";
    for (vcl::TList* list : {CompClassList, DecouplingList})
        for (TCompClassRec* c : Items<TCompClassRec>(list))
            s << "class [" << c->Name << "] [" << c->Description << "] " << c->Layer << " " << c->Direction << " "
              << c->Clear << " " << c->Color << " " << int(c->Group) << " [" << c->PowerNet << "] ["
              << c->Members.Text() << "]\n";
    s << "footprint rules " << FootprintRuleCount << "\n";
    // A footprint has a rule, which the technology file keeps, when its
    // clearance is 0 or more.
    for (TFootprintRec* f : Items<TFootprintRec>(FootprintList))
        if (f->RuleClear >= 0)
            s << "footprint [" << f->Name << "] " << f->RuleClear << " " << f->RuleLayer << " " << f->RuleDirection
              << " [" << f->RuleDescription << "]\n";
    for (TNetClassRec* n : Items<TNetClassRec>(NetClassList))
        s << "nets [" << n->Name << "] [" << n->Description << "] " << n->Color << " " << int(n->Display) << " ["
          << n->Members.Text() << "]\n";
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win::Stub_SetWindowsDirectory(fuzz::Folder());
    // A box answers its default button at once.
    win::Stub_SetMessageBoxHandler([](const win::MessageBoxInfo& box) { return win::DefaultBoxAnswer(box.type); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshBoard(fuzz::Folder());
    CloseRuleFile();
    fuzz::WriteInput(RuleFileName, fuzz::Text(data, size));
    LoadRuleFile();
    {
        const vcl::TIniFile ini(RuleFileName);
        LoadTechnologyFile(ini);
        ReadPreferences(&ini, &ini);
    }
    const std::string loaded = Rules();
    if (!SaveRuleFile()) fuzz::Fail("the rules cannot be saved");
    CloseRuleFile();
    fuzz::Restamp(RuleFileName);
    static const std::string technologyFile = fuzz::Folder() + "/parts.tec";
    std::remove(technologyFile.c_str());
    {
        vcl::TIniFile technology(technologyFile);
        if (!SaveTechnologyFile(technology)) fuzz::Fail("the footprint rules cannot be saved");
    }
    fuzz::Restamp(technologyFile);

    FreshBoard(fuzz::Folder());
    FootprintRuleCount = 0;
    LoadRuleFile();
    CloseRuleFile();
    LoadTechnologyFile(vcl::TIniFile(technologyFile));
    const std::string again = Rules();
    if (again != loaded) fuzz::Fail("the saved rules read back otherwise\n--- loaded:\n" + loaded + "--- read back:\n" + again);
    return 0;
}
