// The recording host module of the analysis tests.
#include "HostRecorder.h"

#include "addin/framework/LockedMessage.h"
#include "addin/framework/RouterInterface.h"

namespace testing_support {

namespace {
// Catches what the add-in sends to the host by registering two modules whose callbacks store each
// message as text. The callbacks are static and receive only a message number, so this pointer
// leads them to the recorder. It is set before the modules are registered and cleared after they
// are removed, which allows one recorder at a time.
HostRecorder* Current = nullptr;
}

HostRecorder::HostRecorder() {
    Current = this;
    client_ = tarnvell::Router_RegisterModule("Client", ClientCallback, 0);
    spread_ = tarnvell::Router_RegisterModule("Spread", SpreadCallback, 0);
}

HostRecorder::~HostRecorder() {
    tarnvell::Router_DeRegisterModule(spread_);
    tarnvell::Router_DeRegisterModule(client_);
    Current = nullptr;
}

int32_t HostRecorder::ClientCallback(uint32_t message) { return Current ? Current->Record("Client", message) : 6; }
int32_t HostRecorder::SpreadCallback(uint32_t message) { return Current ? Current->Record("Spread", message) : 6; }

int32_t HostRecorder::Record(const char* module, uint32_t message) {
    tarnvell::TLockedMessage m(message);
    if (!m) return 3;
    // Status texts are kept without the module's name; only processes carry it.
    if (m->MessageID == sdk::RouterMsg_SetStatusBox) {
        statuses.push_back(std::to_string(m->NumberData[0]) + ": " + m.ShortData());
        return 0;
    }
    if (m->MessageID != sdk::RouterMsg_ExecuteCommand) return 6;
    processes.push_back(std::string(module) + ":" + m.ShortData() + " " + m.LongData());
    return 0;
}

}  // namespace testing_support
