// The loaded example boards that the import tests share.
#include "ImportFixture.h"

#include "addin/board/BoardImport.h"
#include "addin/model/ModelState.h"

#include <sstream>

using namespace tarnvell;

namespace testing_support {

void ImportTest::SetUp() {
    editor = std::make_unique<LoadedEditor>();
    boxes = std::make_unique<BoxRecorder>();
    if (!ModelUnset) FreeModel();
    ResetModel();
}

void ImportTest::TearDown() {
    FreeModel();
    boxes.reset();
    editor.reset();
}

int32_t ImportTest::Import(const std::string& path) {
    board = editor->Load(path);
    // Cleared after the load, so the log starts with the import's own calls.
    editor->ClearLog();
    return ImportBoard(nullptr);
}

void ImportTest::Open(const std::string& fixture) { ASSERT_EQ(Import(FixturePath(fixture)), 0) << fixture; }

std::vector<uint32_t> ImportTest::HostComponents() const {
    std::vector<uint32_t> r;
    ForEachHostObject(board, sdk::PcbKind_Component, sdk::PcbIterate_Board, 0, [&](uint32_t h) { r.push_back(h); });
    return r;
}

uint32_t ImportTest::HostComponent(const std::string& designator) const {
    for (uint32_t h : HostComponents())
        if (ReadPcbObject<TPcbComponent>(h)->GetName() == designator) return h;
    return 0;
}

std::string WithComponentFirst(const std::string& fixture, const std::string& designator) {
    std::istringstream in(ReadTextFile(FixturePath(fixture)));
    std::vector<std::string> before, block, after;
    bool seenComp = false, inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (inBlock) {
            block.push_back(line);
            inBlock = line != "end";
            continue;
        }
        // The trailing space makes the whole designator match: R1 does not also take R10.
        if (line.starts_with("comp " + designator + " ")) {
            block.push_back(line);
            inBlock = true;
            continue;
        }
        // Lines ahead of the first other component stay in front of the moved block. With
        // components A, B, C and B asked for, the file becomes header, B, A, C.
        if (line.starts_with("comp ")) seenComp = true;
        (seenComp ? after : before).push_back(line);
    }
    EXPECT_FALSE(block.empty()) << designator << " in " << fixture;
    std::string text;
    for (const auto* part : {&before, &block, &after})
        for (const std::string& line : *part) text += line + "\n";
    return WriteTempFile(designator + "-first-" + fixture, text);
}

namespace {

std::set<uint32_t> Hidden;
sdk::TPcbApi_GetFirstObject RealFirst = nullptr;
sdk::TPcbApi_GetNextObject RealNext = nullptr;

// Loops because several hidden objects can follow one another; a handle of 0 is the end of the
// walk and is passed on.
uint32_t SkipHidden(uint32_t iterator, uint32_t h) {
    while (h != 0 && Hidden.count(h)) h = RealNext(iterator);
    return h;
}

uint32_t FirstVisible(uint32_t iterator) { return SkipHidden(iterator, RealFirst(iterator)); }
uint32_t NextVisible(uint32_t iterator) { return SkipHidden(iterator, RealNext(iterator)); }

}  // namespace

HiddenObjects::HiddenObjects(std::set<uint32_t> handles) {
    Hidden = std::move(handles);
    // Read before the overrides go in: afterwards the slot would hold FirstVisible, which would
    // then call itself without end. For the same reason two instances must not be alive together.
    RealFirst = reinterpret_cast<sdk::TPcbApi_GetFirstObject>(PcbApiSlots[sdk::PcbApiFn_PcbApi_GetFirstObject]);
    RealNext = reinterpret_cast<sdk::TPcbApi_GetNextObject>(PcbApiSlots[sdk::PcbApiFn_PcbApi_GetNextObject]);
    first_ = std::make_unique<SlotOverride>(sdk::PcbApiFn_PcbApi_GetFirstObject, &FirstVisible);
    next_ = std::make_unique<SlotOverride>(sdk::PcbApiFn_PcbApi_GetNextObject, &NextVisible);
}

HiddenObjects::~HiddenObjects() {
    next_.reset();
    first_.reset();
    Hidden.clear();
}

}  // namespace testing_support
