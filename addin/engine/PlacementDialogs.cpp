/*
 * Builds three modal dialogs in code and carries values between their controls and the engine's
 * state. The options dialog copies its boxes into AutoPlaceOptions as it closes, while the drop
 * dialog answers through its modal result alone. The position dialog keeps its coordinates as
 * integers in internal units beside the rounded texts: activation fills both, leaving a field or
 * pressing Enter reads a typed text back, and OK turns a relative position into an absolute one.
 * The Modified flag of each coordinate field ties these steps together, as it marks a text that
 * has not been accepted yet.
 */
#include "addin/engine/PlacementDialogs.h"

#include "addin/engine/PlaceOptions.h"
#include "addin/framework/FormBuilding.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"
#include "addin/resources/PlacementPictures.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tarnvell {

// All three are null until CreatePlacementDialogs has run.
TAutoPlaceMenu* AutoPlaceMenu = nullptr;
TBtnBottomDlg* BtnBottomDlg = nullptr;
TMenuPlaceCoo* MenuPlaceCoo = nullptr;

namespace {

// The model's sentinel range: a typed coordinate beyond it is refused.
constexpr int64_t CoordinateLimit = 1000000000;

// In the VCL a click first writes the button's ModalResult to the form and then runs OnClick, so a
// click handler can still keep the dialog open. Default answers Enter and Cancel answers Escape.
// The button is returned so that the call can wrap AddControl.
vcl::TButton* DialogButton(vcl::TButton* b, vcl::TModalResult result, bool isDefault, bool isCancel) {
    b->ModalResult = result;
    b->Default = isDefault;
    b->Cancel = isCancel;
    return b;
}

void Bold(vcl::TForm* form) { form->Font().SetStyle(vcl::TFontStyles{vcl::fsBold}); }

// Callers add or subtract in 64 bits, where two 32-bit values cannot overflow, and this keeps the
// low 32 bits: 2,500,000,000 becomes -1,794,967,296. An origin subtracted and later added back
// therefore gives the starting value even when the step between wrapped.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

// ---------------------------------------------------------------- TAutoPlaceMenu

TAutoPlaceMenu::TAutoPlaceMenu(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("AutoPlaceMenu");
    SetCaption("Auto Place options");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    SetBounds(240, 160, 346, 262);
    // The client size is set after the outer bounds and decides the final size: the right column
    // ends at 174 + 156 = 330, which leaves a margin of 8.
    SetClientWidth(338);
    SetClientHeight(232);

    gbComponents = AddControl<vcl::TGroupBox>(this, this, "gbComponents", 8, 8, 156, 92, "Components to place");
    cbLarge = AddControl<vcl::TCheckBox>(this, gbComponents, "cbLarge", 12, 20, 130, 17, "Large");
    // The starting state of the boxes and radio groups repeats the defaults of TAutoPlaceOptions.
    // The record is not copied back into the controls here, so a changed default has to be changed
    // in both places.
    cbLarge->SetChecked(true);
    cbDiscrete = AddControl<vcl::TCheckBox>(this, gbComponents, "cbDiscrete", 12, 42, 130, 17, "Small");
    cbDecoup = AddControl<vcl::TCheckBox>(this, gbComponents, "cbDecoup", 12, 64, 130, 17, "Decap");

    rgPost = AddControl<vcl::TRadioGroup>(this, this, "rgPost", 174, 8, 156, 92, "Post placement");
    AddItems(rgPost->Items(), {"None", "Spread", "Shrink"});
    rgPost->SetItemIndex(0);
    rgAlgo = AddControl<vcl::TRadioGroup>(this, this, "rgAlgo", 8, 108, 156, 80, "Algorithm");
    AddItems(rgAlgo->Items(), {"Best time", "Best placement"});
    rgAlgo->SetItemIndex(1);

    gbErrors = AddControl<vcl::TGroupBox>(this, this, "gbErrors", 174, 108, 156, 80, "Allow errors");
    cbEClear = AddControl<vcl::TCheckBox>(this, gbErrors, "cbEClear", 12, 18, 140, 17, "Component clearance");
    cbEColl = AddControl<vcl::TCheckBox>(this, gbErrors, "cbEColl", 12, 38, 140, 17, "Component collision");
    cbEKeepout = AddControl<vcl::TCheckBox>(this, gbErrors, "cbEKeepout", 12, 58, 140, 17, "Keepout");

    eExtraSpace = AddControl<vcl::TEdit>(this, this, "eExtraSpace", 8, 200, 40, 21, "50");
    // Though hidden, the edit is still read at every close, so its text has to remain a number
    // from 1 to 99 to have an effect.
    eExtraSpace->SetVisible(false);
    PlaceBtn = DialogButton(AddControl<vcl::TButton>(this, this, "PlaceBtn", 174, 198, 75, 25, "Place"), vcl::mrOk, true, false);
    CancelBtn =
        DialogButton(AddControl<vcl::TButton>(this, this, "CancelBtn", 255, 198, 75, 25, "Cancel"), vcl::mrCancel, false, true);

    OnCreate = vcl::Method(this, &TAutoPlaceMenu::FormCreate);
    OnClose = vcl::Method(this, &TAutoPlaceMenu::FormClose);
}

TAutoPlaceMenu::~TAutoPlaceMenu() { ForgetForm(AutoPlaceMenu, this); }

void TAutoPlaceMenu::FormCreate(vcl::TObject*) { eExtraSpace->SetText(std::to_string(ExtraSpacePercent)); }

void TAutoPlaceMenu::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    int32_t percent = 0;
    if (!TextToInt(eExtraSpace->Text(), percent)) percent = 0;
    // A text that cannot be read has become 0 and so takes the same path as a number out of range:
    // 0 and 100 both give 50, while 1 and 99 are kept.
    ExtraSpacePercent = percent < 1 || percent > 99 ? 50 : percent;
    // After Cancel the record stays as the last Place left it, but the boxes keep what was clicked
    // and show it the next time.
    if (ModalResult != vcl::mrOk) return;
    AutoPlaceOptions.PlaceLarge = cbLarge->Checked();
    AutoPlaceOptions.PlaceSmall = cbDiscrete->Checked();
    AutoPlaceOptions.PlaceDecoupling = cbDecoup->Checked();
    // The item order in the constructor defines the stored numbers: "Shrink" is the third item and
    // gives 2. Reordering the captions would change what the engine reads.
    AutoPlaceOptions.PostPlacement = rgPost->ItemIndex();
    AutoPlaceOptions.Algorithm = rgAlgo->ItemIndex();
    AutoPlaceOptions.AllowClearanceErrors = cbEClear->Checked();
    AutoPlaceOptions.AllowCollisionErrors = cbEColl->Checked();
    AutoPlaceOptions.AllowKeepoutErrors = cbEKeepout->Checked();
}

// ---------------------------------------------------------------- TBtnBottomDlg

TBtnBottomDlg::TBtnBottomDlg(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("BtnBottomDlg");
    SetCaption("Select an option");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    Bold(this);
    SetBounds(0, 0, 292, 178);
    SetClientWidth(284);
    SetClientHeight(148);

    const TDropPicture pictures[3] = {TDropPicture::PushedClear, TDropPicture::LaidOver, TDropPicture::Blocked};
    vcl::TImage** images[3] = {&BiPict1, &BiPict2, &BiPict3};
    const char* names[3] = {"BiPict1", "BiPict2", "BiPict3"};
    for (int k = 0; k < 3; ++k) {
        // The three pictures share one rectangle, so visibility alone decides which one is seen.
        vcl::TImage* image = AddControl<vcl::TImage>(this, this, names[k], 94, 16, 96, 64);
        PaintDropPicture(image->Picture().Bitmap(), pictures[k]);
        image->SetVisible(k == 0);
        *images[k] = image;
    }

    auto button = [&](const char* name, int left, const char* caption, TDropGlyph glyph) {
        auto* b = AddControl<vcl::TBitBtn>(this, this, name, left, 104, 84, 27, caption);
        PaintDropGlyph(b->Glyph(), glyph);
        return b;
    };
    // The captions start with a blank, room for their glyphs.
    OKBtn = button("OKBtn", 8, " Splash", TDropGlyph::Splash);
    DialogButton(OKBtn, vcl::mrOk, true, false);
    PlaceBtn = button("PlaceBtn", 100, " Place", TDropGlyph::Place);
    // Neither Enter nor Escape is tied to this button. Enter presses it only while it has the
    // focus, which FormActivate gives it when "Splash" is disabled.
    DialogButton(PlaceBtn, PlaceResult, false, false);
    CancelBtn = button("CancelBtn", 192, " Cancel", TDropGlyph::Cancel);
    DialogButton(CancelBtn, vcl::mrCancel, false, true);

    OnActivate = vcl::Method(this, &TBtnBottomDlg::FormActivate);
}

TBtnBottomDlg::~TBtnBottomDlg() { ForgetForm(BtnBottomDlg, this); }

// Call this before the dialog is shown, because FormActivate picks the focus from the enabled
// state set here.
void TBtnBottomDlg::ShowPushResult(bool allPushedClear) {
    BiPict1->SetVisible(allPushedClear);
    BiPict2->SetVisible(false);
    BiPict3->SetVisible(!allPushedClear);
    OKBtn->SetEnabled(allPushedClear);
}

void TBtnBottomDlg::FormActivate(vcl::TObject*) {
    SetCaption("Select an option");
    vcl::TWinControl* focus = OKBtn->Enabled() ? static_cast<vcl::TWinControl*>(OKBtn) : PlaceBtn;
    // The VCL raises an exception when a control that is hidden or disabled is made the active
    // one, hence the test.
    if (focus->CanFocus()) SetActiveControl(focus);
}

// ---------------------------------------------------------------- TMenuPlaceCoo

TMenuPlaceCoo::TMenuPlaceCoo(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("MenuPlaceCoo");
    SetCaption("Define new reference position");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    Bold(this);
    SetBounds(0, 0, 300, 214);
    SetClientWidth(292);
    SetClientHeight(184);

    lbPosX = AddControl<vcl::TLabel>(this, this, "lbPosX", 12, 16, 24, 16, "X :");
    ePosX = AddControl<vcl::TEdit>(this, this, "ePosX", 44, 12, 96, 21);
    lbPosY = AddControl<vcl::TLabel>(this, this, "lbPosY", 12, 48, 24, 16, "Y :");
    ePosY = AddControl<vcl::TEdit>(this, this, "ePosY", 44, 44, 96, 21);
    lbSide = AddControl<vcl::TLabel>(this, this, "lbSide", 156, 16, 40, 16, "Side");
    cbSide = AddControl<vcl::TComboBox>(this, this, "cbSide", 200, 12, 80, 21);
    cbSide->Style = vcl::csDropDownList;
    AddItems(cbSide->Items(), {"Top", "Bottom"});
    cbSide->SetItemIndex(0);
    lbAngle = AddControl<vcl::TLabel>(this, this, "lbAngle", 156, 48, 40, 16, "Angle");
    cbAngle = AddControl<vcl::TComboBox>(this, this, "cbAngle", 200, 44, 80, 21);
    cbAngle->Style = vcl::csDropDownList;
    // Each index times 90 must equal its angle: FormActivate divides by 90 to select an entry and
    // OKBtnClick multiplies to read it, so 270 is entry 3.
    AddItems(cbAngle->Items(), {"0", "90", "180", "270"});
    cbAngle->SetItemIndex(0);
    rbPlaceType = AddControl<vcl::TRadioGroup>(this, this, "rbPlaceType", 12, 76, 268, 56, "Place Type");
    rbPlaceType->Columns = 2;
    AddItems(rbPlaceType->Items(), {"Absolute", "Relative"});
    rbPlaceType->SetItemIndex(0);
    OKBtn = DialogButton(AddControl<vcl::TButton>(this, this, "OKBtn", 64, 146, 75, 25, "OK"), vcl::mrOk, true, false);
    CancelBtn =
        DialogButton(AddControl<vcl::TButton>(this, this, "CancelBtn", 152, 146, 75, 25, "Cancel"), vcl::mrCancel, false, true);

    ePosX->OnExit = vcl::Method(this, &TMenuPlaceCoo::ePosXExit);
    ePosY->OnExit = vcl::Method(this, &TMenuPlaceCoo::ePosYExit);
    OKBtn->OnClick = vcl::Method(this, &TMenuPlaceCoo::OKBtnClick);
    // Connected after the first SetItemIndex, so building the form cannot run the handler. Later a
    // change of mode refills both fields through the same code as activation.
    rbPlaceType->OnClick = vcl::Method(this, &TMenuPlaceCoo::FormActivate);
    OnActivate = vcl::Method(this, &TMenuPlaceCoo::FormActivate);
}

TMenuPlaceCoo::~TMenuPlaceCoo() { ForgetForm(MenuPlaceCoo, this); }

void TMenuPlaceCoo::FormActivate(vcl::TObject*) {
    const bool relative = rbPlaceType->ItemIndex() == 1;
    if (DefineOrigin) {
        SetCaption("Define new origin position");
        for (vcl::TControl* c : {static_cast<vcl::TControl*>(lbSide), static_cast<vcl::TControl*>(cbSide),
                                 static_cast<vcl::TControl*>(lbAngle), static_cast<vcl::TControl*>(cbAngle)})
            c->SetVisible(false);
        // With the mouse at 5000 and the origin at 1200, relative mode shows 3800, and OKBtnClick
        // adds the 1200 again.
        PosX = relative ? Wrap(int64_t{MousePos.x} - UserOrigin.x) : MousePos.x;
        PosY = relative ? Wrap(int64_t{MousePos.y} - UserOrigin.y) : MousePos.y;
    } else {
        SetCaption("Define new reference position");
        for (vcl::TControl* c : {static_cast<vcl::TControl*>(lbSide), static_cast<vcl::TControl*>(cbSide),
                                 static_cast<vcl::TControl*>(lbAngle), static_cast<vcl::TControl*>(cbAngle)})
            c->SetVisible(true);
        // The namespace is needed: inside a form the plain name finds the VCL's own
        // TComponent::FindComponent, which searches owned components.
        const TCompRec* comp = tarnvell::FindComponent(CurrentDesignator);
        if (!comp) {
            // In a modal showing, the VCL's Close ends the dialog with mrCancel, so the caller
            // sees a cancelled dialog.
            Close();
            return;
        }
        PosX = relative ? Wrap(int64_t{comp->X} - UserOrigin.x) : comp->X;
        PosY = relative ? Wrap(int64_t{comp->Y} - UserOrigin.y) : comp->Y;
        cbSide->SetItemIndex(comp->Bottom ? 1 : 0);
        cbAngle->SetItemIndex(comp->Rotation / 90);
    }
    // A scale of zero would divide by zero, so the values are then shown in internal units.
    const double scale = UnitScale ? UnitScale : 1;
    ePosX->SetText(FormatLength(DisplayDecimals, PosX / scale));
    ePosY->SetText(FormatLength(DisplayDecimals, PosY / scale));
}

// Only a typed text is read: the shown one is the value rounded to the
// display unit, and reading it back would move the part.
bool TMenuPlaceCoo::TakeCoordinate(vcl::TEdit* edit, int32_t& value, const char* name) {
    if (!edit->Modified) return true;
    const std::string text = edit->Text();
    double typed = 0;
    bool ok = TextToReal(text, typed);
    int64_t internal = 0;
    if (ok) {
        const double v = ParseLength(typed) * UnitScale;
        // The range is tested before rounding, since a NaN or a huge value has no 64-bit integer.
        // The extra 0.5 lets through values that may still round to the limit, such as
        // 1000000000.4, and the integer test below decides exactly.
        ok = std::isfinite(v) && std::fabs(v) <= static_cast<double>(CoordinateLimit) + 0.5;
        if (ok) internal = Rounded(v);
        ok = ok && internal >= -CoordinateLimit && internal <= CoordinateLimit;
    }
    // A refusal leaves Modified set and the value untouched; OKBtnClick relies on that flag.
    if (!ok) {
        ShowErrorMessage(std::string("Coordinate ") + name + " error : " + text);
        return false;
    }
    value = static_cast<int32_t>(internal);
    // Clearing the flag marks the text as taken, so leaving the field after Enter does not read it
    // again.
    edit->Modified = false;
    return true;
}

// The answer can be dropped: the focus may leave a refused text, whose flag still stops OK.
void TMenuPlaceCoo::ePosXExit(vcl::TObject*) { TakeCoordinate(ePosX, PosX, "X"); }

void TMenuPlaceCoo::ePosYExit(vcl::TObject*) { TakeCoordinate(ePosY, PosY, "Y"); }

void TMenuPlaceCoo::OKBtnClick(vcl::TObject*) {
    // A mouse click on OK moves the focus and so runs the exit handler first, and Enter is covered
    // by DialogKey. A flag still set here therefore means a refused text.
    if (ePosX->Modified || ePosY->Modified) {
        ModalResult = vcl::mrNone;  // a refused text is still in its field
        return;
    }
    PosSide = cbSide->Text() == "Bottom" ? 1 : 0;
    PosAngle = cbAngle->ItemIndex() * 90;
    // The origin is added only after the check above, so a blocked OK does not shift the position,
    // and the next activation fills it afresh.
    if (rbPlaceType->ItemIndex() == 1) {
        PosX = Wrap(int64_t{PosX} + UserOrigin.x);
        PosY = Wrap(int64_t{PosY} + UserOrigin.y);
    }
}

bool TMenuPlaceCoo::DialogKey(int vk, vcl::TShiftState shift) {
    // Enter presses the default button without moving the focus, so no exit handler runs and even
    // a good text would still count as unread in OKBtnClick. Returning true reports the key as
    // handled, and the button is not pressed.
    if (vk == win::VK_RETURN && shift.Empty()) {
        vcl::TWinControl* focused = FocusedControl();
        if (focused == ePosX && !TakeCoordinate(ePosX, PosX, "X")) return true;
        if (focused == ePosY && !TakeCoordinate(ePosY, PosY, "Y")) return true;
    }
    return TMyForm::DialogKey(vk, shift);
}

void CreatePlacementDialogs(vcl::TComponent* owner) {
    // The owner frees the forms. A second call would replace the globals while the first set still
    // belongs to its owner.
    BtnBottomDlg = vcl::CreateForm<TBtnBottomDlg>(owner);
    MenuPlaceCoo = vcl::CreateForm<TMenuPlaceCoo>(owner);
    AutoPlaceMenu = vcl::CreateForm<TAutoPlaceMenu>(owner);
}

}  // namespace tarnvell
