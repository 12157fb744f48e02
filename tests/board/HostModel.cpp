/*
 * Builds a model from a loaded board step by step, so that a test can stop between the steps or
 * vary them. Open must come first, because it sets the board handle and the global origin that the
 * later coordinate conversions use. ReadNets then fills the net list, and ImportComponent adds a
 * component with its footprint, placement and pins. The model is global state, emptied by Reset
 * and freed in TearDown.
 */
#include "HostModel.h"

#include "addin/board/FootprintImport.h"
#include "addin/board/HostUnits.h"
#include "addin/board/PcbBoard.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

using namespace tarnvell;

namespace testing_support {

void HostModelTest::SetUp() {
    editor = std::make_unique<LoadedEditor>();
    boxes = std::make_unique<BoxRecorder>();
    Reset();
}

void HostModelTest::TearDown() {
    FreeModel();
    boxes.reset();
    editor.reset();
}

void HostModelTest::Reset() {
    // ModelUnset tells that no model exists, in which case there is nothing to free before
    // ResetModel.
    if (!ModelUnset) FreeModel();
    ResetModel();
}

uint32_t HostModelTest::Open(const std::string& fixture) {
    board = editor->Load(FixturePath(fixture));
    TPcbBoard b(board);
    b.Query(sdk::PcbQuery_Read);
    BoardOriginX = b.OriginX;
    BoardOriginY = b.OriginY;
    // Drops the calls made by loading and querying, so a test's log begins with its own actions.
    editor->ClearLog();
    return board;
}

void HostModelTest::ReadNets(const std::set<std::string>& leftOut) {
    ForEachHostObject(board, sdk::PcbKind_Net, sdk::PcbIterate_Board, 0, [&](uint32_t h) {
        auto net = ReadPcbObject<TPcbNet>(h);
        if (leftOut.count(net->GetName())) return;
        auto* rec = NewRecord<TNetRec>(net->GetName());
        rec->HostHandle = h;
        rec->HostColor = net->Color;
        NetList->Add(rec);
    });
}

std::vector<uint32_t> HostModelTest::HostComponents() const {
    std::vector<uint32_t> r;
    ForEachHostObject(board, sdk::PcbKind_Component, sdk::PcbIterate_Board, 0, [&](uint32_t h) { r.push_back(h); });
    return r;
}

TCompRec* HostModelTest::ImportComponent(uint32_t handle) {
    auto host = ReadPcbObject<TPcbComponent>(handle);
    bool bottom = host->OnBottom();
    // Footprints are shared by pattern name: the first component of a pattern supplies pins and
    // outline, and later ones reuse them whatever their own shapes are.
    TFootprintRec* fp = FindFootprint(host->PatternName());
    if (!fp) {
        fp = NewFootprint(host->PatternName());
        ImportFootprintPins(*host, fp, bottom);
        ImportFootprintOutline(*host, fp, bottom);
        SetNaturalOrientation(fp);
        // A pattern without outline items takes the frame as its outline rectangle.
        if (fp->Outline.Count() == 0) fp->OutlineRect = fp->Frame;
    }
    // Tested before NewComponent, so a component without pads leaves no component record, although
    // its footprint has been built by then.
    if (fp->PadCount == 0) return nullptr;
    TCompRec* comp = NewComponent(host->GetName(), host->PatternName());
    comp->Footprint = fp;
    comp->HostHandle = handle;
    PlaceComponent(comp, HostToModelX(host->X), HostToModelY(host->Y), HostComponentRotation(host->Rotation, bottom),
                   bottom);
    comp->Fixed = FixedFromMovable(host->Movable());
    SetCompKind(comp);
    // The pins must exist before they can be connected to nets.
    CreateCompPins(comp);
    ConnectComponentPins(*host, comp);
    return comp;
}

void HostModelTest::ImportComponents() {
    // The handles are collected before the first import, so the walks an import makes over the
    // board are not nested inside the component walk.
    for (uint32_t h : HostComponents()) ImportComponent(h);
}

}  // namespace testing_support
