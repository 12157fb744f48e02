// The standard controls: label, button, check box, radio button, edit,
// memo, group box, combo box and list box. They behave as the system's own
// controls do for the user (a click focuses and acts, typing edits, Space
// presses a button) and as the class library's do for code: setting a text
// in code fires the change event and clears Modified; choosing an item in
// code fires nothing; a box ticked in code clicks only when its state
// changes.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>

namespace vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    std::string ClassName() const override { return "TLabel"; }
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool AutoSize = true;
    bool WordWrap = false;
    bool Transparent = false;
    bool ShowAccelChar = true;
    // The control that the label's accelerator focuses.
    TWinControl* FocusControl = nullptr;
    // With AutoSize, takes the size of its caption (keeping its right edge
    // when right-justified); word-wrapped labels keep their width.
    void AdjustBounds();

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
};

// ---------------------------------------------------------------- buttons
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    std::string ClassName() const override { return "TButton"; }

    // Enter clicks the default button unless another button has the focus;
    // Escape clicks the cancel button.
    bool Default = false;
    bool Cancel = false;
    // Given to the form when the button is clicked; a result other than
    // mrNone ends a modal dialog.
    TModalResult ModalResult = mrNone;

    void Click() override;
    bool DialogKey(int vk, TShiftState shift) override;
    bool UserSet(std::string_view value) override;

protected:
    bool TakesFocusOnClick() const override { return true; }
    void NativeKeyDown(win::WORD key) override;
    // A raised face, pressed while the left button is held on it; the
    // default or focused button has a black frame.
    void PaintWindow(uint32_t dc) override;
    // The face follows the press and the focus.
    void WMLButtonDown(TMessage& m) override;
    void WMLButtonUp(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    std::string ClassName() const override { return "TCheckBox"; }

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool c) { SetState(c ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    // Clicks (OnClick) only when the state changes.
    void SetState(TCheckBoxState s);
    bool AllowGrayed = false;
    TAlignment Alignment = taRightJustify;

    bool UserTick(bool ticked) override;
    bool UserSet(std::string_view value) override;
    std::string UserValue() const override { return Checked() ? "1" : "0"; }

protected:
    void MouseClick() override;  // toggles
    bool TakesFocusOnClick() const override { return true; }
    void NativeKeyDown(win::WORD key) override;
    void PaintWindow(uint32_t dc) override;

private:
    TCheckBoxState state_ = cbUnchecked;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    std::string ClassName() const override { return "TRadioButton"; }

    bool Checked() const { return checked_; }
    // Checking clears the radio buttons beside it and clicks; unchecking
    // fires nothing.
    void SetChecked(bool c);
    TAlignment Alignment = taRightJustify;

    bool UserTick(bool ticked) override;
    bool UserSet(std::string_view value) override;
    std::string UserValue() const override { return checked_ ? "1" : "0"; }

protected:
    void MouseClick() override { SetChecked(true); }
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override;
    void PaintWindow(uint32_t dc) override;

private:
    bool checked_ = false;
};

// ---------------------------------------------------------------- edits
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);
    std::string ClassName() const override { return "TCustomEdit"; }

    // Set by the user's typing, cleared by setting the text in code.
    bool Modified = false;
    bool ReadOnly = false;
    int MaxLength = 0;  // 0: no limit
    bool AutoSelect = true;
    char PasswordChar = 0;

    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int s);
    void SetSelLength(int n);
    std::string SelText() const;
    void SelectAll();
    void Clear() { SetText(""); }

    TNotifyEvent OnChange;

    bool UserType(std::string_view text) override;
    bool UserSet(std::string_view value) override { return UserType(value); }

protected:
    virtual void Change();
    void TextChanged() override;
    // The user replaces the selection with a text, as typing or pasting
    // does: Modified is set and OnChange fires.
    void ReplaceSelectionByUser(std::string_view s);
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override;
    void NativeKeyDown(win::WORD key) override;
    void NativeChar(char c) override;
    void DoEnter() override;
    // A sunken white field with its text on one line (as password marks
    // when it has a password character).
    void PaintWindow(uint32_t dc) override;

    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
    std::string ClassName() const override { return "TEdit"; }
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);
    std::string ClassName() const override { return "TMemo"; }

    // The lines; the text is the lines joined by CR LF. Changing the lines
    // directly fires no change event.
    TStringList& Lines() { return lines_; }
    const TStringList& Lines() const { return lines_; }
    // Lines longer than the field wrap at blanks onto the next ones; each
    // line stands at the alignment; without a border the text fills the
    // control.
    bool WordWrap = true;
    TAlignment Alignment = taLeftJustify;
    TBorderStyle BorderStyle = bsSingle;
    // The lines as the field shows them, wrapped to its width.
    std::vector<std::string> DisplayLines() const;
    bool WantReturns = true;
    bool WantTabs = false;
    TScrollStyle ScrollBars = ssNone;

protected:
    std::string GetText() const override;
    void SetTextValue(std::string_view s) override;
    bool WantsKey(int vk) const override;
    void NativeChar(char c) override;
    void PaintWindow(uint32_t dc) override;

private:
    // The field's text area, inside its border.
    TRect TextArea() const;
    bool Wraps() const { return WordWrap && ScrollBars != ssHorizontal && ScrollBars != ssBoth; }

    TStringList lines_;
};

// ---------------------------------------------------------------- group box
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* owner);
    std::string ClassName() const override { return "TCustomGroupBox"; }

protected:
    TRect AdjustClientRect() const override;
    // The etched frame with the caption over its top edge.
    void Paint() override;
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
    std::string ClassName() const override { return "TGroupBox"; }
};

// ---------------------------------------------------------------- lists
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    std::string ClassName() const override { return "TComboBox"; }

    TComboBoxStyle Style = csDropDown;
    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    int ItemIndex() const;
    // Selects in code: the text shows the item; no event fires.
    void SetItemIndex(int index);
    int DropDownCount = 8;
    int MaxLength = 0;
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool s) { items_.SetSorted(s); }
    void Clear();

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;

    // The user picks an item: OnClick, then OnChange.
    bool UserChoose(std::string_view item) override;
    // The user types into the field of a drop-down combo box.
    bool UserType(std::string_view text) override;
    bool UserSet(std::string_view value) override;

protected:
    std::string GetText() const override;
    void SetTextValue(std::string_view s) override;
    virtual void Change();
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override;
    // A press drops the list down, as a popup menu of the items below the
    // field; the item picked is chosen as UserChoose does.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // A sunken field with the text and the drop-down button.
    void PaintWindow(uint32_t dc) override;

private:
    void ChooseByUser(int index);
    TStringList items_;
    int itemIndex_ = -1;
    std::string text_;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    std::string ClassName() const override { return "TListBox"; }

    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    int ItemIndex() const;
    // Selects in code; no event fires.
    void SetItemIndex(int index);
    bool MultiSelect = false;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool s) { items_.SetSorted(s); }
    int ItemHeight = 13;
    void Clear();

    // The user clicks an item: it alone is selected, then OnClick.
    bool UserChoose(std::string_view item) override;
    bool UserSet(std::string_view value) override { return UserChoose(value); }
    std::string UserValue() const override;

protected:
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(int vk) const override;
    // A press on a row chooses it, as UserChoose does.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // A sunken field with one item a row from the first, the selected ones
    // in the highlight colours.
    void PaintWindow(uint32_t dc) override;

private:
    TStringList items_;
    int itemIndex_ = -1;
    std::vector<int> selected_;  // MultiSelect only
};

// ---------------------------------------------------------------- scroll bar
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& position)>;

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    std::string ClassName() const override { return "TScrollBar"; }

    TScrollBarKind Kind = sbHorizontal;
    int Min = 0;
    int Max = 100;
    int Position = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    TScrollEvent OnScroll;

    // What a user's scroll gives: the new position for the code, kept to
    // Min..Max, handed to OnScroll, which may change it, and then taken.
    void Scroll(TScrollCode code, int trackPosition = 0);

    // The user drags the thumb to a position: the drag, then its end.
    bool UserSet(std::string_view value) override;
    std::string UserValue() const override { return std::to_string(Position); }

protected:
    // A trough with an arrow button at each end.
    void PaintWindow(uint32_t dc) override;
};

// The index of an item named by a user: its text (case-blind), else a
// number within range; -1 when it names none.
int FindUserItem(const TStringList& items, std::string_view item);
// "1", "true", "yes", "on", "checked" (any case) tick a box.
bool ParseUserTick(std::string_view value);

}  // namespace vcl
