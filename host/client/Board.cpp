/*
 * Resolves the editor library's functions at run time and forwards board reads and writes to them,
 * handing failure texts to Diagnostic. Load has to succeed before LoadBoard, which calls through a
 * pointer that Load fills. The editor reports progress through a plain callback, so its state
 * lives in one file-wide gauge that CurrentProgress exposes.
 */
#include "host/client/Board.h"

#include "host/client/Output.h"

namespace host {

namespace {

Progress gauge;

// The host's progress indicator as a user sees it start, and where it stands.
void ShowProgress(void*, int32_t event, const char* caption, int32_t value) {
    switch (event) {
        case ProgressInit:
            Emit(ProgressLine(caption, 0, value));
            gauge = Progress{caption, 0, value, true};
            break;
        case ProgressUpdate:
        // Here the value is a step, not a position: after an init with 200, updates of 50 and 25
        // leave position at 75 of 200.
        case ProgressUpdateByNumber: gauge.position += value; break;
        case ProgressFinish: gauge.running = false; break;
        default: break;
    }
}

template <typename F>
F Bind(win::HMODULE lib, const char* name) {
    return reinterpret_cast<F>(win::GetProcAddress(lib, name));
}

}  // namespace

const Progress& CurrentProgress() { return gauge; }

PcbEditor::~PcbEditor() {
    // The hook function lives in the library, so it is cleared before the library is freed.
    if (setProgressHook_) setProgressHook_(nullptr, nullptr);
    if (library_) win::FreeLibrary(library_);
}

bool PcbEditor::Load() {
    library_ = win::LoadLibrary("TrvPcb.dll");
    if (library_) {
        load_ = Bind<TTrvStub_LoadBoard>(library_, "TrvStub_LoadBoard");
        save_ = Bind<TTrvStub_SaveBoard>(library_, "TrvStub_SaveBoard");
        setProgressHook_ = Bind<TTrvStub_SetProgressHook>(library_, "TrvStub_SetProgressHook");
    }
    if (!load_ || !save_ || !setProgressHook_) {
        Diagnostic("cannot load the PCB editor libTrvPcb.so");
        return false;
    }
    setProgressHook_(ShowProgress, nullptr);
    // The editor's log of calls is for tests; over a whole run it would only grow.
    if (auto setLogging = Bind<TTrvStub_SetLogging>(library_, "TrvStub_SetLogging")) setLogging(0);
    return true;
}

bool PcbEditor::LoadBoard(const std::string& path) {
    char error[1024] = {};
    board_ = load_(path.c_str(), error, sizeof error);
    // A handle of 0 means failure. It also replaces the handle of a board read earlier, so
    // SaveBoard then refuses.
    if (!board_) Diagnostic(error);
    return board_ != 0;
}

bool PcbEditor::SaveBoard(const std::string& path) {
    if (!board_) {
        Diagnostic("--save " + path + ": no board was given to save");
        return false;
    }
    char error[1024] = {};
    if (save_(board_, path.c_str(), error, sizeof error)) return true;
    Diagnostic(error);
    return false;
}

}  // namespace host
