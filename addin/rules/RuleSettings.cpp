/*
 * Defines the settings with the values they have until a settings file or a dialog changes them,
 * and turns stored codes and lengths into what is shown. The name functions are plain lookups
 * without state. The two length conversions read the model's UnitScale and UnitName, so their
 * results change when the display unit does.
 */
#include "addin/rules/RuleSettings.h"

#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"

#include <algorithm>

namespace tarnvell {

int32_t MemoryThreshold = 45;
std::string IgnoredNetPrefix = "n00";
uint8_t AutoClassBusNets = 1;
uint8_t AutoClassMemory = 1;
uint8_t AutoClassPullUps = 1;
uint8_t AutoClassTerminators = 1;
uint8_t AutoClassDecoupling = 1;
int32_t FootprintRuleCount = 0;
std::unique_ptr<vcl::TIniFile> RuleIni;
std::unique_ptr<vcl::TIniFile> TecIni;
vcl::TIniFile* HostIni = nullptr;

std::string DirectionName(int32_t code) {
    switch (code) {
        case 1: return "Long edge vert. up";
        case 2: return "Long edge vert. down";
        case 3: return "Long edge hor. right";
        case 4: return "Long edge hor. left";
        default: return "(No preference)";
    }
}

std::string LayerName(int32_t code) {
    switch (code) {
        case 1: return "Top layer";
        case 2: return "Bottom layer";
        default: return "(No preference)";
    }
}

std::string SiteName(int32_t code) {
    static const char* const names[] = {"Top of component", "Bottom of component", "Centre of component",
                                        "Below power pin"};
    return code >= 0 && code < 4 ? names[code] : "";
}

// UnitScale internal units make one mil, and a mil is 0.0254 mm: a stored length of 100 *
// UnitScale reads 100 in mil and 2.54 in mm.
double LengthInDisplayUnit(int32_t length) {
    const double mil = static_cast<double>(length) / UnitScale;
    return UnitName == "mm" ? mil * 25.4 * 0.001 : mil;
}

// The clamp works on 64 bits before the cast, so a huge typed value ends at the int32 limit
// instead of wrapping.
int32_t StoredLength(double typed) {
    return static_cast<int32_t>(std::clamp<int64_t>(Rounded(ParseLength(typed) * UnitScale), INT32_MIN, INT32_MAX));
}

int32_t IndexOfClassName(const vcl::TList* list, std::string_view name) {
    int32_t i = 0;
    // With duplicate names the first entry wins.
    for (TCompClassRec* c : Items<TCompClassRec>(list)) {
        if (vcl::CompareText(c->Name, name) == 0) return i;
        ++i;
    }
    return -1;
}

}  // namespace tarnvell
