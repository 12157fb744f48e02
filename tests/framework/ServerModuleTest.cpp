// The server module as the host sees it: messages sent through the router to
// its callback, with the result codes and the record's outputs, the
// document windows it makes in host frames, and its start and end.
#include "Harness.h"

#include "addin/CompositionRoot.h"
#include "addin/framework/CommandTable.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
#include "addin/resources/DefaultBitmaps.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ZibboWindow.h"
#include "platform/vcl/IniFiles.h"
#include "platform/winapi/Gdi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::BoxRecorder;
using testing_support::FakeModule;
using testing_support::HostMainWindow;

namespace {

// Where the test windows and the test module write what reached them. It points at the fixture's
// log from the end of SetUp to the start of TearDown and is null otherwise, so lines logged while
// the module is being freed are dropped and no pointer to a finished test's log is left behind.
std::vector<std::string>* CommandLog = nullptr;

void Log(const std::string& line) {
    if (CommandLog) CommandLog->push_back(line);
}

// A placement window that records what reaches it.
class TTestWindow : public TZibboWindow {
public:
    // Each window enters itself in Live here and leaves it in the destructor. A test can therefore
    // ask whether a window was freed by looking its pointer up in the set, without touching the
    // object.
    explicit TTestWindow(vcl::TComponent* owner) : TZibboWindow(owner) { Live().insert(this); }
    ~TTestWindow() override { Live().erase(this); }
    std::string ClassName() const override { return "TTestWindow"; }
    // One set for the whole run, not one per test: a window left over by a test makes the check at
    // the end of TearDown fail.
    static std::set<TTestWindow*>& Live() {
        static std::set<TTestWindow*> live;
        return live;
    }

    // The label in front tells which of several open windows ran the command, as in "window2
    // ZoomAll DocumentName=b.pcb".
    void ZoomAll(const char* params) override { Log(label + " ZoomAll " + params); }
    void Redraw(const char* params) override { Log(label + " Redraw " + params); }
    // Leaves nothing in the log. Its text travels through the router to the fake Client and ends
    // in the fixture's statuses, so it shows whether the add-in can still reach the host.
    void Query(const char*) override { SetStatusBox(3, "Query ran"); }
    // Runs the test's own code in the middle of a command, which is how a test sends further
    // messages while the window is busy.
    void Auto_Place(const char*) override {
        if (duringCommand) duringCommand(this);
    }
    // Logged before the hook runs, so the line is there even when the hook closes the window.
    void InitDocument() override {
        Log("InitDocument");
        if (duringInit) duringInit(this);
    }
    // Turns the flag over on each save, so that a module that puts the old value back can be told
    // from one that leaves it. A fresh window goes from false to true on its first save.
    bool PerformSave(const std::string& fileName) override {
        Log("PerformSave " + fileName);
        Modified = !Modified;
        return false;
    }
    bool PerformLoad() override {
        Log("PerformLoad");
        return true;
    }
    bool PerformAutoZoom() override {
        Log("PerformAutoZoom");
        return true;
    }
    bool EnableMenuItems(bool flag) override {
        Log(std::string("EnableMenuItems ") + (flag ? "1" : "0"));
        return true;
    }
    int32_t GetChildWindowCount() override { return childCount; }
    std::string GetChildWindowName(int32_t index) override { return "child " + std::to_string(index); }

    std::string label;
    int32_t childCount = 0;
    std::function<void(TTestWindow*)> duringCommand;
    std::function<void(TTestWindow*)> duringInit;
};

// The add-in's module, making test windows when asked to and noting its
// INI hooks.
class TTestModule : public TZibboSrvServerModule {
public:
    // The kind is compared as SameName does it, and another kind gives null, so no window is made.
    // Windows are labelled in order of creation: window1, then window2. The hook is copied before
    // the window is returned, so it has to be set on the module before the document is opened;
    // setting it later does not reach windows already made.
    TServerWindow* CreateDocumentWindow(const std::string& kind) override {
        if (!testWindows) return TZibboSrvServerModule::CreateDocumentWindow(kind);
        if (!SameName(kind, "TarnVell")) return nullptr;
        auto* w = vcl::CreateForm<TTestWindow>(vcl::Application);
        w->label = "window" + std::to_string(++made);
        w->duringInit = duringInit;
        w->Show();
        return w;
    }
    // The throw comes first, so a test has to clear throwInFilter before refuse can show its own
    // result. With refuse set the real filter is not asked at all.
    bool FilterMessage(uint32_t message) override {
        if (throwInFilter) throw std::runtime_error("filter");
        return refuse || TZibboSrvServerModule::FilterMessage(message);
    }
    // Only the file name is noted. Neither hook touches a file, so tests may send names that do
    // not exist.
    void SaveToIniFile(const std::string& fileName) override { Log("SaveToIniFile " + fileName); }
    void LoadFromIniFile(const std::string& fileName) override { Log("LoadFromIniFile " + fileName); }

    bool testWindows = true;
    bool refuse = false;
    bool throwInFilter = false;
    // Counts up for the life of the module and does not go back when a window closes, so a label
    // is not used twice.
    int made = 0;
    std::function<void(TTestWindow*)> duringInit;
};

// The router's functions as the host calls them, past the add-in's guards.
struct HostRouter {
    // GetModuleHandle finds a library only if it is loaded already. The functions therefore have
    // to be looked up after LoadRouter; the fixture's member is built earlier than that and is
    // assigned again in SetUp.
    HostRouter() {
        win::HMODULE lib = win::GetModuleHandle("Dovrel32.DLL");
        create = reinterpret_cast<sdk::TRouter_CreateMessage>(win::GetProcAddress(lib, "Router_CreateMessage"));
        send = reinterpret_cast<sdk::TRouter_SendMessage>(win::GetProcAddress(lib, "Router_SendMessage"));
        destroy = reinterpret_cast<sdk::TRouter_DestroyMessage>(win::GetProcAddress(lib, "Router_DestroyMessage"));
        deregister =
            reinterpret_cast<sdk::TRouter_DeRegisterModule>(win::GetProcAddress(lib, "Router_DeRegisterModule"));
        lookup = reinterpret_cast<sdk::TRouter_GetModuleHandleFromModuleName>(
            win::GetProcAddress(lib, "Router_GetModuleHandleFromModuleName"));
    }
    sdk::TRouter_CreateMessage create = nullptr;
    sdk::TRouter_SendMessage send = nullptr;
    sdk::TRouter_DestroyMessage destroy = nullptr;
    sdk::TRouter_DeRegisterModule deregister = nullptr;
    sdk::TRouter_GetModuleHandleFromModuleName lookup = nullptr;
};

// A host document as the Client lists it.
struct Document {
    std::string name;
    // The host's own handle for the document, which is what an activation is addressed to. It
    // differs from serverWindow, the handle of the module's window that shows the document, which
    // is 0 for an entry the module has no window for.
    uint32_t hostWindow;
    uint32_t serverWindow;
    int32_t level;
};

using Fill = std::function<void(TLockedMessage&)>;

win::LRESULT FrameProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(h, msg, w, l);
}

// Binary mode keeps every byte as given; in text mode Windows would write a byte of value 10 as
// two. An existing file of that name is replaced.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the low bytes of v, lowest first, as BMP and ICO files store their numbers: Put(b, 54,
// 4) adds 54, 0, 0, 0. The count must not exceed 4, since a shift by 32 or more is undefined for a
// 32-bit value.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 2 x 2 picture of 32 bits a pixel: its header and rows, for a BMP file
// or, with the mask's height doubled, an icon image.
std::vector<uint8_t> Dib(bool icon) {
    std::vector<uint8_t> b;
    Put(b, 40, 4);
    Put(b, 2, 4);
    // An icon's height counts the colour rows and the mask rows together: 2 + 2 = 4 for a picture
    // 2 pixels high.
    Put(b, icon ? 4 : 2, 4);
    Put(b, 1, 2);
    Put(b, 32, 2);
    // The fields so far take 4 + 4 + 4 + 2 + 2 = 16 bytes; six zero fields of 4 bytes bring the
    // header to the 40 it announces.
    for (int i = 0; i < 6; ++i) Put(b, 0, 4);
    // Four opaque blue pixels, stored as blue, green, red, alpha. A row of two takes 8 bytes,
    // already a multiple of 4, so no padding is needed and a plain picture ends at 40 + 16 = 56
    // bytes.
    for (int i = 0; i < 4; ++i) Put(b, 0xFF0000FF, 4);
    // The mask has one bit a pixel, but each row is padded to 4 bytes, so two rows take 8. Zero
    // bits mask nothing out. The icon image is 56 + 8 = 64 bytes long.
    if (icon) b.insert(b.end(), 8, 0);
    return b;
}

void WriteBmp(const std::string& path) {
    std::vector<uint8_t> dib = Dib(false);
    std::vector<uint8_t> file{'B', 'M'};
    // The file header is 14 bytes: the two letters, the file's size (14 + 56 = 70), 4 reserved
    // bytes and the offset of the pixels, which follow both headers at 14 + 40 = 54.
    Put(file, static_cast<uint32_t>(14 + dib.size()), 4);
    Put(file, 0, 4);
    Put(file, 14 + 40, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    WriteFile(path, file);
}

void WriteIco(const std::string& path) {
    std::vector<uint8_t> dib = Dib(true);
    std::vector<uint8_t> file;
    // The directory's header: a reserved 0, type 1 for icons, and a count of one image. These are
    // 6 bytes.
    Put(file, 0, 2);
    Put(file, 1, 2);
    Put(file, 1, 2);
    // The one directory entry, 16 bytes: width and height, two zero bytes, planes, bits a pixel,
    // the image's size (64) and its offset. The image starts right behind header and entry, at 6 +
    // 16 = 22; a wrong size or offset would make the reader look for it elsewhere.
    file.insert(file.end(), {2, 2, 0, 0});
    Put(file, 1, 2);
    Put(file, 32, 2);
    Put(file, static_cast<uint32_t>(dib.size()), 4);
    Put(file, 22, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    WriteFile(path, file);
}

// A handle that GetObject does not accept gives 0. The tests use this to see that a bitmap still
// exists as well as which one it is: 16 for the library's own, 2 for the one WriteBmp makes.
int BitmapWidth(uint32_t bitmap) {
    win::BITMAP bm;
    return win::GetObject(bitmap, sizeof bm, &bm) ? bm.bmWidth : 0;
}

class ServerModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the tests side by side.
        folder = temp.Root();
        std::filesystem::create_directories(folder + "/bitmaps");
        // The module looks for its INI file in the Windows directory. Pointing that at the test's
        // folder keeps the machine's real one out of play, and it has to happen before Start,
        // which reads the file.
        win::Stub_SetWindowsDirectory(folder);
        std::ofstream(folder + "/Tarnivelle98.INI")
            << "[Directories]\nHelp=" << folder << "/help/\nBitMap=" << folder << "/bitmaps/\n";
        testing_support::LoadRouter();
        router = HostRouter();
        // Both counts are taken before the host window, the Client, the frames and the module
        // exist. TearDown compares against them once all of these are gone, so anything one of
        // them leaves behind shows as a difference.
        gdiObjects = win::Stub_GdiObjectCount();
        windowCount = win::Stub_WindowCount();
        host = std::make_unique<HostMainWindow>();
        // Stands in for the host's client module: what the add-in asks of the host under the name
        // Client arrives in AnswerClient. The callback captures the fixture, so the fake must not
        // outlive it.
        client = std::make_unique<FakeModule>("Client", [this](uint32_t h, sdk::TRouterMessage&) {
            return AnswerClient(h);
        });
        win::WNDCLASS cls;
        cls.lpfnWndProc = FrameProc;
        cls.lpszClassName = "ModuleTestFrame";
        win::RegisterClass(cls);
        // The frames are visible children of the host's main window, each 600 x 400, and serve as
        // the places where the host wants a document window. Two are needed to hold two documents
        // at once.
        for (win::HWND* f : {&frameA, &frameB})
            *f = win::CreateWindowEx(0, "ModuleTestFrame", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 600, 400,
                                     host->handle, 0, nullptr);
        // Makes the library's bitmap resources available. The module takes its standard bitmaps
        // from them, so this comes before any test calls Start.
        RegisterDefaultBitmaps(LibraryInstance());
        CommandLog = &log;
    }
    // The order matters. The module goes while the Client, the frames and the router library still
    // exist, because its end closes windows inside the frames and deregisters it with the router.
    // The library is unloaded only after that, and the counts are compared last. Tests that have
    // already reset the module are no problem, since resetting an empty pointer does nothing.
    void TearDown() override {
        CommandLog = nullptr;
        FreeCommandTable();
        module.reset();
        client.reset();
        for (win::HWND f : {frameA, frameB}) win::DestroyWindow(f);
        host.reset();
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
        win::Stub_ClearMessageQueue();
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(TTestWindow::Live().empty()) << "every window is freed";
        EXPECT_EQ(win::Stub_WindowCount(), windowCount);
        EXPECT_EQ(win::Stub_GdiObjectCount(), gdiObjects) << "bitmaps and icons are freed with the module";
    }

    // The choice of windows has to be made between building the module and starting it. The
    // commands are registered last; without their table the callback answers 6 to everything, so
    // no test could reach a handler.
    void Start(bool testWindows = true) {
        module = std::make_unique<TTestModule>();
        module->testWindows = testWindows;
        module->Start();
        moduleHandle = module->ModuleHandle;
        RegisterCommands();
    }

    // Runs nested inside a send of the add-in, on the record that the add-in sent. Every request
    // is noted as its id and window in decimal before it is answered, so an activation of host
    // window 0x502 reads "1030 1282".
    int32_t AnswerClient(uint32_t h) {
        TLockedMessage m(h);
        const int32_t id = m->MessageID;
        const uint32_t window = m->Destination.WindowHandle;
        clientLog.push_back(std::to_string(id) + " " + std::to_string(window));
        switch (id) {
            case sdk::RouterMsg_ReturnDocumentName:
                // Asks count first because indexing the map would add an empty entry for an
                // unknown window. A frame without a name is answered with an empty text.
                m.SetShortData(frameNames.count(window) ? frameNames[window] : "");
                return 0;
            case sdk::RouterMsg_SetStatusBox:
                statuses.push_back(m.ShortData());
                return 0;
            case sdk::RouterMsg_ReturnDocumentCount:
                m->NumberData[0] = static_cast<int32_t>(documents.size());
                return 0;
            case sdk::RouterMsg_ReturnDocumentDetails: {
                // NumberData[0] is the index on the way in and the host window on the way out, so
                // the document is looked up before any slot is written.
                const Document& d = documents.at(static_cast<size_t>(m->NumberData[0]));
                m.SetShortData(d.name);
                m->NumberData[0] = static_cast<int32_t>(d.hostWindow);
                m->NumberData[1] = static_cast<int32_t>(d.serverWindow);
                m->NumberData[2] = d.level;
                m->NumberData[3] = 0;
                m->NumberData[4] = 1;
                return 0;
            }
            case sdk::RouterMsg_ActivateWindow:
            case sdk::RouterMsg_RebuildProjectHierarchy:
                return 0;
            // The same code the module itself gives for a message it does not handle.
            default:
                return 6;
        }
    }

    // Sends a message to the module as the host does; read sees the answer.
    int32_t Send(int32_t id, uint32_t window, const Fill& fill = nullptr, const Fill& read = nullptr) {
        // The record lives for this call alone: made, filled, sent, read and destroyed. The result
        // is the router's return value, while the outputs sit in the record, so read has to copy
        // what it wants out before destroy.
        uint32_t h = router.create(1000, client->handle, 0);
        {
            // The lock ends with this block, before the send, so the module takes its own lock on
            // a record nobody holds. The fill runs last and may overwrite what was set before it.
            TLockedMessage m(h);
            m->MessageID = id;
            m->Destination.ModuleHandle = moduleHandle;
            m->Destination.WindowHandle = window;
            if (fill) fill(m);
        }
        int32_t result = router.send(h);
        if (read) {
            TLockedMessage m(h);
            read(m);
        }
        router.destroy(h);
        return result;
    }

    // The command's name travels in the short text and its parameters in the long one. The
    // callback answers 0 when the command ran, even if it found no window to run on, and 6 when it
    // is unknown or disabled.
    int32_t Command(const std::string& name, const std::string& params, uint32_t window) {
        return Send(sdk::RouterMsg_ExecuteCommand, window, [&](TLockedMessage& m) {
            m.SetShortData(name);
            m.SetLongData(params);
        });
    }

    struct Opened {
        int32_t result = 0;
        // As the tests read them after a successful open: 0 is the new window's handle (the
        // frame's on the way in), 1 the document's bitmap, 2 the top level bitmap, 3 the main
        // instance bitmap, 4 the icon and 5 the panel's handle.
        int32_t numbers[6] = {};
        std::string shortData;
    };
    // Asks for a document of that kind in the frame; the bitmap slots and
    // ShortData come back as the module left them (the slots start at
    // 111 to 115).
    Opened Open(const std::string& kind, win::HWND frame) {
        Opened o;
        o.result = Send(
            sdk::RouterMsg_OpenOrCreateDocument, 0,
            [&](TLockedMessage& m) {
                m->NumberData[0] = static_cast<int32_t>(frame);
                for (int i = 1; i <= 5; ++i) m->NumberData[i] = 110 + i;
                m.SetShortData(kind);
            },
            [&](TLockedMessage& m) {
                for (int i = 0; i < 6; ++i) o.numbers[i] = m->NumberData[i];
                o.shortData = m.ShortData();
            });
        return o;
    }
    // Gives null when nothing was opened and also when the window is not a TTestWindow, as after
    // Start(false). Callers check the pointer before using it.
    TTestWindow* OpenWindow(win::HWND frame) {
        Opened o = Open("TarnVell", frame);
        return dynamic_cast<TTestWindow*>(module->FindWindowByHandle(static_cast<uint32_t>(o.numbers[0])));
    }

    testing_support::TempFolder temp{"tv-server-module"};
    std::string folder;
    int gdiObjects = 0;
    int windowCount = 0;
    HostRouter router;
    std::unique_ptr<HostMainWindow> host;
    std::unique_ptr<FakeModule> client;
    std::unique_ptr<TTestModule> module;
    // Kept apart from the module's own field so that Send can still address the module after it
    // has been destroyed.
    uint32_t moduleHandle = 0;
    win::HWND frameA = 0;
    win::HWND frameB = 0;
    // What the fake host answers with. The names are keyed by frame handle and answer
    // ReturnDocumentName; the documents list answers the count and details requests. Both are
    // empty unless a test fills them.
    std::map<uint32_t, std::string> frameNames;
    std::vector<Document> documents;
    std::vector<std::string> clientLog;
    std::vector<std::string> statuses;
    std::vector<std::string> log;
};

// ---------------------------------------------------------------- start and end

TEST_F(ServerModuleTest, StartingRegistersOnceAndMakesThePanelAndTheIniFile) {
    // Counts exact matches in the router's list of modules, so a second registration would give 2
    // where a lookup by name would not notice it.
    auto registered = [] {
        int n = 0;
        for (int32_t i = 0; i < GetModuleCount(); ++i) n += GetModuleNameByIndex(i) == "TarnVell";
        return n;
    };
    // The list of modules is printed while the module starts, so the capture has to begin before
    // Start and end right after it.
    testing::internal::CaptureStderr();
    Start();
    std::string listing = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ServerModule, module.get());
    EXPECT_EQ(registered(), 1);
    EXPECT_EQ(router.lookup("TARNVELL"), module->ModuleHandle);
    EXPECT_NE(listing.find(" Handle:" + std::to_string(client->handle) + " Name:Client\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" Name:TarnVell\n"), std::string::npos) << listing;
    EXPECT_TRUE(module->Windows.empty());
    EXPECT_EQ(module->MainWindow, nullptr);
    ASSERT_NE(ZibboPanel, nullptr);
    EXPECT_EQ(ZibboPanel->Owner(), vcl::Application);
    ASSERT_NE(ProgramIni, nullptr);
    EXPECT_EQ(ProgramIni->FileName(), folder + "/Tarnivelle98.INI");
    EXPECT_EQ(HelpFolder, folder + "/help/");
    EXPECT_EQ(BitmapFolder, folder + "/bitmaps/");
    for (uint32_t b : {module->StandardBitmap, module->TopLevelBitmap, module->MainInstanceBitmap})
        EXPECT_EQ(BitmapWidth(b), 16) << "a resource of the library";
    EXPECT_EQ(module->DocumentIcon, 0u) << "the library has no icons";
    EXPECT_EQ(module->ModuleIcon, 0u);

    Open("TarnVell", frameA);
    // The handle is noted first: the list it comes from goes with the module, and a handle can
    // still be tested when the window is gone.
    win::HWND window = module->Windows.at(0)->Handle();
    module.reset();
    EXPECT_EQ(ServerModule, nullptr);
    EXPECT_EQ(registered(), 0);
    EXPECT_FALSE(win::IsWindow(window)) << "the windows go with the module";
    EXPECT_EQ(ZibboPanel, nullptr);
    EXPECT_EQ(ProgramIni, nullptr);
}

TEST_F(ServerModuleTest, WithoutAnIniFileTheFoldersAreTheDefaults) {
    // SetUp has written the file, so it is removed before Start reads the folders from it.
    std::filesystem::remove(folder + "/Tarnivelle98.INI");
    Start();
    EXPECT_EQ(HelpFolder, "C:\\");
    EXPECT_EQ(BitmapFolder, "C:\\");
}

TEST_F(ServerModuleTest, TheCallbackAnswers6WithoutAModuleOrItsCommands) {
    // The record is built by hand and given to the callback directly, because a message through
    // the router needs a registered module. A started module answers this message with 0, so each
    // other code below comes from the condition set just before it, and each condition is undone
    // before the next.
    uint32_t h = router.create(0, 0, 0);
    {
        TLockedMessage m(h);
        m->MessageID = sdk::RouterMsg_RunHelpTopic;  // done (0) by a started module
    }
    EXPECT_EQ(RouterCallback(h), 6) << "no module";
    Start();
    EXPECT_EQ(RouterCallback(h), 0);
    FreeCommandTable();
    EXPECT_EQ(RouterCallback(h), 6) << "no command table";
    RegisterCommands();
    module->throwInFilter = true;
    EXPECT_EQ(RouterCallback(h), 6) << "an exception is caught at the callback";
    module->throwInFilter = false;
    module->refuse = true;
    EXPECT_EQ(RouterCallback(h), 4) << "refused by the filter";
    module->refuse = false;
    win::Stub_FailGlobalLock(h, true);
    EXPECT_EQ(RouterCallback(h), 3) << "the block cannot be locked";
    win::Stub_FailGlobalLock(h, false);
    router.destroy(h);
}

// ---------------------------------------------------------------- dispatch

TEST_F(ServerModuleTest, EveryMessageIdAnswersItsCode) {
    Start();
    struct Row {
        int32_t id;
        int32_t result;
        bool passive;  // does nothing: the record comes back as it went
    };
    // A result of 0 does not mean that something was done: 2030 and 2070, for instance, answer 0
    // for a window that does not exist and leave the record alone. Message 2000 is not passive
    // although it opens nothing, because it sets NumberData[0] to 0.
    const Row rows[] = {
        {1000, 6, true}, {1010, 6, true}, {1020, 6, true}, {1030, 6, true}, {1035, 6, true}, {1040, 6, true},
        {1060, 6, true}, {1070, 6, true}, {1075, 6, true}, {1080, 6, true}, {1300, 6, true}, {1310, 6, true},
        {1350, 6, true}, {1440, 0, true}, {1450, 6, true}, {1460, 6, true}, {1470, 0, true}, {1480, 0, true},
        {1490, 0, true}, {1500, 0, true}, {1510, 0, true}, {1520, 6, true}, {2000, 0, false}, {2005, 0, true},
        {2010, 0, false}, {2020, 0, true}, {2030, 0, true}, {2040, 6, true}, {2050, 0, false}, {2060, 0, true},
        {2070, 0, true}, {2075, 0, true}, {2080, 0, false}, {2090, 0, true}, {2100, 0, true}, {2110, 0, true},
        {2120, 0, false}, {2135, 0, true}, {2140, 0, true}, {2150, 0, true}, {4200, 6, true}, {4210, 6, true},
        // outside the table: done, nothing happens
        {1100, 0, true}, {3100, 0, true}, {9999, 0, true},
    };
    for (const Row& r : rows) {
        int32_t numbers[6] = {};
        std::string text;
        // The record names no window, no command and action 0, and a text
        // that no kind or command has.
        int32_t result = Send(
            r.id, 0x9999,
            [](TLockedMessage& m) {
                for (int i = 0; i < 6; ++i) m->NumberData[i] = 7000 + i;
                m.SetShortData("keep me");
            },
            [&](TLockedMessage& m) {
                for (int i = 0; i < 6; ++i) numbers[i] = m->NumberData[i];
                text = m.ShortData();
            });
        EXPECT_EQ(result, r.result) << r.id;
        if (r.passive) {
            EXPECT_EQ(text, "keep me") << r.id;
            for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers[i], 7000 + i) << r.id << " NumberData[" << i << "]";
        }
        // Message 2150 sets this flag, and with it set the add-in no longer reaches the router.
        // Clearing it keeps that row from affecting the later ones and the module's deregistration
        // at the end.
        RouterShutDown = false;
    }
    EXPECT_TRUE(module->Windows.empty());
    // The two INI requests are the only ones that reach the module's hooks here, in the order of
    // the table, with the record's text as the file name.
    EXPECT_EQ(log, (std::vector<std::string>{"SaveToIniFile keep me", "LoadFromIniFile keep me"}));
}

TEST_F(ServerModuleTest, AHandlerThatCannotLockItsRecordAnswers3) {
    Start();
    using Handler = int32_t (TServerModule::*)(uint32_t);
    // The handlers are called directly on the module. Through the callback the test would show
    // nothing, since the callback locks the record first and would answer 3 for every row.
    struct Row {
        const char* name;
        Handler handler;
        int32_t result;
    };
    // Handlers that need the record answer 3; those that read nothing keep
    // their answer.
    const Row rows[] = {
        {"ReturnDocumentName", &TServerModule::DoReturnDocumentName, 6},
        {"SetDocumentName", &TServerModule::DoSetDocumentName, 6},
        {"RebuildProjectHierarchy", &TServerModule::DoRebuildProjectHierarchy, 6},
        {"ActivateWindow", &TServerModule::DoActivateWindow, 6},
        {"GetActiveWindow", &TServerModule::DoGetActiveWindow, 6},
        {"ReturnRequestedSyntaxName", &TServerModule::DoReturnRequestedSyntaxName, 6},
        {"ProcessLaunchedByClickAndHold", &TServerModule::DoProcessLaunchedByClickAndHold, 6},
        {"ResetProcessLaunchedByClickAndHoldFlag", &TServerModule::DoResetProcessLaunchedByClickAndHoldFlag, 6},
        {"GetPaletteHandle", &TServerModule::DoGetPaletteHandle, 6},
        {"GetWindowKind", &TServerModule::DoGetWindowKind, 6},
        {"ReturnDocumentCount", &TServerModule::DoReturnDocumentCount, 6},
        {"ReturnDocumentDetails", &TServerModule::DoReturnDocumentDetails, 6},
        {"CreateNewFrameWindowForEditor", &TServerModule::DoCreateNewFrameWindowForEditor, 6},
        {"RunHelpTopic", &TServerModule::DoRunHelpTopic, 0},
        {"GetDialogFontHandle", &TServerModule::DoGetDialogFontHandle, 6},
        {"GetActiveWindowEditor", &TServerModule::DoGetActiveWindowEditor, 6},
        {"RunHelpWithCurrentTopic", &TServerModule::DoRunHelpWithCurrentTopic, 0},
        {"SetHelpTopic", &TServerModule::DoSetHelpTopic, 0},
        {"ResetHelpTopic", &TServerModule::DoResetHelpTopic, 0},
        {"DialogStart", &TServerModule::DoDialogStart, 0},
        {"DialogStop", &TServerModule::DoDialogStop, 0},
        {"ProcessForHotkey", &TServerModule::DoProcessForHotkey, 6},
        {"OpenOrCreateDocument", &TServerModule::DoOpenOrCreateDocument, 3},
        {"CloseDocument", &TServerModule::DoCloseDocument, 3},
        {"ReturnChildWindowCount", &TServerModule::DoReturnChildWindowCount, 3},
        {"ReturnChildWindowName", &TServerModule::DoReturnChildWindowName, 3},
        {"AdjustForChangedFrame", &TServerModule::DoAdjustForChangedFrame, 3},
        {"ExecuteCommand", &TServerModule::ExecuteCommandMessage, 3},
        {"ReturnWindowKindForFile", &TServerModule::DoReturnWindowKindForFile, 3},
        {"PerformAutoZoom", &TServerModule::DoPerformAutoZoom, 3},
        {"PerformSave", &TServerModule::DoPerformSave, 3},
        {"PerformLoad", &TServerModule::DoPerformLoad, 3},
        {"ReturnChangedStatus", &TServerModule::DoReturnChangedStatus, 3},
        {"EnableOrDisableMenuItems", &TServerModule::DoEnableOrDisableMenuItems, 3},
        {"SaveToIniFile", &TServerModule::DoSaveToIniFile, 3},
        {"LoadFromIniFile", &TServerModule::DoLoadFromIniFile, 3},
        {"ReturnCanClose", &TServerModule::DoReturnCanClose, 3},
        {"ClosePanel", &TServerModule::DoClosePanel, 0},
        {"RestoreServer", &TServerModule::DoRestoreServer, 0},
        {"EmergencyShutDown", &TServerModule::DoEmergencyShutDown, 0},
        {"UpDateForNetworkChange", &TServerModule::DoUpDateForNetworkChange, 6},
        {"SetCommandState", &TServerModule::DoSetCommandState, 3},
    };
    uint32_t h = router.create(0, client->handle, 0);
    win::Stub_FailGlobalLock(h, true);
    for (const Row& r : rows) {
        EXPECT_EQ((module.get()->*r.handler)(h), r.result) << r.name;
        // The EmergencyShutDown row sets the flag here too.
        RouterShutDown = false;
    }
    win::Stub_FailGlobalLock(h, false);
    router.destroy(h);
    EXPECT_TRUE(module->Windows.empty()) << "no window without the open request's record";
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- documents

TEST_F(ServerModuleTest, TheKindTarnVellInAnyCaseOpensAPlacementWindowInTheFrame) {
    Start(false);
    // Blanks, tabs and line ends around the kind are ignored, and so is its case.
    for (const char* kind : {"TarnVell", " tarnvell ", "\tTARNVELL\r\n"}) {
        SCOPED_TRACE(kind);
        Opened o = Open(kind, frameA);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(ServerFrameWindow, frameA);
        ASSERT_EQ(module->Windows.size(), 1u);
        TServerWindow* w = module->Windows.front();
        EXPECT_NE(dynamic_cast<TZibboWindow*>(w), nullptr);
        EXPECT_EQ(static_cast<uint32_t>(o.numbers[0]), w->Handle());
        EXPECT_EQ(win::GetParent(w->Handle()), frameA);
        EXPECT_EQ(win::GetClassNameStr(w->Handle()), "ServerWindowForm");
        // There is no board in the editor: the failed import closes it.
        EXPECT_FALSE(w->Visible());
        EXPECT_EQ(w->FrameWindow, frameA);
        EXPECT_EQ(w->Owner(), vcl::Application);
        // No bitmap files: the host's standard bitmap stays, the icon is none.
        EXPECT_EQ(o.numbers[1], 111);
        EXPECT_EQ(static_cast<uint32_t>(o.numbers[2]), module->TopLevelBitmap);
        EXPECT_EQ(static_cast<uint32_t>(o.numbers[3]), module->MainInstanceBitmap);
        EXPECT_NE(o.numbers[2], 0);
        EXPECT_NE(o.numbers[3], 0);
        EXPECT_EQ(o.numbers[4], 0);
        ASSERT_NE(ZibboPanel, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(o.numbers[5]), ZibboPanel->Handle());
        EXPECT_EQ(win::GetClassNameStr(ZibboPanel->Handle()), "EditorPanelForm");
        EXPECT_EQ(o.shortData, "");
        // Closing at the end of each pass is what lets the next one expect exactly one window in
        // the list.
        EXPECT_EQ(Send(sdk::RouterMsg_CloseDocument, w->Handle()), 0);
        EXPECT_TRUE(module->Windows.empty());
    }
}

TEST_F(ServerModuleTest, AnotherKindOpensNothingAndLeavesTheRecord) {
    Start(false);
    // Neither a longer name nor a blank inside the name counts as the kind. The result is still 0,
    // so only the 0 in NumberData[0] tells the host that it got no window; the other slots and the
    // text stay as sent.
    for (const char* kind : {"Spread", "TarnVell2", "Tarn Vell", ""}) {
        SCOPED_TRACE(kind);
        Opened o = Open(kind, frameA);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.numbers[0], 0);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(o.numbers[i], 110 + i);
        EXPECT_EQ(o.shortData, kind);
    }
    EXPECT_TRUE(module->Windows.empty());
}

TEST_F(ServerModuleTest, TheBitmapFolderSuppliesTheDocumentBitmapAndIcon) {
    Start(false);
    const std::string bitmaps = folder + "/bitmaps/";
    struct Row {
        bool icon;
        bool bitmap;  // a real one; "junk" files are there but are no image
        bool junk;
    };
    for (Row r : {Row{true, true, false}, Row{true, false, false}, Row{false, true, false}, Row{false, false, true}}) {
        SCOPED_TRACE(std::to_string(r.icon) + std::to_string(r.bitmap) + std::to_string(r.junk));
        // Each row starts without files, whatever the row before wrote. Removing a file that is
        // not there is no error.
        std::filesystem::remove(bitmaps + "Tarnivelle98.Ico");
        std::filesystem::remove(bitmaps + "Tarnivelle98.bmp");
        if (r.icon) WriteIco(bitmaps + "Tarnivelle98.Ico");
        if (r.bitmap) WriteBmp(bitmaps + "Tarnivelle98.bmp");
        if (r.junk) {
            // Three bytes each: the second file even starts with the right two letters but stops
            // within its header. The outcome must equal that of no files at all.
            WriteFile(bitmaps + "Tarnivelle98.Ico", {1, 2, 3});
            WriteFile(bitmaps + "Tarnivelle98.bmp", {'B', 'M', 1});
        }
        // Two documents are open at once so that their bitmaps can be compared: each window loads
        // its own copy, and opening the second must leave the first one's usable.
        Opened first = Open("TarnVell", frameA);
        Opened second = Open("TarnVell", frameB);
        for (const Opened* o : {&first, &second}) {
            if (r.bitmap) {
                EXPECT_EQ(BitmapWidth(static_cast<uint32_t>(o->numbers[1])), 2) << "the file's bitmap";
                EXPECT_EQ(o->numbers[2], o->numbers[1]);
            } else {
                EXPECT_EQ(o->numbers[1], 111);
                EXPECT_EQ(static_cast<uint32_t>(o->numbers[2]), module->TopLevelBitmap);
            }
            EXPECT_EQ(static_cast<uint32_t>(o->numbers[3]), module->MainInstanceBitmap);
            if (r.icon)
                EXPECT_NE(o->numbers[4], 0);
            else
                EXPECT_EQ(o->numbers[4], 0);
        }
        if (r.bitmap) {
            EXPECT_NE(first.numbers[1], second.numbers[1]) << "each document has its own";
            EXPECT_EQ(BitmapWidth(static_cast<uint32_t>(first.numbers[1])), 2) << "the first still lives";
        }
        // Goes through a copy of the list, because each close takes its window out of
        // module->Windows and would upset a loop over the list itself.
        for (TServerWindow* w : std::vector<TServerWindow*>(module->Windows)) Send(2005, w->Handle());
    }
}

TEST_F(ServerModuleTest, ClosingFreesTheAddressedWindowOnly) {
    Start();
    TTestWindow* a = OpenWindow(frameA);
    TTestWindow* b = OpenWindow(frameB);
    ASSERT_TRUE(a && b);
    // The handle is read while the window exists. After the close the pointer a serves only as a
    // key for Live and is not followed.
    win::HWND ha = a->Handle();
    EXPECT_EQ(Send(sdk::RouterMsg_CloseDocument, 0x9999), 0) << "no such window: nothing";
    EXPECT_EQ(module->Windows.size(), 2u);
    EXPECT_EQ(Send(sdk::RouterMsg_CloseDocument, ha), 0);
    EXPECT_FALSE(win::IsWindow(ha));
    EXPECT_EQ(TTestWindow::Live().count(a), 0u);
    EXPECT_EQ(module->Windows, std::vector<TServerWindow*>{b});
    EXPECT_EQ(b->Owner(), vcl::Application);
}

TEST_F(ServerModuleTest, AWindowAnswersTheHostsDocumentRequests) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    const uint32_t h = w->Handle();
    log.clear();
    w->childCount = 3;
    // Starts at a value that is no count, so that a request that left it unread would show.
    int32_t count = -1;
    EXPECT_EQ(Send(2010, h, nullptr, [&](TLockedMessage& m) { count = m->NumberData[0]; }), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Send(2010, 0x9999, nullptr, [&](TLockedMessage& m) { count = m->NumberData[0]; }), 0);
    EXPECT_EQ(count, 0) << "no window";
    std::string name;
    // The text sent along shows the difference between the two cases: a window replaces it with
    // the child's name, while an unknown window leaves it as it was.
    auto index2 = [](TLockedMessage& m) {
        m->NumberData[0] = 2;
        m.SetShortData("as sent");
    };
    Send(2020, h, index2, [&](TLockedMessage& m) { name = m.ShortData(); });
    EXPECT_EQ(name, "child 2");
    Send(2020, 0x9999, index2, [&](TLockedMessage& m) { name = m.ShortData(); });
    EXPECT_EQ(name, "as sent");

    // Kind for a file: one fixed text of 18 characters for every file.
    for (const char* file : {"board.pcb", "notes.txt"}) {
        Send(2050, 0, [&](TLockedMessage& m) { m.SetShortData(file); },
             [&](TLockedMessage& m) { name = m.ShortData(); });
        EXPECT_EQ(name, "No window for file");
        EXPECT_EQ(name.size(), 18u);
    }

    // Saving: with NumberData[0] = 1 the window's Modified flag is put back.
    int32_t changed = -1;
    auto status = [&](TLockedMessage& m) { changed = m->NumberData[0]; };
    Send(2080, h, nullptr, status);
    EXPECT_EQ(changed, 0);
    // Traced through the test window: Modified starts false, the save turns it to true, and
    // because of the 1 the module sets it back to false. The next save comes without the 1, so the
    // turn to true stays and 2080 then reports 1.
    Send(2070, h, [](TLockedMessage& m) {
        m.SetShortData("a.pcb");
        m->NumberData[0] = 1;
    });
    EXPECT_FALSE(w->Modified);
    Send(2070, h, [](TLockedMessage& m) { m.SetShortData("b.pcb"); });
    EXPECT_TRUE(w->Modified);
    Send(2080, h, nullptr, status);
    EXPECT_EQ(changed, 1);
    Send(2080, 0x9999, nullptr, status);
    EXPECT_EQ(changed, 0) << "no window";

    Send(2060, h);
    Send(2075, h);
    // Any value but 0 enables: the 5 arrives at the window as true and is logged as 1.
    Send(2090, h, [](TLockedMessage& m) { m->NumberData[0] = 5; });
    Send(2090, h, [](TLockedMessage& m) { m->NumberData[0] = 0; });
    Send(2100, 0, [](TLockedMessage& m) { m.SetShortData("save.ini"); });
    Send(2110, 0, [](TLockedMessage& m) { m.SetShortData("load.ini"); });
    EXPECT_EQ(log, (std::vector<std::string>{"PerformSave a.pcb", "PerformSave b.pcb", "PerformAutoZoom", "PerformLoad",
                                             "EnableMenuItems 1", "EnableMenuItems 0", "SaveToIniFile save.ini",
                                             "LoadFromIniFile load.ini"}));
}

TEST_F(ServerModuleTest, APlacementWindowIsNeverModified) {
    Start(false);
    Opened o = Open("TarnVell", frameA);
    int32_t changed = -1;
    EXPECT_EQ(Send(2080, static_cast<uint32_t>(o.numbers[0]), nullptr,
                   [&](TLockedMessage& m) { changed = m->NumberData[0]; }),
              0);
    EXPECT_EQ(changed, 0);
}

TEST_F(ServerModuleTest, TheWindowIsFittedOverItsFramesClientArea) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    auto bounds = [w] { return std::vector<int>{w->Left(), w->Top(), w->Width(), w->Height()}; };
    // The frame has no border, so its client area is the full 640 x 480. The window lies one pixel
    // outside it on every side: it starts at -1, -1 and is 640 + 2 wide and 480 + 2 high. An area
    // of nothing gives 2 x 2 by the same sum.
    win::MoveWindow(frameA, 0, 0, 640, 480, win::TRUE);
    EXPECT_EQ(Send(2030, w->Handle()), 0);
    EXPECT_EQ(bounds(), (std::vector<int>{-1, -1, 642, 482}));
    w->FrameWindow = 0x9999;  // a frame that is gone has no client area
    Send(2030, w->Handle());
    EXPECT_EQ(bounds(), (std::vector<int>{-1, -1, 2, 2}));
}

// ---------------------------------------------------------------- busy windows

TEST_F(ServerModuleTest, AWindowWhoseCommandRunsCannotCloseAndIsFreedAfterIt) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    // Taken now because w is freed before the last checks, which go by the handle.
    const uint32_t h = w->Handle();
    int32_t canClose = -1;
    auto readCanClose = [&](TLockedMessage& m) { canClose = m->NumberData[0]; };
    EXPECT_EQ(Send(2120, h, nullptr, readCanClose), 0);
    EXPECT_EQ(canClose, 1) << "idle, its close query agrees";

    bool aliveAfterClose = false;
    // This code runs inside the Auto_Place command below, so each Send in it enters the module's
    // callback a second time while the first call is still on the stack. Freeing the window at the
    // close would pull the object away from under its own running method; it is therefore only
    // hidden and taken off the module's list until the command returns.
    w->duringCommand = [&](TTestWindow* self) {
        // The host, while the command pumps its messages, asks to close.
        EXPECT_EQ(Send(2120, h, nullptr, readCanClose), 0);
        EXPECT_EQ(canClose, 0) << "cannot close";
        EXPECT_EQ(Send(2005, h), 0);
        // Recorded in a local of the test, because the window can no longer be asked once the
        // outer command has returned.
        aliveAfterClose = TTestWindow::Live().count(self) == 1 && win::IsWindow(h);
        EXPECT_FALSE(win::IsWindowVisible(h));
        EXPECT_TRUE(module->Windows.empty()) << "no longer the module's";
        EXPECT_EQ(Command("ZoomAll", "", h), 0) << "a closed window is no target: the command runs on none";
    };
    EXPECT_EQ(Command("Auto_Place", "", h), 0);
    EXPECT_TRUE(aliveAfterClose) << "kept while its handler runs";
    EXPECT_TRUE(TTestWindow::Live().empty()) << "freed when the handler returned";
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(log, std::vector<std::string>{"InitDocument"}) << "ZoomAll ran on no window";
}

TEST_F(ServerModuleTest, AWindowClosedWhileItsDocumentStartsIsFreedAfterTheStart) {
    Start();
    // Set before Open, since the module copies the hook into the window as it makes it. The start
    // of a document counts as busy just as a command does, so a close at this point is put off in
    // the same way.
    module->duringInit = [&](TTestWindow* self) {
        EXPECT_TRUE(self->Busy());
        Send(2005, self->Handle());
        EXPECT_EQ(TTestWindow::Live().count(self), 1u);
    };
    Opened o = Open("TarnVell", frameA);
    EXPECT_EQ(o.result, 0);
    // The host gets the handle of a window that is already gone when the answer arrives: the close
    // came after the window was made but before the open request ended.
    EXPECT_NE(o.numbers[0], 0) << "the window was made and answered";
    EXPECT_TRUE(TTestWindow::Live().empty());
    EXPECT_TRUE(module->Windows.empty());
    EXPECT_FALSE(win::IsWindow(static_cast<win::HWND>(o.numbers[0])));
}

TEST_F(ServerModuleTest, TheCloseQueryDecidesForAnIdleWindow) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    w->OnCloseQuery = [](vcl::TObject*, bool& canClose) { canClose = false; };
    int32_t canClose = -1;
    Send(2120, w->Handle(), nullptr, [&](TLockedMessage& m) { canClose = m->NumberData[0]; });
    EXPECT_EQ(canClose, 0);
    // A window the module does not know has nothing against closing, so the answer is 1 and the
    // host is not held up.
    Send(2120, 0x9999, nullptr, [&](TLockedMessage& m) { canClose = m->NumberData[0]; });
    EXPECT_EQ(canClose, 1) << "no such window";
}

// ---------------------------------------------------------------- commands

TEST_F(ServerModuleTest, TheCommandGoesToTheNamedDocumentElseTheAddressedElseTheOnlyWindow) {
    Start();
    TTestWindow* a = OpenWindow(frameA);
    TTestWindow* b = OpenWindow(frameB);
    ASSERT_TRUE(a && b);
    frameNames[frameA] = "C:\\boards\\a.pcb";
    frameNames[frameB] = "/work/B.pcb";
    // The project entry has no window of the module and must be passed over. The host windows
    // 0x501 and 0x502 differ from the module's handles, so the test can tell which of the two an
    // activation is sent to.
    documents = {{"project", 0x500, 0, 0},
                 {"C:\\boards\\a.pcb", 0x501, a->Handle(), 1},
                 {"/work/B.pcb", 0x502, b->Handle(), 1}};
    const uint32_t ha = a->Handle();
    log.clear();

    struct Row {
        const char* params;
        uint32_t addressed;
        const char* ranOn;  // nullptr: on no window
        bool activates;
    };
    // The target is found in steps. The first row names b.pcb, which matches /work/B.pcb by file
    // name without regard to case, so window2 runs it although window1 was addressed. In the
    // second the folder differs and blanks surround the signs, with the same match. An unknown
    // c.pcb falls back to the addressed window. Only the word true, in any case, asks for the
    // activation, and only a document that was found gets it. With two windows open, an unknown
    // address leaves no target.
    const Row rows[] = {
        {"DocumentName=b.pcb", ha, "window2", false},
        {"SetFocus = true | DocumentName = C:\\elsewhere\\B.PCB", ha, "window2", true},
        {"DocumentName=b.pcb|SetFocus=yes", ha, "window2", false},
        {"DocumentName=c.pcb|SetFocus=True", ha, "window1", false},
        {"", ha, "window1", false},
        {"", 0x9999, nullptr, false},
        {"SetFocus=True", 0x9999, nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.params);
        log.clear();
        clientLog.clear();
        // A window that waits for its paint: bringing a document forward
        // paints every such window before the command runs.
        a->Invalidate();
        EXPECT_EQ(Command("ZoomAll", r.params, r.addressed), 0) << "a registered command runs, even on no window";
        if (r.ranOn)
            EXPECT_EQ(log, std::vector<std::string>{std::string(r.ranOn) + " ZoomAll " + r.params});
        else
            EXPECT_TRUE(log.empty());
        // Looks for the activation message (1030) addressed to the host window of b.pcb, as
        // AnswerClient noted it.
        const bool activated = std::find(clientLog.begin(), clientLog.end(), "1030 " + std::to_string(0x502)) !=
                               clientLog.end();
        EXPECT_EQ(activated, r.activates);
        if (r.activates) {
            EXPECT_EQ(clientLog.back(), "1020 0") << "the hierarchy is rebuilt after the activation";
            EXPECT_FALSE(win::GetUpdateRect(ha, nullptr, win::FALSE)) << "painted";
        }
        // Drops the paint request that stays open in the rows without an activation.
        win::ValidateRect(ha, nullptr);
    }
    // An unknown name is answered with 6, while case and outer blanks do not matter.
    EXPECT_EQ(Command("Bogus", "", ha), 6);
    EXPECT_EQ(Command("  zoomall ", "", ha), 0);
    // With b closed, one window is left. The same unknown address that found no target above now
    // leads to that window.
    Send(2005, b->Handle());
    log.clear();
    EXPECT_EQ(Command("ZoomAll", "x=1", 0x9999), 0);
    EXPECT_EQ(log, std::vector<std::string>{"window1 ZoomAll x=1"}) << "the only window";
}

TEST_F(ServerModuleTest, ProcessesOfTheAddInReachItsOwnWindow) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    log.clear();
    // Sent by name through the router: the part before the colon picks the module and the rest its
    // command. The string is passed by pointer because a reply would come back in it.
    std::string text = "Kind=DRC|X=10|Y=20";
    EXPECT_TRUE(RunServerProcess("TarnVell:Redraw", &text, 255, sdk::RouterAddress_Router));
    EXPECT_EQ(log, std::vector<std::string>{"window1 Redraw Kind=DRC|X=10|Y=20"});
    EXPECT_EQ(text, "Kind=DRC|X=10|Y=20") << "no reply: the text comes back as it went";
}

TEST_F(ServerModuleTest, TheCommandStateMessageEnablesAndDisablesCommands) {
    Start();
    BoxRecorder boxes;
    // Looks in the add-in's own table. Find has to succeed, as its result is followed at once.
    auto enabled = [](const char* name) { return CommandTable->Find(name)->Enabled; };
    struct Row {
        int32_t action;
        const char* name;
        int32_t result;
        bool zoomAll;    // enabled afterwards
        bool autoPlace;
    };
    // Action 1 enables and 2 disables all commands; 3 enables and 4 disables the one named, in any
    // case and with blanks around it. Other actions and unknown names answer 6 and change nothing.
    // The higher bits tried here do not count: 129 is 128 + 1 and acts as 1, 0x184 acts as 4. The
    // rows build on each other, so their order has to stay.
    const Row rows[] = {
        {2, "", 0, false, false},           {1, "", 0, true, true},
        {4, " auto_place ", 0, true, false}, {3, "Auto_Place", 0, true, true},
        {4, "ZoomAll", 0, false, true},     {5, "ZoomAll", 6, false, true},
        {3, "Bogus", 6, false, true},       {0, "ZoomAll", 6, false, true},
        {129, "", 0, true, true},           {0x184, "zoomall", 0, false, true},
        {0x103, "ZOOMALL", 0, true, true},  {130, "", 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.action) + " " + r.name);
        EXPECT_EQ(Send(4210, 0,
                       [&](TLockedMessage& m) {
                           m->NumberData[0] = r.action;
                           m.SetShortData(r.name);
                       }),
                  r.result);
        EXPECT_EQ(enabled("ZOOMALL"), r.zoomAll);
        EXPECT_EQ(enabled("AUTO_PLACE"), r.autoPlace);
    }
    // A disabled command beeps, says so and is not run.
    EXPECT_EQ(Command("ZoomAll", "", 0), 6);
    EXPECT_EQ(boxes.beeps, 1);
    EXPECT_EQ(statuses, std::vector<std::string>{"ZOOMALL can not be launched at this time."});
}

TEST_F(ServerModuleTest, AfterTheEmergencyShutDownCommandsRunButReachNoHost) {
    Start();
    TTestWindow* w = OpenWindow(frameA);
    ASSERT_NE(w, nullptr);
    // First the normal case: the command's status text does reach the Client. The same command
    // after the shutdown can then be compared with it.
    EXPECT_EQ(Command("Query", "", w->Handle()), 0);
    EXPECT_EQ(statuses, std::vector<std::string>{"Query ran"});
    // The shutdown stops what the add-in sends by itself. The fixture calls the router's functions
    // directly, past that guard, and so can go on sending to the module.
    EXPECT_EQ(Send(2150, 0), 0);
    EXPECT_TRUE(RouterShutDown);
    EXPECT_EQ(Command("Query", "", w->Handle()), 0) << "the module still answers";
    EXPECT_EQ(statuses.size(), 1u) << "the status text did not reach the host";
    std::string text = "Kind=DRC";
    EXPECT_FALSE(RunServerProcess("TarnVell:Redraw", &text, 255, sdk::RouterAddress_Router));
    // The module cannot deregister any more; the host drops it itself.
    const uint32_t handle = module->ModuleHandle;
    // Destroyed with the flag still set, the module leaves its entry in the router, which is why
    // the name is still found below.
    module.reset();
    EXPECT_EQ(router.lookup("TarnVell"), handle);
    EXPECT_EQ(Send(sdk::RouterMsg_RunHelpTopic, 0), 6) << "a module that is gone answers 6";
    // Takes the entry out as the host would, using the handle noted while the module existed.
    router.deregister(handle);
}

}  // namespace
