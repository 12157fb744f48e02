/*
 * Moves placement rules between the shared model lists and ini files, where each list entry is
 * spread over keys that carry its index. LoadRuleFile opens RuleIni and SaveRuleFile later writes
 * through it, so a save before any load gives false. The readers look a record up by name and
 * update it; an unknown class or group is added, an unknown footprint is passed over. SectionReach
 * bounds the counts a file states before they drive a loop. Both saves run in WriteBatch, which
 * turns an ini write error into a message and a false result.
 */
#include "addin/rules/RuleFiles.h"

#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/Clock.h"
#include "addin/model/CompChanges.h"
#include "addin/model/FileUtils.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/rules/RuleSettings.h"
#include "platform/vcl/IniFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

namespace tarnvell {

namespace {

const char* const Preferences = "Preferences";
const char* const Classes = "Classes";
const char* const NetClasses = "NetClasses";
const char* const Decoupling = "Decoupling";
const char* const Footprints = "Footprints";

std::string Key(const char* word, int32_t i) { return word + std::to_string(i); }
// Entry 2, member 5 of "Ref" gives "Ref2_5". The underscore keeps the two numbers apart, and
// SectionReach::Note parses this same form, so the two must change together.
std::string Key(const char* word, int32_t i, int32_t j) { return Key(word, i) + "_" + std::to_string(j); }

// How far the numbered keys of a section reach: the highest entry index
// that any key carries, and for each entry the highest member index.
class SectionReach {
public:
    // Looks at the key names only, once; keys written to the section afterwards do not extend the
    // reach.
    SectionReach(const vcl::TIniFile& ini, const char* section) {
        vcl::TStringList keys;
        ini.ReadSection(section, keys);
        for (int k = 0; k < keys.Count(); ++k) Note(keys.Strings(k));
    }
    // The entries to read for a count: at most one past the last present.
    int32_t Entries(int32_t count) const { return std::clamp(count, 0, maxEntry_ + 2); }
    // With Ref4_0 to Ref4_6 present the highest member is 6, so a stated count of 900 is cut to 8.
    // An entry without member keys counts as -1 and gets at most 1; a negative count gives 0.
    int32_t Members(int32_t entry, int32_t count) const {
        auto it = maxMember_.find(entry);
        return std::clamp(count, 0, (it == maxMember_.end() ? -1 : it->second) + 2);
    }

private:
    // Reads decimal digits from position at and leaves at behind them. False when there is no
    // digit or the number exceeds INT32_MAX; value is then left untouched.
    static bool Number(const std::string& s, size_t& at, int32_t& value) {
        const size_t from = at;
        int64_t v = 0;
        // The test on v ends the loop as soon as the limit is passed, so a very long run of digits
        // cannot overflow the 64-bit sum.
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && v <= INT32_MAX)
            v = v * 10 + (s[at++] - '0');
        if (at == from || v > INT32_MAX) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    // Splits a key into letters, entry number and an optional underscore with a member number.
    // "Ref2_5" raises the reach to entry 2 and its member reach to 5; "Count" has no number and is
    // ignored.
    void Note(const std::string& key) {
        size_t at = 0;
        while (at < key.size() && std::isalpha(static_cast<unsigned char>(key[at]))) ++at;
        int32_t i = 0, j = 0;
        if (at == 0 || !Number(key, at, i)) return;
        maxEntry_ = std::max(maxEntry_, i);
        // Number takes the position by reference, so the increment steps over the underscore first
        // and the digits are read from there.
        if (at < key.size() && key[at] == '_' && Number(key, ++at, j)) {
            // emplace leaves an entry already in the map as it is, hence the separate maximum for
            // a repeated one. Keys may come in any order.
            auto [it, added] = maxMember_.emplace(i, j);
            if (!added) it->second = std::max(it->second, j);
        }
    }
    // -1 means no numbered key was seen, which limits Entries to 1. With a highest index of 3 the
    // limit is 5, that is entries 0 to 4, whatever larger count the file states.
    int32_t maxEntry_ = -1;
    std::map<int32_t, int32_t> maxMember_;
};

// Reads the designators of an entry: those that name a component of the
// board join the list as the file spells them.
void ReadDesignators(const vcl::TIniFile& ini, const char* section, const SectionReach& reach, int32_t i,
                     TCompClassRec* cls) {
    const int32_t n = reach.Members(i, ini.ReadInteger(section, Key("RefCount", i), 0));
    for (int32_t j = 0; j < n; ++j) {
        const std::string ref = ini.ReadString(section, Key("Ref", i, j), "void");
        // The board's components must be known before this runs: a name not found now is left out
        // of the list, and the next save writes the list without it.
        if (FindComponent(ref)) cls->Members.Add(ref);
    }
}

// The count word and member word must be the ones the readers use: "RefCount" with "Ref",
// "NetCount" with "Net".
void WriteMembers(vcl::TIniFile& ini, const char* section, const char* countWord, const char* word, int32_t i,
                  const vcl::TStringList& members) {
    ini.WriteInteger(section, Key(countWord, i), members.Count());
    for (int32_t j = 0; j < members.Count(); ++j) ini.WriteString(section, Key(word, i, j), members.Strings(j));
}

void ReadClasses(const vcl::TIniFile& ini) {
    const SectionReach reach(ini, Classes);
    const int32_t count = reach.Entries(ini.ReadInteger(Classes, "Count", 0));
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = ini.ReadString(Classes, Key("Name", i), "void");
        TCompClassRec* cls = FindCompClass(name);
        if (!cls) {
            if (!HostCanHoldClassName(name)) {
                ShowErrorMessage("Class name not allowed, class skipped : " + name);
                // Only the record is skipped; i still advances, so the following entries keep
                // matching their own keys.
                continue;
            }
            cls = NewRecord<TCompClassRec>(name, "");
            CompClassList->Add(cls);
        }
        // Set for found and new records alike. A key absent from the file therefore resets the
        // field to its default instead of keeping the value in the model.
        cls->Clear = ini.ReadInteger(Classes, Key("Clear", i), 0);
        cls->Layer = ini.ReadInteger(Classes, Key("Layer", i), 0);
        cls->Direction = ini.ReadInteger(Classes, Key("Direction", i), 0);
        cls->Color = ini.ReadInteger(Classes, Key("Color", i), 0);
        cls->Description = ini.ReadString(Classes, Key("Description", i), "");
        cls->Group = ini.ReadBool(Classes, Key("Group", i), false) ? 1 : 0;
        // The host keeps the members of its own classes.
        if (cls->HostHandle == 0) ReadDesignators(ini, Classes, reach, i, cls);
    }
}

void ReadNetClasses(const vcl::TIniFile& ini) {
    const SectionReach reach(ini, NetClasses);
    const int32_t count = reach.Entries(ini.ReadInteger(NetClasses, "Count", 0));
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = ini.ReadString(NetClasses, Key("Name", i), "NetClass");
        TNetClassRec* cls = FindNetClass(name);
        if (!cls) {
            if (!HostCanHoldClassName(name)) {
                ShowErrorMessage("Net class name not allowed, class skipped : " + name);
                continue;
            }
            // The description is read only for a new class; one that already exists keeps its own,
            // while Display and Color below are taken from the file in both cases.
            cls = NewRecord<TNetClassRec>(name, ini.ReadString(NetClasses, Key("Description", i), ""));
            NetClassList->Add(cls);
        }
        cls->Display = ini.ReadBool(NetClasses, Key("Display", i), true) ? 1 : 0;
        cls->Color = ini.ReadInteger(NetClasses, Key("Color", i), 255);
        // A class with a host handle keeps the member nets it has; the list in the file is read
        // only for the others.
        if (cls->HostHandle != 0) continue;
        const int32_t n = reach.Members(i, ini.ReadInteger(NetClasses, Key("NetCount", i), 0));
        for (int32_t j = 0; j < n; ++j) {
            const std::string net = ini.ReadString(NetClasses, Key("Net", i, j), "void");
            if (FindNet(net)) cls->Members.Add(net);
        }
    }
}

void ReadDecouplingGroups(const vcl::TIniFile& ini) {
    const SectionReach reach(ini, Decoupling);
    const int32_t count = reach.Entries(ini.ReadInteger(Decoupling, "Count", 0));
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = ini.ReadString(Decoupling, Key("Name", i), "void");
        // A negative index means no group has this name yet. When the file repeats a name, the
        // later entry overwrites the values of the earlier one and its members join the same
        // group.
        const int32_t at = IndexOfClassName(DecouplingList, name);
        TCompClassRec* group = at >= 0 ? DecouplingList->At<TCompClassRec>(at) : nullptr;
        if (!group) {
            group = NewRecord<TCompClassRec>(name, "");
            DecouplingList->Add(group);
        }
        group->Description = ini.ReadString(Decoupling, Key("Description", i), "");
        group->Clear = ini.ReadInteger(Decoupling, Key("Clear", i), 0);
        group->PowerNet = ini.ReadString(Decoupling, Key("Net", i), "VCC");
        // The group's Direction is stored under the word "Site"; SaveRuleFile uses the same word.
        group->Direction = ini.ReadInteger(Decoupling, Key("Site", i), 0);
        group->Color = ini.ReadInteger(Decoupling, Key("Color", i), 0);
        if (group->HostHandle == 0) ReadDesignators(ini, Decoupling, reach, i, group);
    }
}

// True for whatever stat can reach, a directory included.
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Runs the writes as one batch; a failed write is shown, and gives false.
template <class F>
bool WriteBatch(vcl::TIniFile& ini, F writes) {
    try {
        ini.BeginUpdate();
        // The inner handler pairs BeginUpdate with EndUpdate even when a write throws, then passes
        // the exception on. The outer one handles ini file errors only; other exceptions reach the
        // caller.
        try {
            writes();
        } catch (...) {
            ini.EndUpdate();
            throw;
        }
        ini.EndUpdate();
        return true;
    } catch (const vcl::EIniFileException& e) {
        ShowErrorMessage(e.what());
        return false;
    }
}

}  // namespace

// Either pointer may be null; the settings that come from that file then keep their present
// values.
void ReadPreferences(const vcl::TIniFile* programIni, const vcl::TIniFile* hostIni) {
    NoteRulesChanged();
    if (programIni) {
        PowerThreshold = programIni->ReadInteger("Autoclasse", "Power_Threshold", 25);
        MemoryThreshold = programIni->ReadInteger("Autoclasse", "Memory_Threshold", 45);
        // Lowered after reading, so the default "N00" is stored as "n00" too.
        IgnoredNetPrefix = LowerCaseStr(programIni->ReadString("Autoclasse", "Unknown_Generic", "N00"));
        AutoClassAtStartUp = programIni->ReadBool("Autoclasse", "StartUp", true) ? 1 : 0;
        ExtraSpacePercent = programIni->ReadInteger("AutoPlace", "ExtraSpace", 55);
    }
    if (!hostIni) return;
    // The row order is the index order of HostLayerColors: row k supplies the key and the default
    // for colour k, so rows cannot be moved on their own.
    static const struct {
        const char* key;
        int32_t def;
    } colours[HostColorCount] = {
        {"Background", 0x50697F},     {"Top Layer", 0xFF},          {"Bottom Layer", 0xFF0000},
        {"Top Overlay", 0x8000FF},    {"Bottom Overlay", 0x8000},   {"Keep Out Layer", 0x73C0C0},
        {"Connect Layer", 0x808080},  {"DRC Errors", 0xFF00},       {"Grid Color 1", 0xC0C0C0},
        {"Multi Layer", 0x808080},    {"Highlight Layer", 0xFFFF},
    };
    for (int k = 0; k < HostColorCount; ++k)
        HostLayerColors[k] = hostIni->ReadInteger("SystemOptions", colours[k].key, colours[k].def);
}

void LoadRuleFile() {
    NoteRulesChanged();
    // Replaces any earlier RuleIni and stays open after loading, since SaveRuleFile writes to this
    // object.
    RuleIni = std::make_unique<vcl::TIniFile>(RuleFileName);
    const std::string& path = RuleIni->FileName();
    if (!FileExists(path)) {
        // Not reported: a file that cannot be made leaves every default.
        std::ofstream created(path, std::ios::binary);
        created << "; created " << DateToStr(Now()) << "\r\n";
    }
    const vcl::TIniFile& ini = *RuleIni;
    GridStep = ini.ReadInteger(Preferences, "Grid", 10000);
    // The grid divides positions: one internal unit is the finest there is.
    if (GridStep < 1) GridStep = 1;
    NudgeStep = ini.ReadInteger(Preferences, "Nudge", 100000);
    LargeCompClearance = ini.ReadInteger(Preferences, "Large_Components", 0);
    SmallCompClearance = ini.ReadInteger(Preferences, "Small_Components", 0);
    PrefDirection = ini.ReadInteger(Preferences, "Direction", 0);
    // The three readers add to or update the global lists without emptying them, so records
    // already there and not named in the file remain.
    ReadClasses(ini);
    ReadNetClasses(ini);
    ReadDecouplingGroups(ini);
}

bool SaveRuleFile() {
    // Checked before the first write, so a refusal leaves the file and the model untouched.
    if (!RuleIni || !CheckFileUpdatable(RuleIni->FileName())) return false;
    vcl::TIniFile& ini = *RuleIni;
    return WriteBatch(ini, [&] {
        // This section has a fixed set of keys that are simply overwritten, so it needs no
        // erasing, unlike the numbered sections below.
        ini.WriteInteger(Preferences, "Grid", GridStep);
        ini.WriteInteger(Preferences, "Nudge", NudgeStep);
        ini.WriteInteger(Preferences, "Large_Components", LargeCompClearance);
        ini.WriteInteger(Preferences, "Small_Components", SmallCompClearance);
        ini.WriteInteger(Preferences, "Direction", PrefDirection);

        // Erasing first removes keys of entries that are gone. After going from 3 classes to 2, an
        // old "Name2" would otherwise stay behind and also widen the reach SectionReach finds at
        // the next load.
        ini.EraseSection(Classes);
        ini.WriteInteger(Classes, "Count", CompClassList->Count());
        int32_t i = 0;
        for (TCompClassRec* cls : Items<TCompClassRec>(CompClassList)) {
            // Saving also changes the model here: a class that is not a group loses its Cluster
            // value, which is not written to the file.
            if (!cls->Group) cls->Cluster = 0;
            ini.WriteString(Classes, Key("Name", i), cls->Name);
            ini.WriteInteger(Classes, Key("Clear", i), cls->Clear);
            ini.WriteInteger(Classes, Key("Layer", i), cls->Layer);
            ini.WriteInteger(Classes, Key("Direction", i), cls->Direction);
            ini.WriteInteger(Classes, Key("Color", i), cls->Color);
            ini.WriteString(Classes, Key("Description", i), cls->Description);
            ini.WriteBool(Classes, Key("Group", i), cls->Group != 0);
            // Members of host classes are written as well, though ReadClasses does not take them
            // back while the class has a host handle.
            WriteMembers(ini, Classes, "RefCount", "Ref", i, cls->Members);
            ++i;
        }

        ini.EraseSection(NetClasses);
        ini.WriteInteger(NetClasses, "Count", NetClassList->Count());
        i = 0;
        for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList)) {
            ini.WriteString(NetClasses, Key("Name", i), cls->Name);
            ini.WriteBool(NetClasses, Key("Display", i), cls->Display != 0);
            ini.WriteInteger(NetClasses, Key("Color", i), cls->Color);
            ini.WriteString(NetClasses, Key("Description", i), cls->Description);
            WriteMembers(ini, NetClasses, "NetCount", "Net", i, cls->Members);
            ++i;
        }

        ini.EraseSection(Decoupling);
        ini.WriteInteger(Decoupling, "Count", DecouplingList->Count());
        i = 0;
        for (TCompClassRec* group : Items<TCompClassRec>(DecouplingList)) {
            ini.WriteString(Decoupling, Key("Name", i), group->Name);
            ini.WriteInteger(Decoupling, Key("Clear", i), group->Clear);
            ini.WriteString(Decoupling, Key("Net", i), group->PowerNet);
            ini.WriteInteger(Decoupling, Key("Site", i), group->Direction);
            ini.WriteInteger(Decoupling, Key("Color", i), group->Color);
            ini.WriteString(Decoupling, Key("Description", i), group->Description);
            WriteMembers(ini, Decoupling, "RefCount", "Ref", i, group->Members);
            ++i;
        }
    });
}

void LoadTechnologyFile(const vcl::TIniFile& ini) {
    NoteRulesChanged();
    FootprintRuleCount = ini.ReadInteger(Footprints, "Count", 0);
    const SectionReach reach(ini, Footprints);
    const int32_t count = reach.Entries(FootprintRuleCount);
    for (int32_t i = 0; i < count; ++i) {
        TFootprintRec* fp = FindFootprint(ini.ReadString(Footprints, Key("Name", i), "void"));
        // Rules attach only to footprints already known, so the footprint list must be filled
        // beforehand. Footprints the file does not name keep the rule values they have.
        if (!fp) continue;
        fp->RuleClear = ini.ReadInteger(Footprints, Key("Clear", i), 0);
        fp->RuleLayer = ini.ReadInteger(Footprints, Key("Layer", i), 0);
        fp->RuleDirection = ini.ReadInteger(Footprints, Key("Direction", i), 0);
        fp->RuleDescription = ini.ReadString(Footprints, Key("Description", i), "");
    }
}

bool SaveTechnologyFile(vcl::TIniFile& ini) {
    return WriteBatch(ini, [&] {
        ini.EraseSection(Footprints);
        ini.WriteInteger(Footprints, "Count", FootprintRuleCount);
        int32_t i = 0;
        for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList)) {
            // A negative clearance marks a footprint without a rule; 0 is a rule and is written.
            // As i advances only for written ones, clearances 5, -1 and 0 give entries 0 and 1
            // with no gap.
            if (fp->RuleClear < 0) continue;
            ini.WriteString(Footprints, Key("Name", i), fp->Name);
            ini.WriteInteger(Footprints, Key("Clear", i), fp->RuleClear);
            ini.WriteInteger(Footprints, Key("Layer", i), fp->RuleLayer);
            ini.WriteInteger(Footprints, Key("Direction", i), fp->RuleDirection);
            ini.WriteString(Footprints, Key("Description", i), fp->RuleDescription);
            ++i;
        }
    });
}

}  // namespace tarnvell
