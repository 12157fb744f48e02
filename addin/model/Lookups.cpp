/*
 * Finds nets, components, footprints, classes and groups by name or member, and builds power net
 * classes and decoupling groups on top of these lookups. Most searches yield a list position, with
 * -1 for no match, which At turns into null, so they chain without checks of their own. Components
 * go through an index that catches up with CompList on each search. Decoupling groups are drawn
 * from net classes with a power name, so those classes have to be in NetClassList first.
 */
#include "addin/model/Lookups.h"

#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

#include <unordered_map>

namespace tarnvell {

namespace {

// Folds just A to Z, whatever the locale; other bytes, such as those of accented letters, have to
// be identical.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

template <class T>
int32_t IndexByName(const vcl::TList* list, std::string_view name) {
    int32_t i = 0;
    for (T* r : Items<T>(list)) {
        // Among names that differ only in ASCII case, the first in the list wins.
        if (SameAscii(r->Name, name)) return i;
        ++i;
    }
    return -1;
}

template <class T>
int32_t IndexByMember(const vcl::TList* list, std::string_view member) {
    int32_t i = 0;
    for (T* r : Items<T>(list)) {
        // A member listed in several records belongs to the first of them.
        if (r->Members.IndexOf(member) >= 0) return i;
        ++i;
    }
    return -1;
}

template <class T>
T* At(const vcl::TList* list, int32_t index) {
    // Takes the -1 of a failed search, an index past the end and a null list alike, and gives null
    // for each.
    return index >= 0 && list && index < list->Count() ? list->At<T>(index) : nullptr;
}

}  // namespace

std::string LowerCaseName(std::string_view name) { return LowerCaseStr(name); }

TNetRec* FindNet(std::string_view name) {
    // Net names are compared exactly, so "Gnd" does not find "GND", unlike the footprint and class
    // searches.
    for (TNetRec* n : Items<TNetRec>(NetList))
        if (n->Name == name) return n;
    return nullptr;
}

namespace {

// The components by designator, ASCII-blind, each designator at its first
// place in CompList. CompList only grows until the board goes, so the index
// takes in what was added since; another list or a shorter one starts it
// afresh, and releasing the board drops it.
class TDesignatorIndex {
public:
    TCompRec* Find(std::string_view designator) {
        // A different list pointer or a shrunken count makes the stored positions meaningless.
        // Entries already taken in are not read again, so the index relies on their designators
        // and positions staying as they were.
        if (list_ != CompList || CompList->Count() < indexed_) Clear();
        list_ = CompList;
        // With 500 components indexed and 3 added since, just positions 500 to 502 are read.
        // emplace keeps an existing key, which is what makes the first of equal designators win.
        for (; indexed_ < CompList->Count(); ++indexed_)
            places_.emplace(LowerCaseStr(CompList->At<TCompRec>(indexed_)->Designator), indexed_);
        auto it = places_.find(LowerCaseStr(designator));
        return it == places_.end() ? nullptr : CompList->At<TCompRec>(it->second);
    }
    void Clear() {
        places_.clear();
        list_ = nullptr;
        indexed_ = 0;
    }

private:
    const vcl::TList* list_ = nullptr;
    int indexed_ = 0;
    std::unordered_map<std::string, int> places_;
};

TDesignatorIndex& Designators() {
    static TDesignatorIndex index;
    // The static initializer registers the handler once, on the first use. The drop matters
    // because a new board's list could be allocated at the old address, which the pointer
    // comparison in Find cannot notice.
    static const bool registered = (AddBoardReleasedHandler([] { Designators().Clear(); }), true);
    (void)registered;
    return index;
}

}  // namespace

TCompRec* FindComponent(std::string_view designator) {
    // Find reads the list's count, so it needs a list to exist.
    if (!CompList) return nullptr;
    return Designators().Find(designator);
}

TFootprintRec* FindFootprint(std::string_view name) {
    return At<TFootprintRec>(FootprintList, IndexByName<TFootprintRec>(FootprintList, name));
}

TNetClassRec* FindNetClass(std::string_view name) {
    return At<TNetClassRec>(NetClassList, IndexByName<TNetClassRec>(NetClassList, name));
}

TCompClassRec* FindCompClass(std::string_view name) { return At<TCompClassRec>(CompClassList, CompClassIndex(name)); }

int32_t CompClassIndex(std::string_view name) { return IndexByName<TCompClassRec>(CompClassList, name); }

TNetClassRec* FindNetClassOfNet(const TNetRec* net) { return At<TNetClassRec>(NetClassList, NetClassIndexOfNet(net)); }

// net is dereferenced and must not be null; the match goes by its name, not by the pointer.
int32_t NetClassIndexOfNet(const TNetRec* net) { return IndexByMember<TNetClassRec>(NetClassList, net->Name); }

TCompClassRec* FindCompClassOfComp(std::string_view designator) {
    return At<TCompClassRec>(CompClassList, CompClassIndexOf(designator));
}

int32_t CompClassIndexOf(std::string_view designator) {
    return IndexByMember<TCompClassRec>(CompClassList, designator);
}

int32_t DecouplingGroupIndexOf(std::string_view designator) {
    // Decoupling groups share the class record type but have their own list, so this position is
    // not valid in CompClassList.
    return IndexByMember<TCompClassRec>(DecouplingList, designator);
}

TCompClassRec* GroupOfComp(const TCompRec* comp) {
    // Membership in a decoupling group takes precedence over the class. Otherwise the stored
    // ClassIndex is used without a member search, and an index out of range gives null.
    if (comp->DecouplingMember) return nullptr;
    TCompClassRec* cls = At<TCompClassRec>(CompClassList, comp->ClassIndex);
    return cls && cls->Group ? cls : nullptr;
}

TCompClassRec* ClusterOfComp(const TCompRec* comp) {
    TCompClassRec* cls = GroupOfComp(comp);
    return cls && cls->Cluster ? cls : nullptr;
}

// Only the name is lowered, so the keyword has to be lower case itself to match. It may stand
// anywhere in the name.
bool IsPowerName(std::string_view name) { return LowerCaseName(name).find(PowerKeyword) != std::string::npos; }

bool IsPowerNetName(const TNetRec* net) {
    // The name of the net's class decides, not that of the net; a net in no class is not a power
    // net.
    const TNetClassRec* cls = FindNetClassOfNet(net);
    return cls && IsPowerName(cls->Name);
}

int32_t IndexOfHighlight(const TCompRec* comp) { return HighlightList ? HighlightList->IndexOf(comp) : -1; }

TNetClassRec* AutoDetectPowerClass() {
    auto* cls = NewRecord<TNetClassRec>(PowerKeyword + std::to_string(NetClassList->Count()), "Auto detect");
    cls->Display = 0;
    // A percentage of the component count, rounded down: 255 components at 10 percent give 25, so
    // a net needs at least 26 pins. The product is taken in 64 bits.
    const int64_t threshold = int64_t{CompCount} * PowerThreshold / 100;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        if (FindNetClassOfNet(net) || net->PinCount <= threshold) continue;
        cls->Members.Add(net->Name);
        net->InRatsnest = 0;
    }
    // Nets are changed only when they join, so giving up here leaves them untouched. The record is
    // in no list yet and has to be disposed of here.
    if (cls->Members.Count() == 0) {
        DisposeRecord(cls);
        return nullptr;
    }
    cls->Color = 0x0000FF;
    cls->Power = 1;
    NetClassList->Add(cls);
    return cls;
}

namespace {

bool GroupNamed(std::string_view name) {
    for (TCompClassRec* g : Items<TCompClassRec>(DecouplingList))
        if (g->Name == name) return true;
    return false;
}

}  // namespace

bool CreateDecouplingGroup(TNetClassRec* powerClass) {
    const vcl::TStringList& nets = powerClass->Members;
    if (nets.Count() == 0) return false;
    // The last net of the class names the group and becomes its PowerNet.
    const std::string net = nets.Strings(nets.Count() - 1);
    std::string name = ShortText("Decoup_" + net);
    for (int n = 1; GroupNamed(name); ++n) name = ShortText("Decoup_" + net + "_" + std::to_string(n));
    auto* group = NewRecord<TCompClassRec>(name, "Auto detect");
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (!c->Footprint || c->Footprint->Pads.Count() != 2) continue;
        // Parts already in a class or another group are passed over, so a second run finds nothing
        // left to regroup.
        if (FindCompClassOfComp(c->Designator) || DecouplingGroupIndexOf(c->Designator) >= 0) continue;
        const TPinRec* first = c->FirstPin;
        const TPinRec* second = first ? first->Next : nullptr;
        if (!second || !first->Net || !second->Net) continue;
        // Both pins have to be on nets of this class. If it holds VCC and GND, a part between
        // those two joins, while one from VCC to a signal net does not.
        if (nets.IndexOf(first->Net->Name) < 0 || nets.IndexOf(second->Net->Name) < 0) continue;
        group->Members.Add(c->Designator);
    }
    if (group->Members.Count() == 0) {
        DisposeRecord(group);
        return false;
    }
    group->PowerNet = net;
    DecouplingList->Add(group);
    return true;
}

void CreateDecouplingGroups() {
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList))
        if (IsPowerName(cls->Name)) CreateDecouplingGroup(cls);
}

// A component in a decoupling group is named by the group, found by the same
// member test as the class.
std::string DescribeComponent(const TCompRec* comp) {
    // Null stands for the current component; if that designator is not found either, the text is
    // empty.
    if (!comp) comp = FindComponent(CurrentDesignator);
    if (!comp) return {};
    std::string text = "Ref: " + comp->Designator + " (" + (comp->Footprint ? comp->Footprint->Name : comp->FootprintName) +
                       ") " + std::to_string(comp->Rotation) + " ";
    if (comp->Fixed) text += " (Fixed)";
    text += comp->Bottom ? " Bottom " : "Top ";
    // The class is asked first, so a component found in both a class and a group shows its class.
    if (const TCompClassRec* cls = FindCompClassOfComp(comp->Designator)) {
        text += "[Class : " + cls->Name + "]";
    } else if (const TCompClassRec* group = At<TCompClassRec>(DecouplingList, DecouplingGroupIndexOf(comp->Designator))) {
        text += "[Class : " + group->Name + "]";
    }
    // Pin and net are added just when the mouse position is on a pin of this component.
    if (const TPinRec* pin = PinAt(MousePos.x, MousePos.y, comp)) {
        text += ", pin: " + pin->Pad->Designator;
        if (pin->Net) text += ", net: " + pin->Net->Name;
    }
    return ShortText(text);
}

bool HostCanHoldClassName(std::string_view name) {
    if (name.find_first_of("\r\n") != std::string_view::npos) return false;
    // The empty test has to come before name[0] is read. A double quote is refused only in a name
    // that needs quoting: A"B passes, while A "B, with its space, and a name starting with a quote
    // do not.
    const bool quoted = name.empty() || name.find_first_of(" \t") != std::string_view::npos || name[0] == '"' ||
                        name[0] == '#';
    return !quoted || name.find('"') == std::string_view::npos;
}

}  // namespace tarnvell
