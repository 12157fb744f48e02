// The host's message router: modules registered by name, message records in
// global-memory blocks, synchronous delivery to the receiver's callback.
#include "host/router/Router.h"

#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#define ROUTER_API extern "C" __attribute__((visibility("default")))

namespace {

struct Module {
    uint32_t handle;
    std::string name;
    sdk::TRouterCallback callback;
    uint32_t instance;
    std::string codePath;  // the object that holds the callback
};

struct State {
    std::vector<Module> modules;  // in registration order
    // Handles count up from 0x100 and are not given back on removal, so a stale handle does not
    // reach a module registered soon after.
    uint32_t nextHandle = 0x100;
    uint32_t mainWindow = 0;
    // Holds handles only, oldest first; the message blocks themselves are not copied.
    std::deque<uint32_t> posted;
    TRouterTraceHook trace = nullptr;
    void* traceContext = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Only ASCII letters are folded, so "Pcb" matches "PCB" whatever the locale. b must not be null.
bool SameModuleName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

std::string CodePath(const void* fn) {
    Dl_info info{};
    return dladdr(fn, &info) && info.dli_fname ? info.dli_fname : "";
}

// A callback whose library has been unloaded is never called: its module is
// dropped instead.
Module* LiveModule(uint32_t handle) {
    auto& mods = S().modules;
    auto it = std::find_if(mods.begin(), mods.end(), [&](const Module& m) { return m.handle == handle; });
    if (it == mods.end()) return nullptr;
    // The path was recorded at registration. Once the library is gone, the address resolves to
    // nothing or to some other object, and the paths differ.
    if (CodePath(reinterpret_cast<const void*>(it->callback)) != it->codePath) {
        mods.erase(it);
        return nullptr;
    }
    // This points into the vector, so it holds only until a module is added or removed.
    return &*it;
}

void CopyText(char* dst, size_t room, const std::string& text) {
    // room must be at least 1, or the subtraction wraps around and the copy runs unbounded.
    size_t n = std::min(text.size(), room - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

// The router's own answers to the requests addressed to it.
int32_t AnswerForRouter(sdk::TRouterMessage* m) {
    const auto& mods = S().modules;
    // Read up front because the answers for count and handle overwrite this same field. The count
    // request ignores the index.
    int32_t index = m->NumberData[0];
    bool valid = index >= 0 && static_cast<size_t>(index) < mods.size();
    switch (m->MessageID) {
        case sdk::RouterMsg_ReturnModuleCount:
            m->NumberData[0] = static_cast<int32_t>(mods.size());
            return 0;
        case sdk::RouterMsg_ReturnModuleNameByIndex:
            CopyText(m->ShortData, sizeof m->ShortData, valid ? mods[static_cast<size_t>(index)].name : "");
            return valid ? 0 : 6;
        case sdk::RouterMsg_ReturnModuleHandleByIndex:
            m->NumberData[0] = valid ? static_cast<int32_t>(mods[static_cast<size_t>(index)].handle) : 0;
            return valid ? 0 : 6;
        default:
            return 6;
    }
}

// Returns 3 if the block cannot be locked, 6 if no live module has the destination handle, and
// otherwise whatever the router's answer or the callback returns.
int32_t Deliver(uint32_t message) {
    auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
    if (!m) return 3;
    uint32_t dest = m->Destination.ModuleHandle;
    if (dest == sdk::RouterAddress_Router) {
        int32_t r = AnswerForRouter(m);
        win::GlobalUnlock(message);
        return r;
    }
    // The destination is already copied out, so the lock is released before the callback runs; m
    // must not be used from here on.
    win::GlobalUnlock(message);
    Module* mod = LiveModule(dest);
    if (!mod) return 6;
    // Copy: the callback may register or deregister modules.
    sdk::TRouterCallback cb = mod->callback;
    return cb(message);
}

}  // namespace

ROUTER_API void Router_Initialize() {}

ROUTER_API int32_t Router_SendMessage(uint32_t message) {
    // Checked before tracing and delivery, so that reading the fixed fields stays inside the block
    // and a short block never reaches the trace hook.
    if (win::GlobalSize(message) < sizeof(sdk::TRouterMessage)) return 6;
    if (S().trace) S().trace(S().traceContext, 0, message, 0);
    int32_t r = Deliver(message);
    // The hook is looked up again because the callback may have changed or cleared it. Phase 0
    // comes before delivery, phase 1 after it with the result.
    if (S().trace) S().trace(S().traceContext, 1, message, r);
    return r;
}

ROUTER_API int32_t Router_PostMessage(uint32_t message) {
    if (win::GlobalSize(message) < sizeof(sdk::TRouterMessage)) return 6;
    // The block must stay allocated until the receiver fetches it. Posting the same handle twice
    // queues it twice.
    S().posted.push_back(message);
    return 0;
}

// The first number is the room the caller wants for LongData.
ROUTER_API uint32_t Router_CreateMessage(int32_t longDataRoom, uint32_t sourceModule, int32_t) {
    // Requests below 2, negative ones included, become 2, so the conversion to size_t cannot
    // produce a huge size.
    size_t room = static_cast<size_t>(std::max<int32_t>(longDataRoom, 2));
    size_t size = sdk::RouterMessageFixedSize + room;
    // GHND gives zeroed memory, so every field not set below starts at zero.
    uint32_t h = win::GlobalAlloc(win::GHND, size);
    auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(h));
    if (!m) {
        win::GlobalFree(h);
        return 0;
    }
    m->Size = static_cast<int32_t>(size);
    m->Source.ModuleHandle = sourceModule;
    CopyText(m->Source.MachineName, sizeof m->Source.MachineName, "LOCALHOST");
    win::GlobalUnlock(h);
    return h;
}

ROUTER_API int32_t Router_DestroyMessage(uint32_t message) {
    auto& q = S().posted;
    // All queued copies go before the block is freed, or a later queue scan would lock a dead
    // handle.
    q.erase(std::remove(q.begin(), q.end(), message), q.end());
    // GlobalFree returns 0 on success, which becomes 1 here.
    return win::GlobalFree(message) == 0 ? 1 : 0;
}

ROUTER_API uint32_t Router_RegisterModule(const char* name, sdk::TRouterCallback callback, uint32_t instance) {
    if (!name || !*name || !callback) return 0;
    // Names are not checked for duplicates; a lookup by name finds the earliest live registration.
    Module m{S().nextHandle++, name, callback, instance, CodePath(reinterpret_cast<const void*>(callback))};
    S().modules.push_back(m);
    return m.handle;
}

ROUTER_API void Router_DeRegisterModule(uint32_t module) {
    auto& mods = S().modules;
    // An unknown handle changes nothing. Messages already posted to the module stay in the queue.
    mods.erase(std::remove_if(mods.begin(), mods.end(), [&](const Module& m) { return m.handle == module; }),
               mods.end());
}

// Takes the oldest message for this module and passes over those for others, which keep their
// order. 0 means none is waiting.
ROUTER_API uint32_t Router_GetNextMessageFromQueue(uint32_t module) {
    auto& q = S().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
        auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(*it));
        bool mine = m && m->Destination.ModuleHandle == module;
        if (m) win::GlobalUnlock(*it);
        if (mine) {
            // Saved first, since erase invalidates the iterator.
            uint32_t h = *it;
            q.erase(it);
            return h;
        }
    }
    return 0;
}

ROUTER_API uint32_t Router_GetModuleHandleFromModuleName(const char* name) {
    if (!name) return 0;
    for (size_t i = 0; i < S().modules.size(); ++i) {
        if (!SameModuleName(S().modules[i].name, name)) continue;
        // Copied out before LiveModule, which may erase this very entry.
        uint32_t h = S().modules[i].handle;
        if (LiveModule(h)) return h;
        // At index 0 the unsigned value wraps, and the loop's increment brings it back to 0.
        --i;  // dropped: look on from the same place
    }
    return 0;
}

ROUTER_API void Router_SetClientMainWindowHandle(uint32_t window) { S().mainWindow = window; }

ROUTER_API uint32_t Router_GetClientMainWindowHandle() { return S().mainWindow; }

ROUTER_API void RouterStub_SetTraceHook(TRouterTraceHook hook, void* context) {
    // A null hook turns tracing off.
    S().trace = hook;
    S().traceContext = context;
}
