// Message boxes and beeps recorded instead of shown, for every test binary
// that runs code which talks to the user.
#pragma once

#include "platform/winapi/WinApi.h"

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

}  // namespace testing_support
