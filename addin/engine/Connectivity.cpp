#include "addin/engine/Connectivity.h"

#include "addin/framework/ProgressGauge.h"
#include "addin/engine/PointerIndex.h"
#include "addin/framework/HostRequests.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace tarnvell {

namespace {

int32_t PadCountOf(const TCompRec* comp) { return comp->Footprint ? comp->Footprint->PadCount : 0; }

bool IsLarge(const TCompRec* comp) { return comp->Footprint && comp->Footprint->SizeClass == 1; }

bool CountsForConnectivity(const TNetRec* net) { return net && !net->PlaneNet && !IsPowerNet(net); }

// Every net that counts, each with the listable components on it in
// CompList order and their pin counts there.
class NetIndex {
public:
    struct Member {
        int comp;
        int32_t pins;
    };

    explicit NetIndex(const std::vector<TCompRec*>& comps)
        : index_(NetList ? static_cast<size_t>(NetList->Count()) : 0) {
        for (int i = 0; i < static_cast<int>(comps.size()); ++i) {
            const bool listed = ListedAsNeighbour(comps[i]);
            for (const TPinRec* pin = comps[i]->FirstPin; pin; pin = pin->Next) {
                int n = IndexOf(pin->Net);
                if (n < 0 || !listed) continue;
                std::vector<Member>& on = members_[n];
                if (!on.empty() && on.back().comp == i)
                    ++on.back().pins;
                else
                    on.push_back(Member{i, 1});
            }
        }
    }

    // -1 for a net that does not count. Every pin's net is indexed when the
    // index is made.
    int IndexOf(const TNetRec* net) {
        if (!net) return -1;
        bool added = false;
        const size_t n = static_cast<size_t>(index_.Find(net, added));
        if (added) number_.push_back(CountsForConnectivity(net) ? NewMembers() : -1);
        return number_[n];
    }
    const std::vector<Member>& MembersOf(int n) const { return members_[n]; }
    int Count() const { return static_cast<int>(members_.size()); }

private:
    int NewMembers() {
        members_.emplace_back();
        return static_cast<int>(members_.size()) - 1;
    }

    TPointerIndex index_;
    std::vector<int> number_;  // by net number: its member list, -1 when it does not count
    std::vector<std::vector<Member>> members_;
};

}  // namespace

bool TakesPartInConnectivity(const TCompRec* comp) {
    return PadCountOf(comp) != 1 && (IsLarge(comp) || (!comp->DecouplingMember && IncludeSmallInTree));
}

bool ListedAsNeighbour(const TCompRec* comp) {
    return !comp->DecouplingMember && PadCountOf(comp) != 1 && (IsLarge(comp) || IncludeSmallInTree);
}

// w (P, S) = sum over the nets that count of P's pins there times S's pins
// there, so each P adds up its nets' member lists instead of comparing pins
// with every other component.
void ComputeConnectivity(TGauge* gauge) {
    if (gauge) gauge->Start("Compute Connectivity");
    std::vector<TCompRec*> comps;
    for (TCompRec* c : Items<TCompRec>(CompList)) comps.push_back(c);
    NetIndex nets(comps);

    std::vector<int64_t> weight(comps.size(), 0);
    std::vector<int> reached;
    std::vector<int32_t> ownPins(static_cast<size_t>(nets.Count()), 0);
    std::vector<int> ownNets;
    std::vector<std::pair<int64_t, int>> entries;
    const int64_t total = std::max<int64_t>(CompCount, 1);

    for (int i = 0; i < static_cast<int>(comps.size()); ++i) {
        TCompRec* p = comps[i];
        if (p->Neighbours.Count() > 0) ClearNeighbours(p);
        if (gauge) {
            gauge->Percent = static_cast<int32_t>(int64_t{i} * 100 / total);
            gauge->Update();
        }
        SetStatusBox(StatusBoxProgress, "Compute Connectivity : " + p->Designator);
        if (!TakesPartInConnectivity(p)) {
            p->Mark = 1;
            continue;
        }
        p->Mark = 0;

        ownNets.clear();
        for (const TPinRec* pin = p->FirstPin; pin; pin = pin->Next) {
            int n = nets.IndexOf(pin->Net);
            if (n < 0) continue;
            if (ownPins[n]++ == 0) ownNets.push_back(n);
        }
        reached.clear();
        for (int n : ownNets) {
            const int64_t mine = ownPins[n];
            ownPins[n] = 0;
            for (const NetIndex::Member& m : nets.MembersOf(n)) {
                if (m.comp == i) continue;
                if (weight[m.comp] == 0) reached.push_back(m.comp);
                weight[m.comp] += mine * m.pins;
            }
        }
        entries.clear();
        for (int s : reached) {
            entries.emplace_back(weight[s], s);
            weight[s] = 0;
        }
        // Each entry went in before the first one of no greater weight, so
        // of equal weights the later component stands first.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second > b.second;
        });
        for (const auto& [w, s] : entries)
            p->Neighbours.Add(
                NewRecord<TNeighbourRec>(comps[s], static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX))));
    }
    if (gauge) gauge->Finish();
}

}  // namespace tarnvell
