// The router and host modules that the framework tests run against.
#include "Harness.h"

#include <cstdio>
#include <cstring>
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
    // A destination without a fake gives 6, the same result ClientModule returns for a message it
    // does not handle.
    int32_t r = it == Modules().end() ? 6 : it->second->handler(message, *m);
    // The lock is held until the handler returns, because the handler works on the record by
    // reference. Handlers may lock the same message again, since global locks are counted.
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
    // GetModuleHandle adds no reference, so this gives back the one taken by LoadLibrary in the
    // constructor.
    win::FreeLibrary(lib);
}

namespace {

HostMainWindow*& CurrentMainWindow() {
    static HostMainWindow* w = nullptr;
    return w;
}

win::LRESULT MainWindowProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    HostMainWindow* host = CurrentMainWindow();
    if (host && h == host->handle && msg >= win::WM_USER) {
        host->received.push_back({msg, w, l});
        return msg == win::WM_USER + 102 ? host->keyQueryAnswer : 0;
    }
    return win::DefWindowProc(h, msg, w, l);
}

}  // namespace

HostMainWindow::HostMainWindow() {
    win::WNDCLASS cls;
    cls.lpfnWndProc = MainWindowProc;
    cls.lpszClassName = "TestHostMainWindow";
    win::RegisterClass(cls);
    handle = win::CreateWindowEx(0, "TestHostMainWindow", "Host", win::WS_VISIBLE, 0, 0, 1024, 768, 0, 0, nullptr);
    // Set only after the window exists, so messages sent during creation go to the default
    // procedure and are not recorded.
    CurrentMainWindow() = this;
    tarnvell::Router_SetClientMainWindowHandle(handle);
}

HostMainWindow::~HostMainWindow() {
    tarnvell::Router_SetClientMainWindowHandle(0);
    // Cleared before the window is destroyed, so messages sent during destruction no longer reach
    // this object.
    CurrentMainWindow() = nullptr;
    win::DestroyWindow(handle);
}

// The handler uses the other fields through this. As module is declared last, it registers after
// they are built and deregisters before they are destroyed.
ClientModule::ClientModule()
    : module("Client", [this](uint32_t, sdk::TRouterMessage& m) -> int32_t {
          switch (m.MessageID) {
              case sdk::RouterMsg_SetStatusBox: {
                  int32_t box = m.NumberData[0];
                  // The limit of 256 stops the read if the text fills the field without a closing
                  // zero.
                  statuses.push_back({box, std::string(m.ShortData, strnlen(m.ShortData, 256))});
                  return 0;
              }
              case sdk::RouterMsg_ReturnDocumentName: {
                  uint32_t frame = m.Destination.WindowHandle;
                  documentNameWindows.push_back(frame);
                  std::snprintf(m.ShortData, sizeof m.ShortData, "%s", documentName.c_str());
                  return 0;
              }
              case sdk::RouterMsg_GetDialogFontHandle:
                  m.NumberData[0] = static_cast<int32_t>(dialogFont);
                  return 0;
              default:
                  return 6;
          }
      }) {}

win::HMODULE LoadRouter() {
    tarnvell::RouterShutDown = false;
    tarnvell::RouterLibrary = win::LoadLibrary("Dovrel32.DLL");
    tarnvell::BindRouter();
    return tarnvell::RouterLibrary;
}

// Drops the library handle without freeing it, so a caller that owns a reference must call
// FreeLibrary first.
void ForgetRouter() {
    tarnvell::RouterLibrary = 0;
    tarnvell::RouterShutDown = false;
    tarnvell::BindRouter();
}

}  // namespace testing_support
