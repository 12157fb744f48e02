// The host's script answers the add-in's modal dialogs: a dialog of the
// test's own, built as the add-in builds its dialogs and shown by a command
// of an add-in of the test's own, is driven through the host's own handling
// of the "dialog" action.
#include "addin/framework/CommandTable.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/ServerModule.h"
#include "host/client/Host.h"
#include "host/client/Output.h"
#include "host/client/Script.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// An edit whose exit takes its value, a check box, OK (default) and Cancel.
class TNameDialog : public tarnvell::TMyForm {
public:
    // Scripts address the controls by the names given here, so a renamed control needs the same
    // change in the script lines below.
    explicit TNameDialog(vcl::TComponent* owner) : tarnvell::TMyForm(owner) {
        SetName("NameDialog");
        eName = Add<vcl::TEdit>("eName", 10, 10);
        eName->SetText("initial");
        // Taken stays empty until the edit is left, which lets a test tell a real exit from a mere
        // change of text.
        eName->OnExit = [this](vcl::TObject*) { Taken = eName->Text(); };
        cbFlag = Add<vcl::TCheckBox>("cbFlag", 10, 40);
        OKBtn = Add<vcl::TButton>("OKBtn", 10, 70);
        OKBtn->Default = true;
        OKBtn->ModalResult = vcl::mrOk;
        CancelBtn = Add<vcl::TButton>("CancelBtn", 100, 70);
        CancelBtn->Cancel = true;
        CancelBtn->ModalResult = vcl::mrCancel;
    }
    std::string ClassName() const override { return "TNameDialog"; }

    vcl::TEdit* eName;
    vcl::TCheckBox* cbFlag;
    vcl::TButton* OKBtn;
    vcl::TButton* CancelBtn;
    std::string Taken;

private:
    template <class T>
    T* Add(const char* name, int x, int y) {
        // The form is passed as the owner and frees the control with itself, so nothing here
        // deletes it.
        T* c = new T(this);
        c->SetName(name);
        c->SetParent(this);
        // The snapshot test counts pixels at places that follow from these positions and the
        // height of 21.
        c->SetBounds(x, y, 75, 21);
        return c;
    }
};

// An add-in whose every command shows the dialog and notes its result.
class TAskingAddIn : public tarnvell::TServerModule {
public:
    std::string GetModuleName() const override { return "TarnVell"; }
    // Any message other than an execute command, or one that cannot be locked, is answered with 6
    // and shows no dialog.
    int32_t HandleRouterMessage(uint32_t message) override {
        {
            // The inner block ends the lock's life before ShowModal, so the message is not held
            // while the dialog is open.
            tarnvell::TLockedMessage m(message);
            if (!m || m->MessageID != sdk::RouterMsg_ExecuteCommand) return 6;
        }
        // ShowModal returns only once the dialog has closed, so results are in the order the
        // commands ran.
        results.push_back(dialog->ShowModal());
        return 0;
    }
    // Not owned; the fixture sets it before any command can run and keeps the dialog alive longer
    // than the add-in.
    TNameDialog* dialog = nullptr;
    std::vector<int> results;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostSettings settings;
        settings.windowsFolder = ::testing::TempDir();
        h = std::make_unique<host::Host>(settings);
        // If the host does not start, GoogleTest skips the test body but still calls TearDown,
        // which copes with the pointers that are still null.
        ASSERT_TRUE(h->Start());
        dialog.reset(vcl::CreateForm<TNameDialog>(nullptr));
        addIn = std::make_unique<TAskingAddIn>();
        // Set before Start and the registration of commands, since the handler uses the pointer
        // without a check.
        addIn->dialog = dialog.get();
        addIn->Start();
        tarnvell::RegisterCommands();
    }
    void TearDown() override {
        // The add-in goes first because it points at the dialog, and the host goes last.
        addIn.reset();
        tarnvell::FreeCommandTable();
        dialog.reset();
        h.reset();
        // These are globals that outlive the fixture. The library handle is cleared before
        // BindRouter, so that the binding no longer rests on the host just destroyed.
        tarnvell::RouterLibrary = 0;
        tarnvell::RouterShutDown = false;
        tarnvell::BindRouter();
        win::Stub_ClearMessageQueue();
    }

    // Carries out script lines; what the host says on standard error.
    std::string Run(const std::vector<std::string>& lines) {
        std::vector<host::Action> actions;
        for (const std::string& line : lines) {
            host::Action a;
            bool isAction = false;
            std::string error;
            // EXPECT is used because the fatal ASSERT macros need a function that returns void.
            EXPECT_TRUE(host::ParseActionLine(line, a, isAction, error)) << error;
            // Every line gets the same place, so messages say "s:1" whichever line they concern.
            a.where = "s:1";
            actions.push_back(a);
        }
        testing::internal::CaptureStderr();
        // Only runs that end with 0 fit this helper; a run meant to fail has to call RunActions
        // itself.
        EXPECT_EQ(host::RunActions(*h, actions), 0);
        return testing::internal::GetCapturedStderr();
    }

    std::vector<int> Results() const { return addIn->results; }

    std::unique_ptr<host::Host> h;
    std::unique_ptr<TNameDialog> dialog;
    std::unique_ptr<TAskingAddIn> addIn;
};

TEST_F(DialogTest, TheAnswerSetsTheControlsThenClicksOk) {
    // The answer comes before the command because "run Ask" does not return until the dialog is
    // closed; a later line would come too late.
    EXPECT_EQ(Run({"dialog TNameDialog eName=\"two words\" cbFlag=1 ok", "run Ask"}), "");
    EXPECT_EQ(Results(), std::vector<int>{vcl::mrOk});
    EXPECT_EQ(dialog->eName->Text(), "two words");
    EXPECT_EQ(dialog->Taken, "two words") << "the field was left as a user leaves it";
    EXPECT_TRUE(dialog->cbFlag->Checked());
    EXPECT_TRUE(h->PendingDialogs().empty());
}

TEST_F(DialogTest, CancelClicksTheCancelButtonAndTheClassIsCaseBlind) {
    // The edit is set even though the dialog is then cancelled, as the last check shows.
    EXPECT_EQ(Run({"dialog tnamedialog eName=zzz cancel", "run Ask"}), "");
    EXPECT_EQ(Results(), std::vector<int>{vcl::mrCancel});
    EXPECT_EQ(dialog->eName->Text(), "zzz");
}

TEST_F(DialogTest, ADialogWithoutAnAnswerGetsItsDefaultButton) {
    // The answer is for another class, so it is not used up here; it is left over and reported at
    // the end of the run.
    std::string err = Run({"dialog TOtherDialog x=1 cancel", "run Ask"});
    EXPECT_EQ(Results(), std::vector<int>{vcl::mrOk});
    EXPECT_EQ(dialog->eName->Text(), "initial");
    EXPECT_FALSE(dialog->cbFlag->Checked());
    EXPECT_NE(err.find("s:1: dialog TOtherDialog: no such dialog was shown"), std::string::npos)
        << "the other dialog's answer waited for it: " << err;
}

TEST_F(DialogTest, AnswersForOneClassServeItsDialogsInTurn) {
    // Three runs meet two answers: the first gives OK, the second Cancel, and the third falls back
    // to the default OK and leaves the text at "second".
    Run({"dialog TNameDialog eName=first ok", "dialog TNameDialog eName=second cancel", "run Ask", "run Ask",
         "run Ask"});
    EXPECT_EQ(Results(), (std::vector<int>{vcl::mrOk, vcl::mrCancel, vcl::mrOk})) << "each answer is used once";
    EXPECT_EQ(dialog->eName->Text(), "second");
}

TEST_F(DialogTest, AControlThatCannotBeSetIsNamedAndTheRestGoesOn) {
    // The unknown control comes first on purpose, so "kept" proves that the settings after a
    // failed one are still made.
    std::string err = Run({"dialog TNameDialog eMissing=1 eName=kept ok", "run Ask"});
    EXPECT_NE(err.find("s:1: dialog TNameDialog: cannot set eMissing to \"1\""), std::string::npos) << err;
    EXPECT_EQ(Results(), std::vector<int>{vcl::mrOk});
    EXPECT_EQ(dialog->eName->Text(), "kept");
}

TEST_F(DialogTest, ASnapshotAfterTheAnswerPicturesTheDialogOnceItsValuesAreSet) {
    // The process id keeps test processes running side by side from sharing one picture file.
    const std::string path = ::testing::TempDir() + "dialog_" + std::to_string(getpid()) + ".png";
    EXPECT_EQ(Run({"snapshot \"" + path + "\" dialog"}), "tervanic: s:1: snapshot: no modal dialog is open\n")
        << "without an answer there is no dialog to wait for";
    // The snapshot line stands between the answer and the command: it joins the waiting answer and
    // is taken when the dialog opens.
    EXPECT_EQ(Run({"dialog TNameDialog cbFlag=1 ok", "snapshot \"" + path + "\" dialog", "run Ask"}), "");
    EXPECT_EQ(Results(), std::vector<int>{vcl::mrOk});
    int width = 0, height = 0;
    std::vector<win::COLORREF> px;
    ASSERT_TRUE(win::Stub_ReadPng(path, width, height, px));
    std::remove(path.c_str());
    EXPECT_EQ(width, dialog->Width());
    EXPECT_EQ(height, dialog->Height());
    // The box is shown ticked: its mark lies 4 pixels down in a 21-pixel box.
    int ticked = 0;
    // The box sits at 10, 40, so this scans rows 46 to 54 and columns 12 to 20, 81 pixels in all,
    // and counts the black ones.
    for (int y = 40 + 6; y < 40 + 15; ++y)
        for (int x = 10 + 2; x < 10 + 11; ++x) ticked += px[static_cast<size_t>(y * width + x)] == 0u;
    EXPECT_GT(ticked, 10);

    // A picture that cannot be written ends the run.
    std::vector<host::Action> actions;
    for (const char* line : {"dialog TNameDialog ok", "snapshot /nonexistent-folder/d.png dialog", "run Ask", "run Ask"}) {
        host::Action a;
        bool isAction = false;
        std::string error;
        ASSERT_TRUE(host::ParseActionLine(line, a, isAction, error)) << error;
        a.where = "s:2";
        actions.push_back(a);
    }
    testing::internal::CaptureStderr();
    // The failed snapshot gives 2 as the run's result, which is why Run, with its check for 0, is
    // not used.
    EXPECT_EQ(host::RunActions(*h, actions), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("s:2: dialog TNameDialog: snapshot: cannot write /nonexistent-folder/d.png"), std::string::npos)
        << err;
    // One result comes from the first half of the test and one from the first "run Ask" here; a
    // third would mean the run went on after the failure.
    EXPECT_EQ(Results().size(), 2u) << "the dialog still closed, and nothing ran after it";
}

}  // namespace
