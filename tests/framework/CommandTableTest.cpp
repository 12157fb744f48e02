// The command table: its operations, lookup, disabled commands and the launch.
#include "Harness.h"

#include "addin/framework/CommandOperations.h"
#include "addin/framework/CommandTable.h"
#include "addin/framework/TextUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::BoxRecorder;
using testing_support::ClientModule;

namespace {

// Checks the command table from its static operation rows through lookup by name to the launch on
// a window. The fixture builds the table, the client and a recording window afresh for each of its
// tests; a launch then shows its effect in the window's log, the client's statuses and the
// recorded beeps and boxes. The table and the router are global, so setup and teardown must stay
// paired. This list gives the expected names by registration number: the entry at index k belongs
// to the row whose Registered is k + 1.
const std::vector<std::string> RegistrationOrder = {
    "Auto_Class",       "Auto_Hole",      "Auto_Place",       "Auto_Shrink",    "Auto_Spread",
    "Auto_Unplace",     "Congestion_Analysis", "CrossProbeChoose", "CrossProbeNotify", "Enter",
    "Escape",           "Help_about",     "Help_run",         "Lock",           "Origine",
    "Place_Align",      "Place_Move",     "Place_Position",   "Place_Push",     "Place_Rotate",
    "Place_Side",       "Place_Slide",    "Place_Swap",       "Place_Unplace",  "Query",
    "Redraw",           "Remove_DRC",     "Reorganize_Tree",  "SetupPrinter",   "SetupRules",
    "SetupTune",        "Undo",           "Update_PCB",       "View_Connections", "View_DrZibbo",
    "View_Options",     "View_PlacerTools", "View_Report",    "View_Summary",   "View_Tree",
    "Zoom",             "ZoomAll",        "ZoomIn",           "ZoomOut",        "ZoomPan"};

// A window that overrides a few operations and records what they get.
class TRecordingWindow : public TCommonWindow {
public:
    using TCommonWindow::TCommonWindow;
    // A null parameter is logged as "nil", so it can be told from an empty string.
    void ZoomAll(const char* params) override { log.push_back(std::string("ZoomAll ") + (params ? params : "nil")); }
    // Busy is read while Escape runs, so the log shows whether it arrived inside another command.
    void Escape(const char*) override { log.push_back(Busy() ? "Escape while busy" : "Escape"); }
    void Redraw(const char*) override { log.push_back("Redraw"); }
    // A long operation that lets other commands arrive while it runs.
    void Auto_Place(const char*) override {
        log.push_back("Auto_Place");
        // The nested launch runs while the argument is still being built, so whatever that command
        // logs comes before its own "ran" entry.
        for (const char* c : arriving) log.push_back(std::string(c) + (LaunchServerCommand(c, this, "") ? " ran" : " refused"));
        // Asks for the window's release from inside its own method; the object must live until the
        // launch has returned from here.
        if (closeMeanwhile) FreeWhenIdle();
    }
    std::vector<std::string> log;
    // Names launched in this order from inside Auto_Place. Only the pointers are kept, so the
    // strings must outlive the window; the tests use literals.
    std::vector<const char*> arriving;
    bool closeMeanwhile = false;
};

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadRouter();
        module = std::make_unique<TZibboSrvServerModule>();
        module->Start();
        client = std::make_unique<ClientModule>();
        RegisterCommands();
        window = vcl::CreateForm<TRecordingWindow>(nullptr);
    }
    void TearDown() override {
        // A test whose window has already been freed sets the pointer to null, which makes this
        // delete do nothing.
        delete window;
        // Also runs after a test that has freed the table itself, so a second call must be
        // harmless.
        FreeCommandTable();
        client.reset();
        module.reset();
        // The library goes last, after the client and the module have been destroyed.
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
    }
    // Reset by hand in TearDown: left to the fixture's destructor, it would be destroyed only
    // after the router library was unloaded.
    std::unique_ptr<TZibboSrvServerModule> module;
    std::unique_ptr<ClientModule> client;
    TRecordingWindow* window = nullptr;
};

TEST(CommandOperationTable, OperationsIdsAndDescriptions) {
    // 45 rows carry a registration number and a command; the other two have number 0 and a null
    // command.
    ASSERT_EQ(std::size(CommandOperations), 47u);
    std::vector<std::string> registered(45);
    for (const TCommandOperation& op : CommandOperations) {
        if (op.Registered == 0) {
            EXPECT_EQ(op.Command, nullptr) << op.Id;
            continue;
        }
        // These two stop the test at once, because the number becomes an index below: 1 goes to
        // slot 0, 45 to slot 44.
        ASSERT_GE(op.Registered, 1);
        ASSERT_LE(op.Registered, 45);
        // A slot already filled means that two rows share a number.
        EXPECT_TRUE(registered[static_cast<size_t>(op.Registered - 1)].empty()) << op.Id;
        registered[static_cast<size_t>(op.Registered - 1)] = op.Command;
    }
    // A number that no row uses leaves its slot empty and shows up here too.
    EXPECT_EQ(registered, RegistrationOrder);
    // Looks up by Id, which can differ from the command name. An unknown Id throws, as there is no
    // row to return a reference to.
    auto row = [](std::string_view id) -> const TCommandOperation& {
        for (const TCommandOperation& op : CommandOperations)
            if (id == op.Id) return op;
        throw std::out_of_range(std::string(id));
    };
    EXPECT_STREQ(row("Anal_Congestion").Command, "Congestion_Analysis");
    EXPECT_STREQ(row("Anal_Fanout").Description, "Fanout analysis");
    EXPECT_STREQ(row("Place_Rotate").Description, "Rotate  Component");
    EXPECT_STREQ(row("Help_run").Description, "Help run ");
    EXPECT_STREQ(row("View_Connections").Description, "Show/Hide ratsnest ");
    // The one description that is not ASCII, in the host's code page.
    EXPECT_EQ(std::string(row("Enter").Description),
              "Mais o\xFA est pass\xE9 la routine de traitement ?");
    // Row order is not registration order: Undo is registered 32nd and View_Connections 34th, yet
    // here Undo comes second.
    EXPECT_EQ(std::string(CommandOperations[33].Id), "View_Connections") << "before Undo in the window's table";
    EXPECT_EQ(std::string(CommandOperations[34].Id), "Undo");
}

TEST_F(CommandTableTest, TheTableHoldsTheCommandsUpperCasedAndSorted) {
    const vcl::TStringList& names = CommandTable->Commands;
    ASSERT_EQ(names.Count(), 45);
    std::set<std::string> expected;
    for (const auto& n : RegistrationOrder) expected.insert(UpperCaseStr(n));
    std::set<std::string> got;
    for (int i = 0; i < names.Count(); ++i) {
        got.insert(names.Strings(i));
        if (i > 0) {
            // Strictly less, so two names that differ only in case would fail as well.
            EXPECT_LT(vcl::CompareText(names.Strings(i - 1), names.Strings(i)), 0);
        }
        EXPECT_TRUE(names.ObjectAt<TCommandLauncher>(i)->Enabled);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(CommandTableTest, NamesAreFoundUpperCasedAndTrimmed) {
    EXPECT_TRUE(LaunchServerCommand("  zoomall \t", window, "a=1"));
    EXPECT_TRUE(LaunchServerCommand("ZOOMALL", window, nullptr));
    EXPECT_FALSE(LaunchServerCommand("ZOOM_ALL", window, ""));
    EXPECT_FALSE(LaunchServerCommand("Anal_Fanout", window, "")) << "an operation without a command";
    EXPECT_EQ(window->log, (std::vector<std::string>{"ZoomAll a=1", "ZoomAll nil"}));
    // An unknown name is refused silently, unlike a disabled command, which sends a status.
    EXPECT_TRUE(client->statuses.empty());
}

TEST_F(CommandTableTest, ADisabledCommandBeepsAndSaysSo) {
    BoxRecorder boxes;
    // State 4 disables the one named command; below, 1 enables all and 2 disables all, both with
    // an empty name.
    EXPECT_TRUE(SetServerCommandState(4, "AUTO_PLACE"));
    EXPECT_FALSE(LaunchServerCommand("Auto_Place", window, ""));
    EXPECT_EQ(boxes.beeps, 1);
    ASSERT_EQ(client->statuses.size(), 1u);
    EXPECT_EQ(client->statuses[0].box, 3);
    EXPECT_EQ(client->statuses[0].text, "Auto_Place can not be launched at this time.");
    EXPECT_TRUE(SetServerCommandState(1, ""));
    EXPECT_TRUE(LaunchServerCommand("Auto_Place", window, ""));
    EXPECT_TRUE(SetServerCommandState(2, ""));
    EXPECT_FALSE(LaunchServerCommand("ZoomAll", window, ""));
    // 129 is 128 + 1, so without the top bit it acts as 1.
    EXPECT_TRUE(SetServerCommandState(129, "")) << "the top bit is ignored: enable all";
    EXPECT_TRUE(LaunchServerCommand("ZoomAll", window, ""));
    EXPECT_FALSE(SetServerCommandState(5, "AUTO_PLACE"));
    EXPECT_FALSE(SetServerCommandState(3, "NO_SUCH"));
    EXPECT_FALSE(SetServerCommandState(4, " AUTO_PLACE ")) << "the state call does not trim";
    EXPECT_TRUE(SetServerCommandState(4, "auto_place")) << "but compares case-blind";
    // One beep for each refused launch, Auto_Place and ZoomAll; the state calls that return false
    // add none.
    EXPECT_EQ(boxes.beeps, 2);
}

TEST_F(CommandTableTest, ACommandThatTheWindowLeavesAloneShowsTheDefaultBox) {
    BoxRecorder boxes;
    EXPECT_TRUE(LaunchServerCommand("Place_Align", window, ""));
    EXPECT_TRUE(LaunchServerCommand("Congestion_Analysis", window, ""));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Qon/Client");
    EXPECT_EQ(boxes.boxes[0].text,
              "Command Not Implemented In This Release\rCommand Id : Place_Align\rDescription : Align components\r");
    // The box shows the operation's Id, not the command name used for the launch.
    EXPECT_EQ(boxes.boxes[1].text,
              "Command Not Implemented In This Release\rCommand Id : Anal_Congestion\rDescription : Congestion "
              "Analysis\r");
}

TEST_F(CommandTableTest, WithoutAWindowACommandRunsNothingAndCountsAsRun) {
    BoxRecorder boxes;
    EXPECT_TRUE(LaunchServerCommand("Place_Align", nullptr, ""));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CommandTableTest, WithoutATableNothingRuns) {
    FreeCommandTable();
    EXPECT_FALSE(LaunchServerCommand("ZoomAll", window, ""));
    EXPECT_FALSE(SetServerCommandState(1, ""));
    EXPECT_TRUE(window->log.empty());
}

TEST_F(CommandTableTest, WhileAWindowIsBusyOnlyEscapeAndRedrawReachIt) {
    BoxRecorder boxes;
    window->arriving = {"Zoomall", "Escape", "Redraw"};
    EXPECT_TRUE(LaunchServerCommand("Auto_Place", window, ""));
    // Zoomall is refused before it reaches the window, so it leaves no entry of its own, while
    // Escape and Redraw each log one before "ran".
    EXPECT_EQ(window->log, (std::vector<std::string>{"Auto_Place", "Zoomall refused", "Escape while busy",
                                                     "Escape ran", "Redraw", "Redraw ran"}));
    EXPECT_EQ(boxes.beeps, 1);
    ASSERT_EQ(client->statuses.size(), 1u);
    // The status repeats the name as the caller spelled it, not the upper-cased table entry.
    EXPECT_EQ(client->statuses[0].text, "Zoomall can not be launched at this time.");
    EXPECT_FALSE(window->Busy());
}

TEST_F(CommandTableTest, AWindowClosedDuringItsCommandIsFreedWhenTheCommandReturns) {
    int before = vcl::Screen->FormCount();
    window->closeMeanwhile = true;
    EXPECT_TRUE(LaunchServerCommand("Auto_Place", window, ""));
    EXPECT_EQ(vcl::Screen->FormCount(), before - 1);
    // The launch has already freed the window, so TearDown must not delete it again.
    window = nullptr;
}

}  // namespace
