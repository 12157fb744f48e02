// The wrapper of a host board: every settings group the editor offers, read
// or written in one fixed sequence. The add-in uses the file name, the
// origin, the unit flag and the internal plane nets; the other groups are
// the editor's own and only pass through.
#pragma once

#include "sdk/PcbApi.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TPcbBoard {
public:
    explicit TPcbBoard(uint32_t handle) : Handle(handle) {}
    TPcbBoard(const TPcbBoard&) = delete;
    TPcbBoard& operator=(const TPcbBoard&) = delete;

    // Every group in order; the result is that of the first query.
    int32_t Query(int32_t action);
    // Puts the object on the board.
    int32_t AddObject(uint32_t object) const;

    std::string GetFileName() const { return sdk::GetPcbString(FileName); }
    bool Imperial() const { return UnitFlag != 0; }
    // Internal plane net index 0 to 3; empty when unused.
    std::string GetPlaneNet(int index) const;

    static constexpr int LayerInfoCount = 42;
    static constexpr int PlotLayerCount = 53;
    static constexpr int PenCount = 8;
    static constexpr int PlaneCount = 4;

    struct TLayerInfo {
        uint8_t InUse = 0;
        uint8_t Visible = 0;
        int32_t Color = 0;
    };
    struct TCompositeLayer {
        int32_t Values[2] = {};
        uint8_t Flag = 0;
        int32_t Value = 0;
    };

    uint32_t Handle = 0;
    // QueryBoard
    int32_t BoardValue = 0;
    sdk::TPcbString255 FileName;
    uint8_t BoardByte = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    int32_t BoardValues[2] = {};
    uint8_t UnitFlag = 0;  // non-zero: imperial
    uint8_t UnitByte = 0;
    // The option groups, layer by layer where the editor asks so.
    TLayerInfo LayerInfo[LayerInfoCount];
    int32_t Grids[12] = {};
    int32_t OutputOptions[12] = {};
    uint8_t PlotLayers[PlotLayerCount] = {};
    uint8_t FlipLayers[PlotLayerCount] = {};
    int32_t GerberOptions[18] = {};
    int32_t PrinterOptions[26] = {};
    int32_t PlotterPens[PenCount][2] = {};
    TCompositeLayer CompositeLayers[LayerInfoCount];
    int32_t PlacerOptions[6] = {};
    sdk::TPcbString255 PlaneNets[PlaneCount];
    int32_t ChangeOrderOptions[2] = {};
};

}  // namespace tarnvell
