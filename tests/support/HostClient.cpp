// The host's "Client" module of the tests that exchange boards with the host.
#include "tests/support/HostClient.h"

#include "addin/framework/HostRequests.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/RouterInterface.h"

namespace testing_support {

namespace {

// Registers a module named "Client" with the router and answers its messages from lists that the
// test fills or reads. The router calls a plain function that carries no object, so Current leads
// it to the live HostClient; only one may exist at a time. Status texts and activated windows are
// appended to their lists, and the document queries are answered from documents.
HostClient* Current = nullptr;

int32_t Callback(uint32_t message) { return Current ? Current->Handle(message) : 6; }

}  // namespace

HostClient::HostClient() {
    // Set before registering and cleared only after deregistering, so a message that arrives
    // during either still finds its object.
    Current = this;
    module_ = tarnvell::Router_RegisterModule("Client", Callback, 0);
}

HostClient::~HostClient() {
    tarnvell::Router_DeRegisterModule(module_);
    Current = nullptr;
}

std::vector<std::string> HostClient::ProgressTexts() const {
    std::vector<std::string> texts;
    for (const Status& s : statuses)
        if (s.box == tarnvell::StatusBoxProgress) texts.push_back(s.text);
    return texts;
}

int32_t HostClient::Handle(uint32_t message) {
    tarnvell::TLockedMessage m(message);
    if (!m) return 3;
    const uint32_t window = m->Destination.WindowHandle;
    switch (m->MessageID) {
        case sdk::RouterMsg_SetStatusBox:
            statuses.push_back({m->NumberData[0], m.ShortData()});
            return 0;
        case sdk::RouterMsg_ActivateWindow:
            activated.push_back(window);
            return 0;
        case sdk::RouterMsg_ReturnDocumentCount:
            m->NumberData[0] = static_cast<int32_t>(documents.size());
            return 0;
        case sdk::RouterMsg_ReturnDocumentDetails: {
            const int32_t index = m->NumberData[0];
            // With two documents, indexes 0 and 1 are answered and 2 gets 6, like an unknown
            // message.
            if (index < 0 || static_cast<size_t>(index) >= documents.size()) return 6;
            const Document& d = documents[static_cast<size_t>(index)];
            m.SetShortData(d.name);
            // Overwrites the slot that brought the index, which was copied out above for that
            // reason.
            m->NumberData[0] = static_cast<int32_t>(d.window);
            for (int i = 1; i < 5; ++i) m->NumberData[i] = 0;
            return 0;
        }
        default:
            return 6;
    }
}

}  // namespace testing_support
