// What the framework tests share: the stand-in router loaded into the test
// process and modules of the test's own on it; boxes are recorded by the
// shared BoxRecorder.
#pragma once

#include "addin/framework/RouterInterface.h"
#include "addin/CompositionRoot.h"
#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"
#include "tests/support/BoxRecorder.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A module registered with the router whose messages go to a function.
class FakeModule {
public:
    using Handler = std::function<int32_t(uint32_t message, sdk::TRouterMessage& record)>;
    FakeModule(const char* name, Handler handler);
    ~FakeModule();
    uint32_t handle = 0;
    Handler handler;
};

// The host's main window: records the messages it gets and answers the key
// query (WM_USER+102) with keyQueryAnswer. Registered with the router as the
// host's main window for its lifetime.
class HostMainWindow {
public:
    HostMainWindow();
    ~HostMainWindow();
    HostMainWindow(const HostMainWindow&) = delete;
    HostMainWindow& operator=(const HostMainWindow&) = delete;
    struct Message {
        win::UINT msg;
        win::WPARAM w;
        win::LPARAM l;
    };
    win::HWND handle = 0;
    win::LRESULT keyQueryAnswer = 1;
    std::vector<Message> received;
};

// The host module "Client" as the add-in's requests see it: it records the
// status texts and answers the document name and the dialog font.
class ClientModule {
public:
    ClientModule();
    struct Status {
        int32_t box;
        std::string text;
    };
    std::vector<Status> statuses;
    std::vector<uint32_t> documentNameWindows;  // the frame of each name request
    std::string documentName = "board.pcb";
    uint32_t dialogFont = 0;
    FakeModule module;
};

// The router loaded and bound, as the server module would find it.
win::HMODULE LoadRouter();
// Back to the state before any router: unbound, not shut down.
void ForgetRouter();

}  // namespace testing_support
