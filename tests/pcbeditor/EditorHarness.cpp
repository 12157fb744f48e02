// What the stand-in PCB editor tests share: loading, saving and the call log.
#include "EditorHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string SourcePath(const std::string& relative) {
    const char* dir = std::getenv("TV_SOURCE_DIR");
    // Without the variable the path is relative to the working directory.
    return std::string(dir ? dir : ".") + "/" + relative;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t LoadBoard(const std::string& path, std::string* error) {
    // Zeroed, so error becomes an empty string if the call writes no message.
    char buf[1024] = {};
    uint32_t h = TrvStub_LoadBoard(path.c_str(), buf, sizeof buf);
    if (error) *error = buf;
    return h;
}

std::string SavedText(uint32_t board) {
    TempFolder t;
    std::string p = t.Path("saved.board");
    char err[1024] = {};
    EXPECT_EQ(TrvStub_SaveBoard(board, p.c_str(), err, sizeof err), 1) << err;
    // The text is read before t is destroyed and takes the folder with it.
    return ReadFile(p);
}

std::vector<std::string> EditorLog() {
    std::vector<std::string> r;
    for (int32_t i = 0; i < TrvStub_LogCount(); ++i) {
        char buf[1024];
        TrvStub_LogEntry(i, buf, sizeof buf);
        r.push_back(buf);
    }
    return r;
}

int32_t ComponentFields::Query(int32_t action, uint32_t component) {
    return PcbApi_QueryComponent(action, component, &flags, &value, &layer, &movable, &designatorText, &commentText,
                                 &pattern, &b1, &b2, &x, &y, &v, &rotation, &b3);
}

int32_t PadFields::Query(uint32_t pad) {
    return PcbApi_QueryPad(1, pad, &flags, &value, &layer, &net, &flagByte, &component, &x, &y, &sizes[0], &sizes[1],
                           &sizes[2], &sizes[3], &sizes[4], &sizes[5], &hole, &shapes[0], &shapes[1], &shapes[2],
                           &name, &b1, &b2, &rotation);
}

std::vector<uint32_t> Iterate(uint32_t container, int32_t kind, int32_t method, int32_t layer) {
    std::vector<uint32_t> r;
    uint32_t it = PcbApi_CreateIterator(container, kind, method, layer);
    // Handle 0 ends the walk.
    for (uint32_t h = PcbApi_GetFirstObject(it); h; h = PcbApi_GetNextObject(it)) r.push_back(h);
    PcbApi_DestroyIterator(it);
    return r;
}

// The component gives just the handle of its designator text, so a second query fetches the
// characters.
std::string DesignatorOf(uint32_t component) {
    ComponentFields c;
    c.Query(1, component);
    uint16_t f, v;
    uint8_t l, fb, mirrored;
    uint32_t n, comp;
    int32_t x, y, h, v1, w, v2, v3;
    double rot;
    sdk::TPcbString254 text;
    PcbApi_QueryText(1, c.designatorText, &f, &v, &l, &n, &fb, &comp, &x, &y, &h, &v1, &rot, &mirrored, &text, &w,
                     &v2, &v3);
    return Text(text);
}

}  // namespace testing_support
