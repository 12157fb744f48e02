// A model read from a board of the stand-in editor by the steps of the
// import that footprints, pins and free pads rest on: the board's origin,
// its nets, and components with footprints built from the first user of
// each pattern.
#pragma once

#include "PcbEditorHarness.h"

#include "addin/board/PcbObjects.h"
#include "addin/model/Records.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

class HostModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a board of tests/board/boards/ and takes its origin.
    uint32_t Open(const std::string& fixture);
    // A model net for each host net except the names left out.
    void ReadNets(const std::set<std::string>& leftOut = {});
    // Host component handles in the editor's order.
    std::vector<uint32_t> HostComponents() const;
    // Reads the component into the model: its footprint (built from it when
    // the pattern is new), placement, pins and their nets. None when its
    // footprint has no pads.
    tarnvell::TCompRec* ImportComponent(uint32_t handle);
    void ImportComponents();
    // An empty model again, the board still open.
    void Reset();

    std::unique_ptr<LoadedEditor> editor;
    std::unique_ptr<BoxRecorder> boxes;
    uint32_t board = 0;
};

}  // namespace testing_support
