// The stand-in PCB editor loaded into a test as the host loads it.
#include "tests/support/PcbEditorHarness.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// Loads TrvPcb.dll into the test process and finds its TrvStub functions by name, so that tests
// can load boards, read the editor's log and get a saved board as text. The library is loaded
// before the add-in is bound to it, and on the way out boards are closed, the library is freed and
// the add-in is bound again. Failures are reported as test failures that let the test run on.
template <typename F>
F Bind(win::HMODULE m, const char* name) {
    auto f = reinterpret_cast<F>(win::GetProcAddress(m, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
}

}  // namespace

LoadedEditor::LoadedEditor() {
    module = win::LoadLibrary("TrvPcb.dll");
    EXPECT_NE(module, 0u);
    load_ = Bind<host::TTrvStub_LoadBoard>(module, "TrvStub_LoadBoard");
    close_ = Bind<host::TTrvStub_CloseBoard>(module, "TrvStub_CloseBoard");
    logCount_ = Bind<host::TTrvStub_LogCount>(module, "TrvStub_LogCount");
    logEntry_ = Bind<host::TTrvStub_LogEntry>(module, "TrvStub_LogEntry");
    clearLog_ = Bind<host::TTrvStub_ClearLog>(module, "TrvStub_ClearLog");
    save_ = Bind<host::TTrvStub_SaveBoard>(module, "TrvStub_SaveBoard");
    setCurrent_ = Bind<host::TTrvStub_SetCurrentBoard>(module, "TrvStub_SetCurrentBoard");
    failNextClassCreate_ = Bind<host::TTrvStub_FailNextClassCreate>(module, "TrvStub_FailNextClassCreate");
    tarnvell::BindPcbApi();
    // Comes last, so the test starts with an empty log whatever loading and binding left in it.
    clearLog_();
}

LoadedEditor::~LoadedEditor() {
    // close_ points into the library, so this has to happen before FreeLibrary.
    for (uint32_t b : boards_) close_(b);
    win::FreeLibrary(module);
    // Binding again keeps the add-in from holding on to functions of the library just freed.
    tarnvell::BindPcbApi();
}

uint32_t LoadedEditor::Load(const std::string& path) {
    char error[512] = {};
    uint32_t b = load_(path.c_str(), error, sizeof error);
    EXPECT_NE(b, 0u) << error;
    // A failed load gives 0, which is not kept, so the destructor does not try to close it.
    if (b) boards_.push_back(b);
    return b;
}

std::vector<std::string> LoadedEditor::Log() const {
    std::vector<std::string> r;
    for (int32_t i = 0; i < logCount_(); ++i) {
        char buf[512];
        logEntry_(i, buf, sizeof buf);
        r.push_back(buf);
    }
    return r;
}

std::string LoadedEditor::Save(uint32_t board) const {
    // The empty file only provides a path for the editor to write to; the text is read back and
    // the file removed, so the next Save can use the same name.
    std::string path = WriteTempFile("saved.board", "");
    char error[512] = {};
    EXPECT_EQ(save_(board, path.c_str(), error, sizeof error), 1) << error;
    std::string text = ReadTextFile(path);
    std::remove(path.c_str());
    return text;
}

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("TV_SOURCE_DIR");
    // Without the variable, paths are relative to the working directory, which must then be the
    // root of the sources.
    return dir ? dir : ".";
}

}  // namespace

std::string ExamplePath(const std::string& name) { return SourceDir() + "/examples/" + name; }

std::string FixturePath(const std::string& name) { return SourceDir() + "/tests/board/boards/" + name; }

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
    // One folder for the binary's files, removed when the test binary ends.
    static const TempFolder folder("tv-board-test");
    return folder.Write(name, text);
}

}  // namespace testing_support
