// The settings of the rules, the classes and the automatic classification
// that the model's block of globals does not hold, the files they live in,
// and the names shown for the direction and layer codes.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vcl {
class TIniFile;
}

namespace tarnvell {

// Automatic classification (kept across documents).
extern int32_t MemoryThreshold;        // percent
extern std::string IgnoredNetPrefix;   // lower case; empty excludes nothing
extern uint8_t AutoClassBusNets;
extern uint8_t AutoClassMemory;
extern uint8_t AutoClassPullUps;
extern uint8_t AutoClassTerminators;
extern uint8_t AutoClassDecoupling;

// The footprints that have a rule: the technology file's "Count".
extern int32_t FootprintRuleCount;

// The board's rule file, made by its load; the current technology file,
// from its first load or save; the host's settings file. The first two are
// owned here and closed at unload.
extern std::unique_ptr<vcl::TIniFile> RuleIni;
extern std::unique_ptr<vcl::TIniFile> TecIni;
extern vcl::TIniFile* HostIni;

// Direction codes 1 to 4 and layer codes 1 and 2; any other code reads
// "(No preference)".
std::string DirectionName(int32_t code);
std::string LayerName(int32_t code);
// The placement site of a decoupling group (0 to 3); empty for another code.
std::string SiteName(int32_t code);

// A stored length (internal units) in the display unit, and a typed value
// in the display unit as a stored length (rounded, kept to 32 bits).
double LengthInDisplayUnit(int32_t length);
int32_t StoredLength(double typed);

// The entry of a class list (component classes, decoupling groups) with the
// name, compared ignoring ASCII case; -1 when none.
int32_t IndexOfClassName(const vcl::TList* list, std::string_view name);

}  // namespace tarnvell
