// Requests that the add-in sends to the host and to the router. Each is
// answered before it returns; without a router or a server module it gives
// 0, an empty text or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

// The status-bar boxes that the add-in writes.
enum : int32_t {
    StatusBoxCoordinates = 1,
    StatusBoxProgress = 2,
    StatusBoxResults = 3,
    StatusBoxPrompt = 4,
};

// The router's handle of the host module "Client", asked anew each time.
uint32_t GetClientModuleHandle();

std::string GetDocumentName(uint32_t frameWindow);
void RebuildProjectHierarchy();
void ActivateDocumentWindow(uint32_t hostWindow);
// A new text replaces the box's content; an empty text clears it.
void SetStatusBox(int32_t box, std::string_view text);
int32_t GetDocumentCount();
// The details of the host document at index (from 0). The outputs are left as
// they were when no message can be made or the host does not answer; the
// result says whether they were set.
bool GetDocumentDetails(int32_t index, std::string& name, uint32_t& hostWindow, uint32_t& serverWindow,
                        int32_t& level, int32_t& number, bool& flagged);
// The host's dialog font, 0 for none.
uint32_t GetDialogFont();

int32_t GetModuleCount();
std::string GetModuleNameByIndex(int32_t index);
int32_t GetModuleHandleByIndex(int32_t index);

// Runs a process of a host module: "SERVER:Command", or a bare command of the
// host module "Client". text is the parameter string (nil for none); after
// the run it holds the answer, cut to capacity - 1 characters (capacity 0
// copies nothing back). A server that is not registered is started through
// the host first; when that fails a box names the command and the result is
// False. Without a usable router the result is False and nothing is shown.
// window goes to the record's destination window.
bool RunServerProcess(std::string_view process, std::string* text, size_t capacity, uint32_t window);

}  // namespace tarnvell
