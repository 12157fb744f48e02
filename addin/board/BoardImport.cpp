/*
 * Empties the model and fills it again from the board open in the host editor. ImportBoard does
 * the clearing and, on failure, the clean-up; ReadEverything runs the steps in an order that
 * matters, since plane nets need the net list, component pins need the nets, and the ratsnest
 * needs the connected pins. The steps pass data on through the global lists and BoardRect, which
 * grows as keep-outs are read and is copied once at the end. A step that fails shows its message
 * and returns false, which ends the run.
 */
#include "addin/board/BoardImport.h"

#include "addin/board/FootprintImport.h"
#include "addin/board/HostUnits.h"
#include "addin/board/ImportIndex.h"
#include "addin/board/PcbInterface.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/Geometry.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "platform/vcl/Forms.h"

#include <initializer_list>
#include <string>

namespace tarnvell {

uint32_t BoardHandle = 0;
std::unique_ptr<TPcbBoard> PcbBoard;
uint8_t PcbInSync = 0;

namespace {

// A net with this many pins or more gets its tree later, not at import.
constexpr int32_t ImportTreePinLimit = 100;
constexpr int32_t KeepOutObstacleCode = 10;

void Status(std::string_view text) { SetStatusBox(StatusBoxProgress, text); }

// A progress display started here must be ended with PcbApi_Percent_Finish on every way out, as
// the cancel branch in BuildRatsnest does.
void PercentInit(std::string_view caption, int32_t total) {
    sdk::TPcbString255 text;
    sdk::SetPcbString(text, ShortText(caption));
    PcbApi_Percent_Init(&text, total);
}

void SetVertices(TShapeRec* shape, std::initializer_list<TIntPoint> points) {
    // link points at the slot to be filled next, first the head and then each Next, so points keep
    // their order and the first needs no special case. An existing chain would be overwritten, so
    // the shape must be new.
    TVertexRec** link = &shape->Vertices;
    for (TIntPoint p : points) {
        *link = NewRecord<TVertexRec>(p.x, p.y);
        link = &(*link)->Next;
    }
}

// A step that fails shows its box and answers false.
bool Fail(std::string_view text) {
    ShowErrorMessage(text);
    return false;
}

void SetLayers() {
    // Two signal layers, top and bottom, are assumed at import. Layers 2 to 15 get the names Mid 1
    // to Mid 14 but stay out of use.
    SignalLayerCount = 2;
    BottomLayer = 16;
    LayerTable[TopLayer].Name = "Top";
    LayerTable[TopLayer].Color = 0x0000FF;
    LayerTable[TopLayer].InUse = 1;
    LayerTable[TopLayer].Visible = 1;
    LayerTable[BottomLayer].Name = "Bottom";
    LayerTable[BottomLayer].Color = 0xFF0000;
    LayerTable[BottomLayer].InUse = 1;
    LayerTable[BottomLayer].Visible = 1;
    for (int32_t i = 2; i < BottomLayer; ++i) {
        LayerTable[i].Name = "Mid " + std::to_string(i - 1);
        LayerTable[i].Color = 0x008080;
        LayerTable[i].InUse = 0;
    }
}

void ReadBoard() {
    BoardHandle = PcbApi_GetCurrentBoardHandle();
    // The wrapper stays in PcbBoard after this step because ReadNets asks it for the plane nets.
    PcbBoard = std::make_unique<TPcbBoard>(BoardHandle);
    PcbBoard->Query(sdk::PcbQuery_Read);
    BoardFileName = PcbBoard->GetFileName();
    if (PcbBoard->Imperial()) {
        UnitName = "mil";
        DisplayDecimals = 0;
    } else {
        UnitName = "mm";
        DisplayDecimals = 3;
    }
    BoardOriginX = PcbBoard->OriginX;
    BoardOriginY = PcbBoard->OriginY;
}

bool ReadNets() {
    Status("Get nets");
    THostIterator it(BoardHandle, sdk::PcbKind_Net, sdk::PcbIterate_Board, sdk::PcbLayer_All);
    uint32_t h = it.First();
    // First answers 0 when the board has no net, and that ends the import before any component is
    // read.
    if (h == 0) return Fail("No Net is currently defined in Pcb.");
    for (; h != 0; h = it.Next()) {
        auto net = ReadPcbObject<TPcbNet>(h);
        auto* rec = NewRecord<TNetRec>(net->GetName());
        rec->HostHandle = h;
        rec->HostColor = net->Color;
        NetList->Add(rec);
        PcbApi_Percent_Update();
    }
    // An unused plane slot is empty and names no net.
    for (int i = 0; i < TPcbBoard::PlaneCount; ++i) {
        std::string name = PcbBoard->GetPlaneNet(i);
        if (name.empty()) continue;
        // Looked up only after the loop above has filled NetList; a plane name without a matching
        // net is passed over.
        if (TNetRec* net = LookupNet(name)) net->PlaneNet = 1;
    }
    return true;
}

void SetDefaults() {
    // These are internal units. With the UnitScale of 1000 set in Initialise, 40000 is shown as 40
    // and 10000 as 10; the pitch below comes to 20000.
    ViaSize = 40000.0;
    DefaultRule = NewRecord<TRuleRec>("Board");
    DefaultRule->TrackWidth = 10000;
    DefaultRule->Clearance = 10000;
    // The pitch follows the default rule, as the dialogs that change the
    // rule keep it; the placement's clearance step falls back on it.
    TrackPitch = DefaultRule->TrackWidth + DefaultRule->Clearance;
}

void ReadComponent(uint32_t handle) {
    TZibboComponent host(handle);
    host.Query(sdk::PcbQuery_Read);
    PcbApi_Percent_Update();
    std::string designator = host.GetName();
    std::string pattern = host.PatternName();
    // A nameless component is numbered by the components kept so far: with two in the list it
    // becomes NONAME2. Skipped components do not count.
    if (designator.empty()) designator = "NONAME" + std::to_string(CompList->Count());
    if (pattern.empty()) pattern = "NONAME" + std::to_string(FootprintList->Count());
    const bool bottom = host.OnBottom();

    // A pattern's footprint comes from its first component, whatever side
    // or rotation later ones have.
    TFootprintRec* footprint = LookupFootprint(pattern);
    // Built once per pattern name; later components with the same pattern share the record, so a
    // change to it reaches all of them.
    if (!footprint) {
        footprint = NewFootprint(pattern);
        ImportFootprintPins(host, footprint, bottom);
        ImportFootprintOutline(host, footprint, bottom);
        SetNaturalOrientation(footprint);
        if (footprint->Outline.Count() == 0) footprint->OutlineRect = footprint->Frame;
    }
    // The footprint has already been created at this point; only the component is left out, so
    // CompList can stay empty even though the host has components.
    if (footprint->PadCount == 0) return;

    TCompRec* comp = NewComponent(designator, pattern);
    comp->Footprint = footprint;
    comp->HostHandle = handle;
    PlaceComponent(comp, HostToModelX(host.X), HostToModelY(host.Y), HostComponentRotation(host.Rotation, bottom),
                   bottom, false, false);
    comp->Fixed = FixedFromMovable(host.Movable());
    SetCompKind(comp);
    // The pins must be created before they can be connected, and the nets they join were read in
    // an earlier step.
    CreateCompPins(comp);
    ConnectComponentPins(host, comp);
}

bool ReadComponents() {
    Status("Get components");
    THostIterator it(BoardHandle, sdk::PcbKind_Component, sdk::PcbIterate_Board, sdk::PcbLayer_All);
    uint32_t h = it.First();
    if (h == 0) return Fail("No Component is currently defined in Pcb.");
    PercentInit("Reading components", 100);
    // Read failures are not reported one by one; the count check after the loop decides whether
    // the step succeeded.
    for (; h != 0; h = it.Next()) ReadComponent(h);
    PcbApi_Percent_Finish();
    // Components whose footprints have no pads are left out; a board of
    // only those has nothing to place and no extent.
    if (CompList->Count() == 0) return Fail("No Component is currently defined in Pcb.");
    return true;
}

void ReadClasses() {
    Status("Get Classes");
    ForEachHostObject(BoardHandle, sdk::PcbKind_Class, sdk::PcbIterate_Board, sdk::PcbLayer_All, [](uint32_t h) {
        TPCBObjectClass cls(h);
        cls.Query(sdk::PcbQuery_Read);
        // Classes that have a superclass are left out, and so are classes whose members are
        // neither nets nor components.
        if (cls.SuperClass != 0) return;
        const std::string name = cls.GetName();
        if (cls.MemberKind == sdk::PcbKind_Net) {
            auto* rec = NewRecord<TNetClassRec>(name, " *** ");
            // The count is taken before the class is added, so it is the index of the new class.
            // The ninth class has index 8, and 8 % 8 = 0 gives it the first colour again.
            rec->Color = NetClassPalette[NetClassList->Count() % 8];
            NetClassList->Add(rec);
            rec->HostHandle = h;
            // The comparison ignores case and looks only at the start of the name: "Power_Main"
            // starts with Display 0, "MainPower" does not.
            if (LowerCaseStr(name).starts_with("power")) rec->Display = 0;
            // Members are kept as names, not as pointers to net records.
            for (int i = 0; i < cls.Members.Count(); ++i) rec->Members.Add(cls.Members.Strings(i));
        } else if (cls.MemberKind == sdk::PcbKind_Component) {
            auto* rec = NewRecord<TCompClassRec>(name, " *** ");
            rec->Color = CompClassPalette[CompClassList->Count() % 8];
            CompClassList->Add(rec);
            rec->HostHandle = h;
            for (int i = 0; i < cls.Members.Count(); ++i) rec->Members.Add(cls.Members.Strings(i));
        }
    });
}

// Makes an obstacle with one shape on the keep-out layer and puts it in KeepOutList at once. The
// caller gets both records back and still has to fill in the vertices and the obstacle's Rect.
TObstacleRec* NewKeepOut(uint8_t kind, TShapeRec*& shape) {
    auto* obstacle = NewRecord<TObstacleRec>();
    obstacle->Code = KeepOutObstacleCode;
    shape = NewRecord<TShapeRec>(kind);
    shape->Layer = KeepOutLayer;
    obstacle->Shapes.Add(shape);
    KeepOutList->Add(obstacle);
    return obstacle;
}

void ExtendByPoint(TRectangle& r, TIntPoint p) { ExtendRect(r, p.x, p.y, p.x, p.y); }

void ReadKeepOut() {
    const uint32_t board = BoardHandle;
    ForEachHostObject(board, sdk::PcbKind_Track, sdk::PcbIterate_Free, sdk::PcbLayer_KeepOut, [](uint32_t h) {
        auto track = ReadPcbObject<TPcbTrack>(h);
        TShapeRec* shape = nullptr;
        TObstacleRec* obstacle = NewKeepOut(ShapeLine, shape);
        shape->Width = HostLength(track->Width);
        const TIntPoint a{HostToModelX(track->X), HostToModelY(track->Y)};
        const TIntPoint b{HostToModelX(track->X2), HostToModelY(track->Y2)};
        SetVertices(shape, {a, b});
        for (TIntPoint p : {a, b}) {
            // Only the two end points count here; the width of the track widens neither rectangle.
            ExtendByPoint(obstacle->Rect, p);
            ExtendByPoint(BoardRect, p);
        }
    });
    ForEachHostObject(board, sdk::PcbKind_Fill, sdk::PcbIterate_Free, sdk::PcbLayer_KeepOut, [](uint32_t h) {
        auto fill = ReadPcbObject<TPcbFill>(h);
        TShapeRec* shape = nullptr;
        TObstacleRec* obstacle = NewKeepOut(ShapeRectangle, shape);
        const int32_t angle = HostAngle(fill->Rotation);
        // What Size holds depends on the kind of shape: the rotation angle for a rectangle, the
        // radius for an arc.
        shape->Size = angle;
        const int32_t x1 = HostToModelX(fill->X), y1 = HostToModelY(fill->Y);
        const int32_t x2 = HostToModelX(fill->X2), y2 = HostToModelY(fill->Y2);
        // The sum is formed in 64 bits because two large coordinates can overflow 32 bits before
        // the halving.
        const int32_t cx = static_cast<int32_t>((int64_t{x1} + x2) / 2);
        const int32_t cy = static_cast<int32_t>((int64_t{y1} + y2) / 2);
        // Turns a corner about the centre of the fill. A fill from (0, 0) to (100, 40) has its
        // centre at (50, 20); after a quarter turn its corners span x 30..70 and y -30..70.
        auto turned = [&](int32_t x, int32_t y) {
            return TransformPoint(cx, cy, static_cast<int32_t>(int64_t{x} - cx), static_cast<int32_t>(int64_t{y} - cy),
                                  false, angle);
        };
        // The corners are stored as two diagonal pairs, not in order round the edge, so joining
        // neighbours in the chain does not trace the outline.
        const TIntPoint corners[4] = {turned(x1, y1), turned(x2, y2), turned(x1, y2), turned(x2, y1)};
        SetVertices(shape, {corners[0], corners[1], corners[2], corners[3]});
        for (TIntPoint p : corners) ExtendByPoint(obstacle->Rect, p);
        ExtendRect(BoardRect, obstacle->Rect);
    });
    ForEachHostObject(board, sdk::PcbKind_Arc, sdk::PcbIterate_Free, sdk::PcbLayer_KeepOut, [](uint32_t h) {
        auto arc = ReadPcbObject<TPcbArc>(h);
        TShapeRec* shape = nullptr;
        TObstacleRec* obstacle = NewKeepOut(ShapeArc, shape);
        shape->Size = HostLength(arc->Radius);
        shape->Width = HostLength(arc->Width);
        const TIntPoint c{HostToModelX(arc->X), HostToModelY(arc->Y)};
        const int32_t start = HostAngle(arc->StartAngle), end = HostAngle(arc->EndAngle);
        // The second vertex is not a point: its x holds the start angle and its y the end angle.
        SetVertices(shape, {c, TIntPoint{start, end}});
        // Model lengths: the arc's radius and half its width.
        const int32_t reach = static_cast<int32_t>(int64_t{shape->Size} + shape->Width / 2);
        // Unlike a track, an arc counts with its line width: a radius of 1000 and a width of 200
        // reach 1100 from the centre.
        ExtendRectByArc(BoardRect, c.x, c.y, reach, false, start, end);
        ExtendRectByArc(obstacle->Rect, c.x, c.y, reach, false, start, end);
    });
}

void ReadFreePrimitives() {
    Status("Get free primitives");
    ImportFreePads(BoardHandle);
    ReadKeepOut();
    if (KeepOutList->Count() == 0) {
        ShowWarningMessage("No board outline found on \"Keep Out\" layer");
        // Without keep-outs the board extent is taken from the component rectangles, which is why
        // this step must follow ReadComponents. The import goes on after the warning.
        for (TCompRec* c : Items<TCompRec>(CompList)) ExtendRect(BoardRect, c->Rect);
    }
}

bool BuildRatsnest(vcl::TApplication* application) {
    PercentInit("Minimize ratsnest", NetList->Count());
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        PcbApi_Percent_UpdateByNumber(1);
        // Handling messages here lets the user's cancel arrive, so the flag is tested right
        // afterwards. Without an application no messages are pumped, but the flag is still tested.
        if (application) application->ProcessMessages();
        if (CancelRequested) {
            PcbApi_Percent_Finish();
            return Fail("Transfer interrupted by user");
        }
        Status("Minimize ratsnest : " + net->Name);
        // A net with 99 pins gets its tree here; one with 100 is left without one.
        if (net->PinCount < ImportTreePinLimit) BuildNetTree(net);
    }
    PcbApi_Percent_Finish();
    return true;
}

void Initialise() {
    Status("Initialisation");
    for (TCompRec* c : Items<TCompRec>(CompList)) SetCompPlaced(c, CompOnBoard(c) ? 1 : 0);
    BuildPadStackLayerRects();
    // Both copies need the final BoardRect, so this step has to come after the keep-outs are read.
    LoadedBoardRect = BoardRect;
    ViewRect = BoardRect;
    UnitScale = 1000;
    // Set as the very last step, after the message pump of the ratsnest has finished.
    BoardLoaded = 1;
}

// The steps after the reset; false when one failed.
bool ReadEverything(vcl::TApplication* application) {
    // The index lives until this function returns, by success or failure, and so ends before
    // ImportBoard frees a half-read model.
    TImportIndexScope index;
    if (PcbApi_GetCurrentBoardHandle() == 0) return Fail("No PCB is currently open in Client.");
    SetLayers();
    // Must come before the readers below, which iterate over the BoardHandle that it sets.
    ReadBoard();
    if (!ReadNets()) return false;
    SetDefaults();
    if (!ReadComponents()) return false;
    ReadClasses();
    ReadFreePrimitives();
    if (!BuildRatsnest(application)) return false;
    Initialise();
    return true;
}

// The board that the model was read from, forgotten with the model.
void ForgetBoard() {
    // The wrapper and handle go together, so neither is left referring to a board that the model
    // no longer holds.
    PcbBoard.reset();
    BoardHandle = 0;
    BoardOriginX = 0;
    BoardOriginY = 0;
    BoardFileName.clear();
}

}  // namespace

int32_t ImportBoard(vcl::TApplication* application) {
    // A model that was never set up is not freed, only reset below.
    if (!ModelUnset) FreeModel();
    ForgetBoard();
    ResetModel();
    // Binding has to precede ReadEverything, whose first check already calls the editor's
    // interface.
    BindPcbApi();
    PcbInSync = 0;
    if (ReadEverything(application)) return 0;
    // Nothing half read stays: the model is empty again.
    FreeModel();
    ForgetBoard();
    ResetModel();
    return 1;
}

}  // namespace tarnvell
