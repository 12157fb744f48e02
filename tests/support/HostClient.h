// The host's "Client" module as the board exchange sees it: the router
// loaded, the add-in's server module started, and a module of the test's
// own that records the status texts and the documents activated and
// answers the document list.
#pragma once

#include "tests/support/RouterSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class HostClient {
public:
    HostClient();
    ~HostClient();
    HostClient(const HostClient&) = delete;
    HostClient& operator=(const HostClient&) = delete;

    struct Document {
        std::string name;
        uint32_t window = 0;
    };
    struct Status {
        int32_t box = 0;
        std::string text;
    };
    std::vector<Document> documents;
    std::vector<Status> statuses;
    std::vector<uint32_t> activated;  // the windows of ActivateDocumentWindow, in order

    // The texts that status box 2 showed, in order.
    std::vector<std::string> ProgressTexts() const;

    int32_t Handle(uint32_t message);

private:
    RouterSession router_;
    uint32_t module_ = 0;
};

}  // namespace testing_support
