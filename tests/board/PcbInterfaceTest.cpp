// Binding the PCB editor's interface from the module already in the
// process, and the wrappers' neutral results when it or a function is
// missing.
#include "tests/support/PcbEditorHarness.h"

#include "addin/board/PcbInterface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string_view>

using namespace tarnvell;
using testing_support::ExamplePath;
using testing_support::LoadedEditor;

namespace {

int BoundSlots() {
    int n = 0;
    for (void* s : PcbApiSlots) n += s != nullptr;
    return n;
}

// Built from the test program's own location, so the working directory does not matter: a program
// at /b/bin/t gives /b/bin/../lib/partial/libTrvPcb.so. readlink adds no terminating zero, hence
// the string is made with the returned length. If it fails, the length is taken as 0 and the
// resulting path has no program directory, which the caller's load assertion prints.
std::string PartialEditorPath() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string p(exe, n > 0 ? n : 0);
    return p.substr(0, p.rfind('/')) + "/../lib/partial/libTrvPcb.so";
}

// Every wrapper once, with the results a missing function gives.
void ExpectEveryWrapperNeutral() {
    // The numbers start at 7, a value no neutral result uses, so that a wrapper writing to i, u, b
    // or d is caught by the comparisons at the end.
    int32_t i = 7;
    uint32_t u = 7;
    uint16_t w = 7;
    uint8_t b = 7;
    double d = 7;
    sdk::TPcbString4 s4;
    sdk::TPcbString20 s20;
    sdk::TPcbString250 s250;
    sdk::TPcbString254 s254;
    sdk::TPcbString255 s255;
    uint8_t block[sdk::PcbPolygonDataSize];
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), 0u);
    EXPECT_EQ(PcbApi_CreateIterator(1, 8, 0, 0), 0u);
    EXPECT_EQ(PcbApi_GetFirstObject(1), 0u);
    EXPECT_EQ(PcbApi_GetNextObject(1), 0u);
    EXPECT_EQ(PcbApi_DestroyIterator(1), 0);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(1), 0);
    EXPECT_EQ(PcbApi_CreateClassObject(8), 0u);
    EXPECT_EQ(PcbApi_FindDominantRuleForObject(1, 6), 0u);
    EXPECT_EQ(PcbApi_AddObjectToContainer(1, 2), 0);
    EXPECT_EQ(PcbApi_QueryObjectBoundingRectangle(1, &i, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryObjectImport_FromUser(1), 0);
    EXPECT_EQ(PcbApi_QueryObjectGraphicallyInvalidate(1), 0);
    EXPECT_EQ(PcbApi_QueryPad_PwrGnd(1), 0);
    EXPECT_EQ(PcbApi_QueryPrimitive(1, 1, &w, &w, &b, &u, &u, &b), 0);
    EXPECT_EQ(PcbApi_QueryPad(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &i, &i, &i, &i, &i, &i, &b, &b, &b, &s4, &b,
                              &b, &d),
              0);
    EXPECT_EQ(PcbApi_QueryTrack(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &i, &i, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryVia(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &i, &b, &b), 0);
    EXPECT_EQ(PcbApi_QueryArc(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &d, &d, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryFill(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &i, &i, &d), 0);
    EXPECT_EQ(PcbApi_QueryText(1, 1, &w, &w, &b, &u, &b, &u, &i, &i, &i, &i, &d, &b, &s254, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryFromTo(1, 1, &w, &i, &i, &b, &i, &i, &b, &u), 0);
    EXPECT_EQ(PcbApi_QueryCoordinate(1, 1, &w, &w, &b, &i, &i, &b, &i, &i, &i, &i, &i, &b), 0);
    EXPECT_EQ(PcbApi_QueryDimension(1, 1, &w, &w, &b, &i, &i, &i, &i, &b, &i, &i, &i, &i, &i, &b), 0);
    EXPECT_EQ(PcbApi_QueryPolygon(1, 1, &w, &w, &b, &u, &b, &b, &b, &b, &i, &i, &b, &b, &i, &b, &i, block), 0);
    EXPECT_EQ(PcbApi_QueryComponent(1, 1, &w, &w, &b, &b, &u, &u, &s250, &b, &b, &i, &i, &i, &d, &b), 0);
    EXPECT_EQ(PcbApi_QueryNet(1, 1, &w, &s20, &b, &i), 0);
    EXPECT_EQ(PcbApi_QueryClass(1, 1, &w, &b, &b, &s20), 0);
    EXPECT_EQ(PcbApi_QueryRule(1, 1, &b, &b, &b, &b, &b, &b, &b, &s255, &s255, &s255, &s255, &b, &b, &i, &i, &i, &i,
                               &s255, &s255, &s255, &s255, &s255, &s255),
              0);
    EXPECT_EQ(PcbApi_QueryRulePowerPlaneConnectStyleRule(1, 1, &b, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryRulePasteMaskExpansionRule(1, 1, &i), 0);
    EXPECT_EQ(PcbApi_QueryRuleSolderMaskExpansionRule(1, 1, &i), 0);
    EXPECT_EQ(PcbApi_QueryRulePowerPlaneExpansionRule(1, 1, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoard(1, 1, &i, &s255, &b, &i, &i, &i, &i, &b, &b), 0);
    EXPECT_EQ(PcbApi_QueryBoardLayerInfo(1, 1, 1, &b, &b, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardGrids(1, 1, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardOutputOptions(1, 1, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardOutputOptionsPlotLayers(1, 1, 1, &b), 0);
    EXPECT_EQ(PcbApi_QueryBoardOutputOptionsFlipLayers(1, 1, 1, &b), 0);
    EXPECT_EQ(PcbApi_QueryBoardGerberOptions(1, 1, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i,
                                             &i),
              0);
    EXPECT_EQ(PcbApi_QueryBoardPrinterOptions(1, 1, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i, &i,
                                              &i, &i, &i, &i, &i, &i, &i, &i, &i),
              0);
    EXPECT_EQ(PcbApi_QueryBoardPrinterOptionsPlotterPen(1, 1, 1, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardPrinterOptionsCompositeLayer(1, 1, 1, &i, &i, &b, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardTervanicPlacerOptions(1, 1, &i, &i, &i, &i, &i, &i), 0);
    EXPECT_EQ(PcbApi_QueryBoardInternalPlaneNets(1, 1, &s255, &s255, &s255, &s255), 0);
    EXPECT_EQ(PcbApi_QueryBoardEngineeringChangeOrderOptions(1, 1, &i, &i), 0);
    // The class member calls are neutral at 1, not 0, because 0 is their answer on success, as the
    // partial editor shows further down. A 0 here would look like a member that had been read.
    EXPECT_EQ(PcbApi_GetMemberFromClassAt(1, 0, &s255), 1);
    EXPECT_EQ(PcbApi_AddMemberToClass(1, &s255), 1);
    EXPECT_EQ(PcbApi_RemoveAllMembersFromClass(1), 1);
    // These return nothing to compare; the check is that they come back with no function behind
    // them.
    PcbApi_Percent_Init(&s255, 100);
    PcbApi_Percent_Update();
    PcbApi_Percent_UpdateByNumber(5);
    PcbApi_Percent_Finish();
    PcbApi_EventRouter_SendMessage(1, 0, 12, 2);
    PcbApi_GetObjectBitField2(1, 1, &b);
    // No field was touched.
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(d, 7);
}

}  // namespace

TEST(PcbInterface, TheNamesAreTheEditorsAndEachHasOneSlot) {
    // A set drops repeats, so its size counts distinct names; two slots sharing a name would lower
    // it.
    std::set<std::string_view> names(std::begin(sdk::PcbApiFunctionNames), std::end(sdk::PcbApiFunctionNames));
    EXPECT_EQ(names.size(), 126u);
    int upper = 0;
    for (std::string_view n : names) {
        EXPECT_TRUE(n.starts_with("PcbApi_") || n.starts_with("PCBAPI_")) << n;
        // The prefix check is case-sensitive, so this counts just the names spelled in capitals.
        // Those spellings have to stay as they are, since functions are looked up by name.
        upper += n.starts_with("PCBAPI_");
    }
    EXPECT_EQ(upper, 3);
}

TEST(PcbInterface, WithoutTheEditorNothingIsBoundOrLoaded) {
    BindPcbApi();
    EXPECT_EQ(PcbApiLibrary, 0u);
    EXPECT_EQ(BoundSlots(), 0);
    ExpectEveryWrapperNeutral();
    // Asked after the bind and all the wrapper calls, so a load triggered by any of them would
    // show.
    EXPECT_EQ(win::GetModuleHandle("TrvPcb.dll"), 0u);  // the add-in never loads it
}

TEST(PcbInterface, TheEditorInTheProcessIsBoundAndCalled) {
    // Binding first with no editor gives a known empty start, so the slots counted later come from
    // the load inside the block.
    BindPcbApi();
    EXPECT_EQ(BoundSlots(), 0);
    {
        // The inner block ends the editor's life before the last checks. Its destructor unloads
        // the module and binds again; without that second bind the slots would still point into
        // unloaded code.
        LoadedEditor editor;  // loaded as the host does, then bound again
        EXPECT_EQ(PcbApiLibrary, editor.module);
        // The stand-in offers exactly the functions the add-in calls.
        int called = 0;
// Expands to one addition per function in the TV_PCBAPI_CALLED list, counting those whose slot is
// filled.
#define TV_COUNT(name) called += PcbApiSlots[sdk::PcbApiFn_##name] != nullptr;
        TV_PCBAPI_CALLED(TV_COUNT)
#undef TV_COUNT
        EXPECT_EQ(called, 54);
        // The same 54 over the whole table means no slot outside the called list was filled.
        EXPECT_EQ(BoundSlots(), 54);

        uint32_t board = editor.Load(ExamplePath("minimal.board"));
        EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), board);
        uint32_t it = PcbApi_CreateIterator(board, sdk::PcbKind_Component, 0, 0);
        uint32_t comp = PcbApi_GetFirstObject(it);
        EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(comp), sdk::PcbKind_Component);
        // The minimal board holds a single component, so the second step already ends the walk
        // with 0.
        EXPECT_EQ(PcbApi_GetNextObject(it), 0u);
        EXPECT_EQ(PcbApi_DestroyIterator(it), 1);
        // The handle is a component, not a class, so there is no member to give and the answer is
        // 1.
        EXPECT_EQ(PcbApi_GetMemberFromClassAt(comp, 0, nullptr), 1);
    }
    // Unloaded and bound again: back to neutral.
    EXPECT_EQ(win::GetModuleHandle("TrvPcb.dll"), 0u);
    EXPECT_EQ(BoundSlots(), 0);
    ExpectEveryWrapperNeutral();
}

TEST(PcbInterface, AnEditorThatLacksSomeFunctionsGivesNeutralResultsForThem) {
    // Loaded by full path from another directory, yet the bind must find it by module name alone.
    win::HMODULE partial = win::LoadLibrary(PartialEditorPath().c_str());
    ASSERT_NE(partial, 0u) << PartialEditorPath();
    BindPcbApi();
    EXPECT_EQ(PcbApiLibrary, partial);  // found by its name among the loaded modules
    // The four are the ones exercised in this test: the current board handle, reading a class
    // member, adding one, and Percent_Init.
    EXPECT_EQ(BoundSlots(), 4);
    EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), 0x4242u);  // bound: goes through
    sdk::TPcbString255 name;
    EXPECT_EQ(PcbApi_GetMemberFromClassAt(5, 0, &name), 0);
    EXPECT_EQ(sdk::GetPcbString(name), "M");
    EXPECT_EQ(PcbApi_CreateIterator(0x4242, 9, 0, 0), 0u);  // missing: neutral
    EXPECT_EQ(PcbApi_RemoveAllMembersFromClass(5), 1);

    // Texts reach the editor in the wrapper's own buffer, not the caller's.
    auto lastText = reinterpret_cast<const void* (*)()>(win::GetProcAddress(partial, "PartialPcb_LastText"));
    auto lastChars = reinterpret_cast<const char* (*)()>(win::GetProcAddress(partial, "PartialPcb_LastTextChars"));
    auto lastNumber = reinterpret_cast<int32_t (*)()>(win::GetProcAddress(partial, "PartialPcb_LastNumber"));
    sdk::TPcbString255 caption;
    sdk::SetPcbString(caption, "Reading components");
    PcbApi_Percent_Init(&caption, 100);
    // A different address with equal characters proves that the text was copied on the way.
    EXPECT_NE(lastText(), static_cast<const void*>(&caption));
    EXPECT_EQ(std::string(lastChars()), "Reading components");
    EXPECT_EQ(lastNumber(), 100);
    sdk::TPcbString255 member;
    // 255 characters fill the string type completely, so a copy that dropped the last one would
    // fail the comparison below.
    sdk::SetPcbString(member, std::string(255, 'm'));
    EXPECT_EQ(PcbApi_AddMemberToClass(9, &member), 0);
    EXPECT_NE(lastText(), static_cast<const void*>(&member));
    EXPECT_EQ(std::string(lastChars()), std::string(255, 'm'));
    // The number is now the class handle 9 in place of the earlier 100, so the values reported are
    // from this call.
    EXPECT_EQ(lastNumber(), 9);

    // Freed before the bind: in the other order the module would still be found and its four slots
    // filled again.
    win::FreeLibrary(partial);
    BindPcbApi();
    EXPECT_EQ(BoundSlots(), 0);
}
