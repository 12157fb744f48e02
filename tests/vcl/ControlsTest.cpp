// Components and controls: ownership, windows, mouse messages and clicks.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A shown form of its own for each test; it frees everything on it.
class ControlsTest : public ::testing::Test {
protected:
    // The message queue and the held keys are shared by the whole process, so what an earlier test
    // left is cleared before the form exists.
    void SetUp() override {
        win::Stub_ClearMessageQueue();
        win::Stub_ReleaseAllKeys();
        form = CreateForm<TForm>(nullptr);
        // The tests' numbers rest on these: a point x, y on the form lies at 100 + x, 100 + y on
        // the screen, and the client area is the full 400 by 300.
        form->SetBounds(100, 100, 400, 300);
        form->Show();
    }
    void TearDown() override {
        delete form;
        // Cleared after the form is gone, so messages still queued for its windows do not reach
        // the next test.
        win::Stub_ClearMessageQueue();
    }
    template <class T>
    T* Make(const char* name, TWinControl* parent, int l, int t, int w, int h) {
        // The form owns the control whatever its parent is, so FindComponent on the form finds it
        // and the form frees it.
        T* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    static void Send(win::HWND h, win::UINT msg, int x, int y, win::WPARAM keys = 0) {
        // SendMessage delivers at once, without the queue, so handlers have run when Send returns.
        // x and y count from the client corner of h.
        win::SendMessage(h, msg, keys, win::MAKELPARAM(x, y));
    }
    TForm* form = nullptr;
    std::vector<std::string> log;
};

TEST(Components, OwnersFreeWhatTheyOwnAndNamesAreUniqueCaseBlind) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = new TComponent(owner.get());
    a->SetName("Alpha");
    auto* b = new TComponent(owner.get());
    // The refused name leaves b owned and usable; it takes another name next and still counts as
    // the second component.
    EXPECT_THROW(b->SetName("ALPHA"), EComponentError);
    b->SetName("Beta");
    EXPECT_EQ(owner->FindComponent("alpha"), a);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete a;  // a component freed by itself leaves its owner
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("Alpha"), nullptr);
    // Removing only ends the ownership and does not free b, so b has to be inserted again or
    // nothing would free it.
    owner->RemoveComponent(b);
    EXPECT_EQ(b->Owner(), nullptr);
    owner->InsertComponent(b);
    EXPECT_EQ(b->Owner(), owner.get());
    // b goes with its owner; the sanitizer run sees a leak or a double free
}

TEST_F(ControlsTest, WindowedControlsLieInTheirParentsWindow) {
    auto* panel = Make<TPanel>("Panel1", form, 10, 10, 200, 100);
    auto* button = Make<TButton>("Button1", panel, 5, 6, 75, 25);
    ASSERT_TRUE(button->HandleAllocated()) << "made at once inside a parent that has its window";
    EXPECT_EQ(win::GetParent(button->Handle()), panel->Handle());
    EXPECT_EQ(win::GetParent(panel->Handle()), form->Handle());
    EXPECT_EQ(win::GetClassNameStr(button->Handle()), "TButton");
    win::POINT p{0, 0};
    win::ClientToScreen(button->Handle(), &p);
    // The corners add up: 100 + 10 + 5 = 115 across and 100 + 10 + 6 = 116 down, for form, panel
    // and button.
    EXPECT_EQ(p.x, 115);
    EXPECT_EQ(p.y, 116);
    EXPECT_EQ(button->ClientToScreen(Point(1, 1)).x, 116);
    button->SetCaption("Go");
    char text[16];
    win::GetWindowText(button->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Go");
    button->Hide();
    EXPECT_FALSE(win::IsWindowVisible(button->Handle()));
    // Kept because button is a dead pointer after the next line. The form owns the button, but
    // freeing its parent must free it as well and take it off the form's list.
    win::HWND h = button->Handle();
    delete panel;  // frees the button on it too
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(form->FindComponent("Button1"), nullptr);
}

TEST_F(ControlsTest, AMouseMessageOverAControlWithoutAWindowReachesItFirst) {
    auto* box = Make<TPaintBox>("PaintBox1", form, 50, 40, 100, 80);
    box->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(s, box);
        EXPECT_EQ(b, mbRight);
        EXPECT_TRUE(shift.Contains(ssShift));
        log.push_back("box down " + std::to_string(x) + "," + std::to_string(y));
    };
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("form down " + std::to_string(x) + "," + std::to_string(y));
    };
    // The box has no window, so the message goes to the form's. 60, 45 less the box's corner at
    // 50, 40 gives 10, 5 in the box; 10, 10 misses the box and stays with the form.
    Send(form->Handle(), win::WM_RBUTTONDOWN, 60, 45, win::MK_RBUTTON | win::MK_SHIFT);
    Send(form->Handle(), win::WM_RBUTTONDOWN, 10, 10, win::MK_RBUTTON | win::MK_SHIFT);
    box->SetEnabled(false);  // a disabled control lets the mouse through
    Send(form->Handle(), win::WM_RBUTTONDOWN, 60, 45, win::MK_RBUTTON | win::MK_SHIFT);
    EXPECT_EQ(log, (std::vector<std::string>{"box down 10,5", "form down 10,10", "form down 60,45"}));
}

TEST_F(ControlsTest, APaintBoxReleaseClicksBeforeItReportsTheRelease) {
    auto* box = Make<TPaintBox>("PaintBox1", form, 50, 40, 100, 80);
    box->OnClick = [&](TObject*) { log.push_back("click"); };
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    win::HWND h = form->Handle();
    Send(h, win::WM_LBUTTONDOWN, 60, 50, win::MK_LBUTTON);
    // The box holds the capture, but Windows can only give it to a window, so GetCapture names the
    // form's.
    EXPECT_TRUE(box->MouseCapture());
    EXPECT_EQ(win::GetCapture(), h);
    // Inside the box, so the click is logged first and then the release at 70 - 50, 60 - 40, which
    // is 20, 20.
    Send(h, win::WM_LBUTTONUP, 70, 60);
    // Held, the release outside the box still reaches it, without a click.
    Send(h, win::WM_LBUTTONDOWN, 60, 50, win::MK_LBUTTON);
    // Still counted from the box's corner: 300 - 50 = 250 and 250 - 40 = 210, well outside its 100
    // by 80.
    Send(h, win::WM_LBUTTONUP, 300, 250);
    EXPECT_EQ(win::GetCapture(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "up 20,20", "up 250,210"}));
}

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaAndFollowItsSize) {
    auto* top = Make<TPanel>("Top", form, 0, 0, 50, 30);
    auto* rest = Make<TPaintBox>("Rest", form, 0, 0, 10, 10);
    auto* bottom = Make<TPanel>("Bottom", form, 0, 0, 50, 20);
    top->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    rest->SetAlign(alClient);
    auto bounds = [](TControl* c) {
        return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + "," + std::to_string(c->Width()) + "," +
               std::to_string(c->Height());
    };
    // The two panels keep their heights and take the full width; rest gets what remains, 300 - 30
    // - 20 = 250, starting below top.
    EXPECT_EQ(bounds(top), "0,0,400,30");
    EXPECT_EQ(bounds(bottom), "0,280,400,20");
    EXPECT_EQ(bounds(rest), "0,30,400,250");
    int resized = 0;
    rest->OnResize = [&](TObject*) { ++resized; };
    // Now 100 - 30 - 20 = 50 remain. One change of the form's size must reach rest as a single
    // OnResize.
    form->SetBounds(form->Left(), form->Top(), 200, 100);
    EXPECT_EQ(bounds(rest), "0,30,200,50");
    EXPECT_EQ(resized, 1);
    // A hidden control gives up its share, so rest moves to 0 and grows to 100 - 20 = 80.
    top->Hide();
    EXPECT_EQ(bounds(rest), "0,0,200,80");
}

TEST_F(ControlsTest, AClickMovesTheFocusSoTheFieldLeftReportsItsExitFirst) {
    auto* edit = Make<TEdit>("Edit1", form, 10, 10, 100, 21);
    auto* button = Make<TButton>("Button1", form, 10, 50, 75, 25);
    edit->OnEnter = [&](TObject*) { log.push_back("enter edit"); };
    edit->OnExit = [&](TObject*) { log.push_back("exit edit"); };
    button->OnClick = [&](TObject*) { log.push_back("click"); };
    TUserActions user(*form);
    // Control names match without regard to case. Typing brings the focus to the edit, and the
    // click moves it on before OnClick runs, so a button's handler can count on the field's OnExit
    // having been called.
    ASSERT_TRUE(user.Type("edit1", "12"));
    ASSERT_TRUE(user.Click("BUTTON1"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter edit", "exit edit", "click"}));
    EXPECT_EQ(form->ActiveControl(), button);
    EXPECT_TRUE(button->Focused());
    button->SetEnabled(false);
    EXPECT_FALSE(user.Click("Button1")) << "a user cannot click a disabled button";
    // An unknown name gives false as well, so a misspelt control shows up only if the result is
    // checked.
    EXPECT_FALSE(user.Click("NoSuchControl"));
}

TEST_F(ControlsTest, EnterGoesToTheDefaultButtonAndEscapeToTheCancelButton) {
    auto* edit = Make<TEdit>("Edit1", form, 10, 10, 100, 21);
    auto* ok = Make<TButton>("OK", form, 10, 50, 75, 25);
    auto* cancel = Make<TButton>("Cancel", form, 100, 50, 75, 25);
    ok->OnClick = [&](TObject*) { log.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
    edit->OnKeyDown = [&](TObject*, win::WORD& k, TShiftState) { log.push_back("down " + std::to_string(k)); };
    edit->OnKeyPress = [&](TObject*, char& k) { log.push_back("press " + std::to_string(static_cast<int>(k))); };
    edit->SetFocus();
    TUserActions user(*form);

    user.PressKey(win::VK_RETURN);  // no default button yet: the edit has the key
    // Set only now, so that the first Enter shows the other route, where the edit gets both the
    // key down and the key press.
    ok->Default = true;
    cancel->Cancel = true;
    user.PressKey(win::VK_RETURN);
    user.PressKey(win::VK_ESCAPE);
    cancel->SetFocus();  // while a button has the focus, Enter is that button's
    user.PressKey(win::VK_RETURN);
    // The edit logs nothing after its first two entries: the form takes Enter and Escape before
    // the edit sees them. The last "cancel" comes from Enter on the focused button, although ok is
    // the default.
    EXPECT_EQ(log, (std::vector<std::string>{"down 13", "press 13", "ok", "cancel", "cancel"}));
}

TEST_F(ControlsTest, TabLeavesAFieldInTabOrderAndKeyPreviewSeesKeysFirst) {
    auto* a = Make<TEdit>("A", form, 10, 10, 100, 21);
    auto* b = Make<TEdit>("B", form, 10, 40, 100, 21);
    auto* c = Make<TEdit>("C", form, 10, 70, 100, 21);
    // B moves to place 0 and pushes A to 1, while C stays at 2. Leaving A must therefore go to C,
    // not to B, although B was made right after A.
    b->SetTabOrder(0);
    EXPECT_EQ(a->TabOrder(), 1);
    a->OnExit = [&](TObject*) { log.push_back("exit a"); };
    c->OnEnter = [&](TObject*) { log.push_back("enter c"); };
    a->SetFocus();
    TUserActions user(*form);
    user.Leave();
    EXPECT_TRUE(c->Focused());

    form->KeyPreview = true;
    // The key comes by reference, so setting it to 0 swallows it: x is logged by the form alone
    // and never reaches the text of C.
    form->OnKeyPress = [&](TObject*, char& k) {
        log.push_back(std::string("form ") + k);
        if (k == 'x') k = 0;  // the form keeps it
    };
    c->OnKeyPress = [&](TObject*, char& k) { log.push_back(std::string("c ") + k); };
    // The letter names the key; with no Shift held it arrives as a lower-case x.
    SendKeyPress(c->Handle(), 'X');
    SendKeyPress(c->Handle(), 'Y');
    EXPECT_EQ(c->Text(), "y");
    EXPECT_TRUE(c->Modified);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter c", "form x", "form y", "c y"}));
}

TEST_F(ControlsTest, AFreedControlLeavesTheTabOrderAndTheFocus) {
    auto* a = Make<TEdit>("A", form, 10, 10, 100, 21);
    auto* b = Make<TEdit>("B", form, 10, 40, 100, 21);
    auto* c = Make<TEdit>("C", form, 10, 70, 100, 21);
    b->SetFocus();
    // B has the focus when it is freed, so the form must forget it in both places checked below,
    // or a later change of focus would use a dead control.
    delete b;
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->FocusedControl(), nullptr);
    std::vector<TWinControl*> order;
    form->GetTabOrderList(order);
    EXPECT_EQ(order, (std::vector<TWinControl*>{a, c}));
    a->SetFocus();
    // With B gone, the next field after A is C.
    TUserActions(*form).Leave();
    EXPECT_TRUE(c->Focused());
}

TEST_F(ControlsTest, MovingTheCursorQueuesAMoveToTheControlUnderIt) {
    auto* box = Make<TPaintBox>("PaintBox1", form, 50, 40, 100, 80);
    box->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    // Puts the cursor at a known place without queuing a message, so the next call is sure to be a
    // move.
    win::Stub_SetCursorPosQuiet(0, 0);
    // On the form this is 60, 45, and less the box's corner at 50, 40 it is 10, 5.
    win::SetCursorPos(100 + 60, 100 + 45);  // the form lies at 100, 100 on the screen
    win::SetCursorPos(100 + 60, 100 + 45);  // not moved: no message
    // The move waits in the queue, so nothing is logged before this call.
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"move 10,5"}));
}

TEST_F(ControlsTest, ControlsTakeTheirParentsFontUntilTheirOwnChanges) {
    auto* panel = Make<TPanel>("Panel1", form, 0, 0, 100, 100);
    auto* label = Make<TLabel>("Label1", panel, 0, 0, 50, 13);
    auto* edit = Make<TEdit>("Edit1", panel, 0, 20, 50, 21);
    // Changing its own font cuts the edit off from its parent's, so the form's changes below pass
    // it by.
    edit->Font().SetStyle({fsBold});
    EXPECT_FALSE(edit->ParentFont());
    form->Font().SetName("Arial");
    form->Font().SetSize(10);
    // The label is two levels down, so the form's font has to pass through the panel to reach it.
    EXPECT_EQ(panel->Font().Name(), "Arial");
    EXPECT_EQ(label->Font().Size(), 10);
    // 10 points at 96 dots per inch are 10 * 96 / 72 = 13.3, cut to 13; the minus sign means
    // character height without the internal leading.
    EXPECT_EQ(label->Font().Height(), -13);
    EXPECT_EQ(edit->Font().Name(), "MS Sans Serif");
    edit->SetParentFont(true);
    EXPECT_EQ(edit->Font().Name(), "Arial");
}

TEST_F(ControlsTest, ThePaintMessagePaintsTheFormThenItsControlsWithoutAWindow) {
    auto* box = Make<TPaintBox>("PaintBox1", form, 0, 0, 100, 100);
    int painted = 0;
    form->OnPaint = [&](TObject*) { log.push_back("form"); };
    box->OnPaint = [&](TObject* s) {
        EXPECT_EQ(s, box);
        ++painted;
    };
    // No Invalidate is needed here, since the form was shown in SetUp and has not been painted
    // yet.
    Application->ProcessMessages();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(log, std::vector<std::string>{"form"});
    // Counts from zero again, so the check after the form's repaint sees only whether the hidden
    // box was painted.
    painted = 0;
    box->Hide();
    form->Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(painted, 0);
    box->Show();
    // Repaint paints before it returns, so the count is checked without processing messages.
    box->Repaint();
    EXPECT_EQ(painted, 1);
}

}  // namespace
