// The add-in's binding of the host's message router: the functions are found
// by name at run time and called only through guarded wrappers, which give a
// neutral result when the router is missing, unloaded or shut down.
#pragma once

#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"

#include <cstdint>

namespace tarnvell {

extern win::HMODULE RouterLibrary;  // 0 until the server module finds or loads it
extern bool RouterShutDown;         // set for good by the emergency shut-down

struct TRouterFunctions {
    sdk::TRouter_Initialize Initialize = nullptr;
    sdk::TRouter_SendMessage SendMessage = nullptr;
    sdk::TRouter_PostMessage PostMessage = nullptr;
    sdk::TRouter_CreateMessage CreateMessage = nullptr;
    sdk::TRouter_DestroyMessage DestroyMessage = nullptr;
    sdk::TRouter_RegisterModule RegisterModule = nullptr;
    sdk::TRouter_DeRegisterModule DeRegisterModule = nullptr;
    sdk::TRouter_GetNextMessageFromQueue GetNextMessageFromQueue = nullptr;
    sdk::TRouter_GetModuleHandleFromModuleName GetModuleHandleFromModuleName = nullptr;
    sdk::TRouter_SetClientMainWindowHandle SetClientMainWindowHandle = nullptr;
    sdk::TRouter_GetClientMainWindowHandle GetClientMainWindowHandle = nullptr;
};
extern TRouterFunctions RouterFunctions;

// Clears every pointer, then binds by name what RouterLibrary offers.
void BindRouter();

// True when a call of the bound function may go through.
bool RouterCallable(const void* function);

void Router_Initialize();
uint32_t Router_RegisterModule(const char* name, sdk::TRouterCallback callback, uint32_t instance);
void Router_DeRegisterModule(uint32_t module);
uint32_t Router_CreateMessage(int32_t longDataRoom, uint32_t sourceModule, int32_t reserved);
int32_t Router_SendMessage(uint32_t message);
int32_t Router_PostMessage(uint32_t message);
int32_t Router_DestroyMessage(uint32_t message);
uint32_t Router_GetNextMessageFromQueue(uint32_t module);
uint32_t Router_GetModuleHandleFromModuleName(const char* name);
void Router_SetClientMainWindowHandle(uint32_t window);
uint32_t Router_GetClientMainWindowHandle();

}  // namespace tarnvell
