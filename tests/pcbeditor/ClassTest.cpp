// Classes and their members, class creation, and the call log with the
// progress indicator and editor events.
#include "EditorHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace {

// Holds the arguments of one PcbApi_QueryClass call. The same fields serve both ways: action 1
// fills them from the class, action 0 sends them to it, so a test reads, alters and writes back
// with one object.
struct ClassFields {
    uint16_t value = 0;
    uint8_t memberKind = 0, superClass = 0;
    sdk::TPcbString20 name;
    int32_t Query(int32_t action, uint32_t cls) {
        return PcbApi_QueryClass(action, cls, &value, &memberKind, &superClass, &name);
    }
};

// Asks for index 0, 1, 2 and so on until the call returns 1. That result also stands for a handle
// that is not a class, so an empty list alone does not prove that the class exists.
std::vector<std::string> Members(uint32_t cls) {
    std::vector<std::string> r;
    sdk::TPcbString255 name;
    for (int32_t i = 0; PcbApi_GetMemberFromClassAt(cls, i, &name) != 1; ++i) r.push_back(Text(name));
    return r;
}

sdk::TPcbString255 Member(const std::string& name) {
    sdk::TPcbString255 s;
    sdk::SetPcbString(s, name);
    return s;
}

class ClassTest : public ::testing::Test {
protected:
    // The tests pick classes by position, so the count is asserted here: a fatal failure in SetUp
    // keeps the test body from indexing a short vector.
    void SetUp() override {
        board = LoadBoard(SourcePath("examples/all-records.board"));
        ASSERT_NE(board, 0u);
        classes = Iterate(board, sdk::PcbKind_Class, 0, 0);
        ASSERT_EQ(classes.size(), 5u);
        // Iterate leaves its own iterator entries in the log. Clearing it last lets a test compare
        // the whole log with just the calls it made.
        TrvStub_ClearLog();
    }
    // Closes whatever handle the member holds at that moment, so a test that closes the board
    // itself has to put a fresh one in its place.
    void TearDown() override { TrvStub_CloseBoard(board); }

    uint32_t board = 0;
    std::vector<uint32_t> classes;  // All Nets, PowerRails, Memory, Pads, Empty
};

std::string H(uint32_t h) { return std::to_string(h); }

}  // namespace

TEST_F(ClassTest, AClassReportsItsKindFlagAndMembers) {
    ClassFields c;
    ASSERT_EQ(c.Query(1, classes[0]), 1);
    EXPECT_EQ(Text(c.name), "All Nets");
    EXPECT_EQ(c.memberKind, sdk::PcbKind_Net);
    EXPECT_EQ(c.superClass, 1);
    EXPECT_EQ(Members(classes[0]), (std::vector<std::string>{"GND", "VCC"}));
    c.Query(1, classes[2]);
    EXPECT_EQ(c.memberKind, sdk::PcbKind_Component);
    EXPECT_EQ(c.superClass, 0);
    EXPECT_EQ(Members(classes[2]), (std::vector<std::string>{"Q1", "J1"}));
    c.Query(1, classes[3]);
    EXPECT_EQ(c.memberKind, 2);
    EXPECT_TRUE(Members(classes[4]).empty());
    sdk::TPcbString255 name;
    // A negative index gives the same result as one past the end.
    EXPECT_EQ(PcbApi_GetMemberFromClassAt(classes[0], -1, &name), 1);
    EXPECT_EQ(PcbApi_GetMemberFromClassAt(board, 0, &name), 1);  // not a class
}

TEST_F(ClassTest, MembersAreEmptiedAndAddedOneByOne) {
    // Success is 0 here and for AddMemberToClass, and 1 means failure, the reverse of
    // PcbApi_QueryClass, where 1 is success.
    EXPECT_EQ(PcbApi_RemoveAllMembersFromClass(classes[1]), 0);
    EXPECT_TRUE(Members(classes[1]).empty());
    auto a = Member("VCC"), b = Member("GND"), c = Member("VCC");
    PcbApi_AddMemberToClass(classes[1], &a);
    PcbApi_AddMemberToClass(classes[1], &b);
    PcbApi_AddMemberToClass(classes[1], &c);  // no duplicate check
    EXPECT_EQ(Members(classes[1]), (std::vector<std::string>{"VCC", "GND", "VCC"}));
    // The log is compared as a whole, so this also shows that the member reads made in between
    // leave no entry.
    EXPECT_EQ(EditorLog(), (std::vector<std::string>{"RemoveAllMembersFromClass " + H(classes[1]),
                                                     "AddMemberToClass " + H(classes[1]) + " \"VCC\"",
                                                     "AddMemberToClass " + H(classes[1]) + " \"GND\"",
                                                     "AddMemberToClass " + H(classes[1]) + " \"VCC\""}));
    EXPECT_EQ(PcbApi_RemoveAllMembersFromClass(board), 1);
    EXPECT_EQ(PcbApi_AddMemberToClass(board, &a), 1);
}

TEST_F(ClassTest, AWriteChangesTheNameOnlyAndClampsItsLength) {
    ClassFields c;
    c.Query(1, classes[0]);
    // Both values differ from the stored ones (kind 8, flag 1), so reading the old values back
    // below proves that the write ignored them.
    c.memberKind = 9;
    c.superClass = 0;
    // Every character is set because Length claims 255. The name read back is cut to 20, the most
    // the field holds.
    std::memset(c.name.Chars, 'N', sizeof c.name.Chars);
    c.name.Length = 255;  // more than the field holds
    ASSERT_EQ(c.Query(0, classes[0]), 1);
    // A fresh object is used for reading, so nothing left in c can pass for a stored value.
    ClassFields r;
    r.Query(1, classes[0]);
    EXPECT_EQ(Text(r.name), std::string(20, 'N'));
    EXPECT_EQ(r.memberKind, sdk::PcbKind_Net);
    EXPECT_EQ(r.superClass, 1);
    EXPECT_EQ(Members(classes[0]), (std::vector<std::string>{"GND", "VCC"}));
    EXPECT_EQ(EditorLog(), (std::vector<std::string>{"QueryClass 0 " + H(classes[0]) + " \"" + std::string(20, 'N') + "\""}));
}

TEST_F(ClassTest, ANewClassJoinsTheBoardWhenAddedToIt) {
    // The new class has a working handle at once but belongs to no board: it can be queried, named
    // and given members, while the board still iterates five classes.
    uint32_t cls = PcbApi_CreateClassObject(sdk::PcbKind_Component);
    ASSERT_NE(cls, 0u);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(cls), sdk::PcbKind_Class);
    ClassFields c;
    ASSERT_EQ(c.Query(1, cls), 1);
    EXPECT_EQ(c.memberKind, sdk::PcbKind_Component);
    EXPECT_EQ(c.superClass, 0);
    EXPECT_EQ(Text(c.name), "");
    EXPECT_EQ(Iterate(board, sdk::PcbKind_Class, 0, 0).size(), 5u);

    sdk::SetPcbString(c.name, "Generated");
    c.Query(0, cls);
    auto m = Member("U7");
    PcbApi_AddMemberToClass(cls, &m);
    // Here 1 means added and 0 refused. Name and member were set beforehand and come along, as the
    // saved text shows.
    EXPECT_EQ(PcbApi_AddObjectToContainer(board, cls), 1);
    EXPECT_EQ(PcbApi_AddObjectToContainer(board, cls), 0);  // already there
    auto now = Iterate(board, sdk::PcbKind_Class, 0, 0);
    ASSERT_EQ(now.size(), 6u);
    // The added class goes to the end of the iteration, and likewise to the end of the saved text.
    EXPECT_EQ(now.back(), cls);
    std::string saved = SavedText(board);
    EXPECT_TRUE(saved.ends_with("class Empty comps\nclass Generated comps members U7\n")) << saved;

    // Closing the board retires the classes added to it.
    TrvStub_CloseBoard(board);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(cls), 0);
    // TearDown closes the member board, so it needs an open one again.
    board = LoadBoard(SourcePath("examples/all-records.board"));
}

// A board holding a text its writer cannot write could never be saved
// again: the interface refuses such a name or member, and a new class whose
// name was refused does not join the board.
TEST_F(ClassTest, TextsThatNoBoardFileCanHoldAreRefused) {
    const std::string bad[] = {"say \"hi\"", "\"quoted", "#\"x", "line\rend", "line\nend"};
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        ClassFields c;
        c.Query(1, classes[0]);
        const std::string before = Text(c.name);
        sdk::SetPcbString(c.name, name);
        EXPECT_EQ(c.Query(0, classes[0]), 0);
        c.Query(1, classes[0]);
        EXPECT_EQ(Text(c.name), before);
        auto m = Member(name);
        EXPECT_EQ(PcbApi_AddMemberToClass(classes[0], &m), 1);
        EXPECT_EQ(Members(classes[0]), (std::vector<std::string>{"GND", "VCC"}));
    }
    for (const char* fine : {"a\"b", "5\"", ""}) {
        ClassFields c;
        c.Query(1, classes[0]);
        sdk::SetPcbString(c.name, fine);
        EXPECT_EQ(c.Query(0, classes[0]), 1) << fine;
    }

    uint32_t cls = PcbApi_CreateClassObject(sdk::PcbKind_Net);
    ClassFields c;
    c.Query(1, cls);
    sdk::SetPcbString(c.name, "say \"hi\"");
    EXPECT_EQ(c.Query(0, cls), 0);
    EXPECT_EQ(PcbApi_AddObjectToContainer(board, cls), 0) << "nothing half made joins the board";
    EXPECT_EQ(Iterate(board, sdk::PcbKind_Class, 0, 0).size(), 5u);
    sdk::SetPcbString(c.name, "Fine");
    EXPECT_EQ(c.Query(0, cls), 1);
    EXPECT_EQ(PcbApi_AddObjectToContainer(board, cls), 1);
}

TEST_F(ClassTest, TheNextCreationOfAKindCanBeMadeToFail) {
    // The failure is tied to one kind and used up once: the component class in between succeeds
    // and does not consume it, the first net class gets handle 0, and the second succeeds.
    TrvStub_FailNextClassCreate(sdk::PcbKind_Net);
    uint32_t comp = PcbApi_CreateClassObject(sdk::PcbKind_Component);
    EXPECT_NE(comp, 0u);
    EXPECT_EQ(PcbApi_CreateClassObject(sdk::PcbKind_Net), 0u);
    uint32_t net = PcbApi_CreateClassObject(sdk::PcbKind_Net);
    EXPECT_NE(net, 0u);
    EXPECT_EQ(EditorLog(), (std::vector<std::string>{"CreateClassObject 9 = " + H(comp), "CreateClassObject 8 = 0",
                                                     "CreateClassObject 8 = " + H(net)}));
}

TEST(EditorLog, ProgressEventsAndIteratorsAreLoggedInOrder) {
    struct Seen {
        std::vector<std::string> events;
    } seen;
    // The hook receives the address of a local variable as its context, so it has to be removed
    // before this test returns.
    TrvStub_SetProgressHook(
        [](void* context, int32_t event, const char* caption, int32_t value) {
            static_cast<Seen*>(context)->events.push_back(std::to_string(event) + " " + caption + " " +
                                                          std::to_string(value));
        },
        &seen);
    TrvStub_ClearLog();
    sdk::TPcbString255 caption;
    sdk::SetPcbString(caption, "Reading components");
    PcbApi_Percent_Update();  // before any start: taken all the same
    PcbApi_Percent_Init(&caption, 100);
    PcbApi_Percent_UpdateByNumber(-5);
    PcbApi_Percent_Finish();
    // 0x1000C is 65548. The log shows 12, which is what its low 16 bits hold (65548 - 65536).
    PcbApi_EventRouter_SendMessage(77, 0, 0x1000C, 88);
    uint32_t it = PcbApi_CreateIterator(5, 8, 0, 0);
    PcbApi_DestroyIterator(it);
    EXPECT_EQ(EditorLog(), (std::vector<std::string>{"Percent_Update", "Percent_Init \"Reading components\" 100",
                                                     "Percent_UpdateByNumber -5", "Percent_Finish",
                                                     "EventRouter_SendMessage 77 0 12 88",
                                                     "CreateIterator 5 8 0 0 = " + std::to_string(it),
                                                     "DestroyIterator " + std::to_string(it)}));
    // Each entry is event, caption, value: 0 for Init, 1 for Update, 2 for UpdateByNumber, 3 for
    // Finish. Just Init passes a caption, hence the double spaces elsewhere. The router message
    // and the iterator calls do not reach the hook.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"1  1", "0 Reading components 100", "2  -5", "3  0"}));
    TrvStub_SetProgressHook(nullptr, nullptr);
    TrvStub_ClearLog();
    EXPECT_EQ(TrvStub_LogCount(), 0);
    char buf[4];
    // With the log empty, index 0 is already out of range and yields -1.
    EXPECT_EQ(TrvStub_LogEntry(0, buf, sizeof buf), -1);
}
