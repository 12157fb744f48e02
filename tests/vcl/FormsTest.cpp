// Forms: creation events, their windows and modal dialogs under a driver.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Drives a small dialog through the stub window layer and checks which events fire, in what order,
// and what ShowModal returns. The fixture makes the dialog anew for each test, and the dialog's
// handlers append to the shared list below. During ShowModal a modal hook plays the user through
// IUserActions; a poll hook does the same for code that calls ProcessMessages. Tests that compare
// the event order clear the list first, because creation has already written to it.
std::vector<std::string> events;

// A small dialog as the add-in's are built: an edit whose exit reads its
// value, OK (default) and Cancel.
class TTestDialog : public TForm {
public:
    // The handlers are set here because CreateForm fires OnCreate only after the constructor has
    // run. They capture nothing, so they stay valid as long as the form does.
    explicit TTestDialog(TComponent* owner) : TForm(owner) {
        SetName("TestDialog");
        SetCaption("Test");
        ePos = new TEdit(this);
        ePos->SetName("ePos");
        ePos->SetParent(this);
        ePos->SetText("10");
        ePos->OnExit = Method(this, &TTestDialog::ePosExit);
        OKBtn = new TButton(this);
        OKBtn->SetName("OKBtn");
        OKBtn->SetParent(this);
        OKBtn->SetBounds(10, 50, 75, 25);
        OKBtn->Default = true;
        OKBtn->ModalResult = mrOk;
        CancelBtn = new TButton(this);
        CancelBtn->SetName("CancelBtn");
        CancelBtn->SetParent(this);
        CancelBtn->SetBounds(100, 50, 75, 25);
        CancelBtn->Cancel = true;
        CancelBtn->ModalResult = mrCancel;
        OnCreate = [](TObject*) { events.push_back("create"); };
        OnShow = [](TObject*) { events.push_back("show"); };
        OnActivate = [](TObject*) { events.push_back("activate"); };
        OnClose = [](TObject*, TCloseAction&) { events.push_back("close"); };
        OnHide = [](TObject*) { events.push_back("hide"); };
    }
    std::string ClassName() const override { return "TTestDialog"; }
    // Value is written nowhere else, so a Value that is still empty after a run proves that the
    // focus never left the field.
    void ePosExit(TObject*) {
        Value = ePos->Text();
        events.push_back("exit " + Value);
    }
    // The three controls get the form as their owner in the constructor, so there is no delete for
    // them here.
    TEdit* ePos;
    TButton* OKBtn;
    TButton* CancelBtn;
    std::string Value;

protected:
    void Loaded() override { events.push_back("loaded"); }
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the form is made, not after, so that the entries of creation itself are
        // left for the first test to compare.
        events.clear();
        win::Stub_ClearMessageQueue();
        dialog = CreateForm<TTestDialog>(nullptr);
    }
    void TearDown() override {
        // The hooks hold lambdas that capture locals of the test by reference. Those locals are
        // gone by now, so the hooks are removed before deleting the form can set off anything
        // else.
        win::Stub_SetModalHook(nullptr);
        win::Stub_SetPollHook(nullptr);
        win::Stub_SetMessageBoxHandler(nullptr);
        delete dialog;
        // Emptied again after the delete, so that messages for the destroyed windows don't reach
        // the next test.
        win::Stub_ClearMessageQueue();
    }
    TTestDialog* dialog = nullptr;
};

TEST_F(FormsTest, CreationRunsLoadedThenOnCreate) {
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "create"}));
    EXPECT_FALSE(dialog->Visible());
    // Creating a form makes no window yet.
    EXPECT_FALSE(dialog->HandleAllocated());
}

TEST_F(FormsTest, AFormIsATopLevelWindowOfItsClassWithTheStyleOfItsBorder) {
    // Border and position are set while the form has no window, so that they count when the window
    // is made.
    dialog->BorderStyle = bsDialog;
    dialog->Position = poScreenCenter;
    dialog->SetBounds(0, 0, 200, 100);
    dialog->Show();
    win::HWND h = dialog->Handle();
    EXPECT_EQ(win::GetParent(h), 0u);
    EXPECT_EQ(win::GetClassNameStr(h), "TTestDialog");
    auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(h, win::GWL_STYLE));
    // WS_CHILD is in the mask but not in the expected value, so this also proves that the window
    // is no child.
    EXPECT_EQ(style & (win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::WS_CHILD),
              win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU);
    EXPECT_EQ(win::GetWindowLongPtr(h, win::GWL_EXSTYLE) & 1, 1) << "a modal frame";
    win::WNDCLASS cls;
    ASSERT_TRUE(win::GetClassInfo("TTestDialog", &cls));
    EXPECT_EQ(cls.style, win::CS_DBLCLKS);
    // Centring overrides the 0, 0 given to SetBounds. On a screen 1024 wide, Left would be (1024 -
    // 200) / 2 = 412.
    EXPECT_EQ(dialog->Left(), (Screen->Width() - 200) / 2);
    EXPECT_EQ(dialog->Top(), (Screen->Height() - 100) / 2);
    EXPECT_TRUE(dialog->Active());
    EXPECT_EQ(Screen->ActiveForm(), dialog);
    EXPECT_TRUE(dialog->ePos->Focused()) << "the first control in the Tab order";
}

TEST_F(FormsTest, TheDriverClosesTheDialogWithAClick) {
    std::string seenClass;
    // Runs inside ShowModal, once the dialog is up. Each call on user takes effect before it
    // returns, so the checks can stand between the actions.
    win::Stub_SetModalHook([&](win::HWND h, win::IUserActions& user) {
        EXPECT_EQ(h, dialog->Handle());
        seenClass = user.FormClass();
        EXPECT_EQ(user.Value("ePos"), "10");
        EXPECT_TRUE(user.Type("ePos", "25"));
        EXPECT_TRUE(user.Click("OKBtn"));
        EXPECT_TRUE(user.Closed());
        EXPECT_FALSE(user.Click("CancelBtn")) << "the dialog has ended";
    });
    events.clear();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(seenClass, "TTestDialog");
    EXPECT_EQ(dialog->Value, "25");
    EXPECT_FALSE(dialog->Visible());
    // Clicking OK takes the focus from the field first, so the exit handler has stored 25 before
    // the dialog closes.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "exit 25", "close", "hide"}));
}

TEST_F(FormsTest, TheDriverClosesTheDialogThroughEnter) {
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        user.Type("ePos", "7");
        user.PressKey(win::VK_RETURN);
    });
    events.clear();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Enter clicks the default button without moving the focus: the field
    // is not left.
    EXPECT_EQ(dialog->Value, "");
    EXPECT_EQ(dialog->ePos->Text(), "7");
    // There is no exit entry at all: hiding the dialog doesn't fire OnExit either.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "close", "hide"}));
}

TEST_F(FormsTest, WithoutADriverTheDefaultButtonClosesTheDialog) {
    events.clear();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->Value, "10") << "clicked, the button took the focus from the field";
    // Shown again, the dialog starts over.
    win::Stub_SetModalHook([](win::HWND, win::IUserActions& user) { user.PressKey(win::VK_ESCAPE); });
    // The first run ended with mrOk. A result that was not reset would end this run early or come
    // back in place of mrCancel.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(FormsTest, AClosedDialogGivesTheFocusBack) {
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(win::GetFocus(), 0u) << "no focus before: none after, not the hidden dialog's button";
    TForm* other = CreateForm<TForm>(Application);
    other->Show();
    // The form has no controls, so the focus rests on its own window, which is the handle compared
    // below.
    other->SetFocus();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(win::GetFocus(), other->Handle());
    delete other;
}

TEST_F(FormsTest, ACloseQueryThatRefusesKeepsTheDialogOpen) {
    int asked = 0;
    // The first query counts to 1 and refuses, the second counts to 2 and agrees. So the OK click
    // fails and the Cancel click succeeds.
    dialog->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        user.Click("OKBtn");
        EXPECT_FALSE(user.Closed());
        // A refused close must put the result back to mrNone, or the modal loop would take the
        // dialog as ended.
        EXPECT_EQ(user.ModalResult(), mrNone);
        user.Click("CancelBtn");
        EXPECT_TRUE(user.Closed());
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST_F(FormsTest, ADialogThatClosesItselfWhileItActivatesIsClosedAtOnce) {
    bool driven = false;
    // Replaces the logging handler. Close on a modal form ends it with mrCancel, here before the
    // driver gets its turn.
    dialog->OnActivate = [&](TObject*) { dialog->Close(); };
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions&) { driven = true; });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(driven);
}

TEST_F(FormsTest, ADialogThatNeverClosesStillEnds) {
    // Refuses every time and no driver is set. ShowModal must still return, or the whole test run
    // would hang.
    dialog->OnCloseQuery = [](TObject*, bool& can) { can = false; };
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(FormsTest, AHandlersErrorIsShownAndTheDialogGoesOn) {
    std::vector<std::string> boxes;
    win::Stub_SetMessageBoxHandler([&](const win::MessageBoxInfo& i) {
        boxes.push_back(i.text);
        return win::IDOK;
    });
    // The exception is caught on the way out of the click and its text goes to the message box, so
    // it never reaches the hook.
    dialog->OKBtn->OnClick = [](TObject*) { throw EInvalidOperation("broken"); };
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        user.Click("OKBtn");
        EXPECT_TRUE(user.Closed()) << "the result was set before the handler ran";
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(boxes, (std::vector<std::string>{"broken"}));
}

TEST_F(FormsTest, ShowingAVisibleFormModallyIsRefused) {
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, NestedDialogsReachTheDriverInTurn) {
    // Owned by the outer dialog and freed with it in TearDown. It needs another name, since both
    // constructors set TestDialog and the hook tells the two apart by name.
    auto* inner = CreateForm<TTestDialog>(dialog);
    inner->SetName("Inner");
    // The hook is entered a second time while its first Click is still running: outer OK, inner
    // ShowModal, inner Cancel, then the outer dialog ends with mrOk.
    dialog->OKBtn->OnClick = [&](TObject*) { inner->ShowModal(); };
    std::vector<std::string> seen;
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        seen.push_back(user.FormName());
        if (user.FormName() == "Inner") user.Click("CancelBtn");
        else user.Click("OKBtn");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"TestDialog", "Inner"}));
}

TEST_F(FormsTest, ProcessMessagesPollsOnceAndHandlesWhatIsPending) {
    long polls = 0;
    win::Stub_SetPollHook([&](long n) { polls = n; });
    dialog->Show();
    dialog->ePos->SetFocus();
    // The poll count runs on across tests, so only differences from this value mean anything.
    long before = win::Stub_PollCount();
    // A key posted as the system would queue it: a dialog key first.
    win::PostMessage(dialog->ePos->Handle(), win::WM_KEYDOWN, win::VK_RETURN, 1);
    win::PostMessage(dialog->ePos->Handle(), win::WM_KEYDOWN, 'A', 1);
    Application->ProcessMessages();
    EXPECT_EQ(win::Stub_PollCount(), before + 1);
    EXPECT_EQ(polls, before + 1);
    EXPECT_EQ(dialog->ModalResult, mrOk) << "Enter reached the default button";
    EXPECT_EQ(dialog->ePos->Text(), "a") << "the key was translated into its character";
    win::MSG m;
    // Asks for any message without removing it. The character message made from the A key must be
    // gone too.
    EXPECT_FALSE(win::PeekMessage(&m, 0, 0, 0, win::PM_NOREMOVE));
}

TEST_F(FormsTest, APollHookDeliversEscapeToALongOperationAtTheNthPoll) {
    dialog->Show();
    // Lets the form's OnKeyDown see the key although the field has the focus.
    dialog->KeyPreview = true;
    bool cancelled = false;
    dialog->OnKeyDown = [&](TObject*, win::WORD& key, TShiftState) {
        if (key == win::VK_ESCAPE) cancelled = true;
    };
    dialog->CancelBtn->Cancel = false;  // Escape is no dialog key here
    long start = win::Stub_PollCount();
    win::Stub_SetPollHook([&](long n) {
        // With start at 40 the polls are numbered 41, 42 and 43. The key is posted at 43 and
        // handled in that same ProcessMessages call, which makes three steps.
        if (n == start + 3) win::PostMessage(win::GetFocus(), win::WM_KEYDOWN, win::VK_ESCAPE, 1);
    });
    int steps = 0;
    // The limit of 10 turns a lost key into a failed check instead of an endless loop.
    while (!cancelled && steps < 10) {
        ++steps;
        Application->ProcessMessages();
    }
    EXPECT_EQ(steps, 3);
}

TEST_F(FormsTest, ReleaseFreesTheFormAtTheNextPoll) {
    auto* other = CreateForm<TForm>(Application);
    int before = Application->ComponentCount();
    other->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    other->Show();
    other->Close();
    // Close with caFree only marks the form, so the code that called Close can still use it. The
    // count drops at the next poll.
    EXPECT_EQ(Application->ComponentCount(), before);
    Application->ProcessMessages();
    EXPECT_EQ(Application->ComponentCount(), before - 1);
    // The form is destroyed by now, so other serves only as an address to look up and must not be
    // dereferenced.
    EXPECT_FALSE(Screen->Contains(other));
}

}  // namespace
