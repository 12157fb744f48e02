// The stand-in's own interface for the host program and tests.
#include "host/pcbeditor/Editor.h"
#include "host/pcbeditor/EditorStub.h"

#include <algorithm>
#include <cstring>
#include <string>

using host::Editor;

namespace {

// Copies as much as fits, always terminated; the whole length is returned.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
    // A null buffer or a size of zero skips the copy, so a caller can ask for the length alone.
    // With "board" and size 4 the buffer gets "boa" and a terminator, and the result is 5; a
    // result not below size means the text was cut.
    if (buffer && size > 0) {
        size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    // The clamp keeps a huge length from turning negative, which callers could mistake for the -1
    // that stands for "not found".
    return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
}

}  // namespace

uint32_t TrvStub_LoadBoard(const char* path, char* error, int32_t errorSize) {
    std::string message;
    uint32_t h = 0;
    try {
        // If this throws, h keeps its 0, so a thrown error and a plain refusal reach the caller
        // the same way, with only the text differing.
        h = Editor::Get().LoadBoard(path ? path : "", message);
    } catch (const std::exception& e) {
        message = std::string(path ? path : "") + ": " + e.what();
    } catch (...) {
        message = "the board cannot be loaded";
    }
    // Success writes an empty string, so old text in the caller's buffer is cleared and anything
    // left in message is dropped.
    CopyOut(h ? std::string() : message, error, errorSize);
    return h;
}

int32_t TrvStub_SaveBoard(uint32_t board, const char* path, char* error, int32_t errorSize) {
    std::string message;
    bool ok = false;
    try {
        ok = Editor::Get().SaveBoard(board, path ? path : "", message);
    } catch (const std::exception& e) {
        message = std::string(path ? path : "") + ": " + e.what();
    } catch (...) {
        message = "the board cannot be saved";
    }
    CopyOut(ok ? std::string() : message, error, errorSize);
    return ok ? 1 : 0;
}

int32_t TrvStub_SetCurrentBoard(uint32_t board) { return Editor::Get().SetCurrentBoard(board) ? 1 : 0; }

int32_t TrvStub_CloseBoard(uint32_t board) {
    try {
        return Editor::Get().CloseBoard(board) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int32_t TrvStub_GetBoardFileName(uint32_t board, char* buffer, int32_t size) {
    const host::BoardData* b = Editor::Get().FindBoard(board);
    // -1 marks an unknown board; a known board with an empty file name gives 0.
    if (!b) return -1;
    return CopyOut(b->fileName, buffer, size);
}

void TrvStub_FailNextClassCreate(int32_t memberKind) {
    try {
        Editor::Get().FailNextClassCreate(memberKind);
    } catch (...) {
    }
}

void TrvStub_SetObjectIdHighBit(uint32_t object, int32_t on) {
    try {
        Editor::Get().SetIdHighBit(object, on != 0);
    } catch (...) {
    }
}

int32_t TrvStub_LogCount() { return static_cast<int32_t>(Editor::Get().LogEntries().size()); }

int32_t TrvStub_LogEntry(int32_t index, char* buffer, int32_t size) {
    const auto& log = Editor::Get().LogEntries();
    // Valid indexes run from 0 to the log count less one.
    if (index < 0 || static_cast<size_t>(index) >= log.size()) return -1;
    return CopyOut(log[index], buffer, size);
}

void TrvStub_ClearLog() { Editor::Get().ClearLog(); }

void TrvStub_SetLogging(int32_t on) { Editor::Get().SetLogging(on != 0); }

void TrvStub_SetProgressHook(TrvStub_ProgressHook hook, void* context) { Editor::Get().SetProgressHook(hook, context); }
