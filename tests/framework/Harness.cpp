#include "Harness.h"

#include <map>

namespace testing_support {

namespace {

std::map<uint32_t, FakeModule*>& Modules() {
    static std::map<uint32_t, FakeModule*> m;
    return m;
}

// The router passes only the message; the destination says which fake it is.
int32_t Dispatch(uint32_t message) {
    auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
    if (!m) return 3;
    uint32_t dest = m->Destination.ModuleHandle;  // a packed field: copy before use
    auto it = Modules().find(dest);
    int32_t r = it == Modules().end() ? 6 : it->second->handler(message, *m);
    win::GlobalUnlock(message);
    return r;
}

}  // namespace

FakeModule::FakeModule(const char* name, Handler h) : handler(std::move(h)) {
    auto reg = reinterpret_cast<sdk::TRouter_RegisterModule>(
        win::GetProcAddress(win::LoadLibrary("Dovrel32.DLL"), "Router_RegisterModule"));
    handle = reg(name, Dispatch, 0);
    Modules()[handle] = this;
}

FakeModule::~FakeModule() {
    win::HMODULE lib = win::GetModuleHandle("Dovrel32.DLL");
    auto dereg = reinterpret_cast<sdk::TRouter_DeRegisterModule>(win::GetProcAddress(lib, "Router_DeRegisterModule"));
    if (dereg) dereg(handle);
    Modules().erase(handle);
    win::FreeLibrary(lib);
}

win::HMODULE LoadRouter() {
    tarnvell::RouterShutDown = false;
    tarnvell::RouterLibrary = win::LoadLibrary("Dovrel32.DLL");
    tarnvell::BindRouter();
    return tarnvell::RouterLibrary;
}

void ForgetRouter() {
    tarnvell::RouterLibrary = 0;
    tarnvell::RouterShutDown = false;
    tarnvell::BindRouter();
}

}  // namespace testing_support
