// The stand-in router loaded and bound, and the add-in's server module
// started on it, for tests that register host modules of their own; undone
// in the reverse order.
#pragma once

#include "addin/framework/RouterInterface.h"
#include "addin/CompositionRoot.h"
#include "platform/winapi/WinApi.h"

#include <memory>

namespace testing_support {

class RouterSession {
public:
    RouterSession() {
        tarnvell::RouterShutDown = false;
        tarnvell::RouterLibrary = win::LoadLibrary("Dovrel32.DLL");
        tarnvell::BindRouter();
        server_ = std::make_unique<tarnvell::TZibboSrvServerModule>();
        server_->Start();
    }
    ~RouterSession() {
        server_.reset();
        win::FreeLibrary(tarnvell::RouterLibrary);
        tarnvell::RouterLibrary = 0;
        tarnvell::BindRouter();
    }
    RouterSession(const RouterSession&) = delete;
    RouterSession& operator=(const RouterSession&) = delete;

private:
    std::unique_ptr<tarnvell::TZibboSrvServerModule> server_;
};

}  // namespace testing_support
