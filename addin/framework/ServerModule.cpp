#include "addin/framework/ServerModule.h"

#include "addin/framework/HostRequests.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/RouterMessage.h"
#include "addin/framework/TextUtils.h"
#include "platform/winapi/WinApi.h"

#include <cstdio>

namespace tarnvell {

TServerModule* ServerModule = nullptr;

void TServerModule::Start() {
    RouterLibrary = win::GetModuleHandle("Dovrel32.DLL");
    if (RouterLibrary == 0) {
        RouterLibrary = win::LoadLibrary("Dovrel32.DLL");
        if (RouterLibrary <= 32) RouterLibrary = 0;
    }
    BindRouter();
    Router_Initialize();
    ModuleHandle = 0;
    ServerModule = this;
    RegisterWithRouter();
}

TServerModule::~TServerModule() {
    DeRegisterFromRouter();
    if (ServerModule == this) ServerModule = nullptr;
}

void TServerModule::RegisterWithRouter() {
    std::string name = GetModuleName();
    if (ModuleHandle != 0) return;
    ModuleHandle = Router_RegisterModule(name.c_str(), RouterCallback,
                                         win::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&RouterCallback)));
    // Diagnostic listing of the router's modules; nothing else reads it.
    int32_t count = GetModuleCount();
    for (int32_t i = 0; i < count; ++i)
        std::fprintf(stderr, "Module %d Handle:%d Name:%s\n", i, GetModuleHandleByIndex(i),
                     GetModuleNameByIndex(i).c_str());
}

void TServerModule::DeRegisterFromRouter() {
    Router_DeRegisterModule(ModuleHandle);
}

int32_t TServerModule::HandleRouterMessage(uint32_t) { return 6; }

uint32_t TServerModule::NewMessage() const { return Router_CreateMessage(0, ModuleHandle, 0); }

namespace {

// Builds, sends and reads back one request; the answer reader sees the
// record after the receiver has answered into it.
template <typename Read>
bool Request(const TServerModule& module, int32_t id, uint32_t dest, uint32_t window, std::string_view text,
             int32_t number, Read read) {
    uint32_t h = module.NewMessage();
    if (h == 0) return false;
    {
        TLockedMessage m(h);
        if (!m) {
            Router_DestroyMessage(h);
            return false;
        }
        m->MessageID = id;
        m->Destination.ModuleHandle = dest;
        m->Destination.WindowHandle = window;
        m->NumberData[0] = number;
        m.SetShortData(text);
    }
    Router_SendMessage(h);
    bool answered = false;
    {
        TLockedMessage m(h);
        if (m) {
            read(m);
            answered = true;
        }
    }
    Router_DestroyMessage(h);
    return answered;
}

}  // namespace

int32_t TServerModule::SendRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                   int32_t number) const {
    int32_t answer = 0;
    Request(*this, id, module, window, text, number, [&](TLockedMessage& m) { answer = m->NumberData[0]; });
    return answer;
}

std::string TServerModule::SendRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                           int32_t number) const {
    std::string answer;
    Request(*this, id, module, window, text, number, [&](TLockedMessage& m) { answer = m.ShortData(); });
    return answer;
}

int32_t RouterCallback(uint32_t message) {
    // No exception may cross into the router.
    try {
        return ServerModule ? ServerModule->HandleRouterMessage(message) : 6;
    } catch (...) {
        return 6;
    }
}

void InitServerModule() {
    auto* module = new TZibboSrvServerModule;
    module->Start();
}

void DoneServerModule() {
    delete ServerModule;
    ServerModule = nullptr;
}

}  // namespace tarnvell
