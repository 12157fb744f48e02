#include "addin/board/WriteBack.h"

#include "addin/board/BoardImport.h"
#include "addin/board/Gauge.h"
#include "addin/board/HostUnits.h"
#include "addin/board/PcbInterface.h"
#include "addin/board/PcbObjects.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace tarnvell {

uint32_t PcbDocumentId = 0;
uint32_t OwnDocumentId = 0;

namespace {

constexpr size_t HostClassNameLength = 20;

// The editor's event messages that announce a new net class: before it
// joins the board (with the board as parameter) and after.
constexpr int32_t NetClassEventsBefore[] = {12, 7};
constexpr int32_t NetClassEventsAfter[] = {10, 8, 11};

using THandleSet = std::unordered_set<uint32_t>;

THandleSet LiveObjects(int32_t kind) {
    THandleSet live;
    ForEachHostObject(BoardHandle, kind, sdk::PcbIterate_Board, sdk::PcbLayer_All,
                      [&](uint32_t h) { live.insert(h); });
    return live;
}

int32_t ToHost(int64_t model, int32_t origin) {
    return static_cast<int32_t>(std::clamp<int64_t>(model * 10 + origin, INT32_MIN, INT32_MAX));
}

// The model's placement in host terms.
void PlaceHostComponent(TPcbComponent& host, const TCompRec* comp) {
    int64_t x = comp->X, y = comp->Y;
    int32_t rotation = comp->Rotation;
    const bool bottom = comp->Bottom != 0;
    // The editor turns a part that changes side about the middle of its
    // footprint; the reference point is moved by the frame's x extent so
    // that the part lands where the model has it.
    if (host.OnBottom() != bottom) {
        int64_t d = 0;
        if (comp->Footprint) d = int64_t{comp->Footprint->Frame.x1} + comp->Footprint->Frame.x2;
        if (!bottom) d = -d;
        switch (rotation) {
            case 0: x -= d; break;
            case 90: y -= d; break;
            case 180: x += d; break;
            case 270: y += d; break;
            default: break;
        }
        rotation = NormalizeAngle(int64_t{rotation} + 180);
    }
    host.X = ToHost(x, BoardOriginX);
    host.Y = ToHost(y, BoardOriginY);
    if (bottom) {
        host.Rotation = NormalizeAngle(int64_t{rotation} + 180);
        host.Layer = sdk::PcbLayer_Bottom;
    } else {
        host.Rotation = rotation;
        host.Layer = sdk::PcbLayer_Top;
    }
}

// The host component as it stands now, compared in model terms: one whose
// placement already reads as the model's keeps the host's own, as fine as
// the host holds it, and one that differs in nothing is not written.
void WriteComponent(const TCompRec* comp) {
    TPcbComponent host(comp->HostHandle);
    host.Query(sdk::PcbQuery_Read);
    const bool bottom = host.OnBottom();
    const bool moved = HostToModelX(host.X) != comp->X || HostToModelY(host.Y) != comp->Y ||
                       HostComponentRotation(host.Rotation, bottom) != comp->Rotation ||
                       bottom != (comp->Bottom != 0);
    const bool relocked = FixedFromMovable(host.Movable()) != comp->Fixed;
    if (!moved && !relocked) return;
    if (moved) PlaceHostComponent(host, comp);
    host.FlagByte = MovableFromFixed(comp->Fixed);
    host.Query(sdk::PcbQuery_Update);
}

// One model class onto its host class, made first when it has none (or
// the one it had has gone from the board).
template <class TClassRec>
void WriteClass(TClassRec* cls, int32_t memberKind, const char* failure, const THandleSet& live) {
    if (cls->HostHandle != 0 && !live.count(cls->HostHandle)) cls->HostHandle = 0;
    const bool created = cls->HostHandle == 0;
    if (created) {
        cls->HostHandle = PcbApi_CreateClassObject(memberKind);
        if (cls->HostHandle == 0) {
            ShowErrorMessage(failure + cls->Name);
            return;
        }
    }
    const uint32_t h = cls->HostHandle;
    TPCBObjectClass host(h);
    host.Query(sdk::PcbQuery_Read);
    sdk::SetPcbString(host.Name, std::string_view(cls->Name).substr(0, HostClassNameLength));
    host.Members.Clear();
    for (int i = 0; i < cls->Members.Count(); ++i) host.Members.Add(cls->Members.Strings(i));
    host.Query(sdk::PcbQuery_Write);
    if (!created) return;
    const bool nets = memberKind == sdk::PcbKind_Net;
    if (nets)
        for (int32_t id : NetClassEventsBefore) PcbApi_EventRouter_SendMessage(h, 0, id, BoardHandle);
    PcbApi_AddObjectToContainer(BoardHandle, h);
    if (nets)
        for (int32_t id : NetClassEventsAfter) PcbApi_EventRouter_SendMessage(h, 0, id, 0);
}

}  // namespace

bool FindPcbDocuments() {
    bool found = false;
    const int32_t count = GetDocumentCount();
    // The add-in's own document is always one of them.
    if (count > 1) {
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            uint32_t hostWindow = 0, serverWindow = 0;
            int32_t level = 0, number = 0;
            bool flagged = false;
            if (!GetDocumentDetails(i, name, hostWindow, serverWindow, level, number, flagged)) continue;
            if (name == BoardFileName) {
                found = true;
                PcbDocumentId = hostWindow;
            }
            if (name.starts_with("TARNIVEL")) OwnDocumentId = hostWindow;
        }
    }
    if (!found) ShowErrorMessage("PCB has been closed, no update will be possible");
    return found;
}

bool UpdatePcb(TGauge& gauge) {
    ActivateDocumentWindow(PcbDocumentId);
    if (PcbApi_GetCurrentBoardHandle() != BoardHandle) {
        ShowErrorMessage("PCB : " + BoardName + " has been closed and reopened, no update possible");
        ActivateDocumentWindow(OwnDocumentId);
        return false;
    }
    const THandleSet liveComponents = LiveObjects(sdk::PcbKind_Component);
    int64_t i = 0;
    for (const TCompRec* comp : Items<TCompRec>(CompList)) {
        gauge.Percent = CompCount > 0 ? static_cast<int32_t>(i * 100 / CompCount) : 0;
        gauge.Update();
        ++i;
        if (liveComponents.count(comp->HostHandle)) WriteComponent(comp);
    }
    const THandleSet liveClasses = LiveObjects(sdk::PcbKind_Class);
    for (TCompClassRec* cls : Items<TCompClassRec>(CompClassList))
        WriteClass(cls, sdk::PcbKind_Component, "Unable to create component class : ", liveClasses);
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList))
        WriteClass(cls, sdk::PcbKind_Net, "Unable to create net class : ", liveClasses);
    PcbInSync = 1;
    ActivateDocumentWindow(OwnDocumentId);
    return true;
}

}  // namespace tarnvell
