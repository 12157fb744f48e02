// The host's document list and the project hierarchy.
#include "Harness.h"

#include "addin/framework/Documents.h"
#include "addin/framework/LockedMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::FakeModule;

namespace {

// One record as the fake client reports it. hostWindow is the handle a search by file name
// returns, serverWindow the one that projects are filtered by, and level the depth in the tree,
// with 0 for a project's root.
struct HostDocument {
    std::string name;
    uint32_t hostWindow;
    uint32_t serverWindow;
    int32_t level;
    bool flagged;
};

// A module whose document windows are stand-ins: it knows one window
// handle and notes the levels it is given.
class ModuleWithWindows : public TZibboSrvServerModule {
public:
    TServerWindow* FindWindowByHandle(uint32_t handle) const override {
        // The address of a plain int serves as the window's identity. It may be compared and used
        // as a map key but never dereferenced.
        return handle == OwnWindow ? reinterpret_cast<TServerWindow*>(const_cast<int*>(&window_)) : nullptr;
    }
    void SetWindowDocumentLevel(TServerWindow* window, int32_t level) override { levels[window] = level; }
    static constexpr uint32_t OwnWindow = 0x300;
    std::map<TServerWindow*, int32_t> levels;

private:
    int window_ = 0;
};

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadRouter();
        module = std::make_unique<ModuleWithWindows>();
        module->Start();
        client = std::make_unique<FakeModule>("Client", [this](uint32_t h, sdk::TRouterMessage&) {
            TLockedMessage m(h);
            if (m->MessageID == sdk::RouterMsg_ReturnDocumentCount) {
                m->NumberData[0] = static_cast<int32_t>(documents.size());
                return 0;
            }
            if (m->MessageID != sdk::RouterMsg_ReturnDocumentDetails) return 6;
            // The request carries the record's index in the same field that the reply fills with
            // the host window, so it must be read first. A negative index turns into a huge size_t
            // and is refused by the range check.
            size_t i = static_cast<size_t>(m->NumberData[0]);
            if (i >= documents.size()) return 6;
            const HostDocument& d = documents[i];
            m.SetShortData(d.name);
            m->NumberData[0] = static_cast<int32_t>(d.hostWindow);
            m->NumberData[1] = static_cast<int32_t>(d.serverWindow);
            m->NumberData[2] = d.level;
            m->NumberData[3] = 0;
            m->NumberData[4] = d.flagged ? 1 : 0;
            return 0;
        });
    }
    void TearDown() override {
        // The client's handler captures the fixture, so it goes first. After a test that has
        // already reset it, this does nothing.
        client.reset();
        module.reset();
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
    }

    static std::vector<std::string> Names(const TDocumentCollection& c) {
        std::vector<std::string> r;
        for (size_t i = 0; i < c.Count(); ++i) r.push_back(c[i].Name);
        return r;
    }

    // Levels 0, 1, 2, 1, 0, 1: two projects; the third record is shown in
    // the add-in's own window.
    std::vector<HostDocument> documents = {
        {"A", 0x10, 0, 0, true},      {"A1", 0x11, 0x100, 1, false},         {"A2", 0x12, ModuleWithWindows::OwnWindow, 2, true},
        {"A3", 0x13, 0x100, 1, true}, {"B", 0x20, 0, 0, true},             {"B1", 0x21, 0x500, 1, false},
    };
    std::unique_ptr<ModuleWithWindows> module;
    std::unique_ptr<FakeModule> client;
};

TEST_F(DocumentsTest, RecordsAreReadInTheHostsOrderWithTheirParents) {
    TDocumentCollection all;
    ASSERT_EQ(Names(all), (std::vector<std::string>{"A", "A1", "A2", "A3", "B", "B1"}));
    EXPECT_EQ(all[0].Parent, nullptr);
    EXPECT_EQ(all[1].Parent, &all[0]);
    EXPECT_EQ(all[2].Parent, &all[1]);
    // A3 has level 1 and follows A2 at level 2, so its parent is A again and not the record just
    // before it.
    EXPECT_EQ(all[3].Parent, &all[0]);
    EXPECT_EQ(all[4].Parent, nullptr);
    EXPECT_EQ(all[5].Parent, &all[4]);
    EXPECT_EQ(all[2].HostWindow, 0x12u);
    EXPECT_EQ(all[2].Level, 2);
    EXPECT_TRUE(all[2].Flagged);
    EXPECT_FALSE(all[1].Flagged);
}

TEST_F(DocumentsTest, TheAddInsOwnWindowIsFoundAndGivenItsLevel) {
    TDocumentCollection all;
    ASSERT_NE(all[2].ServerWindow, nullptr);
    EXPECT_EQ(all[1].ServerWindow, nullptr);
    // One entry: the handles 0, 0x100 and 0x500 are unknown to the module, and their records pass
    // on no level.
    ASSERT_EQ(module->levels.size(), 1u);
    EXPECT_EQ(module->levels[all[2].ServerWindow], 2);
}

TEST_F(DocumentsTest, FilterProjectKeepsTheProjectOfTheLastDocumentInTheWindow) {
    struct Case {
        uint32_t handle;
        std::vector<std::string> kept;
    } cases[] = {
        {ModuleWithWindows::OwnWindow, {"A", "A1", "A2", "A3"}},
        {0x500, {"B", "B1"}},
        {0x100, {"A", "A1", "A2", "A3"}},  // the last of two records in that window
        {0, {"B", "B1"}},                  // B is the last record without a window
        {0x999, {"A", "A1", "A2", "A3", "B", "B1"}},  // shown nowhere: nothing dropped
    };
    for (const auto& c : cases) {
        // Filtering drops records from the list, so each case starts from a new one.
        TDocumentCollection list;
        list.FilterProject(c.handle);
        EXPECT_EQ(Names(list), c.kept) << c.handle;
    }
}

TEST_F(DocumentsTest, AProjectWithoutARootStartsAtTheDocumentInTheWindow) {
    documents = {{"X1", 1, 0x700, 1, true}, {"X2", 2, 0x800, 2, true}, {"R", 3, 0, 0, true}};
    TDocumentCollection list;
    // No level 0 record comes before X2, so nothing leads back to a root: X1 is left out although
    // its level is lower, and R begins another project.
    list.FilterProject(0x800);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"X2"}));
}

TEST_F(DocumentsTest, FilterFlaggedDropsTheOthersAndKeepsTheirChildrensParents) {
    TDocumentCollection list;
    list.FilterFlagged();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"A", "A2", "A3", "B"}));
    ASSERT_NE(list[1].Parent, nullptr);
    EXPECT_EQ(list[1].Parent->Name, "A1");  // dropped from the list, still there
}

TEST_F(DocumentsTest, MakeDocumentListFiltersByKind) {
    struct Case {
        int kind;
        // Kind 0 keeps the window's project and 1 its flagged records; 2 keeps everything and 3
        // the flagged records of all projects. A1 tells 0 from 1, and B tells 1 from 3.
        std::vector<std::string> kept;
    } cases[] = {
        {0, {"A", "A1", "A2", "A3"}},
        {1, {"A", "A2", "A3"}},
        {3, {"A", "A2", "A3", "B"}},
        {2, {"A", "A1", "A2", "A3", "B", "B1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(*MakeDocumentList(ModuleWithWindows::OwnWindow, c.kind)), c.kept) << c.kind;
}

TEST_F(DocumentsTest, FindDocumentHandleComparesFileNames) {
    // As the host lists them: the board and, in its project, the add-in's document.
    documents = {{"/boards/demo.pcb", 0x40, 0, 0, true}, {"TARNIVEL1", 0x41, ModuleWithWindows::OwnWindow, 1, true}};
    EXPECT_EQ(FindDocumentHandle("DEMO.PCB"), 0x40u);
    // The folder is ignored, with either kind of slash, and so is case.
    EXPECT_EQ(FindDocumentHandle("C:\\work\\Demo.pcb"), 0x40u);
    EXPECT_EQ(FindDocumentHandle("tarnivel1"), 0x41u);
    EXPECT_EQ(FindDocumentHandle("other.pcb"), 0u);
    // The next call sees the change, so the list is read anew for each search. A record that is
    // not flagged counts as not found, which is 0.
    documents[0].flagged = false;
    EXPECT_EQ(FindDocumentHandle("demo.pcb"), 0u);
}

TEST_F(DocumentsTest, WithoutAHostTheListIsEmpty) {
    // With no client to answer, the count stays at zero, and a search gives the same 0 as for an
    // unknown file.
    client.reset();
    TDocumentCollection list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(FindDocumentHandle("demo.pcb"), 0u);
}

}  // namespace
