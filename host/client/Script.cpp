/*
 * Turns script text into Action records and plays them against the host. ReadScript parses a whole
 * file through ParseActionLine, which picks a parser by the first word, before it hands over any
 * action. ScriptRun then walks the list with one cursor that it shares with its dialog driver, so
 * a modal dialog opened by one action can use up the lines after it. A run ends in an exit code: 0
 * when it completes, 1 for an expectation not met, and 2 for a failed control action, a failed
 * save, a lost snapshot or, in the shorter RunActions, unknown commands.
 */
#include "host/client/Script.h"

#include "host/client/Board.h"
#include "host/client/ControlActions.h"

#include "host/client/Output.h"

#include <charconv>
#include <fstream>
#include <limits>

namespace host {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

struct Token {
    std::string text;
    // True once some part of the word stood in quotes. The parsers use it to tell the text "5"
    // from the number 5, and an empty text "" from a missing word.
    bool quoted = false;
};

// Words separated by blanks; a part in double quotes belongs to its word and
// may hold blanks.
bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    for (;;) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        if (i >= s.size()) return true;
        Token t;
        while (i < s.size() && !IsBlank(s[i])) {
            // Quotes may start in the middle of a word: NAME="two words" gives the single token
            // NAME=two words, marked as quoted. There is no escape character, so the next quote
            // ends the part and a token cannot contain a quote itself.
            if (s[i] == '"') {
                size_t close = s.find('"', i + 1);
                if (close == std::string_view::npos) {
                    error = "a text in double quotes is not closed";
                    return false;
                }
                t.text += s.substr(i + 1, close - i - 1);
                t.quoted = true;
                i = close + 1;
            } else {
                t.text += s[i++];
            }
        }
        out.push_back(std::move(t));
    }
}

// The whole token must be a decimal number in the range low to high: "12x" fails because p stops
// before the end, and a quoted number is refused outright. A number out of range has already been
// stored in value by then, so callers may use value only after a true result.
bool ParseNumber(const Token& t, long low, long high, long& value) {
    if (t.quoted) return false;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, value);
    return ec == std::errc() && p == end && value >= low && value <= high;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// True means an error was set, hence the callers' "return !TooMany(...)". The count includes the
// action word itself: "close now" has two words where one is expected, and words[1] is the one
// reported.
bool TooMany(const std::vector<Token>& words, size_t expected, std::string_view action, std::string& error) {
    if (words.size() <= expected) return false;
    error = std::string(action) + ": unexpected " + Quoted(words[expected].text) + " at the end";
    return true;
}

// Serves both "click X Y ..." and "mouse down|up|move X Y ...". The index i is where the position
// starts, 1 for a click and 2 for a mouse action; a click leaves its down and up to
// ScriptRun::Carry.
bool ParseMouse(const std::vector<Token>& words, Action& a, std::string& error) {
    const bool click = words[0].text == "click";
    const std::string action = words[0].text;
    size_t i = 1;
    a.kind = ActionKind::Mouse;
    a.click = click;
    if (!click) {
        if (words.size() < 2) {
            error = "mouse: expected down, up or move";
            return false;
        }
        const std::string& what = words[1].text;
        if (what == "down")
            a.mouse.action = MouseAction::Down;
        else if (what == "up")
            a.mouse.action = MouseAction::Up;
        else if (what == "move")
            a.mouse.action = MouseAction::Move;
        else {
            error = "mouse: expected down, up or move, found " + Quoted(what);
            return false;
        }
        i = 2;
    }
    // Both coordinates must lie from -32767 to 32767; the range is symmetric, so -32768 is
    // refused.
    constexpr long limit = std::numeric_limits<int16_t>::max();
    long x = 0, y = 0;
    if (words.size() < i + 2) {
        error = action + ": expected the position X Y";
        return false;
    }
    if (!ParseNumber(words[i], -limit, limit, x) || !ParseNumber(words[i + 1], -limit, limit, y)) {
        error = action + ": the position must be two whole numbers, found " + Quoted(words[i].text) + " " +
                Quoted(words[i + 1].text);
        return false;
    }
    a.mouse.x = static_cast<int>(x);
    a.mouse.y = static_cast<int>(y);
    // Remembers that a button was named, so that "left right" or "left left" is refused.
    bool button = false;
    // Moves past X and Y to the optional words, which may come in any order. For "click 10 20
    // shift right" i goes from 1 to 3, and the loop reads "shift" and then "right".
    for (i += 2; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        // Points at the field the word stands for, or is null when it is no modifier. A field that
        // is already set means the word came twice, which falls through to the error below.
        bool* flag = w == "shift" ? &a.mouse.shift : w == "ctrl" ? &a.mouse.ctrl : w == "alt" ? &a.mouse.alt : nullptr;
        if (flag && !*flag && !words[i].quoted) {
            *flag = true;
        } else if ((w == "left" || w == "right") && !button && !words[i].quoted) {
            a.mouse.button = w == "left" ? MouseButton::Left : MouseButton::Right;
            button = true;
        } else {
            error = action + ": expected left, right, shift, ctrl or alt (each once), found " + Quoted(w);
            return false;
        }
    }
    return true;
}

bool ParseDialog(const std::vector<Token>& words, Action& a, std::string& error) {
    a.kind = ActionKind::Dialog;
    if (words.size() < 3) {
        error = "dialog: expected FORM, CONTROL=VALUE items and ok or cancel";
        return false;
    }
    a.form = words[1].text;
    const std::string& last = words.back().text;
    if (last != "ok" && last != "cancel") {
        error = "dialog: the last word must be ok or cancel, found " + Quoted(last);
        return false;
    }
    a.ok = last == "ok";
    // Leaves out the last word, which is the ok or cancel read above. With "dialog FORM ok" the
    // loop does not run and the values stay empty.
    for (size_t i = 2; i + 1 < words.size(); ++i) {
        const std::string& w = words[i].text;
        // Splits at the first equals sign: "A=b=c" sets A to "b=c" and "A=" sets it to an empty
        // text. A word that starts with the sign has no control name and is refused.
        size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "dialog: expected CONTROL=VALUE, found " + Quoted(w);
            return false;
        }
        a.values.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    return true;
}

bool ParseExpect(const std::vector<Token>& words, Action& a, std::string& error) {
    const std::string what = words.size() > 1 ? words[1].text : "";
    if (what == "status") {
        a.kind = ActionKind::ExpectStatus;
        long box = 0;
        if (words.size() < 4) {
            error = "expect status: expected a box number and a text in double quotes";
            return false;
        }
        if (!ParseNumber(words[2], 1, 4, box)) {
            error = "expect status: the box must be 1, 2, 3 or 4, found " + Quoted(words[2].text);
            return false;
        }
        a.box = static_cast<int>(box);
        // Quotes are required so that an empty text can be expected and blanks are kept; an
        // unquoted text of several words would fall apart into tokens.
        if (!words[3].quoted) {
            error = "expect status: the text must be in double quotes, found " + words[3].text;
            return false;
        }
        a.text = words[3].text;
        return !TooMany(words, 4, "expect status", error);
    }
    if (what == "box") {
        a.kind = ActionKind::ExpectBox;
        if (words.size() < 3 || !words[2].quoted) {
            error = "expect box: expected a text in double quotes";
            return false;
        }
        a.text = words[2].text;
        return !TooMany(words, 3, "expect box", error);
    }
    error = "expect: expected status or box, found " + Quoted(what);
    return false;
}

// "click FORM CONTROL", "choose FORM CONTROL ITEM" and the like.
bool ParseControl(const std::vector<Token>& words, Action& a, std::string& error) {
    struct Operation {
        const char* word;
        ControlOperation operation;
        const char* value;  // what follows the control, nil for nothing
    };
    static const Operation operations[] = {
        {"click", ControlOperation::Click, nullptr},    {"choose", ControlOperation::Choose, "ITEM"},
        {"select", ControlOperation::Select, "ROW"},    {"type", ControlOperation::Type, "TEXT"},
        {"scroll", ControlOperation::Scroll, "POSITION"},
    };
    // The lookup below always finds an entry, because ParseActionLine sends only the five words of
    // the table here. A new control word must be added in both places, or op stays null and is
    // dereferenced.
    const std::string& word = words[0].text;
    const Operation* op = nullptr;
    for (const Operation& o : operations)
        if (word == o.word) op = &o;
    a.kind = ActionKind::Control;
    a.operation = op->operation;
    // Counts the action word too: "click FORM CONTROL" has 3 words and "choose FORM CONTROL ITEM"
    // has 4.
    const size_t expected = op->value ? 4 : 3;
    const std::string usage = word + ": expected FORM CONTROL" + (op->value ? std::string(" ") + op->value : "");
    if (words.size() < expected || words[1].text.empty() || words[2].text.empty()) {
        error = usage;
        return false;
    }
    a.form = words[1].text;
    a.control = words[2].text;
    if (op->value) a.value = words[3].text;
    // The number is only checked here, so that a bad one is reported with its script line before
    // anything runs. The action carries the position on as text in a.value.
    if (a.operation == ControlOperation::Scroll) {
        long position = 0;
        if (!ParseNumber(words[3], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), position)) {
            error = "scroll: the position must be a whole number, found " + Quoted(a.value);
            return false;
        }
    }
    return !TooMany(words, expected, word, error);
}

// A click at a position starts with a number; a click on a control with
// the form's name.
bool IsPositionClick(const std::vector<Token>& words) {
    // A bare "click" counts as a position click, which makes ParseMouse report the missing X Y.
    if (words.size() < 2) return true;
    // Quoting is the way to click on a form whose name starts with a digit or sign: click "2D" OK
    // goes to the control parser, while click 2 5 is a position.
    if (words[1].quoted || words[1].text.empty()) return false;
    const char c = words[1].text[0];
    return c == '-' || c == '+' || (c >= '0' && c <= '9');
}

}  // namespace

// Gives the virtual key code for a name in either case, or 0 for an unknown one, which
// ParseActionLine reports as an error. Names from the table are tried first, then single letters
// and digits, then function keys.
int KeyCode(std::string_view name) {
    const std::string n = Lower(name);
    struct Named {
        const char* name;
        int key;
    };
    static const Named named[] = {
        {"escape", win::VK_ESCAPE}, {"esc", win::VK_ESCAPE},     {"enter", win::VK_RETURN}, {"return", win::VK_RETURN},
        {"space", win::VK_SPACE},   {"tab", win::VK_TAB},        {"backspace", win::VK_BACK}, {"delete", win::VK_DELETE},
        {"insert", win::VK_INSERT}, {"home", win::VK_HOME},      {"end", win::VK_END},      {"pageup", win::VK_PRIOR},
        {"pagedown", win::VK_NEXT}, {"left", win::VK_LEFT},      {"right", win::VK_RIGHT},  {"up", win::VK_UP},
        {"down", win::VK_DOWN},     {"+", win::VK_ADD},          {"-", win::VK_SUBTRACT},
    };
    for (const auto& k : named)
        if (n == k.name) return k.key;
    // Virtual key codes of letters equal their upper-case ASCII codes, and those of digits the
    // digit characters, so "a" gives 65 and "7" gives 55.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return n[0];
    // A lone "f" has already been returned as the letter. The codes of F1 to F12 are consecutive,
    // so "f5" gives VK_F1 + 4; "f13" fails the range check and ends as unknown.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        long f = 0;
        Token t{n.substr(1), false};
        if (ParseNumber(t, 1, 12, f)) return win::VK_F1 + static_cast<int>(f) - 1;
    }
    return 0;
}

// False means a malformed line, with error set. A blank line or a comment is a success with
// isAction false, and then the action is left untouched, so callers must test both results.
bool ParseActionLine(std::string_view line, Action& a, bool& isAction, std::string& error) {
    isAction = false;
    while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // The trimming above also removes the CR that a script with CR LF line ends leaves behind,
    // since ReadScript opens the file as binary. A "#" starts a comment only at the front of a
    // line.
    if (line.empty() || line.front() == '#') return true;
    isAction = true;
    a = Action{};

    // The first word is cut from the raw text, ahead of Tokenize, because the parameters of "run"
    // must not be split and may hold an unclosed quote. The line run CMD  a "b gives the command
    // CMD and the parameters a "b with the quote kept.
    size_t wordEnd = 0;
    while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
    const std::string word(line.substr(0, wordEnd));
    if (word == "run") {
        // The parameters are the rest of the line as it stands.
        std::string_view rest = line.substr(wordEnd);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        size_t commandEnd = 0;
        while (commandEnd < rest.size() && !IsBlank(rest[commandEnd])) ++commandEnd;
        a.kind = ActionKind::Run;
        a.command = std::string(rest.substr(0, commandEnd));
        rest.remove_prefix(commandEnd);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        a.params = std::string(rest);
        if (a.command.empty()) {
            error = "run: expected a command";
            return false;
        }
        return true;
    }

    std::vector<Token> words;
    if (!Tokenize(line, words, error)) return false;
    if (word == "key") {
        a.kind = ActionKind::Key;
        if (words.size() < 2) {
            error = "key: expected a key name";
            return false;
        }
        a.key = KeyCode(words[1].text);
        if (a.key == 0) {
            error = "key: unknown key " + Quoted(words[1].text);
            return false;
        }
        return !TooMany(words, 2, "key", error);
    }
    // Must come before the mouse test, which would take a click on a control as one with a bad
    // position.
    if (word == "click" && !IsPositionClick(words)) return ParseControl(words, a, error);
    if (word == "mouse" || word == "click") return ParseMouse(words, a, error);
    if (word == "choose" || word == "select" || word == "type" || word == "scroll") return ParseControl(words, a, error);
    if (word == "answer") {
        a.kind = ActionKind::Answer;
        const std::string w = words.size() > 1 ? words[1].text : "";
        // 0 can stand for an unknown word because none of the four button codes is 0.
        a.answer = w == "yes" ? win::IDYES : w == "no" ? win::IDNO : w == "ok" ? win::IDOK : w == "cancel" ? win::IDCANCEL : 0;
        if (a.answer == 0) {
            error = "answer: expected yes, no, ok or cancel, found " + Quoted(w);
            return false;
        }
        return !TooMany(words, 2, "answer", error);
    }
    if (word == "dialog") return ParseDialog(words, a, error);
    if (word == "escape-after") {
        a.kind = ActionKind::EscapeAfter;
        // The count starts at 1; 0, negative and quoted numbers are refused.
        if (words.size() < 2 || !ParseNumber(words[1], 1, std::numeric_limits<int32_t>::max(), a.polls)) {
            error = "escape-after: expected a number of message polls from 1, found " +
                    Quoted(words.size() > 1 ? words[1].text : "");
            return false;
        }
        return !TooMany(words, 2, "escape-after", error);
    }
    if (word == "snapshot") {
        a.kind = ActionKind::Snapshot;
        if (words.size() < 2 || words[1].text.empty()) {
            error = "snapshot: expected a file name";
            return false;
        }
        a.file = words[1].text;
        // The view is optional and stands for the whole window when left out.
        a.view = words.size() > 2 ? words[2].text : "window";
        if (a.view != "window" && a.view != "panel" && a.view != "dialog") {
            error = "snapshot: expected window, panel or dialog, found " + Quoted(a.view);
            return false;
        }
        return !TooMany(words, 3, "snapshot", error);
    }
    if (word == "save") {
        a.kind = ActionKind::Save;
        if (words.size() < 2 || words[1].text.empty()) {
            error = "save: expected a file name";
            return false;
        }
        a.file = words[1].text;
        return !TooMany(words, 2, "save", error);
    }
    if (word == "close") {
        a.kind = ActionKind::Close;
        return !TooMany(words, 1, "close", error);
    }
    if (word == "expect") return ParseExpect(words, a, error);
    error = "unknown action " + Quoted(word);
    return false;
}

// Appends to actions only once the whole file has been read and parsed; on failure the caller's
// list is unchanged. Actions from several scripts can therefore be gathered in one list by calling
// this repeatedly.
bool ReadScript(const std::string& path, std::vector<Action>& actions, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::vector<Action> read;
    std::string line;
    // Counts every line, blank ones and comments included, so the numbers in messages match those
    // an editor shows.
    for (long number = 1; std::getline(in, line); ++number) {
        Action a;
        bool isAction = false;
        std::string problem;
        if (!ParseActionLine(line, a, isAction, problem)) {
            error = path + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
        if (!isAction) continue;
        a.where = path + ":" + std::to_string(number);
        read.push_back(std::move(a));
    }
    // The loop ends in the same way at the end of the file and on a read error; only bad() tells
    // them apart. Without this check a script cut short by an error would run as if it were
    // complete.
    if (in.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    actions.insert(actions.end(), read.begin(), read.end());
    return true;
}

bool ParseRunOption(std::string_view value, Action& a, std::string& error) {
    a = Action{};
    a.kind = ActionKind::Run;
    a.where = "--run";
    // Only the first bar separates: " CMD |a|b" gives the command CMD and the parameters "a|b".
    // Blanks are trimmed around the command but kept in the parameters. Without a bar, find
    // returns npos and the whole value is the command.
    size_t bar = value.find('|');
    std::string_view command = value.substr(0, bar);
    while (!command.empty() && IsBlank(command.front())) command.remove_prefix(1);
    while (!command.empty() && IsBlank(command.back())) command.remove_suffix(1);
    if (command.empty()) {
        error = "--run: expected \"CMD[|PARAMS]\", found " + Quoted(value);
        return false;
    }
    a.command = std::string(command);
    if (bar != std::string_view::npos) a.params = std::string(value.substr(bar + 1));
    return true;
}

std::string UnknownCommandsText(const std::vector<std::string>& commands) {
    std::string list;
    for (const std::string& c : commands) list += (list.empty() ? "" : ", ") + c;
    return "exit code 2: the add-in does not know " + std::string(commands.size() == 1 ? "the command " : "the commands ") +
           list;
}

int RunActions(Host& host, const std::vector<Action>& actions) {
    std::vector<std::string> unknown;
    int code = RunActions(host, actions, unknown);
    // A failure during the run keeps its own code; unknown commands turn only an otherwise
    // successful run into 2.
    if (code == 0 && !unknown.empty()) {
        Diagnostic(UnknownCommandsText(unknown));
        code = 2;
    }
    return code;
}

namespace {

// Carries out a script's actions in order. A modal dialog that opens while
// a line runs takes the lines that follow for it (its control actions, with
// the expectations, answers and dialog snapshots among them) while it is
// open; the run then goes on after the line that opened it.
class ScriptRun {
public:
    // Keeps references, so the host, the actions and the list of unknown commands must outlive the
    // run, and the actions must not change during it.
    ScriptRun(Host& host, const std::vector<Action>& actions, std::vector<std::string>& unknown)
        : host_(host), actions_(actions), unknown_(unknown) {}

    int Run() {
        // The driver captures this object, so it is taken out again below before Run returns; left
        // in place, it would point at a ScriptRun that no longer exists.
        host_.SetDialogDriver([this](win::IUserActions& dialog) { InDialog(dialog); });
        while (code_ < 0 && next_ < actions_.size()) Step();
        host_.SetDialogDriver(nullptr);
        if (code_ >= 0) return code_;
        // Reached only when every line was carried out. Escapes and dialog answers still waiting
        // are reported as diagnostics, but the code stays 0.
        if (host_.PendingEscapes() > 0) Diagnostic("escape-after: the message poll for Escape never came");
        for (const DialogAnswer& d : host_.PendingDialogs())
            Diagnostic(d.where + ": dialog " + d.form + ": no such dialog was shown");
        return 0;
    }

private:
    void Step() {
        // Moves the cursor on before the action is carried out. The action may open a modal dialog
        // whose driver calls Step again; with the cursor still on this line, the same action would
        // be repeated inside the dialog.
        const Action& a = actions_[next_++];
        Carry(a);
        // The code may have been set by this action or by a line that ran in a dialog it opened;
        // either way no further messages are processed.
        if (code_ >= 0) return;
        host_.ProcessMessages();
        if (host_.TakeLostSnapshot()) code_ = 2;
    }

    // The lines from the next one that are for this dialog: up to a control
    // action on it, with the expectations, answers and dialog snapshots
    // before it.
    bool NextIsFor(const win::IUserActions& dialog) const {
        // Looks ahead without moving the cursor. With "expect box", "answer" and a click on this
        // form to come, the dialog takes all three. If the click names another form, or a line
        // such as "key" comes first, none are taken and they wait until the dialog is gone.
        for (size_t i = next_; i < actions_.size(); ++i) {
            const Action& a = actions_[i];
            if (a.kind == ActionKind::Control) return NamesForm(a.form, dialog);
            const bool along = a.kind == ActionKind::ExpectBox || a.kind == ActionKind::ExpectStatus ||
                               a.kind == ActionKind::Answer || (a.kind == ActionKind::Snapshot && a.view == "dialog");
            if (!along) return false;
        }
        return false;
    }

    void InDialog(win::IUserActions& dialog) {
        while (code_ < 0 && !dialog.Closed() && NextIsFor(dialog)) Step();
        // A failed line leaves the dialog as Cancel does.
        if (code_ >= 0 && !dialog.Closed()) dialog.ClickCancelButton();
    }

    void Fail(const Action& a, int code, const std::string& why) {
        Diagnostic(a.where + ": " + why);
        // Any code from 0 up stops the loops in Run and InDialog, so no later line is carried out.
        code_ = code;
    }

    void Carry(const Action& a) {
        switch (a.kind) {
            case ActionKind::Run:
                // An unknown command does not stop the run; its name is collected, once for each
                // time it was run, and the caller decides what follows.
                if (host_.RunCommand(a.command, a.params) != 0) unknown_.push_back(a.command);
                break;
            case ActionKind::Key:
                host_.PressKey(a.key);
                break;
            case ActionKind::Mouse: {
                bool done;
                // One script click becomes a press and a release at the same position with the
                // same modifiers. The release is left out when the press is not accepted.
                if (a.click) {
                    MouseInput m = a.mouse;
                    m.action = MouseAction::Down;
                    done = host_.Mouse(m);
                    m.action = MouseAction::Up;
                    done = done && host_.Mouse(m);
                } else {
                    done = host_.Mouse(a.mouse);
                }
                // Only a diagnostic: the run goes on and its exit code is not affected.
                if (!done)
                    Diagnostic(a.where + ": " + (a.click ? "click" : "mouse") +
                               ": not available yet (the add-in has no document window)");
                break;
            }
            case ActionKind::Answer:
                host_.QueueBoxAnswer(a.answer);
                break;
            case ActionKind::Dialog:
                // Only queues the answer, so a "dialog" line belongs before the line that opens
                // the form. The script position goes with it, for the report in Run if the form
                // does not appear.
                host_.QueueDialog(DialogAnswer{a.where, a.form, a.values, a.ok, {}});
                break;
            case ActionKind::EscapeAfter:
                host_.EscapeAfter(a.polls);
                break;
            case ActionKind::Snapshot: {
                // When the host does not take the request for a dialog picture, the general
                // snapshot below is tried and supplies the error text.
                if (a.view == "dialog" && host_.QueueDialogSnapshot(a.file)) break;
                std::string error;
                SnapshotResult written = host_.Snapshot(a.file, a.view, error);
                if (written != SnapshotResult::Written) Diagnostic(a.where + ": snapshot: " + error);
                // A picture that could not be written is output lost: the run stops.
                if (written == SnapshotResult::NotWritten) code_ = 2;
                break;
            }
            case ActionKind::Save:
                if (!host_.Editor() || !host_.Editor()->SaveBoard(a.file)) code_ = 2;
                break;
            case ActionKind::Close:
                host_.CloseDocumentAsked();
                break;
            case ActionKind::ExpectStatus: {
                // Line breaks are turned into " / " before comparing, because a script line cannot
                // contain one; a status of two lines is expected as "first / second".
                std::string shown = OneLine(host_.StatusText(a.box));
                if (shown != a.text)
                    Fail(a, 1, "expected status " + std::to_string(a.box) + " " + Quoted(a.text) + ", but it shows " +
                                   Quoted(shown));
                break;
            }
            case ActionKind::ExpectBox: {
                std::vector<std::string> shown = host_.TakeBoxes();
                bool found = false;
                std::string list;
                for (const auto& text : shown) {
                    // One equal text among the boxes is enough, in any place; the full list is
                    // gathered for the message.
                    found = found || text == a.text;
                    list += (list.empty() ? "" : ", ") + Quoted(text);
                }
                if (!found)
                    Fail(a, 1, "expected a box " + Quoted(a.text) + ", but " +
                                   (shown.empty() ? "no box was shown" : "the boxes shown were " + list));
                break;
            }
            case ActionKind::Control: {
                std::string error;
                // A control action that cannot be carried out gives 2, setting it apart from the 1
                // of an unmet expectation.
                if (!CarryOutControlAction(a, error)) Fail(a, 2, error);
                break;
            }
        }
    }

    Host& host_;
    const std::vector<Action>& actions_;
    std::vector<std::string>& unknown_;
    // Index of the next line to carry out, shared by Run and the dialog driver, so a line used up
    // inside a dialog is not run again after it.
    size_t next_ = 0;
    int code_ = -1;  // the exit code once the run stops
};

}  // namespace

// Leaves unknown commands to the caller: the code can be 0 while unknownCommands has entries. The
// other overload turns that case into 2.
int RunActions(Host& host, const std::vector<Action>& actions, std::vector<std::string>& unknownCommands) {
    return ScriptRun(host, actions, unknownCommands).Run();
}

}  // namespace host
