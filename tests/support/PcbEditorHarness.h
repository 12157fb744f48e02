// The stand-in PCB editor loaded into the test process as the host loads
// it, before the add-in binds it, with the editor's own interface bound by
// name.
#pragma once

#include "addin/board/PcbInterface.h"
#include "host/pcbeditor/EditorStub.h"
#include "platform/winapi/WinApi.h"

#include <cstddef>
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
    // The board in the written form, as the editor saves it.
    std::string Save(uint32_t board) const;
    void SetCurrent(uint32_t board) const { setCurrent_(board); }
    void Close(uint32_t board) const { close_(board); }
    // The next class creation of that member kind fails.
    void FailNextClassCreate(int32_t memberKind) const { failNextClassCreate_(memberKind); }

    win::HMODULE module = 0;

private:
    std::vector<uint32_t> boards_;
    host::TTrvStub_LoadBoard load_ = nullptr;
    host::TTrvStub_CloseBoard close_ = nullptr;
    host::TTrvStub_LogCount logCount_ = nullptr;
    host::TTrvStub_LogEntry logEntry_ = nullptr;
    host::TTrvStub_ClearLog clearLog_ = nullptr;
    host::TTrvStub_SaveBoard save_ = nullptr;
    host::TTrvStub_SetCurrentBoard setCurrent_ = nullptr;
    host::TTrvStub_FailNextClassCreate failNextClassCreate_ = nullptr;
};

std::string ExamplePath(const std::string& name);
// A board of tests/board/boards/.
std::string FixturePath(const std::string& name);
std::string ReadTextFile(const std::string& path);
// A file of the test binary's own in the temporary folder, with the text;
// its path. The file is removed when the test binary ends.
std::string WriteTempFile(const std::string& name, const std::string& text);

// One function slot of the add-in's binding replaced for the test's scope,
// so a test can stand in for the editor where the stand-in cannot show a
// case (a length byte beyond its field, a rule the board cannot hold).
class SlotOverride {
public:
    template <typename Fn>
    SlotOverride(sdk::TPcbApiFunction slot, Fn fn)
        : slot_(slot), saved_(tarnvell::PcbApiSlots[slot]) {
        tarnvell::PcbApiSlots[slot] = reinterpret_cast<void*>(fn);
    }
    // The function missing from the editor.
    SlotOverride(sdk::TPcbApiFunction slot, std::nullptr_t) : slot_(slot), saved_(tarnvell::PcbApiSlots[slot]) {
        tarnvell::PcbApiSlots[slot] = nullptr;
    }
    ~SlotOverride() { tarnvell::PcbApiSlots[slot_] = saved_; }
    SlotOverride(const SlotOverride&) = delete;
    SlotOverride& operator=(const SlotOverride&) = delete;

private:
    sdk::TPcbApiFunction slot_;
    void* saved_;
};

}  // namespace testing_support
