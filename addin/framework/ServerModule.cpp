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

bool TServerModule::SendRequestRecord(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                      int32_t number, const TAnswerReader& read) const {
    uint32_t h = NewMessage();
    if (h == 0) return false;
    {
        TLockedMessage m(h);
        if (!m) {
            Router_DestroyMessage(h);
            return false;
        }
        m->MessageID = id;
        m->Destination.ModuleHandle = module;
        m->Destination.WindowHandle = window;
        m->NumberData[0] = number;
        m.SetShortData(text);
    }
    int32_t result = Router_SendMessage(h);
    bool answered = false;
    {
        // A block that cannot be locked again counts as no answer.
        TLockedMessage m(h);
        if (m) {
            read(m, result);
            answered = true;
        }
    }
    Router_DestroyMessage(h);
    return answered;
}

int32_t TServerModule::SendRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                   int32_t number) const {
    int32_t answer = 0;
    SendRequestRecord(id, module, window, text, number,
                      [&](TLockedMessage& m, int32_t) { answer = m->NumberData[0]; });
    return answer;
}

std::string TServerModule::SendRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                           int32_t number) const {
    std::string answer;
    SendRequestRecord(id, module, window, text, number, [&](TLockedMessage& m, int32_t) { answer = m.ShortData(); });
    return answer;
}

TServerWindow* TServerModule::FindWindowByHandle(uint32_t) const { return nullptr; }

void TServerModule::SetWindowDocumentLevel(TServerWindow*, int32_t) {}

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
