// The locked router record, its fields at their offsets and its texts.
#include "Harness.h"

#include "addin/CompositionRoot.h"
#include "addin/framework/LockedMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tarnvell;
using testing_support::FakeModule;

namespace {

int32_t ReadInt(const unsigned char* base, size_t offset) {
    int32_t v;
    std::memcpy(&v, base + offset, 4);
    return v;
}

class RouterMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadRouter();
        module = std::make_unique<TZibboSrvServerModule>();
        module->Start();
    }
    void TearDown() override {
        module.reset();
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
    }
    std::unique_ptr<TZibboSrvServerModule> module;
};

TEST_F(RouterMessageTest, TheModuleRegistersUnderItsName) {
    EXPECT_NE(module->ModuleHandle, 0u);
    EXPECT_EQ(Router_GetModuleHandleFromModuleName("TARNVELL"), module->ModuleHandle);
    EXPECT_EQ(ServerModule, module.get());
}

TEST_F(RouterMessageTest, ARequestLaysItsFieldsAtTheirOffsets) {
    std::string raw;
    FakeModule host("Host", [&](uint32_t h, sdk::TRouterMessage&) {
        raw.assign(static_cast<const char*>(win::GlobalLock(h)), win::GlobalSize(h));
        win::GlobalUnlock(h);
        auto* bytes = static_cast<unsigned char*>(win::GlobalLock(h));
        int32_t answer = 4711;
        std::memcpy(bytes + 128, &answer, 4);
        win::GlobalUnlock(h);
        return 0;
    });
    EXPECT_EQ(module->SendRequest(1310, host.handle, 0xABCD, "details", 3), 4711);
    auto* b = reinterpret_cast<const unsigned char*>(raw.data());
    EXPECT_EQ(ReadInt(b, 4), 1310);                                 // MessageID
    EXPECT_EQ(static_cast<uint32_t>(ReadInt(b, 8 + 4)), module->ModuleHandle);  // Source.ModuleHandle
    EXPECT_EQ(ReadInt(b, 54), 0xABCD);                              // Destination.WindowHandle
    EXPECT_EQ(static_cast<uint32_t>(ReadInt(b, 58)), host.handle);  // Destination.ModuleHandle
    EXPECT_EQ(ReadInt(b, 128), 3);                                  // NumberData[0]
    EXPECT_STREQ(raw.data() + 212, "details");                      // ShortData
}

TEST_F(RouterMessageTest, ACommandRecordHoldsItsTextsAtShortAndLongData) {
    uint32_t h = Router_CreateMessage(100, module->ModuleHandle, 0);
    {
        TLockedMessage m(h);
        m->MessageID = 2040;
        m.SetShortData("AUTO_PLACE");
        m.SetLongData("a=1|b=2");
        m->Destination.WindowHandle = 99;
    }
    auto* b = static_cast<const char*>(win::GlobalLock(h));
    EXPECT_EQ(ReadInt(reinterpret_cast<const unsigned char*>(b), 4), 2040);
    EXPECT_STREQ(b + 212, "AUTO_PLACE");
    EXPECT_STREQ(b + 469, "a=1|b=2");
    win::GlobalUnlock(h);
    EXPECT_EQ(GetMessageWindow(h), 99u);
    win::Stub_FailGlobalLock(h, true);
    EXPECT_EQ(GetMessageWindow(h), 0u);
    win::Stub_FailGlobalLock(h, false);
    Router_DestroyMessage(h);
}

TEST_F(RouterMessageTest, TextAnswersAreCutTo255) {
    FakeModule host("Host", [](uint32_t, sdk::TRouterMessage& m) {
        std::memset(m.ShortData, 'x', sizeof m.ShortData);  // no terminating zero at all
        return 0;
    });
    std::string answer = module->SendRequestText(1000, host.handle, 0, "", 0);
    EXPECT_EQ(answer, std::string(255, 'x'));
}

TEST_F(RouterMessageTest, RequestTextsAreCutTo255) {
    std::string got;
    FakeModule host("Host", [&](uint32_t, sdk::TRouterMessage& m) {
        got = m.ShortData;
        return 0;
    });
    module->SendRequest(1120, host.handle, 0, std::string(300, 'y'), 3);
    EXPECT_EQ(got, std::string(255, 'y'));
}

TEST_F(RouterMessageTest, AMessageThatCannotBeLockedIsDestroyedAndAnswersNothing) {
    bool called = false;
    FakeModule host("Host", [&](uint32_t, sdk::TRouterMessage&) {
        called = true;
        return 0;
    });
    int before = win::Stub_GlobalBlockCount();
    win::Stub_FailNextGlobalLocks(1);
    EXPECT_EQ(module->SendRequest(1300, host.handle, 0, "", 0), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(win::Stub_GlobalBlockCount(), before);
}

TEST(RecordTexts, ReadsAndWritesStayInsideTheBlock) {
    uint32_t h = win::GlobalAlloc(win::GHND, 471 + 3);  // five bytes of LongData
    auto* m = static_cast<sdk::TRouterMessage*>(win::GlobalLock(h));
    std::memset(m->LongData, 'z', 5);  // no terminator up to the end
    EXPECT_EQ(ReadLongData(*m, win::GlobalSize(h)), "zzzzz");
    WriteLongData(*m, win::GlobalSize(h), "abcdefgh");
    EXPECT_STREQ(m->LongData, "abcd");
    WriteShortData(*m, std::string(400, 'q'));
    EXPECT_EQ(std::strlen(m->ShortData), 255u);
    EXPECT_EQ(ReadLongData(*m, 469), "");  // a block without room for LongData
    win::GlobalUnlock(h);
    win::GlobalFree(h);
}

TEST(MessageNames, NamedIdsAndAddresses) {
    struct Case {
        int32_t id;
        const char* name;
    } cases[] = {
        {1000, "RouterMsg_ReturnDocumentName"},
        {2040, "RouterMsg_ExecuteCommand"},
        {2150, "RouterMsg_EmergencyShutDown"},
        {3220, "RouteMsg_ForceLoadClient"},
        {4030, "RouterMsg_ReturnModuleHandleByIndex"},
        {4200, "RouterMsg_UpDateForNetworkChange"},
        {65535, "RouterAddress_Router"},
        {65532, "RouterAddress_All"},
        {4210, "Unknown Message"},
        {0, "Unknown Message"},
        {-1, "Unknown Message"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageIdToName(c.id), c.name) << c.id;
}

}  // namespace
