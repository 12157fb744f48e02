#include "addin/engine/LivePlacement.h"

#include "addin/model/CongestionGrid.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"

#include <vector>

namespace tarnvell {

namespace {

bool LiveGridReady() { return CongGridKind == TCongGridKind::Live && CongCellList && CongCellList->Count() > 0; }

}  // namespace

void LiftComponent(TCompRec* comp) {
    if (!LiveCongestion || !CongCellList) return;
    if (!LiveGridReady()) {
        BuildCongestionGrid();
        FillCongestionGrid();
    }
    AddCompToCongestion(comp, -1);
}

void ReturnLiftedComponent(TCompRec* comp, const std::function<void(TCompRec*)>& change, bool rebuildNets) {
    // A grid made after the lift holds the component already: then this is
    // an ordinary change.
    if (LiveCongestion && CongCellList && !LiveGridReady()) {
        ChangeCompPlacement(comp, change, rebuildNets);
        return;
    }
    change(comp);
    if (rebuildNets) RebuildCompNets(comp);
    if (!LiveCongestion || !CongCellList) return;
    // The removal listed the component's nets; a score update since then may
    // have emptied the list.
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
        if (pin->Net && !ListContains(pin->Net, *TouchedNets) && !IsPowerNet(pin->Net)) TouchedNets->Add(pin->Net);
    AddCompToCongestion(comp, +1);
}

void ChangeNetTrees(const std::function<void()>& change) {
    if (!LiveCongestion || !LiveGridReady()) {
        change();
        return;
    }
    std::vector<TNetRec*> held;
    for (TNetRec* net : Items<TNetRec>(NetList))
        if (!IsPowerNet(net)) held.push_back(net);
    for (TNetRec* net : held) AddNetToCongestion(net, -1);
    change();
    for (TNetRec* net : held) AddNetToCongestion(net, +1);
}

}  // namespace tarnvell
