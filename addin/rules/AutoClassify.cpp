/*
 * Builds net and component classes from the loaded board and shows in a dialog what was made.
 * bGenerateClick runs the chosen steps in a fixed order: bus classes, memory classes, then the
 * three steps that need a power class. New classes go straight into the shared NetClassList and
 * CompClassList, and later steps look there to pass over what is already classed. A component
 * class is filled first and appended only once it has enough members; otherwise its record is
 * disposed of. The counters and flags of the form drive the result labels.
 */
#include "addin/rules/AutoClassify.h"

#include "addin/framework/TextUtils.h"
#include "addin/model/CompChanges.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/PlaceTree.h"
#include "addin/rules/DialogParts.h"
#include "addin/rules/RuleSettings.h"

#include <algorithm>
#include <vector>

namespace tarnvell {


TAutoClassW* AutoClassW = nullptr;

namespace {

// Net classes and component classes are separate name spaces: a component class may share its name
// with a net class.
bool NameTaken(const std::string& name, bool netClasses) {
    if (netClasses) return FindNetClass(name) != nullptr;
    return IndexOfClassName(CompClassList, name) >= 0;
}

// A bus member of the prefix: begins with it (case counts), is longer, has
// no point, and a digit follows the prefix.
bool IsBusMember(const std::string& name, const std::string& prefix) {
    // For the prefix DATA, DATA0 and DATA12 pass, while DATA, DATABUS1 and DATA1.A fail. The size
    // test comes first, so there is a character after the prefix to look at.
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find('.') == std::string::npos && name[prefix.size()] >= '0' && name[prefix.size()] <= '9';
}

// The name is checked against CompClassList only, and the record is not in that list yet. The
// caller must either append it or dispose of it.
TCompClassRec* NewAutoClass(const std::string& name) {
    return NewRecord<TCompClassRec>(UniqueClassName(name, false), "Auto detect");
}

// Appended with the palette colour that the class count after adding picks.
void AppendCompClass(TCompClassRec* cls) {
    CompClassList->Add(cls);
    // The count is read after the add, so the first class takes palette entry 1 and the eighth
    // entry 0. Bus classes read theirs before the add and start at entry 0.
    cls->Color = CompClassPalette[CompClassList->Count() % 8];
}

}  // namespace

// Data12 gives DATA and A_1 gives A. A name such as 12V, which starts with a digit, gives an empty
// prefix, and no bus class is made from that.
std::string BusPrefix(const std::string& name) {
    std::string upper = UpperCaseStr(name);
    size_t end = 0;
    while (end < upper.size() && ((upper[end] >= 'A' && upper[end] <= 'Z') || upper[end] == '\\')) ++end;
    return upper.substr(0, end);
}

std::string UniqueClassName(const std::string& name, bool netClasses) {
    if (!NameTaken(name, netClasses)) return name;
    for (int n = 1;; ++n) {
        // The candidate goes through ShortText before it is tested, so the name compared with the
        // list is exactly the name returned.
        std::string candidate = ShortText(name + "_" + std::to_string(n));
        if (!NameTaken(candidate, netClasses)) return candidate;
    }
}

TAutoClassW::TAutoClassW(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("AutoClassW");
    SetCaption("Auto Generate Classes");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    SetClientWidth(330);
    SetClientHeight(230);
    gbGeneration = AddControl<vcl::TGroupBox>(this, this, "gbGeneration", 8, 8, 314, 170, "Class generation");
    cNetBusses = AddControl<vcl::TLabel>(this, gbGeneration, "cNetBusses", 16, 22, 280, 16, "Bus Nets");
    cMemory = AddControl<vcl::TLabel>(this, gbGeneration, "cMemory", 16, 44, 280, 16, "Memory Arrays");
    cDecoupling = AddControl<vcl::TLabel>(this, gbGeneration, "cDecoupling", 16, 66, 280, 16, "Decoupling capacitors");
    cTerminator =
        AddControl<vcl::TLabel>(this, gbGeneration, "cTerminator", 16, 88, 280, 16, "Terminator Resistors or Capacitors");
    cPullup = AddControl<vcl::TLabel>(this, gbGeneration, "cPullup", 16, 110, 280, 16, "Pullup resistors");
    lnoclass = AddControl<vcl::TLabel>(this, gbGeneration, "lnoclass", 16, 140, 280, 16, "No class has been generated");
    lnoclass->SetVisible(false);
    cPowerNets = AddControl<vcl::TCheckBox>(this, this, "cPowerNets", 8, 186, 100, 17, "Power nets");
    cPowerNets->SetVisible(false);
    lPowerNetName = AddControl<vcl::TLabel>(this, this, "lPowerNetName", 8, 206, 120, 16, "Power Net Class Name");
    lPowerNetName->SetVisible(false);
    // The box stays hidden, yet bGenerateClick reads its selection to find the power class, so
    // FillPowerClassList must have run before the steps that need one.
    cbPowerNet = AddControl<vcl::TComboBox>(this, this, "cbPowerNet", 120, 186, 100, 21);
    cbPowerNet->Style = vcl::csDropDownList;
    cbPowerNet->SetVisible(false);
    CancelBtn = AddControl<vcl::TButton>(this, this, "CancelBtn", 238, 192, 84, 27, "       Close");
    // Enter and Esc both press this button, and its ModalResult ends a modal showing without a
    // click handler.
    CancelBtn->Cancel = true;
    CancelBtn->Default = true;
    CancelBtn->ModalResult = vcl::mrCancel;
}

TAutoClassW::~TAutoClassW() {
    // The global is cleared only if it points at this form, so destroying another instance leaves
    // it alone.
    if (AutoClassW == this) AutoClassW = nullptr;
}

void TAutoClassW::FillPowerClassList() {
    cbPowerNet->Items().Clear();
    cbPowerNet->Items().Add("(No Class)");
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList))
        if (IsPowerName(cls->Name)) cbPowerNet->Items().Add(cls->Name);
    // The first power class found is preselected. With "(No Class)" alone in the list nothing is
    // selected, which bGenerateClick treats the same as entry 0.
    cbPowerNet->SetItemIndex(cbPowerNet->Items().Count() > 1 ? 1 : -1);
}

void TAutoClassW::Report(vcl::TLabel* label, bool made, const std::string& caption) {
    if (made) label->SetCaption(caption);
    label->SetVisible(made);
}

void TAutoClassW::MakeBusClasses() {
    std::vector<std::string> names;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        if (FindNetClassOfNet(net)) continue;
        // The net name is lower-cased but IgnoredNetPrefix is not, so the prefix has to be held in
        // lower case to match.
        if (!IgnoredNetPrefix.empty() && LowerCaseStr(net->Name).rfind(IgnoredNetPrefix, 0) == 0) continue;
        names.push_back(net->Name);
    }
    // Sorting brings the members of a bus next to each other, which the single pass below depends
    // on.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return vcl::CompareText(a, b) < 0; });
    auto close = [&](const std::string& prefix, size_t first, size_t count) {
        // Shorter runs are dropped. D0 to D3 make a run of 4 and give the class Bus_D; D0 to D2
        // give none.
        if (prefix.empty() || count < 4) return;
        auto* cls = NewRecord<TNetClassRec>(UniqueClassName("Bus_" + prefix, true), "Auto Generated");
        cls->Color = NetClassPalette[NetClassList->Count() % 8];
        for (size_t k = first; k < first + count; ++k) cls->Members.Add(names[k]);
        NetClassList->Add(cls);
        ++BusClassCount;
    };
    std::string prefix;
    size_t runLength = 0, runStart = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!prefix.empty() && IsBusMember(names[i], prefix)) {
            ++runLength;
            continue;
        }
        // This name does not continue the run, so the run before it is closed and the name opens a
        // new one with length 1.
        close(prefix, runStart, runLength);
        prefix = BusPrefix(names[i]);
        runLength = 1;
        runStart = i;
    }
    // The last run has no following name to close it.
    close(prefix, runStart, runLength);
    Report(cNetBusses, BusClassCount > 0, "Net busses : " + std::to_string(BusClassCount) + " Class(es) created");
}

void TAutoClassW::MakeMemoryClasses() {
    NoteRulesChanged();
    auto candidateFor = [](int32_t k) {
        TCompClassRec* cls = NewAutoClass("Memory_" + std::to_string(k));
        cls->Group = 1;
        return cls;
    };
    // One unlisted candidate is kept at hand throughout the walk and reused until a seed fills it.
    TCompClassRec* candidate = candidateFor(0);
    for (TPlaceNode* node = PlaceTreeRoot; node; node = NextPlaceNode(node)) {
        TCompRec* seed = node->Comp;
        if (!seed || !seed->Footprint || seed->Footprint->SizeClass != 1) continue;
        if (FindCompClassOfComp(seed->Designator)) continue;
        candidate->Members.Add(seed->Designator);
        // The product is taken in 64 bits so that it cannot overflow. With a MemoryThreshold of 60
        // and 33 connections it is 1980 / 100, cut to 19, so a neighbour needs a weight of at
        // least 20.
        const int32_t threshold = static_cast<int32_t>(static_cast<int64_t>(MemoryThreshold) * seed->Connections / 100);
        for (TNeighbourRec* nb : Items<TNeighbourRec>(seed->Neighbours)) {
            if (!nb->Comp || nb->Comp->ClassIndex >= 0 || nb->Comp->FootprintName != seed->FootprintName) continue;
            if (threshold < nb->Weight) candidate->Members.Add(nb->Comp->Designator);
        }
        // The seed alone makes no array, so the candidate is emptied for the next seed.
        if (candidate->Members.Count() < 2) {
            candidate->Members.Clear();
            continue;
        }
        AppendCompClass(candidate);
        const int32_t index = CompClassList->Count() - 1;
        bool allPlaced = true;
        for (int m = 0; m < candidate->Members.Count(); ++m)
            if (TCompRec* c = tarnvell::FindComponent(candidate->Members.Strings(m))) {
                // Set at once because the neighbour test above reads ClassIndex: without it a
                // later seed could take these members into a second class.
                c->ClassIndex = index;
                allPlaced = allPlaced && c->Placed;
            }
        // One unplaced member is enough to leave Cluster at 0. Designators that FindComponent does
        // not find have no say.
        candidate->Cluster = allPlaced ? 1 : 0;
        ++MemoryClassCount;
        // The old candidate now belongs to CompClassList, so a fresh record is needed, named after
        // the number of classes made so far.
        candidate = candidateFor(MemoryClassCount);
    }
    // The candidate left over here was never appended, so nothing else would free it.
    DisposeRecord(candidate);
    Report(cMemory, MemoryClassCount > 0, "Memory : " + std::to_string(MemoryClassCount) + " Class(es) created");
}

bool TAutoClassW::MakeTiedClass(const char* name, bool pullUps, const TNetClassRec* power) {
    TCompClassRec* cls = NewAutoClass(name);
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (!c->Footprint || c->Footprint->PadCount != 2 || FindCompClassOfComp(c->Designator)) continue;
        const TPinRec* a = c->FirstPin;
        const TPinRec* b = a ? a->Next : nullptr;
        if (!b || !a->Net || !b->Net) continue;
        const bool aPower = power->Members.IndexOf(a->Net->Name) >= 0;
        const bool bPower = power->Members.IndexOf(b->Net->Name) >= 0;
        // Exactly one pin must be on a power net; parts with both or neither there are passed
        // over.
        if (aPower == bPower) continue;
        const int32_t pins = (aPower ? b : a)->Net->PinCount;
        // Pins counts the net on the other side from power: 2 qualifies for pull-ups, 3 or more
        // for terminators, and 1 for neither.
        if (pullUps ? pins == 2 : pins >= 3) cls->Members.Add(c->Designator);
    }
    if (cls->Members.Count() == 0) {
        DisposeRecord(cls);
        return false;
    }
    AppendCompClass(cls);
    return true;
}

void TAutoClassW::bGenerateClick(vcl::TObject*) {
    // Reset on each run, so that AnythingMade speaks of this run only.
    BusClassCount = MemoryClassCount = 0;
    PullUpMade = TerminatorMade = DecouplingMade = 0;
    for (vcl::TLabel* l : {cPullup, cTerminator, cDecoupling}) l->SetEnabled(true);
    if (AutoClassBusNets) MakeBusClasses();
    if (AutoClassMemory) MakeMemoryClasses();
    const int index = cbPowerNet->ItemIndex();
    // Entry 0 and no selection (-1) both give null, which skips the three steps below.
    TNetClassRec* power = index > 0 ? FindNetClass(cbPowerNet->Items().Strings(index)) : nullptr;
    if (power) {
        if (AutoClassPullUps) {
            PullUpMade = MakeTiedClass("PullUp", true, power) ? 1 : 0;
            Report(cPullup, PullUpMade, "Pull up Resistors : Class created");
        }
        if (AutoClassTerminators) {
            TerminatorMade = MakeTiedClass("Terminator", false, power) ? 1 : 0;
            Report(cTerminator, TerminatorMade, "Terminator Resistors : Class created");
        }
        if (AutoClassDecoupling) {
            DecouplingMade = CreateDecouplingGroup(power) ? 1 : 0;
            Report(cDecoupling, DecouplingMade, "Decoupling capacitors : Class created");
        }
    }
    lnoclass->SetVisible(!AnythingMade());
}

}  // namespace tarnvell
