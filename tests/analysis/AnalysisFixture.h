// Small boards for the analyses, in units of one mil (UnitScale 1) so that
// a cell is about 570 units, and a temporary folder that holds the board's
// report files.
#pragma once

#include "tests/support/BoardBuilders.h"

#include "addin/analysis/AnalysisGrid.h"
#include "addin/model/ModelState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace analysis_test {

using namespace tarnvell;
using model_test::AddPin;
using model_test::MakeComp;
using model_test::MakeFootprint;
using model_test::MakeNet;

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshBoard();
        folder = temp.Root();
        BoardFileName = folder + "/board.pcb";
    }
    // An empty model with the rules and layers of these boards.
    void FreshBoard() {
        model_test::FreshModel();
        UnitScale = 1;
        UnitName = "mil";
        DisplayDecimals = 0;
        DefaultRule = NewRecord<TRuleRec>("Board");
        DefaultRule->TrackWidth = 10;
        DefaultRule->Clearance = 10;
        ViaSize = 40;
        SetSignalLayerCount(2);
        LayerTable[1].InUse = 1;
        LayerTable[BottomLayer].InUse = 1;
        RouterIndex = 0;
        CongCapacity = 16;
        BoardFileName = folder + "/board.pcb";
    }
    void TearDown() override {
        BoardFileName.clear();
        CongTryCount = 0;
        tarnvell::FreeModel();
    }

    // Pad stacks get their per-layer extents once every footprint is made.
    void Finish() { BuildPadStackLayerRects(); }

    // A keep-out with one shape over the rectangle.
    TObstacleRec* KeepOut(TRectangle r, bool withShape = true) {
        auto* o = NewRecord<TObstacleRec>();
        o->Rect = r;
        if (withShape) o->Shapes.Add(NewRecord<TShapeRec>(ShapeRectangle));
        KeepOutList->Add(o);
        return o;
    }

    static TNetNodeRec* NodeOf(TPinRec* pin) { return pin->Net ? FindNodeOfPin(pin->Net, pin) : nullptr; }
    static TCongCell* Cell(int32_t row, int32_t column) { return FindCell(row, column); }

    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> lines;
        std::string text = s.str(), line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                lines.push_back(line);
                line.clear();
                ++i;
            } else {
                line += text[i];
            }
        }
        if (!line.empty()) lines.push_back(line + "<no line end>");
        return lines;
    }

    testing_support::TempFolder temp{"tv-analysis"};
    std::string folder;
};

}  // namespace analysis_test
