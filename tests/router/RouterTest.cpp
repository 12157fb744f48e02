// The stand-in message router: modules, messages and delivery.
#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sdk;

namespace {

struct Router {
    // Has to stay above the function pointers: members are initialized in the order of their
    // declaration, and each Get below already reads lib.
    win::HMODULE lib = win::LoadLibrary("Dovrel32.DLL");
    template <typename F>
    F Get(const char* name) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // give one. A missing export is reported by name.
        auto f = reinterpret_cast<F>(win::GetProcAddress(lib, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    TRouter_RegisterModule Register = Get<TRouter_RegisterModule>("Router_RegisterModule");
    TRouter_DeRegisterModule DeRegister = Get<TRouter_DeRegisterModule>("Router_DeRegisterModule");
    TRouter_CreateMessage Create = Get<TRouter_CreateMessage>("Router_CreateMessage");
    TRouter_SendMessage Send = Get<TRouter_SendMessage>("Router_SendMessage");
    TRouter_DestroyMessage Destroy = Get<TRouter_DestroyMessage>("Router_DestroyMessage");
    TRouter_GetModuleHandleFromModuleName Lookup =
        Get<TRouter_GetModuleHandleFromModuleName>("Router_GetModuleHandleFromModuleName");
};

// The library is loaded at the first use, inside a running test, so a missing export is reported
// as that test's failure.
Router& R() {
    static Router r;
    return r;
}

// Holds a message locked for a scope and gives access to its fields. It does not own the message,
// which still needs its Destroy, and a copy would unlock twice.
struct Locked {
    uint32_t h;
    TRouterMessage* m;
    explicit Locked(uint32_t handle) : h(handle), m(static_cast<TRouterMessage*>(win::GlobalLock(handle))) {}
    ~Locked() { win::GlobalUnlock(h); }
};

std::vector<uint32_t> received;
int depth = 0;

int32_t Receiver(uint32_t message) {
    received.push_back(message);
    Locked l(message);
    // depth goes up before the nested Send, which ends the recursion: the test's message and three
    // nested ones arrive, and the fourth finds depth at 3 and sends nothing.
    if (l.m->MessageID == 7000 && depth < 3) {
        // re-entry: a module may send to itself while it handles a message
        ++depth;
        uint32_t again = R().Create(0, l.m->Destination.ModuleHandle, 0);
        Locked a(again);
        a.m->MessageID = 7000;
        a.m->Destination.ModuleHandle = l.m->Destination.ModuleHandle;
        R().Send(again);
        R().Destroy(again);
    }
    // Written into the message itself, so the sender can read the 42 after Send and knows that the
    // receiver worked on the same block.
    l.m->NumberData[0] = 42;
    return 5;
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        received.clear();
        depth = 0;
    }
    void TearDown() override {
        for (uint32_t m : mine) R().DeRegister(m);
    }
    // Register through here unless the test deregisters the module itself. A name left behind
    // would show up in the lookups and the module list of later tests.
    uint32_t Reg(const char* name, TRouterCallback cb = Receiver) {
        uint32_t h = R().Register(name, cb, 0);
        mine.push_back(h);
        return h;
    }
    // The lock ends on return, so the caller gets an unlocked message, which it has to destroy.
    uint32_t Message(uint32_t dest, int32_t id, int32_t room = 0) {
        uint32_t h = R().Create(room, 0, 0);
        Locked l(h);
        l.m->MessageID = id;
        l.m->Destination.ModuleHandle = dest;
        return h;
    }
    std::vector<uint32_t> mine;
};

TEST_F(RouterTest, LookupIgnoresCase) {
    uint32_t client = Reg("Client");
    EXPECT_NE(client, 0u);
    EXPECT_EQ(R().Lookup("CLIENT"), client);
    EXPECT_EQ(R().Lookup("client"), client);
    EXPECT_EQ(R().Lookup("Clien"), 0u);
    EXPECT_EQ(R().Lookup("NoSuch"), 0u);
}

TEST_F(RouterTest, MessagesHaveRoomForLongData) {
    uint32_t small = R().Create(0, 9, 0);
    uint32_t big = R().Create(65535, 9, 0);
    // The data follows 469 bytes, and 469 + 65535 = 66004 for the big message. With no room asked
    // for the size is 471 and not 469, so the sum does not hold down to zero.
    EXPECT_EQ(win::GlobalSize(small), 471u);
    EXPECT_EQ(win::GlobalSize(big), 469u + 65535u);
    Locked l(big);
    EXPECT_EQ(l.m->Source.ModuleHandle, 9u);
    R().Destroy(small);
    R().Destroy(big);
}

TEST_F(RouterTest, DeliveryIsSynchronousAndMayReEnter) {
    uint32_t mod = Reg("Receiver");
    uint32_t h = Message(mod, 7000);
    EXPECT_EQ(R().Send(h), 5);  // the receiver's answer
    // One message from the test and three that the receiver sent to itself, all handled before the
    // outer Send returned.
    EXPECT_EQ(received.size(), 4u);
    Locked l(h);
    EXPECT_EQ(l.m->NumberData[0], 42);
    R().Destroy(h);
}

// Messages to RouterAddress_Router are answered by the router itself, in the same block.
// NumberData[0] carries the count out and then the index in, so it has to be set anew for each
// question.
TEST_F(RouterTest, TheRouterAnswersTheModuleList) {
    Reg("First");
    Reg("Second");
    uint32_t h = Message(RouterAddress_Router, RouterMsg_ReturnModuleCount);
    R().Send(h);
    int32_t count;
    {
        Locked l(h);
        count = l.m->NumberData[0];
    }
    // At least 2, since other modules may be registered in the same process.
    ASSERT_GE(count, 2);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        {
            Locked l(h);
            l.m->MessageID = RouterMsg_ReturnModuleNameByIndex;
            l.m->NumberData[0] = i;
        }
        R().Send(h);
        Locked l(h);
        names.push_back(l.m->ShortData);
    }
    // The list follows the order of registration, so the newest module stands at count - 1.
    EXPECT_EQ(names[static_cast<size_t>(count) - 1], "Second");
    {
        Locked l(h);
        l.m->MessageID = RouterMsg_ReturnModuleHandleByIndex;
        l.m->NumberData[0] = count - 1;
    }
    R().Send(h);
    Locked l(h);
    EXPECT_EQ(static_cast<uint32_t>(l.m->NumberData[0]), R().Lookup("Second"));
    R().Destroy(h);
}

TEST_F(RouterTest, ADeregisteredModuleIsNeverCalled) {
    // Registered directly and not through Reg, because the test deregisters the module itself.
    uint32_t mod = R().Register("Gone", Receiver, 0);
    R().DeRegister(mod);
    uint32_t h = Message(mod, 1);
    EXPECT_EQ(R().Send(h), 6);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(R().Lookup("Gone"), 0u);
    R().Destroy(h);
}

TEST_F(RouterTest, AModuleWhoseLibraryIsUnloadedIsDropped) {
    win::HMODULE lib = win::LoadLibrary("TestModule.dll");
    ASSERT_NE(lib, 0u);
    // Both functions lie in the library and must not be called once it is freed, so the count is
    // read before FreeLibrary. The router has to notice the unloading too: its stored callback
    // then points at code that is gone.
    auto cb = reinterpret_cast<TRouterCallback>(win::GetProcAddress(lib, "TestModule_Callback"));
    auto calls = reinterpret_cast<int (*)()>(win::GetProcAddress(lib, "TestModule_Calls"));
    uint32_t mod = Reg("Unloadable", cb);
    uint32_t h = Message(mod, 1);
    EXPECT_EQ(R().Send(h), 0);
    EXPECT_EQ(calls(), 1);
    win::FreeLibrary(lib);
    EXPECT_EQ(R().Send(h), 6);
    EXPECT_EQ(R().Lookup("Unloadable"), 0u);
    R().Destroy(h);
}

}  // namespace
