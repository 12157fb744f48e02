/*
 * Wraps the add-in's requests to the host and the router as plain functions. Simple ones go
 * through ToClient or SendRouterRequest and return the number or text answered; GetDocumentDetails
 * reads several fields out of the answered record. RunServerProcess instead builds its own
 * message: it splits the process name, finds or starts the server, and has SendProcess deliver the
 * command and copy the answer back.
 */
#include "addin/framework/HostRequests.h"

#include "addin/framework/LockedMessage.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/ServerModule.h"
#include "addin/framework/TextUtils.h"

namespace tarnvell {

namespace {

constexpr const char* HostModuleName = "Client";
// Room asked for LongData of a process record: parameters and answer.
constexpr int32_t ProcessRecordRoom = 65535;

// The Client handle is looked up for each request, so no stale handle is kept if the host module's
// registration changes.
int32_t ToClient(int32_t id, uint32_t window, std::string_view text, int32_t number) {
    return SendRouterRequest(id, GetClientModuleHandle(), window, text, number);
}

// What a process needs of the router; without it the run is silent.
bool RouterUsable() {
    auto callable = [](auto fn) { return RouterCallable(reinterpret_cast<const void*>(fn)); };
    return callable(RouterFunctions.CreateMessage) && callable(RouterFunctions.SendMessage) &&
           callable(RouterFunctions.GetModuleHandleFromModuleName);
}

// Delivers the command record; false when it cannot be made or locked.
bool SendProcess(uint32_t module, const std::string& command, std::string* text, size_t capacity, uint32_t window) {
    // The full room is asked for at once because the same block carries the parameters out and the
    // answer back.
    uint32_t h = Router_CreateMessage(ProcessRecordRoom, ServerModule->ModuleHandle, 0);
    if (h == 0) return false;
    {
        // The inner scope drops the lock before the message is sent; the record is locked again
        // afterwards to read the answer, as its address may not outlast an unlock.
        TLockedMessage m(h);
        if (!m) {
            Router_DestroyMessage(h);
            return false;
        }
        m->Destination.ModuleHandle = module;
        m->MessageID = sdk::RouterMsg_ExecuteCommand;
        m.SetShortData(UpperCaseStr(TrimStr(command)));
        m.SetLongData(text ? std::string_view(*text) : std::string_view());
        m->Destination.WindowHandle = window;
    }
    Router_SendMessage(h);
    {
        TLockedMessage m(h);
        // A capacity of 0 must be excluded here, since capacity - 1 would wrap to a huge value.
        // With capacity 255 at most 254 characters come back. If this second lock fails, text
        // keeps the parameters and the result is still true.
        if (m && text && capacity != 0) {
            std::string answer = m.LongData();
            if (answer.size() > capacity - 1) answer.resize(capacity - 1);
            *text = std::move(answer);
        }
    }
    Router_DestroyMessage(h);
    return true;
}

}  // namespace

uint32_t GetClientModuleHandle() { return Router_GetModuleHandleFromModuleName(HostModuleName); }

std::string GetDocumentName(uint32_t frameWindow) {
    return SendRouterRequestText(sdk::RouterMsg_ReturnDocumentName, GetClientModuleHandle(), frameWindow, "", 0);
}

void RebuildProjectHierarchy() { ToClient(sdk::RouterMsg_RebuildProjectHierarchy, 0, "", 0); }

void ActivateDocumentWindow(uint32_t hostWindow) { ToClient(sdk::RouterMsg_ActivateWindow, hostWindow, "", 0); }

void SetStatusBox(int32_t box, std::string_view text) { ToClient(sdk::RouterMsg_SetStatusBox, 0, text, box); }

int32_t GetDocumentCount() { return ToClient(sdk::RouterMsg_ReturnDocumentCount, 0, "", 0); }

bool GetDocumentDetails(int32_t index, std::string& name, uint32_t& hostWindow, uint32_t& serverWindow,
                        int32_t& level, int32_t& number, bool& flagged) {
    if (!ServerModule) return false;
    bool set = false;
    // The callback reads the answer while the record is at hand. If it is never called, or the
    // result is not 0, set stays false and the outputs are untouched.
    ServerModule->SendRequestRecord(sdk::RouterMsg_ReturnDocumentDetails, GetClientModuleHandle(), 0, "", index,
                                    [&](TLockedMessage& m, int32_t result) {
                                        // Unanswered, the record still holds the request.
                                        if (result != 0) return;
                                        name = m.ShortData();
                                        hostWindow = static_cast<uint32_t>(m->NumberData[0]);
                                        serverWindow = static_cast<uint32_t>(m->NumberData[1]);
                                        level = m->NumberData[2];
                                        number = m->NumberData[3];
                                        flagged = m->NumberData[4] != 0;
                                        set = true;
                                    });
    return set;
}

uint32_t GetDialogFont() { return static_cast<uint32_t>(ToClient(sdk::RouterMsg_GetDialogFontHandle, 0, "", 0)); }

// The module queries are addressed to the router itself, not to the Client module.
int32_t GetModuleCount() {
    return SendRouterRequest(sdk::RouterMsg_ReturnModuleCount, sdk::RouterAddress_Router, 0, "", 0);
}

std::string GetModuleNameByIndex(int32_t index) {
    return SendRouterRequestText(sdk::RouterMsg_ReturnModuleNameByIndex, sdk::RouterAddress_Router, 0, "", index);
}

int32_t GetModuleHandleByIndex(int32_t index) {
    return SendRouterRequest(sdk::RouterMsg_ReturnModuleHandleByIndex, sdk::RouterAddress_Router, 0, "", index);
}

bool RunServerProcess(std::string_view process, std::string* text, size_t capacity, uint32_t window) {
    if (!ServerModule || !RouterUsable()) return false;
    std::string full(process);
    // A bare "ZoomIn" becomes "Client:ZoomIn". Only the first colon splits, so "Srv:A:B" gives
    // server SRV and command "A:B".
    if (full.find(':') == std::string::npos) full = std::string(HostModuleName) + ":" + full;
    size_t colon = full.find(':');
    std::string server = UpperCaseStr(TrimStr(std::string_view(full).substr(0, colon)));
    std::string command = full.substr(colon + 1);

    uint32_t module = Router_GetModuleHandleFromModuleName(server.c_str());
    // The start request is itself a Client process, so this test ends the recursion after one
    // nested call: for CLIENT no start is tried.
    if (module == 0 && server != UpperCaseStr(HostModuleName)) {
        // The start text is a buffer of its own: the answer is written back into it.
        std::string start = "Action = start | Server = " + server;
        // True only means that the start request was delivered, so the handle is asked for again,
        // and a 0 still leads to the error box.
        if (RunServerProcess("Client:SetupQonServers", &start, 255, sdk::RouterAddress_Router))
            module = Router_GetModuleHandleFromModuleName(server.c_str());
    }
    if (module == 0) {
        ShowServerErrorMessage("Cannot run " + command + ". \rEither server has not been installed or\r" +
                               "insufficient resources to load server.");
        return false;
    }
    return SendProcess(module, command, text, capacity, window);
}

}  // namespace tarnvell
