#include "addin/model/CompChanges.h"

namespace tarnvell {

namespace {

// Reports beyond this many drop the older half: a reader that far behind
// compares everything once.
constexpr size_t KeptReports = size_t{1} << 16;

uint64_t rules = 1;

}  // namespace

namespace compchanges {
Journal& TheJournal() {
    static Journal journal;
    return journal;
}
}  // namespace compchanges

void DropCompChanges() {
    compchanges::Journal& j = compchanges::TheJournal();
    j.Base += j.Entries.size() + 1;  // no position taken before stays valid
    j.Entries.clear();
    j.Entries.shrink_to_fit();
    j.Read = 0;
    ++rules;
}

void NoteCompChanged(const TCompRec* comp) {
    compchanges::Journal& j = compchanges::TheJournal();
    if (j.Entries.size() > j.Read && j.Entries.back() == comp) return;
    if (j.Entries.size() >= KeptReports) {
        const size_t half = KeptReports / 2;
        j.Entries.erase(j.Entries.begin(), j.Entries.begin() + static_cast<std::ptrdiff_t>(half));
        j.Base += half;
        j.Read = j.Read > half ? j.Read - half : 0;
    }
    j.Entries.push_back(comp);
}

uint64_t CompChangesEnd() {
    compchanges::Journal& j = compchanges::TheJournal();
    j.Read = j.Entries.size();
    return j.Base + j.Entries.size();
}

void NoteRulesChanged() { ++rules; }

uint64_t RulesGeneration() { return rules; }

}  // namespace tarnvell
