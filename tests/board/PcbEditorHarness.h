// The stand-in PCB editor loaded into the test process as the host loads
// it, before the add-in binds it, with the editor's own interface bound by
// name.
#pragma once

#include "addin/board/PcbInterface.h"
#include "host/pcbeditor/EditorStub.h"
#include "platform/winapi/WinApi.h"

#include <string>
#include <vector>

namespace testing_support {

class LoadedEditor {
public:
    LoadedEditor();
    // Closes the boards it loaded, unloads the editor and binds again.
    ~LoadedEditor();
    LoadedEditor(const LoadedEditor&) = delete;
    LoadedEditor& operator=(const LoadedEditor&) = delete;

    // Loads a board of the repository's examples/ (or any path) and makes it
    // current; 0 with a test failure when it cannot be read.
    uint32_t Load(const std::string& path);
    std::vector<std::string> Log() const;
    void ClearLog() const { clearLog_(); }

    win::HMODULE module = 0;

private:
    std::vector<uint32_t> boards_;
    host::TTrvStub_LoadBoard load_ = nullptr;
    host::TTrvStub_CloseBoard close_ = nullptr;
    host::TTrvStub_LogCount logCount_ = nullptr;
    host::TTrvStub_LogEntry logEntry_ = nullptr;
    host::TTrvStub_ClearLog clearLog_ = nullptr;
};

std::string ExamplePath(const std::string& name);

}  // namespace testing_support
