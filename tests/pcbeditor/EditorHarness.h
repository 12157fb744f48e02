// What the editor tests share: board files in a folder of their own, loading
// and saving through the stand-in's interface, and the call log.
#pragma once

#include "host/pcbeditor/EditorExports.h"
#include "host/pcbeditor/EditorStub.h"
#include "sdk/PcbApi.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The repository, for the boards of examples/.
std::string SourcePath(const std::string& relative);

std::string ReadFile(const std::string& path);

// Loads a board; 0 and the message when it cannot be read.
uint32_t LoadBoard(const std::string& path, std::string* error = nullptr);
// The board as the editor writes it.
std::string SavedText(uint32_t board);
std::vector<std::string> EditorLog();

template <size_t N>
std::string Text(const sdk::TPcbString<N>& s) {
    return sdk::GetPcbString(s);
}

// A component as the editor reports it.
struct ComponentFields {
    uint16_t flags = 0, value = 0;
    uint8_t layer = 0, movable = 0;
    uint32_t designatorText = 0, commentText = 0;
    sdk::TPcbString250 pattern;
    uint8_t b1 = 0, b2 = 0;
    int32_t x = 0, y = 0, v = 0;
    double rotation = 0;
    uint8_t b3 = 0;
    int32_t Query(int32_t action, uint32_t component);
};

struct PadFields {
    uint16_t flags = 0, value = 0;
    uint8_t layer = 0;
    uint32_t net = 0;
    uint8_t flagByte = 0;
    uint32_t component = 0;
    int32_t x = 0, y = 0;
    int32_t sizes[6] = {};  // top x, y, inner x, y, bottom x, y
    int32_t hole = 0;
    uint8_t shapes[3] = {};
    sdk::TPcbString4 name;
    uint8_t b1 = 0, b2 = 0;
    double rotation = 0;
    int32_t Query(uint32_t pad);
};

// Every object an iterator gives, in order.
std::vector<uint32_t> Iterate(uint32_t container, int32_t kind, int32_t method, int32_t layer);

std::string DesignatorOf(uint32_t component);

}  // namespace testing_support
