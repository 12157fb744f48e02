// The stand-in message router's own interface beyond the eleven router
// functions: a trace of the traffic, for the host's --trace and for tests.
#pragma once

#include <cstdint>

extern "C" {
// Called before (phase 0) and after (phase 1, with the receiver's answer)
// each delivery of Router_SendMessage.
using TRouterTraceHook = void (*)(void* context, int phase, uint32_t message, int32_t result);
__attribute__((visibility("default"))) void RouterStub_SetTraceHook(TRouterTraceHook hook, void* context);
}
