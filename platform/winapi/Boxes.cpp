#include "platform/winapi/WinApi.h"

namespace win {

namespace {

struct State {
    MessageBoxHandler boxes;
    std::function<void(UINT)> beeps;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int DefaultBoxAnswer(UINT type) {
    static const int buttons[][3] = {
        {IDOK, 0, 0},                   // MB_OK
        {IDOK, IDCANCEL, 0},            // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, 0},               // MB_YESNO
        {IDRETRY, IDCANCEL, 0},         // MB_RETRYCANCEL
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind > MB_RETRYCANCEL) kind = MB_OK;
    // The default button's number sits in bits 8 to 11. MB_YESNOCANCEL with the second button as
    // default is 0x103: kind 3, def 1, answer IDNO.
    UINT def = (type & MB_DEFMASK) >> 8;
    // A default beyond the buttons that the box has falls back to the first.
    if (def > 2 || buttons[kind][def] == 0) def = 0;
    return buttons[kind][def];
}

// No window is shown: the installed box handler records the box and answers; without one the default button answers.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxInfo info;
    info.owner = owner;
    info.text = text ? text : "";
    info.caption = caption ? caption : "Error";
    info.type = type;
    if (!S().boxes) return DefaultBoxAnswer(type);
    // The handler may itself show boxes; it stays installed meanwhile.
    MessageBoxHandler handler = S().boxes;
    return handler(info);
}

BOOL MessageBeep(UINT type) {
    if (S().beeps) {
        // Runs a copy, so a handler may replace itself while it is running.
        auto handler = S().beeps;
        handler(type);
    }
    return TRUE;
}

void Stub_SetMessageBoxHandler(MessageBoxHandler handler) { S().boxes = std::move(handler); }

void Stub_SetMessageBeepHandler(std::function<void(UINT)> handler) { S().beeps = std::move(handler); }

}  // namespace win
