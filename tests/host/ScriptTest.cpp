// The stand-in host's script and command-line actions, as parsed.
#include "host/client/CommandLine.h"
#include "host/client/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace host;

namespace {

// Parses a line that must be good and must hold an action. EXPECT is used because ASSERT cannot be
// used in a function that returns a value. After a failure the test goes on with whatever the
// action holds, and the message names the line.
Action Parse(const std::string& line) {
    Action a;
    bool isAction = false;
    std::string error;
    EXPECT_TRUE(ParseActionLine(line, a, isAction, error)) << line << ": " << error;
    EXPECT_TRUE(isAction) << line;
    return a;
}

// The counterpart for bad lines: parsing must fail, and the message is returned for the test to
// compare.
std::string ParseError(const std::string& line) {
    Action a;
    bool isAction = false;
    std::string error;
    EXPECT_FALSE(ParseActionLine(line, a, isAction, error)) << line;
    return error;
}

// Binary mode writes the text byte for byte, so a test decides itself between "\n" and "\r\n". The
// stream is a temporary that closes at the end of its statement, so the file is complete when the
// path is returned.
std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(Script, RunTakesTheRestOfTheLineAsParameters) {
    // The command is the second word, and everything after it is one text. Spaces around that text
    // and the carriage return at the end are dropped, while those inside it stay. A command alone
    // has empty parameters.
    Action a = Parse("  run  Auto_Place   Kind = DRC | X = 10  \r");
    EXPECT_EQ(a.kind, ActionKind::Run);
    EXPECT_EQ(a.command, "Auto_Place");
    EXPECT_EQ(a.params, "Kind = DRC | X = 10");
    EXPECT_EQ(Parse("run ZoomAll").params, "");
}

TEST(Script, KeysByName) {
    // A key of 0 means that the name is unknown. Names match in capitals or small letters, so "a"
    // and 'A' give the same code. Function keys go from F1 to F12, which makes F0 and F13 unknown,
    // and a letter or digit must stand alone, so "ab" is no key.
    struct Case {
        const char* name;
        int key;
    } cases[] = {
        {"Escape", win::VK_ESCAPE}, {"enter", win::VK_RETURN}, {"F1", win::VK_F1},   {"f12", win::VK_F12},
        {"a", 'A'},                 {"Z", 'Z'},                {"7", '7'},           {"PageDown", win::VK_NEXT},
        {"F13", 0},                 {"F0", 0},                 {"ab", 0},            {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCode(c.name), c.key) << c.name;
    EXPECT_EQ(Parse("key Escape").key, win::VK_ESCAPE);
}

TEST(Script, MouseAndClick) {
    // The words after the position set the button and the modifiers, and what is not named stays
    // off. A click is an action of the same kind with its click flag set, and it takes the left
    // button when none is named. Negative positions are allowed.
    Action a = Parse("mouse down 10 -20 right ctrl shift");
    EXPECT_EQ(a.kind, ActionKind::Mouse);
    EXPECT_FALSE(a.click);
    EXPECT_EQ(a.mouse.action, MouseAction::Down);
    EXPECT_EQ(a.mouse.x, 10);
    EXPECT_EQ(a.mouse.y, -20);
    EXPECT_EQ(a.mouse.button, MouseButton::Right);
    EXPECT_TRUE(a.mouse.ctrl);
    EXPECT_TRUE(a.mouse.shift);
    EXPECT_FALSE(a.mouse.alt);
    a = Parse("click 5 6 alt");
    EXPECT_TRUE(a.click);
    EXPECT_EQ(a.mouse.button, MouseButton::Left);
    EXPECT_TRUE(a.mouse.alt);
}

TEST(Script, OtherActions) {
    EXPECT_EQ(Parse("answer no").answer, win::IDNO);
    EXPECT_EQ(Parse("answer cancel").answer, win::IDCANCEL);
    EXPECT_EQ(Parse("escape-after 3").polls, 3);

    // Quotes keep a value with a space together and are not part of it. The last word is not a
    // value but tells how the dialog is closed, so two values remain and cancel leaves ok false.
    Action d = Parse("dialog TAutoPlaceMenu eGrid=25 Title=\"two words\" cancel");
    EXPECT_EQ(d.kind, ActionKind::Dialog);
    EXPECT_EQ(d.form, "TAutoPlaceMenu");
    ASSERT_EQ(d.values.size(), 2u);
    EXPECT_EQ(d.values[1].first, "Title");
    EXPECT_EQ(d.values[1].second, "two words");
    EXPECT_FALSE(d.ok);

    Action s = Parse("snapshot \"out dir/p.png\" panel");
    EXPECT_EQ(s.file, "out dir/p.png");
    EXPECT_EQ(s.view, "panel");
    // Without a second word the document window is the one pictured.
    EXPECT_EQ(Parse("snapshot p.png").view, "window");
    EXPECT_EQ(Parse("save out.pcb").file, "out.pcb");

    Action e = Parse("expect status 3 \"Placed : 12\"");
    EXPECT_EQ(e.kind, ActionKind::ExpectStatus);
    EXPECT_EQ(e.box, 3);
    EXPECT_EQ(e.text, "Placed : 12");
    // The two spaces before the slash have to survive, since the text is compared with what a box
    // shows.
    Action b = Parse("expect box \"Cannot run X.  / Either\"");
    EXPECT_EQ(b.kind, ActionKind::ExpectBox);
    EXPECT_EQ(b.text, "Cannot run X.  / Either");
    EXPECT_EQ(Parse("expect status 1 \"\"").text, "");
}

TEST(Script, BlankLinesAndCommentsAreNoActions) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # run Auto_Place"}) {
        Action a;
        // Starts as true so that the parser has to clear it. A blank line or a comment is not an
        // error: parsing succeeds and reports that there is nothing to do.
        bool isAction = true;
        std::string error;
        EXPECT_TRUE(ParseActionLine(line, a, isAction, error)) << line;
        EXPECT_FALSE(isAction) << line;
    }
}

TEST(Script, ControlActionsNameTheFormTheControlAndWhatTheyTake) {
    // The form's name is kept as written, with or without the leading T. The value stays text even
    // for scroll, where it must be a number. A click takes no value and leaves it empty, while
    // type accepts an empty text if it is given in quotes.
    struct Case {
        const char* line;
        ControlOperation operation;
        const char* form;
        const char* control;
        const char* value;
    } cases[] = {
        {"click TZibboPanel bPlace", ControlOperation::Click, "TZibboPanel", "bPlace", ""},
        {"choose ZibboPanel cbView \"DRC errors\"", ControlOperation::Choose, "ZibboPanel", "cbView", "DRC errors"},
        {"select TZibboPanel Outline1 U2", ControlOperation::Select, "TZibboPanel", "Outline1", "U2"},
        {"type TPreferenceForm Grid \"\"", ControlOperation::Type, "TPreferenceForm", "Grid", ""},
        {"scroll TZibboPanel ScrollBarH -4", ControlOperation::Scroll, "TZibboPanel", "ScrollBarH", "-4"},
    };
    for (const auto& c : cases) {
        Action a = Parse(c.line);
        EXPECT_EQ(a.kind, ActionKind::Control) << c.line;
        EXPECT_EQ(a.operation, c.operation) << c.line;
        EXPECT_EQ(a.form, c.form) << c.line;
        EXPECT_EQ(a.control, c.control) << c.line;
        EXPECT_EQ(a.value, c.value) << c.line;
    }
    // A click at a position stays a mouse click.
    EXPECT_EQ(Parse("click 10 20").kind, ActionKind::Mouse);
    // Whether click means a position or a control depends on the first word after it. A number
    // with a minus sign still counts as a position.
    EXPECT_EQ(Parse("click -1 2 right").kind, ActionKind::Mouse);
}

TEST(Script, BadLinesSayWhatIsWrong) {
    // Each row gives a line and the beginning of its message. The word after the action decides
    // which message applies: "click 1 x" starts with a number and is judged as a position, while
    // "click TZibboPanel" is judged as a control. Ranges are tried just outside their limits: 0
    // polls where 1 is the least, and status box 5 where 4 is the last.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown action \"jump\""},
        {"run", "run: expected a command"},
        {"key", "key: expected a key name"},
        {"key Hyper", "key: unknown key \"Hyper\""},
        {"key a b", "key: unexpected \"b\" at the end"},
        {"mouse press 1 2", "mouse: expected down, up or move, found \"press\""},
        {"mouse down 1", "mouse: expected the position X Y"},
        {"click 1 x", "click: the position must be two whole numbers"},
        {"click TZibboPanel", "click: expected FORM CONTROL"},
        {"click TZibboPanel bPlace now", "click: unexpected \"now\" at the end"},
        {"choose TZibboPanel cbView", "choose: expected FORM CONTROL ITEM"},
        {"select TZibboPanel", "select: expected FORM CONTROL ROW"},
        {"type TPreferenceForm Grid", "type: expected FORM CONTROL TEXT"},
        {"type TPreferenceForm Grid 25 mil", "type: unexpected \"mil\" at the end"},
        {"scroll TZibboPanel ScrollBarH far", "scroll: the position must be a whole number, found \"far\""},
        {"click 1 2 left left", "click: expected left, right, shift, ctrl or alt (each once), found \"left\""},
        {"answer maybe", "answer: expected yes, no, ok or cancel, found \"maybe\""},
        {"dialog TForm1 a=1", "dialog: the last word must be ok or cancel"},
        {"dialog TForm1 =1 ok", "dialog: expected CONTROL=VALUE, found \"=1\""},
        {"escape-after 0", "escape-after: expected a number of message polls from 1"},
        {"escape-after many", "escape-after: expected a number of message polls from 1"},
        {"snapshot", "snapshot: expected a file name"},
        {"snapshot a.png board", "snapshot: expected window, panel or dialog"},
        {"save", "save: expected a file name"},
        {"expect status 5 \"x\"", "expect status: the box must be 1, 2, 3 or 4"},
        {"expect status 3 x", "expect status: the text must be in double quotes"},
        {"expect status 3 \"x", "a text in double quotes is not closed"},
        {"expect box", "expect box: expected a text in double quotes"},
        {"expect box \"a\" \"b\"", "expect box: unexpected \"b\" at the end"},
        {"expect nothing", "expect: expected status or box"},
    };
    for (const auto& c : cases) {
        std::string error = ParseError(c.line);
        // Only the beginning has to match, so a message may go on, for instance with the word that
        // was found.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.line << " gave: " << error;
    }
}

TEST(Script, AScriptFileNamesTheLineAtFault) {
    std::string path = WriteFile("bad.tvs", "# setup\nrun Auto_Place\n\nkey Escap\nrun ZoomAll\n");
    std::vector<Action> actions;
    std::string error;
    EXPECT_FALSE(ReadScript(path, actions, error));
    EXPECT_EQ(error, path + ":4: key: unknown key \"Escap\"");
    EXPECT_TRUE(actions.empty()) << "nothing of a bad script is kept";

    // The same layout with Windows line ends. Two actions remain of four lines, and each remembers
    // its place in the file, 2 and 4, not its place in the list.
    path = WriteFile("good.tvs", "# setup\r\nrun Auto_Place\r\n\r\nkey Escape\r\n");
    ASSERT_TRUE(ReadScript(path, actions, error)) << error;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].where, path + ":2");
    EXPECT_EQ(actions[1].where, path + ":4");

    EXPECT_FALSE(ReadScript(::testing::TempDir() + "missing.tvs", actions, error));
    EXPECT_EQ(error, "cannot read the script " + ::testing::TempDir() + "missing.tvs");
}

TEST(CommandLine, OptionsAndActionsInOrder) {
    std::string script = WriteFile("order.tvs", "run Second\n");
    Options o;
    std::string error;
    // The actions of a script go in where the option stands, which gives First, Second, Third. The
    // files for --save and --snapshot are kept as options of their own and add no actions, so the
    // count stays at three. The first bar separates the command from its parameters, and later
    // bars belong to the parameters.
    ASSERT_EQ(ParseCommandLine({"--run", "First|a=1|b = 2", "--trace", "--script", script, "--run", "Third",
                                "--save", "out.pcb", "--snapshot", "w.png", "--windir", ::testing::TempDir(),
                                "board.pcb"},
                               o, error),
              CommandLineResult::Ok)
        << error;
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.board, (std::filesystem::current_path() / "board.pcb").string()) << "resolved once, here";
    EXPECT_EQ(o.saveFile, "out.pcb");
    EXPECT_EQ(o.snapshotFile, "w.png");
    EXPECT_EQ(o.scriptFile, script);
    ASSERT_EQ(o.actions.size(), 3u);
    EXPECT_EQ(o.actions[0].command, "First");
    EXPECT_EQ(o.actions[0].params, "a=1|b = 2");
    EXPECT_EQ(o.actions[0].where, "--run");
    EXPECT_EQ(o.actions[1].command, "Second");
    EXPECT_EQ(o.actions[2].command, "Third");
}

TEST(CommandLine, TheBoardIsResolvedAgainstTheCurrentFolderAndHelpRunsNothing) {
    const std::string here = std::filesystem::current_path().string();
    // A relative name is joined to the current folder and tidied up: "./x/../b.board" loses both
    // the dot and the detour through x, a folder this test does not create. An absolute name stays
    // as it is.
    struct Case {
        std::string board, resolved;
    } cases[] = {
        {"b.board", here + "/b.board"},
        {"./x/../b.board", here + "/b.board"},
        {"/abs/b.board", "/abs/b.board"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        ASSERT_EQ(ParseCommandLine({c.board}, o, error), CommandLineResult::Ok) << c.board;
        EXPECT_EQ(o.board, c.resolved) << c.board;
    }
    Options o;
    std::string error;
    // Help wins over the other arguments, although the command before it and the board after it
    // are both valid.
    EXPECT_EQ(ParseCommandLine({"--run", "A", "--help", "b.board"}, o, error), CommandLineResult::Help);
}

TEST(CommandLine, BadUsage) {
    // The second line is at fault, so the message must start with the script's path and ":2". A
    // faulty script has its own result, BadScript, apart from the BadUsage of the other rows.
    std::string script = WriteFile("broken.tvs", "run A\nanswer perhaps\n");
    // Each row needs at least one argument, because the first one labels a failure. An empty file
    // name counts as missing, and so does a command with nothing but a space before the bar.
    struct Case {
        std::vector<std::string> args;
        CommandLineResult result;
        std::string error;
    } cases[] = {
        {{"--bogus"}, CommandLineResult::BadUsage, "unknown option --bogus"},
        {{"--windir"}, CommandLineResult::BadUsage, "--windir needs a folder"},
        {{"--save", ""}, CommandLineResult::BadUsage, "--save needs a file"},
        {{"--save", "a", "--save", "b"}, CommandLineResult::BadUsage, "--save is given twice"},
        {{"a.pcb", "b.pcb"}, CommandLineResult::BadUsage, "one board file only: a.pcb and b.pcb"},
        {{"--run"}, CommandLineResult::BadUsage, "--run needs \"CMD[|PARAMS]\""},
        {{"--run", " |x=1"}, CommandLineResult::BadUsage, "--run: expected \"CMD[|PARAMS]\", found \" |x=1\""},
        {{"--windir", "/nonexistent/folder"}, CommandLineResult::BadUsage, "--windir /nonexistent/folder is not a folder"},
        {{"--script", script}, CommandLineResult::BadScript, script + ":2: answer: expected yes, no, ok or cancel"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_EQ(ParseCommandLine(c.args, o, error), c.result) << c.args[0];
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.args[0] << " gave: " << error;
    }
}

}  // namespace
