/*
 * Answers the import's lookups of nets, footprints and components from four hash tables while a
 * TImportIndexScope is alive, and by searching the model's lists otherwise. Each lookup turns its
 * argument into a key and hands it to its table with a function that derives the same kind of key
 * from a record. The table first takes in the list records it has not seen and then searches, so a
 * record appended a moment ago is found.
 */
#include "addin/board/ImportIndex.h"

#include "addin/framework/TextUtils.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tarnvell {

namespace {

// One list's records by key, the first of each key kept, filled up to the
// list's end on every lookup.
template <class T, class Key>
class TListTable {
public:
    template <class KeyOf>
    T* Find(const vcl::TList* list, const Key& key, KeyOf keyOf) {
        if (!list) return nullptr;
        // A list shorter than indexed_ means the map may hold records that are gone, so it is
        // built again from item 0.
        if (list != list_ || list->Count() < indexed_) {
            map_.clear();
            list_ = list;
            indexed_ = 0;
        }
        // With 100 records indexed and 3 appended since, a lookup reads only items 100 to 102.
        for (; indexed_ < list->Count(); ++indexed_) {
            T* r = list->At<T>(indexed_);
            map_.emplace(keyOf(r), r);
        }
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    const vcl::TList* list_ = nullptr;
    int indexed_ = 0;
    std::unordered_map<Key, T*> map_;
};

struct TImportIndex {
    TListTable<TNetRec, std::string> netsByName;
    TListTable<TNetRec, uint32_t> netsByHandle;
    TListTable<TFootprintRec, std::string> footprints;
    TListTable<TCompRec, std::string> components;
};

std::unique_ptr<TImportIndex> Active;

}  // namespace

TImportIndexScope::TImportIndexScope() { Active = std::make_unique<TImportIndex>(); }

TImportIndexScope::~TImportIndexScope() { Active.reset(); }

TNetRec* LookupNet(std::string_view name) {
    if (!Active) return FindNet(name);
    return Active->netsByName.Find(NetList, std::string(name), [](const TNetRec* n) { return n->Name; });
}

TNetRec* LookupNetByHandle(uint32_t handle) {
    // Tested first, so a net whose HostHandle is 0 is never returned, though the table files it
    // under key 0.
    if (handle == 0) return nullptr;
    if (!Active) {
        for (TNetRec* n : Items<TNetRec>(NetList))
            if (n->HostHandle == handle) return n;
        return nullptr;
    }
    return Active->netsByHandle.Find(NetList, handle, [](const TNetRec* n) { return n->HostHandle; });
}

TFootprintRec* LookupFootprint(std::string_view name) {
    if (!Active) return FindFootprint(name);
    return Active->footprints.Find(FootprintList, LowerCaseStr(name),
                                   [](const TFootprintRec* f) { return LowerCaseStr(f->Name); });
}

TCompRec* LookupComponent(std::string_view designator) {
    if (!Active) return FindComponent(designator);
    return Active->components.Find(CompList, LowerCaseStr(designator),
                                   [](const TCompRec* c) { return LowerCaseStr(c->Designator); });
}

}  // namespace tarnvell
