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

// The router loaded and bound, as the server module would find it.
win::HMODULE LoadRouter();
// Back to the state before any router: unbound, not shut down.
void ForgetRouter();

}  // namespace testing_support
