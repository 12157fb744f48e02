/*
 * Builds the Tune form and moves values between its controls and the shared model settings.
 * Activation fills the labels and edits from the globals; leaving an edit, or pressing Enter in
 * it, sends the text through TypedValue, which checks it, converts it to internal units and sets
 * RulesChanged when the number differs. Clearance and width go straight into DefaultRule and via
 * size into ViaSize, while the spin buttons touch only PendingLayerCount. The Modified flag of
 * each edit ties this together: ShowValue clears it, so a value is read once per typing.
 */
#include "addin/analysis/TuneDialog.h"

#include "addin/framework/FormBuilding.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"

#include <cmath>

namespace tarnvell {

// Set by CreateTuneDialog and cleared by the form's destructor, so it is null while no dialog
// exists.
TContrastForm* ContrastForm = nullptr;

namespace {

// The limit fits in int32_t, which the casts to the rule fields rely on; even clearance plus width
// at the limit, 2,000,000,000, still fits in TrackPitch.
constexpr double ValueLimit = 1000000000.0;  // internal units
constexpr int MinLayers = 2;
constexpr int MaxLayers = 123;

// Falls back to 1 while UnitScale is 0, because ShowValue divides by it.
double Scale() { return UnitScale ? UnitScale : 1; }

void SetTrackPitch() {
    if (DefaultRule) TrackPitch = static_cast<int32_t>(int64_t{DefaultRule->TrackWidth} + DefaultRule->Clearance);
}

}  // namespace

TContrastForm::TContrastForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("ContrastForm");
    SetCaption("Tune");
    FormStyle = vcl::fsStayOnTop;
    BorderStyle = vcl::bsDialog;
    SetBounds(260, 180, 330, 300);
    SetClientWidth(322);
    SetClientHeight(270);

    lRouter = AddControl<vcl::TLabel>(this, this, "lRouter", 12, 16, 120, 16, "Router type");
    cobRouter = AddControl<vcl::TComboBox>(this, this, "cobRouter", 150, 12, 160, 21);
    cobRouter->Style = vcl::csDropDownList;
    cobRouter->Hint = "Router Choice";
    cobRouter->ShowHint = true;
    lNLayer = AddControl<vcl::TLabel>(this, this, "lNLayer", 12, 48, 136, 16, "Number of signal layers");
    vNLayer = AddControl<vcl::TLabel>(this, this, "vNLayer", 150, 48, 100, 16);
    SpinLayer = AddControl<vcl::TSpinButton>(this, this, "SpinLayer", 270, 42, 20, 25);
    lUnit = AddControl<vcl::TLabel>(this, this, "lUnit", 12, 80, 120, 16, "Unit");
    vUnit = AddControl<vcl::TLabel>(this, this, "vUnit", 150, 80, 60, 16);
    lClear = AddControl<vcl::TLabel>(this, this, "lClear", 12, 112, 120, 16, "Default Clearance");
    edClear = AddControl<vcl::TEdit>(this, this, "edClear", 150, 108, 100, 21);
    lWidth = AddControl<vcl::TLabel>(this, this, "lWidth", 12, 144, 120, 16, "Default Track Width");
    edWidth = AddControl<vcl::TEdit>(this, this, "edWidth", 150, 140, 100, 21);
    lVia = AddControl<vcl::TLabel>(this, this, "lVia", 12, 176, 120, 16, "Default Via size");
    edVia = AddControl<vcl::TEdit>(this, this, "edVia", 150, 172, 100, 21);
    lTError = AddControl<vcl::TLabel>(this, this, "lTError", 12, 204, 298, 16);
    lTError->AutoSize = false;
    lTError->Alignment = vcl::taCenter;
    lTError->Font().SetColor(vcl::clRed);
    lTError->Font().SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic});
    bRunCong = AddControl<vcl::TButton>(this, this, "bRunCong", 40, 232, 110, 27, "Run Congestion");
    bkOk = AddControl<vcl::TBitBtn>(this, this, "bkOk", 190, 232, 90, 27, "OK");
    bkOk->ModalResult = vcl::mrOk;

    OnActivate = vcl::Method(this, &TContrastForm::FormActivate);
    SpinLayer->OnDownClick = vcl::Method(this, &TContrastForm::SpinLayerDownClick);
    SpinLayer->OnUpClick = vcl::Method(this, &TContrastForm::SpinLayerUpClick);
    // The handlers hang on OnExit, not on each keystroke, so the 1 of a half-typed 12 is never
    // taken as a value.
    edClear->OnExit = vcl::Method(this, &TContrastForm::edClearChange);
    edWidth->OnExit = vcl::Method(this, &TContrastForm::edWidthChange);
    edVia->OnExit = vcl::Method(this, &TContrastForm::edViaChange);
    // One key handler serves all four controls and tells them apart by sender.
    for (vcl::TWinControl* c : {static_cast<vcl::TWinControl*>(edClear), static_cast<vcl::TWinControl*>(edWidth),
                                static_cast<vcl::TWinControl*>(edVia), static_cast<vcl::TWinControl*>(cobRouter)})
        c->OnKeyDown = vcl::Method(this, &TContrastForm::edClearKeyDown);
    bRunCong->OnClick = vcl::Method(this, &TContrastForm::bRunCongClick);
}

TContrastForm::~TContrastForm() {
    // The global is cleared only when it still points to this form, so destroying an older form
    // leaves a newer one registered.
    if (ContrastForm == this) ContrastForm = nullptr;
}

void TContrastForm::FormActivate(vcl::TObject*) {
    // This shows SignalLayerCount, but the spin buttons count from PendingLayerCount. The two must
    // agree when the dialog opens, or the number jumps at the first click.
    vNLayer->SetCaption(FormatInt(SignalLayerCount));
    ShowValue(edClear, DefaultRule ? DefaultRule->Clearance : 0);
    ShowValue(edWidth, DefaultRule ? DefaultRule->TrackWidth : 0);
    ShowValue(edVia, ViaSize);
    vUnit->SetCaption(UnitName);
    cobRouter->SetItemIndex(RouterIndex);
    lTError->SetCaption(" ");
}

void TContrastForm::SpinLayerDownClick(vcl::TObject*) {
    // At the limit a click changes nothing: from 2 the count stays 2, and in the handler below 123
    // stays 123.
    if (PendingLayerCount > MinLayers) --PendingLayerCount;
    vNLayer->SetCaption(FormatInt(PendingLayerCount));
}

void TContrastForm::SpinLayerUpClick(vcl::TObject*) {
    if (PendingLayerCount < MaxLayers) ++PendingLayerCount;
    vNLayer->SetCaption(FormatInt(PendingLayerCount));
}

void TContrastForm::ShowValue(vcl::TEdit* edit, double value) {
    edit->SetText(FormatLength(DisplayDecimals, value / Scale()));
    // Cleared after the text is set, so that only later typing marks the edit as changed.
    edit->Modified = false;
}

// The typed value is compared in the unit it is stored in, so the shown
// value typed again changes nothing.
bool TContrastForm::TypedValue(vcl::TEdit* edit, double current, int64_t& value) {
    double typed = 0;
    const double internal = TextToReal(edit->Text(), typed) ? ParseLength(typed) * UnitScale : 0;
    // Written as a negated comparison so that a NaN is refused too; a product that overflows to
    // infinity is caught by isfinite.
    if (!(typed > 0) || !std::isfinite(internal) || internal > ValueLimit) {
        lTError->SetCaption("Must be a number greater than 0");
        return false;
    }
    value = Rounded(internal);
    // False means that there is nothing to store, which covers an unchanged value as well as a
    // refused one. With 10000 stored, an internal result of 10000.2 rounds to 10000 and
    // RulesChanged is left alone.
    if (static_cast<double>(value) == current) return false;
    RulesChanged = 1;
    lTError->SetCaption(" ");
    return true;
}

void TContrastForm::TakeRuleValue(vcl::TEdit* edit, int32_t& field) {
    if (!edit->Modified) return;
    int64_t v = 0;
    if (TypedValue(edit, field, v)) field = static_cast<int32_t>(v);
    SetTrackPitch();
    // Runs after a refusal too: the edit goes back to the stored value and Modified is cleared, so
    // the exit event that may follow Enter finds nothing to read.
    ShowValue(edit, field);
}

void TContrastForm::edClearChange(vcl::TObject*) {
    if (DefaultRule) TakeRuleValue(edClear, DefaultRule->Clearance);
}

void TContrastForm::edWidthChange(vcl::TObject*) {
    if (DefaultRule) TakeRuleValue(edWidth, DefaultRule->TrackWidth);
}

void TContrastForm::edViaChange(vcl::TObject*) {
    if (!edVia->Modified) return;
    int64_t v = 0;
    // ViaSize is a double and not part of the track pitch, so this path does without
    // TakeRuleValue.
    if (TypedValue(edVia, ViaSize, v)) ViaSize = static_cast<double>(v);
    ShowValue(edVia, ViaSize);
}

// Enter closes the dialog; a value typed in the edit counts first.
void TContrastForm::edClearKeyDown(vcl::TObject* sender, win::WORD& key, vcl::TShiftState) {
    if (key != win::VK_RETURN) return;
    // The edit is read before Close. The router box matches none of the three tests and just
    // closes the dialog.
    if (sender == edClear) edClearChange(sender);
    if (sender == edWidth) edWidthChange(sender);
    if (sender == edVia) edViaChange(sender);
    Close();
}

void TContrastForm::bRunCongClick(vcl::TObject*) {
    // Only a request is left behind here; no analysis is started from the handler.
    RunCongestionRequested = 1;
    Close();
}

void CreateTuneDialog(vcl::TComponent* owner) { ContrastForm = vcl::CreateForm<TContrastForm>(owner); }

}  // namespace tarnvell
