// What the framework tests share: the stand-in router loaded into the test
// process, modules of the test's own on it, and a recorder of boxes.
#pragma once

#include "addin/framework/RouterInterface.h"
#include "addin/framework/ServerModule.h"
#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Records every box and answers with the next scripted answer, else the
// box's default button.
class BoxRecorder {
public:
    BoxRecorder() {
        win::Stub_SetMessageBoxHandler([this](const win::MessageBoxInfo& i) {
            boxes.push_back(i);
            if (answers.empty()) return win::DefaultBoxAnswer(i.type);
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        win::Stub_SetMessageBeepHandler([this](win::UINT) { ++beeps; });
    }
    ~BoxRecorder() {
        win::Stub_SetMessageBoxHandler(nullptr);
        win::Stub_SetMessageBeepHandler(nullptr);
    }
    std::vector<win::MessageBoxInfo> boxes;
    std::vector<int> answers;
    int beeps = 0;
};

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
