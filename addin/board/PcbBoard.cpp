/*
 * Moves a board's settings between the host editor and the fields of TPcbBoard. Query hands the
 * same action and board handle to one interface call after another, with pointers to the fields,
 * so a single routine serves both directions. GetPlaneNet works on names that Query has brought
 * in, so a read has to come first. A call whose function the editor lacks leaves its fields as
 * they were.
 */
#include "addin/board/PcbBoard.h"

#include "addin/board/PcbInterface.h"

namespace tarnvell {

std::string TPcbBoard::GetPlaneNet(int index) const {
    return index >= 0 && index < PlaneCount ? sdk::GetPcbString(PlaneNets[index]) : std::string();
}

int32_t TPcbBoard::AddObject(uint32_t object) const { return PcbApi_AddObjectToContainer(Handle, object); }

// Read the board before writing it: a write passes all the groups, and fields that were never read
// would go out with their initial zeros.
int32_t TPcbBoard::Query(int32_t action) {
    const int32_t a = action;
    const uint32_t h = Handle;
    // Only this answer is returned; those of the later calls are dropped, so a failure in the
    // grids, say, does not show in the result.
    int32_t result = PcbApi_QueryBoard(a, h, &BoardValue, &FileName, &BoardByte, &OriginX, &OriginY, &BoardValues[0],
                                       &BoardValues[1], &UnitFlag, &UnitByte);
    // The editor counts layers from 1 and the array from 0, so layer 42 lands in LayerInfo[41].
    for (int32_t layer = 1; layer <= LayerInfoCount; ++layer) {
        TLayerInfo& l = LayerInfo[layer - 1];
        PcbApi_QueryBoardLayerInfo(a, h, layer, &l.InUse, &l.Visible, &l.Color);
    }
    int32_t* g = Grids;
    PcbApi_QueryBoardGrids(a, h, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], &g[9], &g[10],
                           &g[11]);
    int32_t* o = OutputOptions;
    PcbApi_QueryBoardOutputOptions(a, h, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10],
                                   &o[11]);
    for (int32_t layer = 1; layer <= PlotLayerCount; ++layer)
        PcbApi_QueryBoardOutputOptionsPlotLayers(a, h, layer, &PlotLayers[layer - 1]);
    for (int32_t layer = 1; layer <= PlotLayerCount; ++layer)
        PcbApi_QueryBoardOutputOptionsFlipLayers(a, h, layer, &FlipLayers[layer - 1]);
    int32_t* r = GerberOptions;
    PcbApi_QueryBoardGerberOptions(a, h, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10],
                                   &r[11], &r[12], &r[13], &r[14], &r[15], &r[16], &r[17]);
    int32_t* p = PrinterOptions;
    PcbApi_QueryBoardPrinterOptions(a, h, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7], &p[8], &p[9], &p[10],
                                    &p[11], &p[12], &p[13], &p[14], &p[15], &p[16], &p[17], &p[18], &p[19], &p[20],
                                    &p[21], &p[22], &p[23], &p[24], &p[25]);
    for (int32_t pen = 1; pen <= PenCount; ++pen)
        PcbApi_QueryBoardPrinterOptionsPlotterPen(a, h, pen, &PlotterPens[pen - 1][0], &PlotterPens[pen - 1][1]);
    for (int32_t layer = 1; layer <= LayerInfoCount; ++layer) {
        TCompositeLayer& c = CompositeLayers[layer - 1];
        PcbApi_QueryBoardPrinterOptionsCompositeLayer(a, h, layer, &c.Values[0], &c.Values[1], &c.Flag, &c.Value);
    }
    int32_t* t = PlacerOptions;
    PcbApi_QueryBoardTervanicPlacerOptions(a, h, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
    PcbApi_QueryBoardInternalPlaneNets(a, h, &PlaneNets[0], &PlaneNets[1], &PlaneNets[2], &PlaneNets[3]);
    PcbApi_QueryBoardEngineeringChangeOrderOptions(a, h, &ChangeOrderOptions[0], &ChangeOrderOptions[1]);
    return result;
}

}  // namespace tarnvell
