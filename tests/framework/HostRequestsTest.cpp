// The requests the add-in sends the host, with their fields.
#include "Harness.h"

#include "addin/framework/HostRequests.h"
#include "addin/framework/LockedMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::BoxRecorder;
using testing_support::FakeModule;

namespace {

// What a fake host module saw of one message.
struct Seen {
    std::string module;
    int32_t id = 0;
    uint32_t window = 0;
    int32_t number = 0;
    std::string shortData;
    std::string longData;
};

class HostRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadRouter();
        module = std::make_unique<TZibboSrvServerModule>();
        module->Start();
        Router_SetClientMainWindowHandle(MainWindow);
    }
    void TearDown() override {
        Router_SetClientMainWindowHandle(0);
        // The module goes while the router is still loaded. ForgetRouter must come last, because
        // it zeroes the RouterLibrary handle that FreeLibrary needs.
        module.reset();
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
    }

    // A host module that records each message and lets answer fill it in.
    std::unique_ptr<FakeModule> Host(const char* name,
                                     std::function<int32_t(TLockedMessage&, const Seen&)> answer = nullptr) {
        // Copied so that the handler owns its text and does not depend on the caller's pointer.
        // The handler also keeps this, so a fake must not outlive the fixture.
        std::string n = name;
        return std::make_unique<FakeModule>(name, [this, n, answer](uint32_t h, sdk::TRouterMessage&) {
            // Locks the message a second time, on top of the lock Dispatch holds, to get the text
            // helpers of TLockedMessage.
            TLockedMessage m(h);
            Seen s;
            s.module = n;
            s.id = m->MessageID;
            s.window = m->Destination.WindowHandle;
            s.number = m->NumberData[0];
            s.shortData = m.ShortData();
            s.longData = m.LongData();
            // Recorded before answer runs, so seen holds the request as it arrived and not the
            // reply. For example, the document count request is recorded with number 0 although
            // the fake then writes 2. The answer function gets the local copy, which stays valid
            // even if seen grows meanwhile.
            seen.push_back(s);
            return answer ? answer(m, s) : 0;
        });
    }

    // Only a number to compare with; no window is created for it.
    static constexpr uint32_t MainWindow = 0x5150;
    std::unique_ptr<TZibboSrvServerModule> module;
    std::vector<Seen> seen;
};

TEST_F(HostRequestsTest, EachRequestGoesToTheClientWithItsFields) {
    auto client = Host("Client", [](TLockedMessage& m, const Seen& s) {
        if (s.id == sdk::RouterMsg_ReturnDocumentName) m.SetShortData("board.pcb");
        if (s.id == sdk::RouterMsg_ReturnDocumentCount) m->NumberData[0] = 2;
        if (s.id == sdk::RouterMsg_GetDialogFontHandle) m->NumberData[0] = 0x4242;
        return 0;
    });
    EXPECT_EQ(GetClientModuleHandle(), client->handle);
    EXPECT_EQ(GetDocumentName(0x1234), "board.pcb");
    RebuildProjectHierarchy();
    ActivateDocumentWindow(0x2345);
    SetStatusBox(3, "Placed : 12");
    EXPECT_EQ(GetDocumentCount(), 2);
    EXPECT_EQ(GetDialogFont(), 0x4242u);
    // The rows follow the order of the calls above. There are six rows for seven calls, because
    // GetClientModuleHandle sends the client no message.
    struct Expect {
        int32_t id;
        uint32_t window;
        int32_t number;
        const char* text;
    } expect[] = {
        {1000, 0x1234, 0, ""}, {1020, 0, 0, ""}, {1030, 0x2345, 0, ""},
        {1120, 0, 3, "Placed : 12"}, {1300, 0, 0, ""}, {1450, 0, 0, ""},
    };
    ASSERT_EQ(seen.size(), std::size(expect));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].id, expect[i].id);
        EXPECT_EQ(seen[i].window, expect[i].window) << expect[i].id;
        EXPECT_EQ(seen[i].number, expect[i].number) << expect[i].id;
        EXPECT_EQ(seen[i].shortData, expect[i].text) << expect[i].id;
    }
}

TEST_F(HostRequestsTest, DocumentDetailsAreReadFromFiveNumbers) {
    auto client = Host("Client", [](TLockedMessage& m, const Seen& s) {
        // A result other than 0 counts as no answer, which the second half of the test relies on
        // when it asks for document 0.
        if (s.number != 1) return 6;  // only one document
        m.SetShortData("TARNIVEL1");
        // In order these become the host window, server window, level, number and flag. The 1 at
        // the end is read as true.
        const int32_t answer[] = {0x10, 0x20, 1, 7, 1};
        for (int i = 0; i < 5; ++i) m->NumberData[i] = answer[i];
        return 0;
    });
    std::string name = "old";
    uint32_t host = 9, server = 9;
    int32_t level = 9, number = 9;
    bool flagged = false;
    EXPECT_TRUE(GetDocumentDetails(1, name, host, server, level, number, flagged));
    EXPECT_EQ(name, "TARNIVEL1");
    EXPECT_EQ(host, 0x10u);
    EXPECT_EQ(server, 0x20u);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(flagged);

    // Unanswered: every output stays as it was.
    name = "old";
    host = server = 9;
    level = number = 9;
    EXPECT_FALSE(GetDocumentDetails(0, name, host, server, level, number, flagged));
    EXPECT_EQ(name, "old");
    EXPECT_EQ(host, 9u);
    EXPECT_EQ(level, 9);
    // This true is left over from the first call; it shows that a failed call does not clear the
    // flag either.
    EXPECT_TRUE(flagged);
    // Document 1 would be answered, so the failure that follows comes from the lock alone.
    win::Stub_FailNextGlobalLocks(1);
    EXPECT_FALSE(GetDocumentDetails(1, name, host, server, level, number, flagged));
    EXPECT_EQ(name, "old");
}

TEST_F(HostRequestsTest, TheModuleListComesFromTheRouter) {
    auto client = Host("Client");
    int32_t n = GetModuleCount();
    // At least two are expected: the fake client and the fixture's own module, which is listed as
    // TarnVell.
    ASSERT_GE(n, 2);
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) names.push_back(GetModuleNameByIndex(i));
    auto at = std::find(names.begin(), names.end(), "Client");
    ASSERT_NE(at, names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "TarnVell"), names.end());
    // The position in the list of names is used as the router's index, so names and handles must
    // be numbered alike.
    EXPECT_EQ(static_cast<uint32_t>(GetModuleHandleByIndex(static_cast<int32_t>(at - names.begin()))), client->handle);
    EXPECT_TRUE(seen.empty()) << "the router answers these itself";
}

TEST_F(HostRequestsTest, ABareCommandRunsInTheClient) {
    auto client = Host("Client", [](TLockedMessage& m, const Seen&) {
        m.SetLongData("Done=1");
        return 0;
    });
    std::string text = "DocumentType=Text|FileName=/tmp/board.rep";
    // The text goes both ways: it is sent as the long data and then replaced by the answer, within
    // the capacity of 256. Without a server prefix the command goes to Client, trimmed and in
    // upper case, and 65535 travels as the destination window.
    EXPECT_TRUE(RunServerProcess(" OpenDocument ", &text, 256, 65535));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, sdk::RouterMsg_ExecuteCommand);
    EXPECT_EQ(seen[0].shortData, "OPENDOCUMENT");
    EXPECT_EQ(seen[0].longData, "DocumentType=Text|FileName=/tmp/board.rep");
    EXPECT_EQ(seen[0].window, 65535u);
    EXPECT_EQ(text, "Done=1");  // the answer is in the caller's text
}

TEST_F(HostRequestsTest, ANamedServerGetsItsCommandUpperCased) {
    auto client = Host("Client");
    auto spread = Host("Spread");
    // The server name is trimmed and matched without regard to case, so " spread " finds Spread,
    // and Client sees nothing. A null text is sent as empty long data.
    EXPECT_TRUE(RunServerProcess(" spread :SetCellText", nullptr, 0, 65535));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].module, "Spread");
    EXPECT_EQ(seen[0].shortData, "SETCELLTEXT");
    EXPECT_EQ(seen[0].longData, "");
}

TEST_F(HostRequestsTest, TheAnswerIsCutToTheCallersCapacity) {
    auto pcb = Host("PCB", [](TLockedMessage& m, const Seen&) {
        m.SetLongData(std::string(1000, 'a'));
        return 0;
    });
    // One place of the capacity is kept back: 256 leaves 255 characters and 1 leaves none, while
    // 5000 has room for all 1000.
    struct Case {
        size_t capacity;
        size_t length;
    } cases[] = {{256, 255}, {1, 0}, {5000, 1000}};
    for (const auto& c : cases) {
        // Set again for each case, because the call replaces it with the answer.
        std::string text = "Optimize=all";
        EXPECT_TRUE(RunServerProcess("PCB:NetList", &text, c.capacity, 65535));
        EXPECT_EQ(text, std::string(c.length, 'a')) << c.capacity;
    }
    std::string text = "Optimize=all";
    EXPECT_TRUE(RunServerProcess("PCB:NetList", &text, 0, 65535));
    EXPECT_EQ(text, "Optimize=all") << "capacity 0 copies nothing back";
}

TEST_F(HostRequestsTest, AReceiverThatDoesNotAnswerLeavesTheText) {
    auto pcb = Host("PCB", [](TLockedMessage&, const Seen&) { return 6; });
    std::string text = "Action=Redraw";
    // True means that the command reached a receiver, not that it was carried out: the fake
    // returns 6 here. The text is replaced only after an answer.
    EXPECT_TRUE(RunServerProcess("PCB:Zoom", &text, 256, 65535));
    EXPECT_EQ(text, "Action=Redraw");
}

TEST_F(HostRequestsTest, AMissingServerIsStartedThenReported) {
    BoxRecorder boxes;
    auto client = Host("Client", [](TLockedMessage& m, const Seen&) {
        // The host's answer may be longer than the start text was.
        m.SetLongData(std::string(600, 'r'));
        return 0;
    });
    // Gerber is not registered, so the client is first asked to start it. The client returns 0 but
    // no such module appears, so the run fails with a box.
    EXPECT_FALSE(RunServerProcess("Gerber:Export_All", nullptr, 0, 65535));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].shortData, "SETUPQONSERVERS");
    // The start text carries the server name in upper case, while the box below shows the command
    // as the caller wrote it.
    EXPECT_EQ(seen[0].longData, "Action = start | Server = GERBER");
    EXPECT_EQ(seen[0].window, 65535u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const auto& box = boxes.boxes[0];
    EXPECT_EQ(box.caption, "Qon/Client");
    EXPECT_EQ(box.text,
              "Cannot run Export_All. \rEither server has not been installed or\r"
              "insufficient resources to load server.");
    EXPECT_EQ(box.type, win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(box.owner, MainWindow) << "owned by the host's main window";
}

TEST_F(HostRequestsTest, AServerThatTheHostStartsRunsTheCommand) {
    BoxRecorder boxes;
    // Declared outside the handler so that the module registered there is still alive when the
    // command is sent to it.
    std::unique_ptr<FakeModule> gerber;
    auto client = Host("Client", [&](TLockedMessage&, const Seen& s) {
        // Registers the server while the start request is still being handled. The run must look
        // the name up again afterwards to find it, which makes the second message in seen the
        // command itself.
        if (s.shortData == "SETUPQONSERVERS") gerber = Host("Gerber");
        return 0;
    });
    EXPECT_TRUE(RunServerProcess("Gerber:Export", nullptr, 0, 65535));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].module, "Gerber");
    EXPECT_EQ(seen[1].shortData, "EXPORT");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HostRequestsTest, WithoutAClientBothRunsAreReported) {
    BoxRecorder boxes;
    EXPECT_FALSE(RunServerProcess("Spread:SetCellText", nullptr, 0, 65535));
    // The start request is itself a command for Client, so its failure is reported first and the
    // original command second.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // A match of rfind at position 0 means that the text begins with this prefix.
    EXPECT_EQ(boxes.boxes[0].text.rfind("Cannot run SetupQonServers. ", 0), 0u);
    EXPECT_EQ(boxes.boxes[1].text.rfind("Cannot run SetCellText. ", 0), 0u);
}

TEST_F(HostRequestsTest, WithoutAUsableRouterRunsAreSilent) {
    BoxRecorder boxes;
    auto client = Host("Client");
    std::string text = "a=1";

    // Three states are tried one at a time: shut down, a router function missing, and no library.
    // Each is undone before the next, so that each failure has a single cause.
    RouterShutDown = true;
    EXPECT_FALSE(RunServerProcess("Gerber:Export", &text, 256, 65535));
    RouterShutDown = false;

    auto bound = RouterFunctions;
    RouterFunctions.CreateMessage = nullptr;
    EXPECT_FALSE(RunServerProcess("Gerber:Export", &text, 256, 65535));
    RouterFunctions = bound;

    win::HMODULE library = RouterLibrary;
    RouterLibrary = 0;
    EXPECT_FALSE(RunServerProcess("OpenDocument", &text, 256, 65535));
    // TearDown passes this handle to FreeLibrary, so it must be put back.
    RouterLibrary = library;

    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(text, "a=1");
}

TEST_F(HostRequestsTest, WithoutAServerModuleNothingIsSent) {
    BoxRecorder boxes;
    auto client = Host("Client");
    // The client stays registered, so it is the absent server module that stops the requests. The
    // reset in TearDown then finds an empty pointer and does nothing.
    module.reset();
    EXPECT_FALSE(RunServerProcess("OpenDocument", nullptr, 0, 65535));
    std::string name = "kept";
    uint32_t w = 1, s = 1;
    int32_t l = 1, n = 1;
    bool f = true;
    EXPECT_FALSE(GetDocumentDetails(0, name, w, s, l, n, f));
    EXPECT_EQ(name, "kept");
    // With nobody to ask, the count falls back to 0.
    EXPECT_EQ(GetDocumentCount(), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HostRequestsTest, AMessageThatCannotBeLockedRunsNothing) {
    BoxRecorder boxes;
    auto client = Host("Client");
    std::string text = "a=1";
    // The count must be the same afterwards: a message block that was allocated but could not be
    // locked still has to be freed.
    int before = win::Stub_GlobalBlockCount();
    win::Stub_FailNextGlobalLocks(1);
    EXPECT_FALSE(RunServerProcess("OpenDocument", &text, 256, 65535));
    EXPECT_EQ(win::Stub_GlobalBlockCount(), before);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(text, "a=1");
}

}  // namespace
