// A board as the stand-in PCB editor holds it: what a board file says, plus
// the handles the editor gives its objects. Footprint primitives keep their
// local coordinates (component side up, rotation 0); where they lie on the
// board is computed from the component's placement when asked.
#pragma once

#include "sdk/PcbApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

constexpr int NoNet = -1;

// A pad: local to its footprint, or in board coordinates for a free pad.
struct PadDef {
    std::string name;
    int32_t x = 0, y = 0;
    double rotation = 0;
    int32_t hole = 0;
    uint8_t layer = 0;
    // Top, inner and bottom: host shape code and sizes.
    uint8_t shape[3] = {};
    int32_t xSize[3] = {};
    int32_t ySize[3] = {};
};

struct LineDef {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t width = 0;
    uint8_t layer = 0;
};

// Counter-clockwise from start to end, in degrees.
struct ArcDef {
    int32_t cx = 0, cy = 0, radius = 0;
    double start = 0, end = 0;
    int32_t width = 0;
    uint8_t layer = 0;
};

struct FillDef {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double rotation = 0;
    uint8_t layer = 0;
};

struct FootprintDef {
    std::string id;       // how components of the file name it
    std::string pattern;  // what the editor reports
    std::vector<PadDef> pads;
    std::vector<LineDef> tracks;
    std::vector<ArcDef> arcs;
    // x1 + x2 of the local extent along x: a flip mirrors about its middle.
    int64_t extentSum = 0;
};

struct NetData {
    uint32_t handle = 0;
    std::string name;
    uint32_t color = 0;
};

struct ComponentData {
    uint32_t handle = 0;
    uint32_t designatorHandle = 0;
    uint32_t commentHandle = 0;
    std::string designator;
    std::string comment;
    int footprint = 0;  // index into the board's footprints
    int32_t x = 0, y = 0;
    double rotation = 0;
    bool bottom = false;
    uint8_t movable = 1;
    std::vector<int> padNets;  // net index of each footprint pad, or NoNet
    std::vector<uint32_t> padHandles, trackHandles, arcHandles;
};

// A primitive that belongs to no component.
struct FreePrimitive {
    int32_t kind = 0;  // sdk::PcbKind_Pad, _Track, _Arc or _Fill
    uint32_t handle = 0;
    int net = NoNet;
    PadDef pad;
    LineDef line;
    ArcDef arc;
    FillDef fill;
    uint8_t Layer() const {
        switch (kind) {
            case sdk::PcbKind_Pad: return pad.layer;
            case sdk::PcbKind_Track: return line.layer;
            case sdk::PcbKind_Arc: return arc.layer;
            default: return fill.layer;
        }
    }
};

struct ClassData {
    uint32_t handle = 0;
    std::string name;
    uint8_t memberKind = 0;
    uint8_t superClass = 0;
    std::vector<std::string> members;
};

struct BoardData {
    uint32_t handle = 0;
    std::string fileName;
    int32_t originX = 0, originY = 0;
    bool imperial = true;
    std::vector<std::string> planes;  // internal plane net names, at most 4
    std::vector<NetData> nets;
    std::vector<FootprintDef> footprints;
    std::vector<ComponentData> components;
    std::vector<FreePrimitive> primitives;
    std::vector<std::unique_ptr<ClassData>> classes;
};

}  // namespace host
