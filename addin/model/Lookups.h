// Model records by name, the classes of components and nets, the status
// text of a component, and the classes made automatically: the power net
// class and the decoupling groups.
//
// Contract:
// - Three comparisons, fixed per routine: exact (nets: FindNet); ASCII-blind
//   (designators, footprints and class names: only A to Z fold to a to z,
//   other bytes compare as stored); and the member test of a class's sorted
//   name list (vcl::TStringList with vcl::CompareText, case-blind too).
// - Sorted name lists collate by vcl::CompareText: bytes compared with a to
//   z folded to A to Z. So "_" (after "Z") sorts after every letter:
//   VCC < vdd < V_3V3, and the last member of {VCC, V_3V3} is V_3V3.
// - The class lookups that read ClassIndex (GroupOfComp, ClusterOfComp) see
//   what the rules last applied.
// - Classes made here carry the description "Auto detect".
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

std::string LowerCaseName(std::string_view name);
TNetRec* FindNet(std::string_view name);
TCompRec* FindComponent(std::string_view designator);
TFootprintRec* FindFootprint(std::string_view name);
TNetClassRec* FindNetClass(std::string_view name);
// Component classes only (not the decoupling groups).
TCompClassRec* FindCompClass(std::string_view name);
// Whether the host's board file can hold a class of that name: a name
// with a line end or CR, or with a quote where it must be quoted (empty,
// holding a blank or tab, or starting with a quote or "#"), would leave a
// board that can never be saved again.
bool HostCanHoldClassName(std::string_view name);
int32_t CompClassIndex(std::string_view name);
TNetClassRec* FindNetClassOfNet(const TNetRec* net);
int32_t NetClassIndexOfNet(const TNetRec* net);
TCompClassRec* FindCompClassOfComp(std::string_view designator);
int32_t CompClassIndexOf(std::string_view designator);
int32_t DecouplingGroupIndexOf(std::string_view designator);
// The component's class when it has Group set (and, for a cluster, Cluster).
TCompClassRec* GroupOfComp(const TCompRec* comp);
TCompClassRec* ClusterOfComp(const TCompRec* comp);
// The lower-cased name contains PowerKeyword as it is stored.
bool IsPowerName(std::string_view name);
bool IsPowerNetName(const TNetRec* net);
int32_t IndexOfHighlight(const TCompRec* comp);

// A net class PowerKeyword + the number of net classes, holding every
// classless net with more pins than PowerThreshold percent of CompCount
// (those leave the ratsnest); none, and nothing changed, when no net
// qualifies.
TNetClassRec* AutoDetectPowerClass();
// A decoupling group "Decoup_" + the class's last member net (then "_1",
// "_2", ... while the name is taken) of the two-pad components outside every
// class and group whose two pins are both on nets of the class. False when
// there is none.
bool CreateDecouplingGroup(TNetClassRec* powerClass);
void CreateDecouplingGroups();

// The status text of a component (none: the one named CurrentDesignator):
// designator, footprint, rotation, fixed, side, class or group, and the pin
// and net under MousePos. At most 255 characters; empty when there is no
// component.
std::string DescribeComponent(const TCompRec* comp);

}  // namespace tarnvell
