#include "platform/vcl/StdCtrls.h"

#include "platform/winapi/ModalDriver.h"

#include "platform/vcl/ClassicLook.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <charconv>

namespace vcl {

// Text is tried before number, so in a list of "2" and "0" the input "0" finds index 1, not index
// 0.
int FindUserItem(const TStringList& items, std::string_view item) {
    for (int i = 0; i < items.Count(); ++i)
        if (CompareText(items.Strings(i), item) == 0) return i;
    int n = -1;
    auto [end, err] = std::from_chars(item.data(), item.data() + item.size(), n);
    // The whole input must be the number: "1x", an overflowing value and an empty string end here
    // with -1.
    if (err != std::errc() || end != item.data() + item.size() || n < 0 || n >= items.Count()) return -1;
    return n;
}

// A value outside this list, the empty string included, means unticked and is not reported as an
// error.
bool ParseUserTick(std::string_view value) {
    for (const char* yes : {"1", "true", "yes", "on", "checked", "ticked"})
        if (CompareText(value, yes) == 0) return true;
    return false;
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    SetColor(clBtnFace);
}

void TLabel::AdjustBounds() {
    if (!AutoSize) return;
    TCanvas measure;
    measure.Font().Assign(Font());
    // An empty caption keeps the height of a line.
    std::string caption = GetText().empty() ? std::string(" ") : GetText();
    int w = Width(), h;
    if (WordWrap) {
        // The lines that the width and the line breaks give, as the label
        // draws them, one text height each.
        const std::string shown = ShowAccelChar ? StripAccelerator(caption) : caption;
        h = static_cast<int>(WrapLines(measure, shown, true, w).size()) * measure.TextHeight("Ag");
    } else {
        TPoint e = CaptionExtent(measure, caption, ShowAccelChar);
        w = e.x;
        h = e.y;
    }
    int x = Left();
    if (Alignment == taRightJustify && !WordWrap) x += Width() - w;
    SetBounds(x, Top(), w, h);
}

// The new size is settled before the inherited handling, so whatever that triggers already finds
// the label fitted to its text.
void TLabel::TextChanged() {
    AdjustBounds();
    TGraphicControl::TextChanged();
}

void TLabel::FontChanged() {
    AdjustBounds();
    TGraphicControl::FontChanged();
}

void TLabel::Paint() {
    TCanvas& c = Canvas();
    if (!Transparent) {
        c.Brush().SetColor(Color());
        c.Brush().SetStyle(bsSolid);
        c.FillRect(ClientRect());
    }
    c.Font().Assign(Font());
    DrawCaptionIn(c, ClientRect(), GetText(), Alignment, Layout, WordWrap, Enabled(), ShowAccelChar);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TabStop = true;
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::Click() {
    // The result is handed over before the inherited click, so code run by that click can still
    // replace it. A button left at mrNone writes that too, overwriting a result the form already
    // held.
    if (TForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
    TWinControl::Click();
}

// Answers true only when the key led to a click; a key pressed with any shift state is declined.
bool TButton::DialogKey(int vk, TShiftState shift) {
    if (!shift.Empty()) return false;
    TForm* form = GetParentForm(this);
    TWinControl* focus = form ? form->FocusedControl() : nullptr;
    // While a button has the focus, Enter is that button's.
    bool active = dynamic_cast<TButton*>(focus) ? focus == this : Default;
    if (((vk == win::VK_RETURN && active) || (vk == win::VK_ESCAPE && Cancel)) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

void TButton::NativeKeyDown(win::WORD key) {
    if (key == win::VK_SPACE) MouseClick();
}

void TButton::WMLButtonDown(TMessage& m) {
    TWinControl::WMLButtonDown(m);
    // PaintWindow reads the button state and the mouse capture, so the repaint is requested after
    // the inherited handler has dealt with the press.
    Invalidate();
}

void TButton::WMLButtonUp(TMessage& m) {
    // Here the repaint is requested first, unlike in the other three handlers, so nothing in this
    // method touches the button after the inherited handling returns.
    Invalidate();
    TWinControl::WMLButtonUp(m);
}

void TButton::WMSetFocus(TMessage& m) {
    TWinControl::WMSetFocus(m);
    Invalidate();
}

void TButton::WMKillFocus(TMessage& m) {
    TWinControl::WMKillFocus(m);
    Invalidate();
}

void TButton::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    // Both conditions are needed: a button that is down without the mouse capture is drawn raised.
    bool pressed = ControlState.Contains(csLButtonDown) && MouseCapture();
    TRect face = DrawButtonFace(c, ClientRect(), pressed, Default || Focused());
    // The caption rectangle moves one pixel right and down, so the text sinks with the face.
    if (pressed) face = TRect{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    DrawCaptionIn(c, face, GetText(), taCenter, tlCenter, false, Enabled());
}

// A button holds no value, so the argument is ignored and any value means one click.
bool TButton::UserSet(std::string_view) { return UserClick(); }

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 97, 17);
    SetColor(clBtnFace);
}

// The state is stored before Click, so a handler reads the new one, and a handler that sets the
// same state again returns at the first test instead of clicking endlessly.
void TCheckBox::SetState(TCheckBoxState s) {
    if (state_ == s) return;
    state_ = s;
    Invalidate();
    Click();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it the grayed step
// is skipped, but a box grayed by code still moves on to checked.
void TCheckBox::MouseClick() {
    switch (state_) {
        case cbUnchecked: SetState(AllowGrayed ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

void TCheckBox::NativeKeyDown(win::WORD key) {
    if (key == win::VK_SPACE) MouseClick();
}

namespace {

// A check box or radio button: the mark at one side, vertically centred,
// the caption beside it.
template <class DrawMark>
void PaintMarkAndCaption(TWinControl& control, uint32_t dc, int markSize, TAlignment alignment,
                         const std::string& caption, DrawMark drawMark) {
    TPaintCanvas c(dc, control.Font());
    TRect r = control.ClientRect();
    int markY = (r.bottom - markSize) / 2;
    // The alignment places the caption, so taLeftJustify puts the mark on the right. In a 97 by 17
    // box with a 13 pixel mark, the mark's top is at 2 and the caption spans 0 to 80, or 17 to 97
    // with the mark on the left.
    bool markRight = alignment == taLeftJustify;
    int markX = markRight ? r.right - markSize : 0;
    drawMark(c, markX, markY);
    TRect text = markRight ? TRect{0, 0, r.right - markSize - 4, r.bottom} : TRect{markSize + 4, 0, r.right, r.bottom};
    DrawCaptionIn(c, text, caption, taLeftJustify, tlCenter, false, control.Enabled());
}

}  // namespace

void TCheckBox::PaintWindow(uint32_t dc) {
    PaintMarkAndCaption(*this, dc, 13, Alignment, GetText(), [&](TCanvas& c, int x, int y) {
        DrawCheckMark(c, x, y, state_ != cbUnchecked, state_ == cbGrayed, Enabled());
    });
}

// Clicks until the box agrees with the request. Grayed counts as not ticked, so unticking a grayed
// box succeeds without a click.
bool TCheckBox::UserTick(bool ticked) {
    if (!UserCanReach()) return false;
    // A box that may be grayed needs a second click from unchecked to checked.
    for (int clicks = 0; Checked() != ticked && clicks < 3; ++clicks)
        if (!UserClick()) return false;
    // A handler may have changed the box again, so the answer comes from the state and not from
    // the clicks made.
    return Checked() == ticked;
}

bool TCheckBox::UserSet(std::string_view value) { return UserTick(ParseUserTick(value)); }

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 113, 17);
    SetColor(clBtnFace);
}

// Clearing a neighbour calls this method again with false, which returns before the loop and the
// click, so the recursion stops after one level and the neighbours change silently.
void TRadioButton::SetChecked(bool c) {
    if (checked_ == c) return;
    checked_ = c;
    // The tab stop follows the check, so Tab lands on the checked button of a group.
    TabStop = c;
    Invalidate();
    if (!c) return;
    // The group is the radio buttons directly under one parent; buttons in different group boxes
    // do not affect each other.
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r != this) r->SetChecked(false);
    // The click comes last, so a handler finds the neighbours already cleared.
    Click();
}

bool TRadioButton::WantsKey(int) const { return false; }

void TRadioButton::PaintWindow(uint32_t dc) {
    PaintMarkAndCaption(*this, dc, 12, Alignment, GetText(),
                        [&](TCanvas& c, int x, int y) { DrawRadioMark(c, x, y, checked_, Enabled()); });
}

// A user cannot untick a radio button, so that request fails even when the button is already
// clear. A button already checked gives true without a second click.
bool TRadioButton::UserTick(bool ticked) {
    if (!ticked || !UserCanReach()) return false;
    if (!checked_) UserClick();
    return checked_;
}

bool TRadioButton::UserSet(std::string_view value) { return UserTick(ParseUserTick(value)); }

// ---------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

// This drops the selection, so code that wants a range sets the start first and the length
// afterwards. In "hello", start 3 and then length 9 selects the last 2 characters.
void TCustomEdit::SetSelStart(int s) {
    selStart_ = std::clamp(s, 0, static_cast<int>(GetText().size()));
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int n) {
    int len = static_cast<int>(GetText().size());
    // The start is clamped again because the text may have become shorter since it was set, as
    // when a memo's lines are changed directly.
    selStart_ = std::clamp(selStart_, 0, len);
    selLength_ = std::clamp(n, 0, len - selStart_);
}

std::string TCustomEdit::SelText() const {
    std::string t = GetText();
    // substr throws for a start past the end, hence the clamp; a length that runs past the end is
    // simply cut.
    size_t start = std::min(static_cast<size_t>(std::max(selStart_, 0)), t.size());
    return t.substr(start, static_cast<size_t>(std::max(selLength_, 0)));
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(GetText().size());
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::TextChanged() {
    // Text set in code: the edit forgets the user's change, then reports it.
    Modified = false;
    selStart_ = 0;
    selLength_ = 0;
    TWinControl::TextChanged();
    // The event fires last, so a handler sees Modified false and the caret at the start.
    Change();
}

void TCustomEdit::ReplaceSelectionByUser(std::string_view s) {
    if (ReadOnly) return;
    std::string t = GetText();
    int len = static_cast<int>(t.size());
    int start = std::clamp(selStart_, 0, len);
    int count = std::clamp(selLength_, 0, len - start);
    std::string insert(s);
    if (MaxLength > 0) {
        // The selected characters make room for the new ones. With MaxLength 10, 8 characters and
        // 3 of them selected, room is 5, and a longer insertion is cut to that. A text already
        // over the limit leaves room 0, yet its selection can still be deleted.
        int room = std::max(0, MaxLength - (len - count));
        if (static_cast<int>(insert.size()) > room) insert.resize(static_cast<size_t>(room));
    }
    // With nothing to insert and nothing to remove, Modified stays as it was and no event fires.
    if (insert.empty() && count == 0) return;
    t.replace(static_cast<size_t>(start), static_cast<size_t>(count), insert);
    SetTextValue(t);
    // Caret and Modified are settled after the text is stored and before Change, so a handler sees
    // the finished edit.
    selStart_ = start + static_cast<int>(insert.size());
    selLength_ = 0;
    Modified = true;
    Invalidate();
    Change();
}

// The four arrow codes are consecutive, so one range test covers them.
bool TCustomEdit::WantsKey(int vk) const { return vk >= win::VK_LEFT && vk <= win::VK_DOWN; }

void TCustomEdit::NativeKeyDown(win::WORD key) {
    int len = static_cast<int>(GetText().size());
    switch (key) {
        case win::VK_DELETE:
            // With no selection, the character after the caret is selected and then replaced by
            // nothing; at the end of the text nothing is selected.
            if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
            ReplaceSelectionByUser("");
            break;
        case win::VK_LEFT: SetSelStart(selStart_ - 1); break;
        // A selection of 3 from position 2 puts the caret at 5, the end of the selection; without
        // one the caret moves a single place.
        case win::VK_RIGHT: SetSelStart(selStart_ + std::max(selLength_, 1)); break;
        case win::VK_HOME: SetSelStart(0); break;
        case win::VK_END: SetSelStart(len); break;
        default: break;
    }
}

void TCustomEdit::NativeChar(char c) {
    if (c == 8) {
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        ReplaceSelectionByUser("");
    } else if (static_cast<unsigned char>(c) >= 32) {
        ReplaceSelectionByUser(std::string_view(&c, 1));
    }
}

void TCustomEdit::DoEnter() {
    // Entered from the keyboard, the field offers its whole text to be
    // typed over.
    if (AutoSelect && !ControlState.Contains(csLButtonDown)) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    TRect inside = DrawFieldEdge(c, ClientRect());
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(inside);
    std::string text = GetText();
    // One mark replaces each byte, so the drawn text keeps the length of the stored one.
    if (PasswordChar) text.assign(text.size(), PasswordChar);
    int th = c.TextHeight("Ag");
    // The text is centred but stays at least one pixel below the top: an inner height of 17 and a
    // text height of 13 give an offset of 2, while a taller font gives 1.
    int y = inside.top + std::max(1, (inside.bottom - inside.top - th) / 2);
    TRect clip{inside.left + 1, inside.top, inside.right - 1, inside.bottom};
    if (!Enabled()) c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    c.TextRect(clip, inside.left + 2, y, text);
}

// Typing here replaces the whole content, whatever AutoSelect says, so SelectAll follows the focus
// change. True means that the text was entered, even if MaxLength cut it.
bool TCustomEdit::UserType(std::string_view text) {
    if (ReadOnly || !FocusByUser()) return false;
    SelectAll();
    if (text.empty() && GetText().empty()) return true;
    ReplaceSelectionByUser(text);
    return true;
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {
    AutoSelect = false;
    SetBounds(0, 0, 185, 89);
}

// Lines "a" and "b" are held as "a", CR LF, "b", CR LF; dropping the last two bytes leaves the
// four-byte text.
std::string TMemo::GetText() const {
    std::string t = lines_.Text();
    if (t.size() >= 2) t.resize(t.size() - 2);  // no line break after the last line
    return t;
}

void TMemo::SetTextValue(std::string_view s) {
    TCustomEdit::SetTextValue(s);
    // GetText reads from the lines, so they must be updated along with the inherited text.
    lines_.SetText(s);
}

bool TMemo::WantsKey(int vk) const {
    // These two flags must agree with the tests in NativeChar, which inserts the line break or
    // tab.
    return TCustomEdit::WantsKey(vk) || (vk == win::VK_RETURN && WantReturns) || (vk == win::VK_TAB && WantTabs);
}

TRect TMemo::TextArea() const {
    const TRect r = ClientRect();
    // The field's edge takes two pixels a side; the text keeps one more.
    const int edge = BorderStyle == bsNone ? 0 : 2;
    return TRect{r.left + edge + 1, r.top + edge + 1, r.right - edge - 1, r.bottom - edge - 1};
}

std::vector<std::string> TMemo::DisplayLines() const {
    TCanvas measure;
    measure.Font().Assign(Font());
    const TRect area = TextArea();
    // Wrapping stops at the field's width; a horizontal scroll bar would
    // let lines run on.
    std::vector<std::string> shown;
    for (int i = 0; i < lines_.Count(); ++i)
        for (std::string& line : WrapLines(measure, lines_.Strings(i), Wraps(), area.right - area.left - 2))
            shown.push_back(std::move(line));
    return shown;
}

void TMemo::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    TRect inside = BorderStyle == bsNone ? ClientRect() : DrawFieldEdge(c, ClientRect());
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(inside);
    if (!Enabled()) c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    const TRect clip = TextArea();
    const int th = c.TextHeight("Ag");
    const int width = clip.right - clip.left - 2;
    int y = clip.top;
    for (const std::string& line : DisplayLines()) {
        if (y >= clip.bottom) break;
        int x = clip.left + 1;
        if (Alignment == taRightJustify) x = clip.right - 1 - c.TextWidth(line);
        if (Alignment == taCenter) x = clip.left + 1 + (width - c.TextWidth(line)) / 2;
        c.TextRect(clip, x, y, line);
        y += th;
    }
}

void TMemo::NativeChar(char c) {
    // Both codes are below 32, so with its flag off the key falls through to the inherited method
    // and is ignored.
    if (c == 13 && WantReturns)
        ReplaceSelectionByUser("\r\n");
    else if (c == 9 && WantTabs)
        ReplaceSelectionByUser("\t");
    else
        TCustomEdit::NativeChar(c);
}

// ---------------------------------------------------------------- TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
}

void TCustomGroupBox::Paint() {
    TCanvas& c = Canvas();
    c.Font().Assign(Font());
    std::string caption = GetText();
    int th = c.TextHeight("0");
    // The frame starts at half the text height, so its top edge runs behind the middle of the
    // caption.
    DrawEtchedFrame(c, ClientRect(), th / 2);
    if (caption.empty()) return;
    TPoint e = CaptionExtent(c, caption);
    // The caption interrupts the top edge, with a little room either side.
    TRect behind{6, 0, 8 + e.x + 2, e.y};
    c.Brush().SetColor(Color());
    // The fill must come between the frame and the caption. A caption 40 wide is drawn from 8 to
    // 48 and the gap runs from 6 to 50.
    c.FillRect(behind);
    DrawCaption(c, 8, 0, caption, Enabled());
}

TRect TCustomGroupBox::AdjustClientRect() const {
    TRect r = ClientRect();
    // Room for the caption at the top, and the frame.
    TCanvas measure;
    measure.Font().Assign(Font());
    // The height of "0" is used, so a box without a caption reserves the same strip. In a 185 by
    // 105 box with a text height of 13, the result is 2, 15, 183, 103.
    r.top += measure.TextHeight("0");
    r.left += 2;
    r.top += 2;
    r.right -= 2;
    r.bottom -= 2;
    return r;
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
}

// The index goes stale when items are removed through Items(), and then reads as -1.
int TComboBox::ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }

void TComboBox::SetItemIndex(int index) {
    // An index out of range is no error here: it clears both the selection and the text.
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    text_ = index >= 0 ? items_.Strings(index) : std::string();
    Invalidate();
}

void TComboBox::Clear() {
    items_.Clear();
    itemIndex_ = -1;
    text_.clear();
    Invalidate();
}

std::string TComboBox::GetText() const {
    // In this style the text is looked up from the selected item, so it follows direct changes to
    // the list.
    if (Style == csDropDownList) {
        int i = ItemIndex();
        return i >= 0 ? items_.Strings(i) : std::string();
    }
    return text_;
}

void TComboBox::SetTextValue(std::string_view s) {
    TWinControl::SetTextValue(s);
    if (Style == csDropDownList) {
        itemIndex_ = items_.IndexOf(s);
        // The item's own string is kept, not the caller's; a text that names no item leaves the
        // box empty.
        text_ = itemIndex_ >= 0 ? items_.Strings(itemIndex_) : std::string();
    } else {
        text_ = std::string(s);
    }
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

bool TComboBox::WantsKey(int vk) const { return vk >= win::VK_LEFT && vk <= win::VK_DOWN; }

void TComboBox::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    TRect inside = DrawFieldEdge(c, ClientRect());
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(inside);
    const int buttonWidth = 16;
    // The maximum keeps the button inside a field narrower than 16 pixels.
    TRect button{std::max(inside.left, inside.right - buttonWidth), inside.top, inside.right, inside.bottom};
    TRect face = DrawButtonFace(c, button, false, false);
    DrawDropArrow(c, face, Enabled());
    TRect field{inside.left + 1, inside.top, button.left - 1, inside.bottom};
    int th = c.TextHeight("Ag");
    int y = inside.top + std::max(1, (inside.bottom - inside.top - th) / 2);
    if (!Enabled()) c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    c.TextRect(field, field.left + 1, y, GetText());
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TWinControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled()) return;
    if (OnDropDown) OnDropDown(this);
    win::PopupInfo list;
    list.Menu = Name();
    for (int i = 0; i < items_.Count(); ++i) {
        list.Items.push_back(items_.Strings(i));
        list.Enabled.push_back(true);
    }
    win::POINT below{0, Height()};
    win::ClientToScreen(Handle(), &below);
    list.X = below.x;
    list.Y = below.y;
    int chosen = win::Stub_RunPopupHook(list);
    if (chosen >= 0 && chosen < items_.Count()) ChooseByUser(chosen);
}

void TComboBox::ChooseByUser(int index) {
    // The selection is made before either event, so both handlers see the new item.
    SetItemIndex(index);
    Click();
    Change();
}

bool TComboBox::UserChoose(std::string_view item) {
    int i = FindUserItem(items_, item);
    // An unknown item is refused before the focus is touched.
    if (i < 0 || !FocusByUser()) return false;
    if (OnDropDown) OnDropDown(this);
    ChooseByUser(i);
    return true;
}

bool TComboBox::UserType(std::string_view text) {
    if (Style == csDropDownList || !FocusByUser()) return false;
    std::string t(text);
    if (MaxLength > 0 && static_cast<int>(t.size()) > MaxLength) t.resize(static_cast<size_t>(MaxLength));
    // The inherited method is called by name to pass over this class's override; text_ and the
    // index are then set here.
    TWinControl::SetTextValue(t);
    text_ = t;
    // A typed text that is an item's selects that item.
    itemIndex_ = items_.IndexOf(t);
    Invalidate();
    Change();
    return true;
}

bool TComboBox::UserSet(std::string_view value) {
    // A number within range picks an item instead of being typed: "2" in a list of five chooses
    // the third. If that choice is refused, the value is not typed either.
    if (FindUserItem(items_, value) >= 0) return UserChoose(value);
    return UserType(value);
}

// ---------------------------------------------------------------- TListBox

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

int TListBox::ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }

void TListBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    Invalidate();
}

// An index out of range throws here and in SetSelected, whereas SetItemIndex turns it into -1.
bool TListBox::Selected(int index) const {
    if (index < 0 || index >= items_.Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    if (!MultiSelect) return index == ItemIndex();
    return std::find(selected_.begin(), selected_.end(), index) != selected_.end();
}

void TListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= items_.Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    if (!MultiSelect) {
        // In a single-selection list, deselecting an index that is not the current one changes
        // nothing but still repaints.
        if (selected)
            itemIndex_ = index;
        else if (itemIndex_ == index)
            itemIndex_ = -1;
    } else {
        // Removing the index first keeps it in the list at most once, so selecting a row twice
        // does not inflate SelCount.
        selected_.erase(std::remove(selected_.begin(), selected_.end(), index), selected_.end());
        if (selected) selected_.push_back(index);
    }
    Invalidate();
}

int TListBox::SelCount() const {
    if (!MultiSelect) return -1;
    // Indices beyond the current end of the list, left behind by removed items, are not counted.
    return static_cast<int>(std::count_if(selected_.begin(), selected_.end(), [&](int i) { return i < items_.Count(); }));
}

void TListBox::Clear() {
    items_.Clear();
    itemIndex_ = -1;
    selected_.clear();
    Invalidate();
}

bool TListBox::WantsKey(int vk) const { return vk >= win::VK_LEFT && vk <= win::VK_DOWN; }

void TListBox::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    TRect inside = DrawFieldEdge(c, ClientRect());
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(inside);
    TColor text = Enabled() ? Font().Color() : clGrayText;
    // A height below 1 would stop the rows from advancing down the field, so 1 is the least.
    int rowHeight = std::max(ItemHeight, 1);
    for (int i = 0; i < items_.Count(); ++i) {
        int top = inside.top + i * rowHeight;
        if (top >= inside.bottom) break;
        // From top 2 to bottom 95 at 13 a row, the eighth row starts at 93 and is cut to 2 pixels.
        TRect row{inside.left, top, inside.right, std::min(top + rowHeight, inside.bottom)};
        bool selected = Selected(i);
        c.Brush().SetColor(selected ? clHighlight : Color());
        c.Font().SetColor(selected ? clHighlightText : text);
        c.TextRect(row, row.left + 2, row.top, items_.Strings(i));
    }
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TWinControl::MouseDown(button, shift, x, y);
    const int row = (y - 2) / std::max(ItemHeight, 1);
    if (button != mbLeft || y < 2 || row >= items_.Count()) return;
    itemIndex_ = row;
    if (MultiSelect) selected_.assign(1, row);
    Invalidate();
    Click();
}

bool TListBox::UserChoose(std::string_view item) {
    int i = FindUserItem(items_, item);
    if (i < 0 || !FocusByUser()) return false;
    itemIndex_ = i;
    // The chosen row replaces the whole earlier selection, as a plain click does.
    if (MultiSelect) selected_.assign(1, i);
    Invalidate();
    Click();
    return true;
}

// This reports the current item only; with MultiSelect, other selected rows are not included.
std::string TListBox::UserValue() const {
    int i = ItemIndex();
    return i >= 0 ? items_.Strings(i) : std::string();
}

// ---------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 121, 16);
}

void TScrollBar::Scroll(TScrollCode code, int trackPosition) {
    int p = Position;
    switch (code) {
        case scLineUp: p -= SmallChange; break;
        case scLineDown: p += SmallChange; break;
        case scPageUp: p -= LargeChange; break;
        case scPageDown: p += LargeChange; break;
        case scPosition:
        case scTrack: p = trackPosition; break;
        case scTop: p = Min; break;
        case scBottom: p = Max; break;
        case scEndScroll: break;
    }
    p = std::clamp(p, Min, std::max(Min, Max));
    if (OnScroll) OnScroll(this, code, p);
    Position = p;
    Invalidate();
}

bool TScrollBar::UserSet(std::string_view value) {
    int position = 0;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data(), end, position);
    if (ec != std::errc() || p != end || !UserCanReach()) return false;
    Scroll(scTrack, position);
    Scroll(scPosition, position);
    Scroll(scEndScroll);
    return true;
}

void TScrollBar::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    TRect r = ClientRect();
    c.Brush().SetColor(clScrollBar);
    c.FillRect(r);
    const bool horizontal = Kind == sbHorizontal;
    const int button = horizontal ? r.bottom : r.right;
    TRect first = horizontal ? TRect{0, 0, button, r.bottom} : TRect{0, 0, r.right, button};
    TRect last = horizontal ? TRect{r.right - button, 0, r.right, r.bottom} : TRect{0, r.bottom - button, r.right, r.bottom};
    DrawButtonFace(c, first, false, false);
    DrawButtonFace(c, last, false, false);
}

}  // namespace vcl
