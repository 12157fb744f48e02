// Lookups by name and handle for the board import. The model's own lookups
// walk their list from the start, which makes an import of n components
// and pins cost n squared; while an import runs, these give the same
// answers from hash tables instead.
//
// Contract:
// - Each lookup answers exactly as the model routine it names: the first
//   record in list order that matches, by the same comparison (net names
//   exactly, footprint names and designators with only A to Z folded).
// - Outside an import scope they are those routines. Inside one they rely
//   on the import's way with the lists: records are only appended, names and
//   handles never change. A table catches up with the records appended since
//   the last lookup and starts again when its list is replaced or shrinks.
// - The tables hold record pointers, so the scope ends before the model is
//   freed; nothing of them outlives it.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string_view>

namespace tarnvell {

// FindNet: exact name.
TNetRec* LookupNet(std::string_view name);
// The first net of NetList with that host handle; none for 0.
TNetRec* LookupNetByHandle(uint32_t handle);
// FindFootprint: ASCII-blind.
TFootprintRec* LookupFootprint(std::string_view name);
// FindComponent: ASCII-blind.
TCompRec* LookupComponent(std::string_view designator);

// The lookups above use hash tables for the lifetime of this object.
class TImportIndexScope {
public:
    TImportIndexScope();
    ~TImportIndexScope();
    TImportIndexScope(const TImportIndexScope&) = delete;
    TImportIndexScope& operator=(const TImportIndexScope&) = delete;
};

}  // namespace tarnvell
