/*
 * Puts the host on a display as a real window: command buttons, the add-in's command list, its
 * docked panel, status boxes and a progress gauge, plus the message boxes and popup menus shown
 * over it. Build lays everything out once and takes the command file's folder and the panel's size
 * from the Host, so the add-in must be loaded and its panel known by then. Run then alternates
 * between dispatching messages, which fire the click handlers, and Refresh, which copies status
 * and progress into the controls. Handlers act through the Host, and a shared count of running
 * modal loops lets the command list and Open refuse work while one is active.
 */
#include "host/client/MainWindow.h"

#include "host/client/Board.h"
#include "host/client/Host.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/winapi/Display.h"

#include <algorithm>
#include <fstream>

namespace host {

namespace {

constexpr int BarHeight = 30;     // the row of the host's own commands
constexpr int ListWidth = 300;    // the add-in's commands
constexpr int StatusHeight = 22;  // the status boxes and the gauge
constexpr int Gap = 4;

// A count and not a flag, because modal loops nest: a box opened from a dialog raises it to 2, and
// closing the box leaves 1, so InModalLoop stays true for the dialog still open.
int modalDepth = 0;

// The parent is passed to the constructor as owner as well as set as parent, so freeing the form
// or panel frees its controls; callers keep plain pointers and must not delete them.
template <class T>
T* Add(vcl::TWinControl* parent, int left, int top, int width, int height, std::string_view caption = {}) {
    T* c = new T(parent);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

// Splits at CR, LF or CRLF, the pair counting as one break. A break at the very end adds no empty
// line, but empty text still gives one, so a caller gets at least one entry: "a\r\n\nb" becomes
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// A menu caption as shown: "&" marks the key of the item and is not drawn;
// "&&" is one "&".
std::string WithoutAccelerator(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies whatever follows, which turns "&&" into "&" and "&Open" into
        // "Open". An "&" at the very end has nothing to mark and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// A form of the host's own, freed when it goes out of scope.
struct OwnForm {
    vcl::TForm* form = new vcl::TForm(nullptr);
    ~OwnForm() { delete form; }
};

}  // namespace

// Splits each line at its first bar, so the description may hold further bars. Lines with no bar
// or with an empty name are skipped, and a file that cannot be opened gives an empty list without
// an error.
std::vector<std::pair<std::string, std::string>> ReadInstallFile(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> commands;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t bar = line.find('|');
        if (bar == std::string::npos || bar == 0) continue;
        commands.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return commands;
}

bool InModalLoop() { return modalDepth > 0; }

void RunModalLoop(const std::function<bool()>& done) {
    ++modalDepth;
    // Closing the display ends the loop too, so a caller cannot take the return as proof that
    // done() holds.
    while (!done() && win::Stub_DisplayOpen()) {
        vcl::Application->ProcessMessages();
        // The messages just dispatched may have finished the dialog; testing here avoids one more
        // wait before returning.
        if (done()) break;
        win::Stub_WaitForDisplay(20);
    }
    --modalDepth;
}

int ShowBoxWindow(const win::MessageBoxInfo& box) {
    struct Button {
        const char* caption;
        int answer;
    };
    std::vector<Button> buttons;
    // The mask keeps just the button set; the type also carries icon and default-button flags,
    // which is why DefaultBoxAnswer gets it unmasked.
    switch (box.type & win::MB_TYPEMASK) {
        case win::MB_OKCANCEL: buttons = {{"OK", win::IDOK}, {"Cancel", win::IDCANCEL}}; break;
        case win::MB_ABORTRETRYIGNORE:
            buttons = {{"Abort", win::IDABORT}, {"Retry", win::IDRETRY}, {"Ignore", win::IDIGNORE}};
            break;
        case win::MB_YESNOCANCEL: buttons = {{"Yes", win::IDYES}, {"No", win::IDNO}, {"Cancel", win::IDCANCEL}}; break;
        case win::MB_YESNO: buttons = {{"Yes", win::IDYES}, {"No", win::IDNO}}; break;
        case win::MB_RETRYCANCEL: buttons = {{"Retry", win::IDRETRY}, {"Cancel", win::IDCANCEL}}; break;
        default: buttons = {{"OK", win::IDOK}}; break;
    }
    const int defaultAnswer = win::DefaultBoxAnswer(box.type);
    OwnForm own;
    vcl::TForm* f = own.form;
    f->SetName("TervanicBox");
    f->BorderStyle = vcl::bsDialog;
    f->Position = vcl::poScreenCenter;
    f->SetCaption(box.caption);
    const std::vector<std::string> lines = Lines(box.text);
    // Room for the button row plus margins, widened below by the longest line. Two buttons give
    // 200; the row is then 154 wide and starts at 23 if no label needs more.
    int width = 80 * static_cast<int>(buttons.size()) + 40;
    int top = 14;
    for (const std::string& line : lines) {
        auto* label = Add<vcl::TLabel>(f, 16, top, 10, 16, line);
        label->AutoSize = true;
        width = std::max(width, label->Width() + 32);
        top += 16;
    }
    top += 14;
    const int buttonsWidth = 80 * static_cast<int>(buttons.size()) - 6;
    int left = (width - buttonsWidth) / 2;
    for (const Button& b : buttons) {
        auto* button = Add<vcl::TButton>(f, left, top, 74, 25, b.caption);
        button->SetName(b.caption);
        button->ModalResult = b.answer;
        button->Default = b.answer == defaultAnswer;
        button->Cancel = b.answer == win::IDCANCEL || b.answer == win::IDNO || buttons.size() == 1;
        if (button->Default) f->SetActiveControl(button);
        left += 80;
    }
    f->SetClientWidth(width);
    f->SetClientHeight(top + 25 + 12);
    const int answer = f->ShowModal();
    // The close box answers as Cancel does, where the box has one.
    auto has = [&](int a) { return std::any_of(buttons.begin(), buttons.end(), [&](const Button& b) { return b.answer == a; }); };
    // ShowModal can return a result that belongs to no button, such as the close box's cancel on a
    // Yes/No box, which becomes IDNO. A box with neither Cancel nor No falls back to its default
    // answer, so the caller gets an answer the box offers.
    if (has(answer)) return answer;
    return has(win::IDCANCEL) ? win::IDCANCEL : has(win::IDNO) ? win::IDNO : defaultAnswer;
}

// Returns the zero-based index of the chosen item, or -1 when the menu is dismissed. Enabled is
// read at the same index as Items, so it needs an entry for each item.
int ShowPopupWindow(const win::PopupInfo& menu) {
    OwnForm own;
    vcl::TForm* f = own.form;
    f->SetName("TervanicPopup");
    f->BorderStyle = vcl::bsNone;
    // The list holds the focus, so without the preview the form's OnKeyDown would not see Escape.
    f->KeyPreview = true;
    const int rows = static_cast<int>(menu.Items.size());
    int chosen = -1;
    auto* list = Add<vcl::TListBox>(f, 0, 0, 200, rows * 13 + 4);
    list->SetName("Items");
    for (const std::string& item : menu.Items) list->Items().Add(WithoutAccelerator(item));
    list->OnClick = [&](vcl::TObject*) {
        const int i = list->ItemIndex();
        // A click on a disabled item sets no modal result, so the menu stays open.
        if (i < 0 || i >= rows || !menu.Enabled[static_cast<size_t>(i)]) return;
        chosen = i;
        f->ModalResult = vcl::mrOk;
    };
    // A click outside the menu dismisses it: the menu holds the pointer.
    f->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { f->ModalResult = vcl::mrCancel; };
    f->OnKeyDown = [&](vcl::TObject*, win::WORD& key, vcl::TShiftState) {
        if (key == win::VK_ESCAPE) f->ModalResult = vcl::mrCancel;
    };
    f->SetBounds(menu.X, menu.Y, 200, rows * 13 + 4);
    f->SetActiveControl(list);
    f->ShowModal();
    return chosen;
}

MainWindow::MainWindow(Host& host) : host_(host) {}

// The bar has no owner, so it is deleted here, and the controls created on it go with it. The
// add-in's panel is parented to the main window and is not among them.
MainWindow::~MainWindow() { delete bar_; }

void MainWindow::Build() {
    win::HWND main = host_.MainWindow();
    char path[4096] = {};
    if (win::GetModuleFileName(host_.AddInLibrary(), path, sizeof path)) {
        std::string file = path;
        // The command file is looked for beside the add-in's library. With no slash in the path,
        // npos + 1 wraps to 0 and the bare file name remains.
        file = file.substr(0, file.find_last_of('/') + 1) + "TarnVell.ins";
        commands_ = ReadInstallFile(file);
    }
    win::RECT panel{};
    if (host_.PanelWindow()) win::GetClientRect(host_.PanelWindow(), &panel);
    // The row is as tall as the list or the panel, whichever needs more: 20 commands need 264, so
    // a panel 300 high makes it 300. Without a panel the zeroed rectangle adds nothing.
    const int listHeight = std::max(13 * static_cast<int>(commands_.size()) + 4, static_cast<int>(panel.bottom));
    const int width = std::max(ListWidth + Gap + static_cast<int>(panel.right) + Gap, 720);
    const int height = BarHeight + listHeight + Gap + StatusHeight;
    win::MoveWindow(main, 0, 0, width, height, win::TRUE);

    bar_ = new vcl::TPanel(nullptr);
    bar_->SetName("HostWindow");
    bar_->BevelOuter = vcl::bvNone;
    bar_->SetBounds(0, 0, width, height);
    bar_->SetParentWindow(main);
    bar_->HandleNeeded();
    int left = Gap;
    auto button = [&](const char* caption, std::function<void()> action) {
        auto* b = Add<vcl::TButton>(bar_, left, 3, 84, 24, caption);
        b->OnClick = [action](vcl::TObject*) { action(); };
        left += 88;
    };
    button("Open", [this] { Open(); });
    button("Save", [this] { Save(); });
    button("Update PCB", [this] { host_.RunCommand("Update_PCB", ""); });
    button("Quit", [this] { RequestQuit(); });

    list_ = Add<vcl::TListBox>(bar_, 0, BarHeight, ListWidth, listHeight);
    list_->SetName("Commands");
    for (const auto& [name, description] : commands_) list_->Items().Add(name + " - " + description);
    list_->OnClick = [this](vcl::TObject*) { RunChosenCommand(); };

    // The bar covers the whole main window, so the panel is docked after the bar exists in order
    // to lie above it.
    DockPanel();
    // About 200 is left for the gauge, which also takes the rounding remainder: a width of 722
    // gives boxes of 130 and a gauge of 202.
    const int boxWidth = (width - 200) / 4;
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = Add<vcl::TPanel>(bar_, i * boxWidth, height - StatusHeight, boxWidth - 2, StatusHeight);
        boxes_[i]->BevelOuter = vcl::bvLowered;
        boxes_[i]->Alignment = vcl::taLeftJustify;
    }
    gauge_ = Add<vcl::TPaintBox>(bar_, 4 * boxWidth, height - StatusHeight, width - 4 * boxWidth, StatusHeight);
    gauge_->OnPaint = [this](vcl::TObject*) {
        vcl::TCanvas& c = gauge_->Canvas();
        const Progress& p = CurrentProgress();
        const int w = gauge_->Width(), h = gauge_->Height();
        c.Brush().SetColor(vcl::clBtnFace);
        c.FillRect(vcl::TRect{0, 0, w, h});
        if (!p.running || p.total <= 0) return;
        // Clamped so that a position past the total cannot overrun the frame, and multiplied
        // before dividing to keep the fraction: 50 of 200 in a gauge 200 wide fills 49. The test
        // above rules out a zero total.
        const int done = static_cast<int>(std::min<long>(p.position, p.total) * (w - 4) / p.total);
        c.Brush().SetColor(vcl::clNavy);
        c.FillRect(vcl::TRect{2, 2, 2 + done, h - 2});
        // A clear brush lets the caption be drawn without blotting out the bar beneath it.
        c.Brush().SetStyle(vcl::bsClear);
        c.Font().SetColor(done > w / 2 ? vcl::clWhite : vcl::clBlack);
        c.TextOut(6, 3, p.caption);
    };
    bar_->SetVisible(true);
    Refresh();
}

// Runs on every pass of Run, so it touches a control only when its text has changed, which avoids
// constant repainting. Before Build there is no bar and it does nothing.
void MainWindow::Refresh() {
    if (!bar_) return;
    for (int i = 0; i < 4; ++i) {
        const std::string text = " " + host_.StatusText(i + 1);
        if (boxes_[i]->Caption() != text) boxes_[i]->SetCaption(text);
    }
    const Progress& p = CurrentProgress();
    // A key for detecting change, never drawn: the caption followed by the whole percentage. Going
    // from 50 to 51 of 200 stays at 25 and repaints nothing; the lower bound of 1 prevents a
    // division by zero.
    const std::string shown =
        p.running ? p.caption + std::to_string(p.position * 100 / std::max(1L, p.total)) : std::string();
    if (shown != gaugeShown_) {
        gaugeShown_ = shown;
        gauge_->Invalidate();
    }
}

void MainWindow::RunChosenCommand() {
    const int i = list_->ItemIndex();
    if (i < 0 || i >= static_cast<int>(commands_.size())) return;
    // A modal loop dispatches messages for the main window as well, so a click can arrive here
    // while a dialog waits; the beep tells the user it was refused.
    if (InModalLoop()) {
        win::MessageBeep(0);
        return;
    }
    host_.RunCommand(commands_[static_cast<size_t>(i)].first, "");
}

void MainWindow::Open() {
    if (InModalLoop()) return;
    OwnForm own;
    vcl::TForm* f = own.form;
    f->SetName("TervanicOpen");
    f->BorderStyle = vcl::bsDialog;
    f->Position = vcl::poScreenCenter;
    f->SetCaption("Open");
    Add<vcl::TLabel>(f, 12, 14, 80, 16, "Board file:");
    auto* edit = Add<vcl::TEdit>(f, 90, 10, 300, 22);
    edit->SetName("FileName");
    auto* ok = Add<vcl::TButton>(f, 230, 44, 74, 25, "OK");
    ok->Default = true;
    ok->ModalResult = vcl::mrOk;
    auto* cancel = Add<vcl::TButton>(f, 316, 44, 74, 25, "Cancel");
    cancel->Cancel = true;
    cancel->ModalResult = vcl::mrCancel;
    f->SetClientWidth(402);
    f->SetClientHeight(80);
    f->SetActiveControl(edit);
    if (f->ShowModal() != vcl::mrOk || edit->Text().empty()) return;
    host_.OpenBoard(edit->Text());
    // The panel window is asked for again, since opening a board may have given the add-in a
    // different one.
    DockPanel();
}

// The add-in's panel lies beside the commands, as the host docks its panels.
void MainWindow::DockPanel() {
    win::HWND p = host_.PanelWindow();
    if (!p) return;
    // A client rectangle starts at 0,0, so right and bottom are the panel's width and height, and
    // the panel moves without changing size.
    win::RECT r;
    win::GetClientRect(p, &r);
    win::MoveWindow(p, ListWidth + Gap, BarHeight, r.right, r.bottom, win::TRUE);
    win::ShowWindow(p, win::SW_SHOW);
    // Above the host's own controls.
    win::SetParent(p, host_.MainWindow());
}

void MainWindow::Save() {
    // Overwrites the board file now open; with no editor or no board file the button does nothing.
    if (host_.Editor() && !host_.BoardFile().empty()) host_.Editor()->SaveBoard(host_.BoardFile());
}

void MainWindow::Run() {
    while (win::Stub_DisplayOpen()) {
        vcl::Application->ProcessMessages();
        Refresh();
        if (quit_) {
            // Cleared before asking, so that when the add-in refuses, the loop carries on and the
            // next Quit asks again.
            quit_ = false;
            if (host_.QueryClose()) return;
        }
        win::Stub_WaitForDisplay(50);
    }
}

}  // namespace host
