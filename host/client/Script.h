// The user's actions, from the command line or a script file (one a line),
// and how the host carries them out.
//
//   run CMD [PARAMS]            a command with its parameter string (the rest of the line)
//   key NAME                    Escape, Enter, Space, Tab, Backspace, Delete, Insert, Home, End,
//                               PageUp, PageDown, Left, Right, Up, Down, F1 to F12, a letter or a digit
//   mouse down|up|move X Y [left|right] [shift] [ctrl] [alt]
//   click X Y [left|right] [shift] [ctrl] [alt]
//                               in the coordinates of the add-in's document window
//   answer yes|no|ok|cancel     the answer of the next message box
//   dialog FORM CONTROL=VALUE ... ok|cancel
//                               the next modal dialog of that class: each control is
//                               typed into, chosen, ticked or clicked as its kind takes
//                               it, then the default or cancel button is clicked; a
//                               dialog with no answer gets its default button
//   escape-after N              Escape arrives at the Nth message poll from here
//   snapshot FILE [window|panel|dialog]
//                               a PNG of the add-in's document window (the default), its
//                               panel, or the modal dialog open now; right after a dialog
//                               action, of that dialog once its values are set
//   save FILE                   the host's board
//   expect status N "TEXT"      status box N shows TEXT
//   expect box "TEXT"           a box with TEXT (line breaks as " / ") was shown since the last expect box
//   click FORM CONTROL          click a button or a check box of a form that shows
//   choose FORM CONTROL ITEM    choose an item of a list, combo box, radio group or tab
//   select FORM CONTROL ROW     select a row of a grid or outline
//   type FORM CONTROL TEXT      replace the text of an edit
//   scroll FORM CONTROL POS     drag a scroll bar's thumb to POS
//                               FORM is the form's class or name: the placer panel, or
//                               a modal dialog; the lines for a dialog follow the line
//                               that opens it and run while it is open
//   close                       closes the add-in's document as the host's menu does, once the
//                               add-in agrees (its close query may ask first)
//
// Blank lines and lines that begin with "#" are skipped. A text in double
// quotes may hold any character but the quote.
#pragma once

#include "host/client/Host.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

enum class ActionKind { Run, Key, Mouse, Answer, Dialog, EscapeAfter, Snapshot, Save, ExpectStatus, ExpectBox, Control, Close };

// What a control action does to its control.
enum class ControlOperation { Click, Choose, Select, Type, Scroll };

struct Action {
    ActionKind kind = ActionKind::Run;
    std::string where;  // "FILE:LINE" or "--run", for messages

    std::string command;  // run
    std::string params;
    int key = 0;          // key: the virtual key
    MouseInput mouse;     // mouse, and click as its three inputs
    bool click = false;
    int answer = 0;       // answer: IDYES, IDNO, IDOK or IDCANCEL
    std::string form;     // dialog, control
    std::vector<std::pair<std::string, std::string>> values;
    std::string control;  // control: the control's name, the operation and its item, text or position
    ControlOperation operation = ControlOperation::Click;
    std::string value;
    bool ok = true;
    long polls = 0;       // escape-after
    std::string file;     // snapshot, save
    std::string view;     // snapshot: window, panel or dialog
    int box = 0;          // expect status
    std::string text;     // expect status, expect box
};

// Parses one line. True with isAction False for a blank line or a comment;
// False with a message saying what is wrong.
bool ParseActionLine(std::string_view line, Action& action, bool& isAction, std::string& error);
// Appends the actions of a script file; False with "FILE:LINE: what is wrong"
// or the reason the file cannot be read. Nothing is appended on failure.
bool ReadScript(const std::string& path, std::vector<Action>& actions, std::string& error);
// The action of --run "CMD[|PARAMS]".
bool ParseRunOption(std::string_view value, Action& action, std::string& error);

// The virtual key of a key name, 0 for none.
int KeyCode(std::string_view name);

// Carries out the actions in order. The exit code: 0 done, 1 when an
// expectation failed, 2 when an action could not be carried out (the
// actions after either are not carried out). A command that the add-in
// does not run stops nothing: its name is added to unknownCommands.
int RunActions(Host& host, const std::vector<Action>& actions, std::vector<std::string>& unknownCommands);
// As above; commands that the add-in did not run make the exit code 2 once
// every action is done.
int RunActions(Host& host, const std::vector<Action>& actions);
// What the host says at the end of a run about the commands it did not run.
std::string UnknownCommandsText(const std::vector<std::string>& commands);

}  // namespace host
