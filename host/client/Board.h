// The host's PCB editor: the library that holds its boards, loaded before
// the add-in so that the add-in finds it among the process's modules, the
// board given on the command line, and its progress indicator shown on
// standard output.
#pragma once

#include "host/pcbeditor/EditorStub.h"
#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <string>

namespace host {

// The host's progress indicator: what it counts and how far it is.
struct Progress {
    std::string caption;
    long position = 0;
    long total = 0;
    bool running = false;
};
const Progress& CurrentProgress();

class PcbEditor {
public:
    PcbEditor() = default;
    ~PcbEditor();
    PcbEditor(const PcbEditor&) = delete;
    PcbEditor& operator=(const PcbEditor&) = delete;

    // Loads the editor library; false with a message on standard error.
    bool Load();
    // Reads the board and makes it the current board; false with the
    // editor's message on standard error.
    bool LoadBoard(const std::string& path);
    // Writes the board read by LoadBoard; false with the editor's message,
    // or when no board was read.
    bool SaveBoard(const std::string& path);

    uint32_t Board() const { return board_; }

private:
    win::HMODULE library_ = 0;
    uint32_t board_ = 0;
    TTrvStub_LoadBoard load_ = nullptr;
    TTrvStub_SaveBoard save_ = nullptr;
    TTrvStub_SetProgressHook setProgressHook_ = nullptr;
};

}  // namespace host
