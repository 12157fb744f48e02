#include "host/client/Host.h"

#include "host/router/Router.h"
#include "sdk/RouterMessage.h"

#include <cstdio>
#include <cstring>

namespace host {

namespace {

Host* TheHost = nullptr;

int32_t ClientCallback(uint32_t m) { return TheHost ? TheHost->HandleClient(m) : 6; }
int32_t PcbCallback(uint32_t m) { return TheHost ? TheHost->HandlePcb(m) : 6; }
int32_t SpreadCallback(uint32_t m) { return TheHost ? TheHost->HandleSpread(m) : 6; }

win::LRESULT MainWindowProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(h, msg, w, l);
}

template <typename F>
F Bind(win::HMODULE lib, const char* name) {
    return reinterpret_cast<F>(win::GetProcAddress(lib, name));
}

std::string ReadShort(const sdk::TRouterMessage& m) { return std::string(m.ShortData, strnlen(m.ShortData, 256)); }

}  // namespace

Host::Host(const Options& options) : options_(options) {
    TheHost = this;
    if (!options_.windowsFolder.empty()) win::Stub_SetWindowsDirectory(options_.windowsFolder);
}

Host::~Host() {
    UnloadAddIn();
    if (router_) {
        auto deregister = Bind<sdk::TRouter_DeRegisterModule>(router_, "Router_DeRegisterModule");
        for (uint32_t m : {clientModule_, pcbModule_, spreadModule_})
            if (m) deregister(m);
        win::FreeLibrary(router_);
    }
    if (frameWindow_) win::DestroyWindow(frameWindow_);
    if (mainWindow_) win::DestroyWindow(mainWindow_);
    TheHost = nullptr;
}

void Host::Event(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Host::OneLine(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            r += " / ";
        } else {
            r += c;
        }
    }
    return r;
}

bool Host::Start() {
    win::WNDCLASS cls;
    cls.lpfnWndProc = MainWindowProc;
    cls.lpszClassName = "TervanicMainWindow";
    win::RegisterClass(cls);
    cls.lpszClassName = "TervanicFrame";
    win::RegisterClass(cls);
    mainWindow_ = win::CreateWindowEx(0, "TervanicMainWindow", "Tervanic", win::WS_OVERLAPPED | win::WS_VISIBLE, 0, 0,
                                      1024, 768, 0, 0, nullptr);
    frameWindow_ = win::CreateWindowEx(0, "TervanicFrame", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 800, 600,
                                       mainWindow_, 0, nullptr);

    router_ = win::LoadLibrary("Dovrel32.DLL");
    if (!router_) {
        std::fprintf(stderr, "tervanic: cannot load the message router libDovrel32.so\n");
        return false;
    }
    Bind<sdk::TRouter_Initialize>(router_, "Router_Initialize")();
    Bind<sdk::TRouter_SetClientMainWindowHandle>(router_, "Router_SetClientMainWindowHandle")(mainWindow_);
    auto registerModule = Bind<sdk::TRouter_RegisterModule>(router_, "Router_RegisterModule");
    uint32_t instance = win::GetModuleHandle(nullptr);
    clientModule_ = registerModule("Client", ClientCallback, instance);
    pcbModule_ = registerModule("PCB", PcbCallback, instance);
    spreadModule_ = registerModule("Spread", SpreadCallback, instance);
    if (options_.trace) {
        auto setTrace = Bind<void (*)(TRouterTraceHook, void*)>(router_, "RouterStub_SetTraceHook");
        setTrace(
            [](void*, int phase, uint32_t message, int32_t result) {
                auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
                if (!m) return;
                if (phase == 0)
                    std::fprintf(stderr, "router: %d to module %u window %u \"%s\"\n", m->MessageID,
                                 m->Destination.ModuleHandle, m->Destination.WindowHandle, ReadShort(*m).c_str());
                else
                    std::fprintf(stderr, "router: %d answered %d\n", m->MessageID, result);
                win::GlobalUnlock(message);
            },
            nullptr);
    }
    return true;
}

bool Host::LoadAddIn() {
    addIn_ = win::LoadLibrary("TarnVell.dll");
    if (!addIn_) {
        std::fprintf(stderr, "tervanic: cannot load the add-in libTarnVell.so\n");
        return false;
    }
    return true;
}

void Host::UnloadAddIn() {
    if (addIn_) win::FreeLibrary(addIn_);
    addIn_ = 0;
}

int32_t Host::HandleClient(uint32_t message) {
    auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
    if (!m) return 3;
    int32_t result = 6;
    switch (m->MessageID) {
        case sdk::RouterMsg_SetStatusBox:
            Event("status " + std::to_string(m->NumberData[0]) + ": " + ReadShort(*m));
            result = 0;
            break;
        default:
            break;
    }
    win::GlobalUnlock(message);
    return result;
}

int32_t Host::HandlePcb(uint32_t) { return 6; }

int32_t Host::HandleSpread(uint32_t) { return 6; }

}  // namespace host
