// The router with the add-in's server module and the host modules "Client"
// and "Spread" of the test's own, which record the status texts and every
// process they are asked to run.
#pragma once

#include "tests/support/RouterSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class HostRecorder {
public:
    HostRecorder();
    ~HostRecorder();
    HostRecorder(const HostRecorder&) = delete;
    HostRecorder& operator=(const HostRecorder&) = delete;

    std::vector<std::string> processes;  // "Module:COMMAND params"
    std::vector<std::string> statuses;   // "N: text"

private:
    int32_t Record(const char* module, uint32_t message);
    static int32_t ClientCallback(uint32_t message);
    static int32_t SpreadCallback(uint32_t message);

    RouterSession router_;
    uint32_t client_ = 0;
    uint32_t spread_ = 0;
};

}  // namespace testing_support
