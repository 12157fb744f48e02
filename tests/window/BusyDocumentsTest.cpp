// Documents opened through the router while a placement window is busy:
// every window shares the one model, so a document that would import its
// board meanwhile is not opened, and the running placement goes on whole.
#include "WindowFixture.h"

#include "tests/support/HostClient.h"

#include "addin/framework/CommandTable.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/ServerModule.h"
#include "sdk/RouterMessage.h"

#include <functional>

namespace window_test {
namespace {

using testing_support::HostClient;

win::LRESULT FrameProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(h, msg, w, l);
}

class BusyDocuments : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteIni("[Directories]\nBitMap=" + testing_support::ExamplePath("bitmaps") + "/\n");
        client = std::make_unique<HostClient>();
        RegisterCommands();
        boardPath = folder + "/demo.board";
        std::filesystem::copy_file(testing_support::ExamplePath("demo.board"), boardPath);
        board = editor->Load(boardPath);
        client->documents = {{boardPath, 11}, {"TARNIVELLE1", 12}};
        win::WNDCLASS cls;
        cls.lpfnWndProc = FrameProc;
        cls.lpszClassName = "BusyDocumentsFrame";
        win::RegisterClass(cls);
        frame = win::CreateWindowEx(0, "BusyDocumentsFrame", "", win::WS_VISIBLE, 0, 0, 600, 400, 0, 0, nullptr);
    }
    void TearDown() override {
        win::Stub_SetPollHook(nullptr);
        client.reset();  // the server module frees its windows
        FreeCommandTable();
        win::DestroyWindow(frame);
        WindowTest::TearDown();
    }

    // Sends a message to the add-in's module; the record is read back
    // before it is destroyed.
    int32_t Send(int32_t id, uint32_t window, const std::function<void(TLockedMessage&)>& fill,
                 const std::function<void(TLockedMessage&)>& read = nullptr) {
        const uint32_t module = ServerModule->ModuleHandle;
        const uint32_t h = Router_CreateMessage(0, module, 0);
        {
            TLockedMessage m(h);
            m->MessageID = id;
            m->Destination.ModuleHandle = module;
            m->Destination.WindowHandle = window;
            if (fill) fill(m);
        }
        const int32_t result = Router_SendMessage(h);
        if (read) {
            TLockedMessage m(h);
            read(m);
        }
        Router_DestroyMessage(h);
        return result;
    }
    // The window handle that the add-in answers, 0 for none.
    int32_t OpenDocument() {
        int32_t answered = -1;
        const int32_t result = Send(
            sdk::RouterMsg_OpenOrCreateDocument, 0,
            [&](TLockedMessage& m) {
                m->NumberData[0] = static_cast<int32_t>(frame);
                m.SetShortData("TarnVell");
            },
            [&](TLockedMessage& m) { answered = m->NumberData[0]; });
        EXPECT_EQ(result, 0);
        return answered;
    }
    int32_t Command(const std::string& name, uint32_t window) {
        return Send(sdk::RouterMsg_ExecuteCommand, window, [&](TLockedMessage& m) { m.SetShortData(name); });
    }

    std::unique_ptr<HostClient> client;
    uint32_t board = 0;
    win::HWND frame = 0;
};

TEST_F(BusyDocuments, ADocumentAskedForDuringAnAutomaticPlacementIsNotOpened) {
    // What the placement writes back undisturbed.
    const int32_t first = OpenDocument();
    ASSERT_NE(first, 0);
    ASSERT_EQ(Command("Auto_Place", first), 0);
    ASSERT_EQ(Command("Update_PCB", first), 0);
    const std::string undisturbed = editor->Save(board);

    for (long at : {1L, 7L, 40L}) {
        SCOPED_TRACE(at);
        // A fresh board, and a window that imports it.
        editor->Close(board);
        std::filesystem::copy_file(testing_support::ExamplePath("demo.board"), boardPath,
                                   std::filesystem::copy_options::overwrite_existing);
        board = editor->Load(boardPath);
        const int32_t window = OpenDocument();
        ASSERT_NE(window, 0);
        const long start = win::Stub_PollCount();
        std::vector<int32_t> answers;
        win::Stub_SetPollHook([&](long poll) {
            if (poll != start + at) return;
            answers.push_back(OpenDocument());
            // Nor is the busy window closed under the run.
            int32_t canClose = -1;
            Send(sdk::RouterMsg_ReturnCanClose, static_cast<uint32_t>(window), nullptr,
                 [&](TLockedMessage& m) { canClose = m->NumberData[0]; });
            EXPECT_EQ(canClose, 0);
        });
        ASSERT_EQ(Command("Auto_Place", window), 0);
        win::Stub_SetPollHook(nullptr);
        EXPECT_EQ(answers, (std::vector<int32_t>{0})) << "answered, with no window";
        EXPECT_EQ(CancelRequested, 0);
        ASSERT_EQ(Command("Update_PCB", window), 0);
        EXPECT_EQ(editor->Save(board), undisturbed);
    }
    // Idle again: a document opens.
    EXPECT_NE(OpenDocument(), 0);
}

}  // namespace
}  // namespace window_test
