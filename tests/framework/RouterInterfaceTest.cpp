// The router's functions bound by name, and what is left when they are missing.
#include "Harness.h"

#include "addin/CompositionRoot.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/RouterInterface.h"

#include <gtest/gtest.h>

using namespace tarnvell;
using testing_support::ForgetRouter;
using testing_support::LoadRouter;

namespace {

int32_t Callback(uint32_t) { return 0; }

// Every wrapper's neutral result, for a router that cannot be used.
void ExpectNeutral() {
    Router_Initialize();
    EXPECT_EQ(Router_RegisterModule("X", Callback, 0), 0u);
    Router_DeRegisterModule(1);
    EXPECT_EQ(Router_CreateMessage(0, 0, 0), 0u);
    // Send and post are the wrappers here whose neutral result is not zero: 6 is a failure code,
    // since 0 would read as done.
    EXPECT_EQ(Router_SendMessage(123), 6);
    EXPECT_EQ(Router_PostMessage(123), 6);
    EXPECT_EQ(Router_DestroyMessage(123), 0);
    EXPECT_EQ(Router_GetNextMessageFromQueue(1), 0u);
    EXPECT_EQ(Router_GetModuleHandleFromModuleName("Client"), 0u);
    Router_SetClientMainWindowHandle(5);
    EXPECT_EQ(Router_GetClientMainWindowHandle(), 0u);
}

class RouterInterfaceTest : public ::testing::Test {
protected:
    void TearDown() override { ForgetRouter(); }
};

TEST_F(RouterInterfaceTest, WithoutALibraryNothingIsBound) {
    ForgetRouter();
    EXPECT_EQ(RouterFunctions.SendMessage, nullptr);
    ExpectNeutral();
}

TEST_F(RouterInterfaceTest, ABoundRouterIsCalled) {
    ASSERT_NE(LoadRouter(), 0u);
    EXPECT_NE(RouterFunctions.GetClientMainWindowHandle, nullptr);
    uint32_t m = Router_RegisterModule("Bound", Callback, 0);
    EXPECT_NE(m, 0u);
    // Registered as Bound and found as BOUND, so the lookup ignores case.
    EXPECT_EQ(Router_GetModuleHandleFromModuleName("BOUND"), m);
    Router_DeRegisterModule(m);
    win::FreeLibrary(RouterLibrary);
}

TEST_F(RouterInterfaceTest, MissingFunctionsStayUnboundAndNeutral) {
    // Loaded and bound by hand instead of through LoadRouter, because this library exports only
    // some of the functions. The values 0x777 and 0x778 below differ from the neutral 0, which
    // proves that those calls reached the library.
    RouterLibrary = win::LoadLibrary("PartialRouter.dll");
    ASSERT_NE(RouterLibrary, 0u);
    BindRouter();
    EXPECT_EQ(RouterFunctions.CreateMessage, nullptr);
    EXPECT_EQ(Router_RegisterModule("X", Callback, 0), 0x777u);  // bound: goes through
    EXPECT_EQ(Router_GetModuleHandleFromModuleName("X"), 0x778u);
    EXPECT_EQ(Router_CreateMessage(0, 0, 0), 0u);  // unbound: neutral
    EXPECT_EQ(Router_SendMessage(1), 6);
    EXPECT_EQ(Router_GetClientMainWindowHandle(), 0u);
    win::FreeLibrary(RouterLibrary);
}

TEST_F(RouterInterfaceTest, AfterTheEmergencyShutDownEverythingIsNeutral) {
    ASSERT_NE(LoadRouter(), 0u);
    RouterShutDown = true;
    ExpectNeutral();
    win::FreeLibrary(RouterLibrary);
}

TEST_F(RouterInterfaceTest, AnUnloadedRouterIsNotCalled) {
    ASSERT_NE(LoadRouter(), 0u);
    win::FreeLibrary(RouterLibrary);  // the pointers are still set
    // A pointer that is not null is therefore no proof of a loaded library; the wrappers must find
    // that out before they call through it.
    ASSERT_NE(RouterFunctions.SendMessage, nullptr);
    ExpectNeutral();
}

TEST_F(RouterInterfaceTest, RequestsWithoutARouterAreEmpty) {
    ForgetRouter();
    TZibboSrvServerModule module;
    ServerModule = &module;
    EXPECT_EQ(module.NewMessage(), 0u);
    EXPECT_EQ(SendRouterRequest(1300, 1, 0, "", 0), 0);
    EXPECT_EQ(SendRouterRequestText(1000, 1, 0, "", 0), "");
    // Reset before the stack object dies. RequestsWithoutAServerModuleAreEmpty asserts that the
    // pointer is null when it starts.
    ServerModule = nullptr;
}

TEST_F(RouterInterfaceTest, RequestsWithoutAServerModuleAreEmpty) {
    ASSERT_EQ(ServerModule, nullptr);
    EXPECT_EQ(SendRouterRequest(sdk::RouterMsg_ReturnModuleCount, sdk::RouterAddress_Router, 0, "", 0), 0);
    EXPECT_EQ(SendRouterRequestText(sdk::RouterMsg_ReturnModuleNameByIndex, sdk::RouterAddress_Router, 0, "", 0), "");
}

}  // namespace
