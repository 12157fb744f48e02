#include "addin/rules/RuleSettings.h"

#include "platform/vcl/Classes.h"

namespace tarnvell {

int32_t MemoryThreshold = 45;
std::string IgnoredNetPrefix = "n00";
uint8_t AutoClassBusNets = 1;
uint8_t AutoClassMemory = 1;
uint8_t AutoClassPullUps = 1;
uint8_t AutoClassTerminators = 1;
uint8_t AutoClassDecoupling = 1;
int32_t FootprintRuleCount = 0;
vcl::TIniFile* RuleIni = nullptr;
vcl::TIniFile* TecIni = nullptr;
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

int32_t IndexOfClassName(const vcl::TList* list, std::string_view name) {
    int32_t i = 0;
    for (TCompClassRec* c : Items<TCompClassRec>(list)) {
        if (vcl::CompareText(c->Name, name) == 0) return i;
        ++i;
    }
    return -1;
}

}  // namespace tarnvell
