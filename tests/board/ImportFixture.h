// Boards of the stand-in editor read by the add-in's own board import, and
// ways for a test to change what the editor shows of them.
#pragma once

#include "tests/support/PcbEditorHarness.h"

#include "addin/board/PcbObjects.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the board file into the editor as its current board and imports
    // it: the import's result.
    int32_t Import(const std::string& path);
    // A board of tests/board/boards/, which must import.
    void Open(const std::string& fixture);
    // Host component handles of the current board in the editor's order.
    std::vector<uint32_t> HostComponents() const;
    // The host handle of the component of that designator, 0 for none.
    uint32_t HostComponent(const std::string& designator) const;

    std::unique_ptr<LoadedEditor> editor;
    std::unique_ptr<BoxRecorder> boxes;
    uint32_t board = 0;
};

// The fixture's text with the block of the component of that designator
// moved before every other component, in a file of its own: its path.
// The import builds a pattern's footprint from its first component.
std::string WithComponentFirst(const std::string& fixture, const std::string& designator);

// Objects left out of every walk of the editor's iterators while this
// lives, as if they had gone from the board. The editor's binding is
// changed under the add-in, so an import (which binds again) drops it.
class HiddenObjects {
public:
    explicit HiddenObjects(std::set<uint32_t> handles);
    ~HiddenObjects();
    HiddenObjects(const HiddenObjects&) = delete;
    HiddenObjects& operator=(const HiddenObjects&) = delete;

private:
    std::unique_ptr<SlotOverride> first_;
    std::unique_ptr<SlotOverride> next_;
};

}  // namespace testing_support
