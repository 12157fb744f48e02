/*
 * Looks up the router's exports by name into one table of pointers and puts a guarded wrapper in
 * front of each. BindRouter has to run once RouterLibrary is set; until then the pointers are null
 * and the wrappers refuse. Each wrapper asks RouterCallable again on every call, so setting
 * RouterShutDown or unloading the library takes effect at once, without another binding.
 */
#include "addin/framework/RouterInterface.h"

namespace tarnvell {

win::HMODULE RouterLibrary = 0;
bool RouterShutDown = false;
TRouterFunctions RouterFunctions;

namespace {

template <typename F>
void Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(win::GetProcAddress(RouterLibrary, name));
}

}  // namespace

void BindRouter() {
    // Reset first, so that a second binding after the library has gone leaves no pointer into it.
    RouterFunctions = TRouterFunctions{};
    if (RouterLibrary == 0) return;
    auto& f = RouterFunctions;
    Bind(f.Initialize, "Router_Initialize");
    Bind(f.SendMessage, "Router_SendMessage");
    Bind(f.PostMessage, "Router_PostMessage");
    Bind(f.CreateMessage, "Router_CreateMessage");
    Bind(f.DestroyMessage, "Router_DestroyMessage");
    Bind(f.RegisterModule, "Router_RegisterModule");
    Bind(f.DeRegisterModule, "Router_DeRegisterModule");
    Bind(f.GetNextMessageFromQueue, "Router_GetNextMessageFromQueue");
    Bind(f.GetModuleHandleFromModuleName, "Router_GetModuleHandleFromModuleName");
    Bind(f.SetClientMainWindowHandle, "Router_SetClientMainWindowHandle");
    Bind(f.GetClientMainWindowHandle, "Router_GetClientMainWindowHandle");
}

// A router that is missing, unloaded or shut down makes every request, process and box silent.
bool RouterCallable(const void* function) {
    if (RouterShutDown || function == nullptr || RouterLibrary == 0) return false;
    char path[8];  // only whether the name can be read matters
    // GetModuleFileName gives 0 for a handle that is no longer a loaded module. A path that does
    // not fit the 8 bytes is cut but still gives a length above 0, so it counts as loaded.
    return win::GetModuleFileName(RouterLibrary, path, sizeof path) > 0;
}

// The argument is a member's name, so the pointer tested is the same one that the wrapper then
// calls.
#define TV_GUARD(fn) RouterCallable(reinterpret_cast<const void*>(RouterFunctions.fn))

void Router_Initialize() {
    if (TV_GUARD(Initialize)) RouterFunctions.Initialize();
}

uint32_t Router_RegisterModule(const char* name, sdk::TRouterCallback callback, uint32_t instance) {
    return TV_GUARD(RegisterModule) ? RouterFunctions.RegisterModule(name, callback, instance) : 0;
}

void Router_DeRegisterModule(uint32_t module) {
    if (TV_GUARD(DeRegisterModule)) RouterFunctions.DeRegisterModule(module);
}

uint32_t Router_CreateMessage(int32_t longDataRoom, uint32_t sourceModule, int32_t reserved) {
    return TV_GUARD(CreateMessage) ? RouterFunctions.CreateMessage(longDataRoom, sourceModule, reserved) : 0;
}

int32_t Router_SendMessage(uint32_t message) {
    // The module's own handlers also return 6 for messages they leave alone, so a missing router
    // looks like a message that nobody took.
    return TV_GUARD(SendMessage) ? RouterFunctions.SendMessage(message) : 6;
}

int32_t Router_PostMessage(uint32_t message) {
    return TV_GUARD(PostMessage) ? RouterFunctions.PostMessage(message) : 6;
}

int32_t Router_DestroyMessage(uint32_t message) {
    return TV_GUARD(DestroyMessage) ? RouterFunctions.DestroyMessage(message) : 0;
}

uint32_t Router_GetNextMessageFromQueue(uint32_t module) {
    return TV_GUARD(GetNextMessageFromQueue) ? RouterFunctions.GetNextMessageFromQueue(module) : 0;
}

uint32_t Router_GetModuleHandleFromModuleName(const char* name) {
    return TV_GUARD(GetModuleHandleFromModuleName) ? RouterFunctions.GetModuleHandleFromModuleName(name) : 0;
}

void Router_SetClientMainWindowHandle(uint32_t window) {
    if (TV_GUARD(SetClientMainWindowHandle)) RouterFunctions.SetClientMainWindowHandle(window);
}

uint32_t Router_GetClientMainWindowHandle() {
    return TV_GUARD(GetClientMainWindowHandle) ? RouterFunctions.GetClientMainWindowHandle() : 0;
}

#undef TV_GUARD

}  // namespace tarnvell
