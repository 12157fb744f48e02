// The stand-in PCB editor's own interface, for the host program and for
// tests: boards loaded from and saved to board files, the current board, a
// failure to provoke, the log of the calls that change or report something,
// and a hook that sees the progress indicator.
#pragma once

#include <cstdint>

#define TRVPCB_EXPORT __attribute__((visibility("default")))

extern "C" {

// event: 0 start (caption, total), 1 one step (value 1), 2 steps (value n),
// 3 finish.
using TrvStub_ProgressHook = void (*)(void* context, int32_t event, const char* caption, int32_t value);

// Reads a board file and makes it the current board: its handle, or 0 with
// the reason ("FILE:LINE: what was expected") in error.
TRVPCB_EXPORT uint32_t TrvStub_LoadBoard(const char* path, char* error, int32_t errorSize);
// 1 when written, 0 with the reason.
TRVPCB_EXPORT int32_t TrvStub_SaveBoard(uint32_t board, const char* path, char* error, int32_t errorSize);
TRVPCB_EXPORT int32_t TrvStub_SetCurrentBoard(uint32_t board);
// Retires the board and every handle of it.
TRVPCB_EXPORT int32_t TrvStub_CloseBoard(uint32_t board);
// The file name the board reports; its length, or -1 for no such board.
TRVPCB_EXPORT int32_t TrvStub_GetBoardFileName(uint32_t board, char* buffer, int32_t size);
// The next class creation of that member kind gives 0.
TRVPCB_EXPORT void TrvStub_FailNextClassCreate(int32_t memberKind);
// The object's kind code is reported with bit 7 set.
TRVPCB_EXPORT void TrvStub_SetObjectIdHighBit(uint32_t object, int32_t on);
TRVPCB_EXPORT int32_t TrvStub_LogCount();
// Entry index of the log; its length, or -1 for no such entry.
TRVPCB_EXPORT int32_t TrvStub_LogEntry(int32_t index, char* buffer, int32_t size);
TRVPCB_EXPORT void TrvStub_ClearLog();
// On (the default) or off: the log of calls that the entries read.
TRVPCB_EXPORT void TrvStub_SetLogging(int32_t on);
TRVPCB_EXPORT void TrvStub_SetProgressHook(TrvStub_ProgressHook hook, void* context);

}  // extern "C"

namespace host {

enum : int32_t { ProgressInit = 0, ProgressUpdate = 1, ProgressUpdateByNumber = 2, ProgressFinish = 3 };

// Types for binding the interface by name.
using TTrvStub_LoadBoard = decltype(&TrvStub_LoadBoard);
using TTrvStub_SaveBoard = decltype(&TrvStub_SaveBoard);
using TTrvStub_SetCurrentBoard = decltype(&TrvStub_SetCurrentBoard);
using TTrvStub_CloseBoard = decltype(&TrvStub_CloseBoard);
using TTrvStub_GetBoardFileName = decltype(&TrvStub_GetBoardFileName);
using TTrvStub_FailNextClassCreate = decltype(&TrvStub_FailNextClassCreate);
using TTrvStub_SetObjectIdHighBit = decltype(&TrvStub_SetObjectIdHighBit);
using TTrvStub_LogCount = decltype(&TrvStub_LogCount);
using TTrvStub_LogEntry = decltype(&TrvStub_LogEntry);
using TTrvStub_ClearLog = decltype(&TrvStub_ClearLog);
using TTrvStub_SetLogging = decltype(&TrvStub_SetLogging);
using TTrvStub_SetProgressHook = decltype(&TrvStub_SetProgressHook);

}  // namespace host
