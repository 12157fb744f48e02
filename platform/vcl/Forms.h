// Forms, the application object and the screen.
//
// A form is built by its constructor and completed by AfterConstruction
// (its Loaded hook, then OnCreate); CreateForm does both. ShowModal runs the
// form's events and hands the form to the modal driver of the system
// services, which acts only through what a user can do; a dialog that the
// driver leaves open, or that no driver takes, is closed with its default
// button.
#pragma once

#include "platform/vcl/Controls.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TButton;
class TUserActions;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    std::string ClassName() const override { return "TForm"; }

    // Completes the creation once every constructor has run: Loaded, then
    // OnCreate. Runs once.
    virtual void AfterConstruction();

    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition Position = poDesigned;
    TFormStyle FormStyle = fsNormal;
    bool KeyPreview = false;
    TModalResult ModalResult = mrNone;

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // The control that has the focus on this form (the form itself, or nil).
    TWinControl* FocusedControl() const { return focused_; }
    bool Active() const { return active_; }
    bool Modal() const { return modal_; }
    TCanvas& Canvas() { return *canvas_; }

    void SetVisible(bool v) override;
    // Hides the form after its close query and OnClose agree; a modal form
    // ends its dialog with mrCancel instead.
    void Close();
    virtual bool CloseQuery();
    // Shows the form as a modal dialog and returns its modal result.
    int ShowModal();
    // Frees the form once the handlers on the stack have returned.
    void Release();
    void SetFocus() override;
    void FocusControl(TWinControl* control);
    // Moves the focus to the next control in the order of the Tab key.
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
    bool DialogKey(int vk, TShiftState shift) override;

    // A control of the form by name: an owned component first, else any
    // control below the form; case-blind.
    TControl* FindControl(std::string_view name) const;
    // The visible, enabled default or cancel button, nil when none.
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;

protected:
    friend class TWinControl;
    friend class TUserActions;

    void CreateParams(TCreateParams& params) override;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoClose(TCloseAction& action);
    virtual void Paint();
    void PaintWindow(uint32_t dc) override;

    // The window offers what a user can do to the form for as long as it
    // exists, so the host can act on a form that shows.
    void HandleCreated() override;
    void DestroyWnd() override;

    void Dispatch(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMClose(TMessage& m) override;

    // Runs the close of a dialog whose modal result was set: the close
    // query and OnClose may keep it open, which clears the result.
    void CloseModal();
    bool ModalEnded() const { return modal_ && ModalResult != mrNone; }

private:
    void SetFocusedControl(TWinControl* control);
    void ControlRemoved(TControl* control);
    void SetActive(bool active);
    void PlaceOnScreen();
    TButton* FindButton(bool wantDefault) const;

    std::unique_ptr<TControlCanvas> canvas_;
    std::unique_ptr<TUserActions> userActions_;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focused_ = nullptr;
    bool active_ = false;
    bool modal_ = false;
    bool constructed_ = false;
    bool freeAfterModal_ = false;
};

// Makes a form and completes its creation.
template <class T, class... A>
T* CreateForm(A&&... args) {
    T* form = new T(std::forward<A>(args)...);
    try {
        form->AfterConstruction();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

// The application object of this module: the owner of its document
// windows and the pump of pending messages.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    // Handles every pending message, then returns; each call counts as one
    // poll of the system services' poll hook.
    void ProcessMessages();
    // Shows an error that a handler let escape, as the library does.
    void HandleException(const std::exception& e);
    void HandleException(std::string_view message);
    void Terminate() { Terminated = true; }

    bool Terminated = false;
    std::string Title = "Application";
    std::string HelpFile;
};

extern TApplication* const Application;

// The forms of this module and the size of the screen they lie on.
class TScreen {
public:
    int Width() const { return 1024; }
    int Height() const { return 768; }
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
    bool Contains(const TForm* form) const;
    TForm* ActiveForm() const { return activeForm_; }

private:
    friend class TForm;
    std::vector<TForm*> forms_;
    TForm* activeForm_ = nullptr;
};

extern TScreen* const Screen;

}  // namespace vcl
