/*
 * Runs the preferences dialog: it builds the pages, moves values between the controls and the
 * global rule settings, and assigns nets and components to their classes. The constructor creates
 * the controls, FormCreate reads the preferences, and each activation copies the globals into the
 * controls. Accepted lengths go to the globals at once, so closing is never a cancel. Flags
 * collect the remaining work: FormClose applies the classes for ClassesChanged and saves for
 * RulesModified, while RecheckRules and RedrawNeeded stay set after the close. The class editor
 * and the AutoClass window are reached through global pointers, which CreateRulesDialogs fills.
 */
#include "addin/rules/PlacementRulesDialog.h"

#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/CompChanges.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"
#include "addin/rules/AutoClassify.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/DialogParts.h"
#include "addin/rules/RuleFiles.h"
#include "addin/rules/RuleSettings.h"
#include "platform/vcl/IniFiles.h"

#include <algorithm>
#include <cmath>

namespace tarnvell {

using dialog_parts::DropDownList;

// Set by CreateRulesDialogs. The destructor clears it only when it still points to the form being
// destroyed, so a newer form keeps its pointer.
TPreferenceForm* PreferenceForm = nullptr;

namespace {

// Returns the box, so that it can be created, ticked and stored in one expression.
vcl::TCheckBox* Ticked(vcl::TCheckBox* box, bool ticked) {
    box->SetChecked(ticked);
    return box;
}

std::string FolderOf(const std::string& path) {
    const size_t sep = path.find_last_of("\\:/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// The model's sentinel range: a typed length beyond it is refused.
constexpr double GeneralLengthLimit = 1000000000.0;

// A typed length in internal units, when it is finite and within the
// sentinel range.
bool LengthWithinLimit(double typed) {
    // The test is made in floating point, before the value is turned into a 32-bit integer. The
    // limit of 1000000000 lies below the largest such integer, 2147483647, so an accepted length
    // fits.
    const double internal = ParseLength(typed) * UnitScale;
    return std::isfinite(internal) && std::fabs(internal) <= GeneralLengthLimit;
}

// The finest step a grid or a nudge may take: a thousandth of the display
// unit, and at least one internal unit.
int32_t FinestStep() {
    // A scale of zero or less is replaced by 1, which keeps the division below defined.
    const double scale = UnitScale > 0 ? UnitScale : 1;
    // The lower bound matters when the converted length rounds to 0, since a step of 0 would move
    // nothing and cannot be divided by.
    return std::max<int32_t>(1, StoredLength(1.0 / scale));
}

}  // namespace

TPreferenceForm::TPreferenceForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("PreferenceForm");
    SetCaption("Placement-Preferences");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    SetClientWidth(560);
    SetClientHeight(420);

    tabPlaceRule = AddControl<vcl::TTabbedNotebook>(this, this, "tabPlaceRule", 0, 0, 560, 382);
    vcl::TTabPage* general = tabPlaceRule->AddPage("General Preferences");
    for (const char* page : {"Component Classes", "Footprint Clearances", "Decoupling Caps", "Net Classes"})
        tabPlaceRule->AddPage(page);
    vcl::TTabPage* options = tabPlaceRule->AddPage("Options");
    bClose = AddControl<vcl::TButton>(this, this, "bClose", 472, 389, 80, 25, "&Close");
    // Enter and Esc both press this button. Either way the changes made so far are kept, because
    // no handler puts old values back.
    bClose->Default = true;
    bClose->Cancel = true;
    OpenTecFile = new vcl::TOpenDialog(this);
    OpenTecFile->SetName("OpenTecFile");
    SaveTecFile = new vcl::TSaveDialog(this);
    SaveTecFile->SetName("SaveTecFile");
    ColorDialog = new vcl::TColorDialog(this);
    ColorDialog->SetName("ColorDialog");

    BuildGeneralPage(general);
    BuildClassPages();
    BuildOptionsPage(options);

    // The form's own events are assigned last, as FormCreate and FormActivate use controls from
    // all the pages.
    bClose->OnClick = vcl::Method(this, &TPreferenceForm::bCloseClick);
    OnCreate = vcl::Method(this, &TPreferenceForm::FormCreate);
    OnActivate = vcl::Method(this, &TPreferenceForm::FormActivate);
    OnPaint = vcl::Method(this, &TPreferenceForm::FormPaint);
    OnClose = vcl::Method(this, &TPreferenceForm::FormClose);
}

TPreferenceForm::~TPreferenceForm() {
    if (PreferenceForm == this) PreferenceForm = nullptr;
    // The form owns this global object through a plain pointer. Setting it to null afterwards
    // keeps later code from using or deleting it again.
    delete HostIni;
    HostIni = nullptr;
}

void TPreferenceForm::BuildGeneralPage(vcl::TWinControl* page) {
    auto* clearances = AddControl<vcl::TGroupBox>(this, page, "gbDefaultClearances", 8, 8, 262, 160, "Default Clearances");
    AddControl<vcl::TLabel>(this, clearances, "", 10, 24, 110, 16, "Large components");
    Lge_clear = AddControl<vcl::TEdit>(this, clearances, "Lge_clear", 130, 20, 120, 21);
    AddControl<vcl::TLabel>(this, clearances, "", 10, 56, 110, 16, "Small components");
    Sm_Clear = AddControl<vcl::TEdit>(this, clearances, "Sm_Clear", 130, 52, 120, 21);
    AddControl<vcl::TLabel>(this, clearances, "", 10, 88, 110, 16, "Placement dir'n");
    // The position in the list is the stored value: Plc_PrefsChange copies the index into
    // PrefDirection, so "Long edge hor. right" is 3. Reordering the texts would change the meaning
    // of stored preferences.
    Plc_Prefs = DropDownList(AddControl<vcl::TComboBox>(this, clearances, "Plc_Prefs", 130, 84, 120, 21),
                             {"(no Preferences)", "Long edge vert. up", "Long edge vert. down", "Long edge hor. right",
                              "Long edge hor. left"});
    AddControl<vcl::TLabel>(this, clearances, "", 10, 120, 110, 16, "Placement Layer");
    // The index is stored as PrefLayer in the same way: 0 for any layer, 1 for top and 2 for
    // bottom.
    Lyr_prefs = DropDownList(AddControl<vcl::TComboBox>(this, clearances, "Lyr_prefs", 130, 116, 120, 21),
                             {"(any layer)", "Top Layer", "Bottom Layer"});

    auto* levels = AddControl<vcl::TGroupBox>(this, page, "gbComponentClearances", 278, 8, 266, 160,
                                       "General Component Clearances");
    dialog_parts::Note(this, levels, 10, 22, 246, 128,
                       "A component takes the clearance of its footprint rule when it has one, else the "
                       "clearance of its class, else the default clearance of large or small components given "
                       "here.");

    auto* preferences = AddControl<vcl::TGroupBox>(this, page, "gbGeneralPreferences", 8, 176, 262, 96, "General Preferences");
    AddControl<vcl::TLabel>(this, preferences, "", 10, 26, 110, 16, "Nudge Distance");
    Nudge = AddControl<vcl::TEdit>(this, preferences, "Nudge", 130, 22, 120, 21);
    AddControl<vcl::TLabel>(this, preferences, "", 10, 58, 110, 16, "Placement Grid");
    Grid = AddControl<vcl::TEdit>(this, preferences, "Grid", 130, 54, 120, 21);

    auto* tec = AddControl<vcl::TGroupBox>(this, page, "gbTechnologyFile", 278, 176, 266, 96, "Technology File");
    dialog_parts::Note(this, tec, 10, 18, 246, 32,
                       "Footprint rules are kept in technology files (page Footprint Clearances).");
    AddControl<vcl::TLabel>(this, tec, "", 10, 52, 246, 16, "Current Technology (TEC) Filename");
    TEC_file = AddControl<vcl::TLabel>(this, tec, "TEC_file", 10, 70, 246, 16);

    // These fields are checked when the user leaves them and not on each keystroke, so a
    // half-typed number raises no message.
    for (vcl::TEdit* e : {Lge_clear, Sm_Clear, Nudge, Grid}) e->OnExit = vcl::Method(this, &TPreferenceForm::GeneralEditExit);
    Plc_Prefs->OnChange = vcl::Method(this, &TPreferenceForm::Plc_PrefsChange);
    Lyr_prefs->OnChange = vcl::Method(this, &TPreferenceForm::Lyr_prefsChange);
}

void TPreferenceForm::BuildOptionsPage(vcl::TWinControl* page) {
    auto* tree = AddControl<vcl::TGroupBox>(this, page, "gbConnectionTree", 8, 8, 262, 50, "Connection Tree Default");
    cbIncDis = AddControl<vcl::TCheckBox>(this, tree, "cbIncDis", 10, 22, 240, 17, " Include small components");

    auto* drc = AddControl<vcl::TGroupBox>(this, page, "gbDrc", 8, 62, 262, 106, " DRC ");
    // The box is ticked before its click handler is assigned further down, so building the page
    // does not mark the rules as modified.
    cbCheckClearance = Ticked(AddControl<vcl::TCheckBox>(this, drc, "cbCheckClearance", 10, 18, 240, 17, " Clearance"), true);
    cbCheckSideRot = AddControl<vcl::TCheckBox>(this, drc, "cbCheckSideRot", 10, 40, 240, 17, " Side and rotation");
    cbCheckGrid = AddControl<vcl::TCheckBox>(this, drc, "cbCheckGrid", 10, 62, 240, 17, " Grid");
    rtCong_disp = AddControl<vcl::TCheckBox>(this, drc, "rtCong_disp", 10, 84, 240, 17, "Real time congestion");

    auto* cong = AddControl<vcl::TGroupBox>(this, page, "gbCongestion", 278, 8, 266, 200, "Congestion Analysis Defaults");
    AddControl<vcl::TLabel>(this, cong, "", 10, 24, 120, 16, "Router type");
    // Created without items, and so without a selection. Load fills it from the router table.
    cobRouter = DropDownList(AddControl<vcl::TComboBox>(this, cong, "cobRouter", 154, 20, 102, 21));
    cobRouter->Hint = "Router Choice";
    cobRouter->ShowHint = true;
    AddControl<vcl::TLabel>(this, cong, "", 10, 56, 140, 16, "Number of signal layers");
    vNLayer = AddControl<vcl::TEdit>(this, cong, "vNLayer", 154, 52, 50, 21);
    // The count can be changed just with the spin button, which keeps it within the range of
    // StepLayerCount.
    vNLayer->ReadOnly = true;
    SpinLayer = AddControl<vcl::TSpinButton>(this, cong, "SpinLayer", 206, 50, 16, 25);
    AddControl<vcl::TLabel>(this, cong, "", 10, 88, 120, 16, "Default Clearance");
    edClear = AddControl<vcl::TEdit>(this, cong, "edClear", 154, 84, 102, 21);
    AddControl<vcl::TLabel>(this, cong, "", 10, 120, 120, 16, "Default Track Width");
    edWidth = AddControl<vcl::TEdit>(this, cong, "edWidth", 154, 116, 102, 21);
    AddControl<vcl::TLabel>(this, cong, "", 10, 152, 120, 16, "Default Via size");
    edVia = AddControl<vcl::TEdit>(this, cong, "edVia", 154, 148, 102, 21);
    lTError = AddControl<vcl::TLabel>(this, cong, "lTError", 10, 176, 246, 16, " ");
    lTError->Font().SetColor(vcl::clRed);

    auto* autoClass = AddControl<vcl::TGroupBox>(this, page, "gbAutoClass", 8, 172, 262, 146, "Auto-Class Defaults");
    cNetBusses = Ticked(AddControl<vcl::TCheckBox>(this, autoClass, "cNetBusses", 10, 18, 150, 17, "Bus Nets "), true);
    cMemory = Ticked(AddControl<vcl::TCheckBox>(this, autoClass, "cMemory", 10, 38, 150, 17, "Memory Arrays"), true);
    cPullup = Ticked(AddControl<vcl::TCheckBox>(this, autoClass, "cPullup", 10, 58, 150, 17, "Pull up Resistors"), true);
    cTerminator =
        Ticked(AddControl<vcl::TCheckBox>(this, autoClass, "cTerminator", 10, 78, 150, 17, "Terminator resistors"), true);
    cDecoupling =
        Ticked(AddControl<vcl::TCheckBox>(this, autoClass, "cDecoupling", 10, 98, 150, 17, "Decoupling capacitors"), true);
    lPowerNet = AddControl<vcl::TLabel>(this, autoClass, "lPowerNet", 168, 20, 86, 16, "Power Net Class");
    lPowerNet->SetVisible(false);
    cbPowerNet = DropDownList(AddControl<vcl::TComboBox>(this, autoClass, "cbPowerNet", 168, 38, 86, 21), {"(No Class)"});
    // Although hidden, the list is in use: FillPowerClassList fills it, and bRunAutoClassClick
    // copies its items and selection to the AutoClass window.
    cbPowerNet->SetVisible(false);
    bRunAutoClass = AddControl<vcl::TButton>(this, autoClass, "bRunAutoClass", 160, 114, 94, 25, "Run AutoClass");

    cbIncDis->OnClick = vcl::Method(this, &TPreferenceForm::cbIncDisClick);
    for (vcl::TCheckBox* b : {cbCheckClearance, cbCheckSideRot, cbCheckGrid, rtCong_disp})
        b->OnClick = vcl::Method(this, &TPreferenceForm::DrcOptionClick);
    // Unlike the fields of the general page, these three are checked on every change, and errors
    // go to the red label instead of a message box.
    for (vcl::TEdit* e : {edClear, edWidth, edVia})
        e->OnChange = vcl::Method(this, &TPreferenceForm::CongestionDefaultChange);
    SpinLayer->OnUpClick = vcl::Method(this, &TPreferenceForm::SpinLayerUpClick);
    SpinLayer->OnDownClick = vcl::Method(this, &TPreferenceForm::SpinLayerDownClick);
    bRunAutoClass->OnClick = vcl::Method(this, &TPreferenceForm::bRunAutoClassClick);
}

// Turns internal units into display units: with a UnitScale of 1000, a stored 2500 is formatted
// from 2.5. It uses DialogDecimals, which FormActivate sets, so texts made earlier may have
// another precision.
std::string TPreferenceForm::LengthText(double length) const {
    return FormatLengthTrim(DialogDecimals, length / UnitScale);
}

void TPreferenceForm::FormCreate(vcl::TObject*) {
    // The pointer is global and may still hold an object from before, which would be lost if it
    // were overwritten.
    delete HostIni;
    HostIni = new vcl::TIniFile("TrvPCB98.INI");
    ReadPreferences();
    TecFileName.clear();
    TEC_file->SetCaption("");
    FootprintRuleCount = 0;
    // The direct calls apply the minimum widths and set the first column widths. The handlers
    // ignore their arguments and go through all the sections.
    ClassHeaderSized(ClassHeader, 0, ClassHeader->SectionWidth(0));
    HeaderSized(Header, 0, Header->SectionWidth(0));
    DecoupHeaderSized(DecoupHeader, 0, DecoupHeader->SectionWidth(0));
    NetHeaderSized(NetHeader, 0, NetHeader->SectionWidth(0));
    SavedNetClassRow = SavedCompClassRow = 0;
    RulesModified = 0;
    ClassesChanged = 0;
    // The drawing area lies one pixel inside the paint box on each side, so a box of 130 by 130
    // gives 1 to 129 both ways.
    FootprintViewerRect = vcl::TRect{1, 1, FP_Viewer->Width() - 1, FP_Viewer->Height() - 1};
}

// The namespace has to be written out. Without it the name would find this member, which takes no
// arguments, and not the free function.
void TPreferenceForm::ReadPreferences() { tarnvell::ReadPreferences(ProgramIni.get(), HostIni); }

// A null list counts as empty. The row count is set before the top row, so that the position
// refers to the new number of rows, and the repaint is needed because records may have changed
// while their number did not.
void TPreferenceForm::SetRowCount(vcl::TDrawGrid* grid, const vcl::TList* list, int32_t topRow) {
    grid->SetRowCount(list ? list->Count() : 0);
    grid->SetTopRow(topRow);
    grid->Invalidate();
}

// FormPaint calls this on each repaint, so it must be harmless to repeat and must leave a text
// alone while the user is typing it.
void TPreferenceForm::ShowGeneralValues() {
    const std::pair<vcl::TEdit*, int32_t> values[] = {
        {Lge_clear, LargeCompClearance}, {Nudge, NudgeStep}, {Sm_Clear, SmallCompClearance}, {Grid, GridStep}};
    // A text typed and not yet checked stays until it is checked.
    for (const auto& [edit, value] : values)
        if (!edit->Modified) edit->SetText(LengthText(value));
    Plc_Prefs->SetItemIndex(PrefDirection);
}

void TPreferenceForm::ShowCongestionDefaults() {
    // Setting a text can raise OnChange. The flag stops CongestionDefaultChange from reading the
    // shown text, which may be rounded for display, and storing it over the exact value.
    settingCongestion_ = true;
    edClear->SetText(DefaultRule ? LengthText(DefaultRule->Clearance) : std::string());
    edWidth->SetText(DefaultRule ? LengthText(DefaultRule->TrackWidth) : std::string());
    edVia->SetText(LengthText(ViaSize));
    settingCongestion_ = false;
}

// LoadTecClick calls this as well, to bring all the controls up to date after a technology file is
// read.
void TPreferenceForm::FormActivate(vcl::TObject*) {
    // Zero decimals stands for no setting and becomes 3. This comes first because the texts made
    // below through LengthText depend on it.
    DialogDecimals = DisplayDecimals != 0 ? DisplayDecimals : 3;
    FillFootprintGrid();
    // The net and component class grids return to the scroll position saved at the last close,
    // while the decoupling grid starts at its top.
    SetRowCount(NetClassGrid, NetClassList, SavedNetClassRow);
    SetRowCount(CompClassGrid, CompClassList, SavedCompClassRow);
    SetRowCount(Decoup_Grid, DecouplingList, 0);
    vNLayer->SetText(std::to_string(SignalLayerCount));
    ShowCongestionDefaults();
    lTError->SetCaption(" ");
    cobRouter->SetItemIndex(RouterIndex);
    cbIncDis->SetChecked(IncludeSmallInTree != 0);
    // The layer in force, which outlives the dialogs of earlier documents.
    Lyr_prefs->SetItemIndex(PrefLayer);
    // ShowGeneralValues passes over modified fields. Without this reset, a text left over from the
    // previous use would stay in place of the stored value.
    for (vcl::TEdit* e : {Lge_clear, Sm_Clear, Nudge, Grid}) e->Modified = false;
    ShowGeneralValues();
    RedrawNeeded = 0;
    RecheckRules = 0;
    // Remembered for FormClose, which compares the two states. Switching the option on and off
    // again in one session therefore causes no work.
    ActivationLiveCongestion = LiveCongestion;
}

void TPreferenceForm::FormPaint(vcl::TObject*) { ShowGeneralValues(); }

void TPreferenceForm::bCloseClick(vcl::TObject*) { Close(); }

void TPreferenceForm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    // The classes are applied before the save, so the model already has its new class indexes when
    // the rules are written.
    if (ClassesChanged) {
        RedrawNeeded = 1;
        ApplyRules();
    }
    if (RulesModified) Save();
    SavedNetClassRow = NetClassGrid->TopRow();
    SavedCompClassRow = CompClassGrid->TopRow();
    if (LiveCongestion != ActivationLiveCongestion) {
        RedrawNeeded = 1;
        // Switching the option on builds the grid, fills it and works out the score, in that
        // order, as each step uses the one before. Switching it off just asks for a redraw.
        if (LiveCongestion) {
            BuildCongestionGrid();
            FillCongestionGrid();
            UpdateCongestionScore();
        }
    }
}

// Compares addresses, so a null control, as when nothing has the focus, matches no field.
bool TPreferenceForm::IsGeneralEdit(const vcl::TObject* control) const {
    return control == Lge_clear || control == Sm_Clear || control == Nudge || control == Grid;
}

// Checks and stores one field of the general page. True also means that there was nothing to
// check. A refused text gives a message and is replaced by the value still in force.
bool TPreferenceForm::CheckGeneralEdit(vcl::TEdit* edit) {
    if (!edit->Modified) return true;
    const std::string typed = edit->Text();
    double v = 0;
    // The range is tested only after the text has been read as a number, since v has no typed
    // value before that.
    const bool number = TextToReal(typed, v) && LengthWithinLimit(v);
    // Has to be cleared before ShowGeneralValues runs below. That call then rewrites the field
    // from the stored value, which puts an accepted text into its usual form and replaces a
    // refused one.
    edit->Modified = false;
    bool accepted = false;
    if (edit == Lge_clear || edit == Sm_Clear) {
        // Zero is allowed here and means that no space is kept.
        accepted = number && v >= 0;
        if (accepted) {
            (edit == Lge_clear ? LargeCompClearance : SmallCompClearance) = StoredLength(v);
            NoteRulesChanged();
        } else {
            ShowErrorMessage(std::string(edit == Lge_clear ? "Large Component clearance error : "
                                                           : "Small Component clearance error : ") +
                             typed);
        }
    } else if (edit == Nudge) {
        // A nudge of 0 is refused because it would move nothing. A positive value below the finest
        // step is accepted and raised to that step.
        accepted = number && v > 0;
        if (accepted)
            NudgeStep = std::max(FinestStep(), StoredLength(v));
        else
            ShowErrorMessage("Nudge distance error : " + typed);
    } else if (edit == Grid) {
        accepted = number && v >= 0;
        if (accepted) {
            // A grid of 0, or one that rounds to nothing (which would
            // divide by zero), takes the finest step.
            GridStep = v == 0 ? FinestStep() : std::max(FinestStep(), StoredLength(v));
            // The new grid affects the rule check only when the grid is one of the checks, and the
            // picture only when the grid is shown.
            if (DrcCheckGrid) RecheckRules = 1;
            if (ShowGrid) RedrawNeeded = 1;
        } else {
            ShowErrorMessage("Placement grid size error : " + typed);
        }
    }
    if (accepted) RulesModified = 1;
    ShowGeneralValues();
    return accepted;
}

void TPreferenceForm::GeneralEditExit(vcl::TObject* sender) {
    auto* edit = dynamic_cast<vcl::TEdit*>(sender);
    if (!edit) return;
    // Leaving a clearance field asks for a rule check whether or not its text was changed.
    if (edit == Lge_clear || edit == Sm_Clear) RecheckRules = 1;
    CheckGeneralEdit(edit);
}

void TPreferenceForm::Plc_PrefsChange(vcl::TObject*) {
    // A list without a selection gives -1, which is stored as 0, no preference.
    PrefDirection = std::max(0, Plc_Prefs->ItemIndex());
    RecheckRules = 1;
    RulesModified = 1;
}

void TPreferenceForm::Lyr_prefsChange(vcl::TObject*) {
    PrefLayer = std::max(0, Lyr_prefs->ItemIndex());
    RecheckRules = 1;
    RulesModified = 1;
}

// Sets neither RulesModified nor RecheckRules: the option concerns the connection tree and no
// placement rule.
void TPreferenceForm::cbIncDisClick(vcl::TObject*) { IncludeSmallInTree = cbIncDis->Checked() ? 1 : 0; }

// One handler serves the four boxes and reads them all again, so it does not matter which was
// clicked. A change of the congestion box takes effect in FormClose.
void TPreferenceForm::DrcOptionClick(vcl::TObject*) {
    ReadDrcOptions();
    RecheckRules = 1;
    RulesModified = 1;
}

void TPreferenceForm::CongestionDefaultChange(vcl::TObject* sender) {
    auto* edit = dynamic_cast<vcl::TEdit*>(sender);
    // Three cases end here: a sender that is no edit field, a text set by the dialog itself, and a
    // change not made by typing.
    if (!edit || settingCongestion_ || !edit->Modified) return;
    double v = 0;
    if (TextToReal(edit->Text(), v) && v > 0) {
        const int32_t value = StoredLength(v);
        if (edit == edVia) {
            // The via size is rounded for the comparison, so that a stored fraction does not count
            // as a change when the same whole value is typed.
            if (value != Rounded(ViaSize)) {
                ViaSize = value;
                RulesChanged = 1;
            }
        } else if (DefaultRule) {
            // A reference to the chosen field lets the compare and the store below serve both
            // clearance and track width.
            int32_t& stored = edit == edClear ? DefaultRule->Clearance : DefaultRule->TrackWidth;
            if (value != stored) {
                stored = value;
                RulesChanged = 1;
            }
        }
        lTError->SetCaption(" ");
    } else {
        lTError->SetCaption("Must be a number greater than 0");
    }
    // The pitch is the sum of both values, so a width of 8 with a clearance of 7 gives 15. It is
    // worked out again whichever field was changed.
    if (DefaultRule) TrackPitch = DefaultRule->TrackWidth + DefaultRule->Clearance;
    const std::string shown =
        edit == edVia ? LengthText(ViaSize)
                      : DefaultRule ? LengthText(edit == edClear ? DefaultRule->Clearance : DefaultRule->TrackWidth)
                                    : std::string();
    // The field is rewritten from the stored value, so a refused text gives way to the old one.
    // The flag keeps this rewrite from entering the handler again.
    settingCongestion_ = true;
    if (edit->Text() != shown) edit->SetText(shown);
    settingCongestion_ = false;
    // Replacing the text can move the caret, so it is put behind the last character, where typing
    // goes on.
    edit->SetSelStart(static_cast<int>(edit->Text().size()));
    edit->Modified = false;
}

void TPreferenceForm::StepLayerCount(int32_t step) {
    // From the count shown: the dialog shows it, nothing applies it.
    int32_t n = SignalLayerCount;
    TextToInt(vNLayer->Text(), n);
    // The result stays between 2 and 123: stepping down from 2 gives 2 again, and stepping up from
    // 123 gives 123.
    PendingLayerCount = std::clamp(n + step, 2, 123);
    vNLayer->SetText(std::to_string(PendingLayerCount));
}

void TPreferenceForm::SpinLayerUpClick(vcl::TObject*) { StepLayerCount(1); }

void TPreferenceForm::SpinLayerDownClick(vcl::TObject*) { StepLayerCount(-1); }

void TPreferenceForm::GridKeyDown(vcl::TObject* sender, win::WORD& key, vcl::TShiftState) {
    if (key != win::VK_RETURN) return;
    // Enter does not move the focus, so the field has not been checked by its exit event. It is
    // checked here before the dialog closes, and the dialog closes even when the text is refused.
    if (IsGeneralEdit(sender)) GeneralEditExit(sender);
    bCloseClick(this);
}

bool TPreferenceForm::DialogKey(int vk, vcl::TShiftState shift) {
    vcl::TWinControl* focused = FocusedControl();
    // A focused button keeps Enter for itself, so that Add or Edit can be pressed from the
    // keyboard. Elsewhere a plain Enter closes the dialog, and with Shift, Ctrl or Alt it goes to
    // the base class. The cast also accepts a null focus.
    if (vk == win::VK_RETURN && shift.Empty() && !dynamic_cast<vcl::TButton*>(focused)) {
        win::WORD key = win::VK_RETURN;
        GridKeyDown(focused, key, shift);
        return true;
    }
    return TMyForm::DialogKey(vk, shift);
}

// Load calls this too, so the settings then follow the state of the boxes.
void TPreferenceForm::ReadDrcOptions() {
    LiveCongestion = rtCong_disp->Checked() ? 1 : 0;
    DrcCheckClearance = cbCheckClearance->Checked() ? 1 : 0;
    DrcCheckSideRot = cbCheckSideRot->Checked() ? 1 : 0;
    DrcCheckGrid = cbCheckGrid->Checked() ? 1 : 0;
}

// Works out again which class each net and component belongs to. The stored values are positions
// in the class lists, so this must run after each change to a list's order or length.
void TPreferenceForm::ApplyRules() {
    NoteRulesChanged();
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        net->ClassIndex = NetClassIndexOfNet(net);
        // A net without a class has a negative index and keeps its present ratsnest setting. For
        // the others the Display mark of the class decides.
        if (net->ClassIndex >= 0) net->InRatsnest = NetClassList->At<TNetClassRec>(net->ClassIndex)->Display;
    }
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList))
        if (IsPowerName(cls->Name)) cls->Power = 1;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        // Reset first, so that a component that has left its group does not keep the mark.
        c->DecouplingMember = 0;
        c->ClassIndex = CompClassIndexOf(c->Designator);
        // A component class takes precedence over a decoupling group. ClassIndex can therefore
        // refer to either list, and DecouplingMember tells which: a component found just in the
        // second group gets index 1 and the mark 1.
        if (c->ClassIndex >= 0) continue;
        c->ClassIndex = DecouplingGroupIndexOf(c->Designator);
        if (c->ClassIndex >= 0) c->DecouplingMember = 1;
    }
}

void TPreferenceForm::FillPowerClassList() {
    cbPowerNet->Items().Clear();
    cbPowerNet->Items().Add("(No Class)");
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList))
        if (IsPowerName(cls->Name)) cbPowerNet->Items().AddObject(cls->Name, cls);
    // With at least one power class the first one is selected, at index 1 behind "(No Class)".
    // With none, nothing is selected.
    cbPowerNet->SetItemIndex(cbPowerNet->Items().Count() > 1 ? 1 : -1);
}

void TPreferenceForm::bRunAutoClassClick(vcl::TObject*) {
    // The choices are stored before the window is looked for, so they are kept even when there is
    // none.
    AutoClassBusNets = cNetBusses->Checked() ? 1 : 0;
    AutoClassMemory = cMemory->Checked() ? 1 : 0;
    AutoClassDecoupling = cDecoupling->Checked() ? 1 : 0;
    AutoClassTerminators = cTerminator->Checked() ? 1 : 0;
    AutoClassPullUps = cPullup->Checked() ? 1 : 0;
    if (!AutoClassW) return;
    TAutoClassW& w = *AutoClassW;
    w.cbPowerNet->Items().Clear();
    // Just the names are copied. The record pointers stay with the dialog's own list.
    for (int i = 0; i < cbPowerNet->Items().Count(); ++i) w.cbPowerNet->Items().Add(cbPowerNet->Items().Strings(i));
    w.cbPowerNet->SetItemIndex(cbPowerNet->ItemIndex());
    // The generate step is run as if its button had been pressed, before the window is shown. What
    // was made is read from the window's counters afterwards.
    w.bGenerateClick(&w);
    w.ShowModal();
    if (w.BusClassCount > 0) SetRowCount(NetClassGrid, NetClassList, SavedNetClassRow);
    if (w.MemoryClassCount > 0 || w.PullUpMade || w.TerminatorMade)
        SetRowCount(CompClassGrid, CompClassList, SavedCompClassRow);
    if (w.DecouplingMade) SetRowCount(Decoup_Grid, DecouplingList, 0);
    if (w.AnythingMade()) {
        RulesModified = 1;
        ClassesChanged = 1;
    }
    // The flag may also come from an earlier edit in this session, so the classes are applied even
    // when this run made nothing.
    if (ClassesChanged) {
        RedrawNeeded = 1;
        ApplyRules();
    }
    if (RulesModified) Save();
}

void TPreferenceForm::Load() {
    LoadRuleFile();
    cobRouter->Items().Clear();
    for (const TRouterRec& r : RouterTable) cobRouter->Items().Add(r.Name);
    // The index and the capacity must come from the same entry. The table needs at least three
    // routers for this.
    RouterIndex = 2;
    CongCapacity = RouterTable[2].Efficiency;
    cobRouter->SetItemIndex(RouterIndex);
    // The options are read and the classes applied last, after the rule file has been loaded.
    ReadDrcOptions();
    ApplyRules();
}

void TPreferenceForm::Save() { SaveRuleFile(); }

void TPreferenceForm::ShowTecFileName() { TEC_file->SetCaption(TecFileName); }

void TPreferenceForm::LoadTecClick(vcl::TObject*) {
    OpenTecFile->Filter = "Technology file|*.TEC|All files|*.*";
    OpenTecFile->DefaultExt = "tec";
    if (!OpenTecFile->Execute()) return;
    const std::string path = OpenTecFile->FileName;
    // The open file object is kept when the same path is chosen again. For another path the old
    // object is released before the new one is made.
    if (path != TecFileName || !TecIni) {
        TecIni.reset();
        // Kept whole: a path cut short would name another file.
        TecFileName = path;
        ShowTecFileName();
        TecIni = std::make_unique<vcl::TIniFile>(TecFileName);
    }
    LoadTechnologyFile(*TecIni);
    FormActivate(this);
}

void TPreferenceForm::SaveTecClick(vcl::TObject*) {
    SaveTecFile->DefaultExt = "tec";
    SaveTecFile->FileName = ExtractFileNameStr(TecFileName);
    // Without a current file the dialog's starting folder is left as it was.
    if (!TecFileName.empty()) SaveTecFile->InitialDir = FolderOf(TecFileName);
    if (!SaveTecFile->Execute()) return;
    // Also the object of an earlier dialog's file, which TecFileName no
    // longer names.
    TecIni.reset();
    TecFileName = SaveTecFile->FileName;
    ShowTecFileName();
    TecIni = std::make_unique<vcl::TIniFile>(TecFileName);
    SaveTechnologyFile(*TecIni);
}

void CreateRulesDialogs(vcl::TComponent* owner) {
    // The class editor and the AutoClass window are created before the preferences form, whose
    // handlers open them. Those handlers test the pointers first and do nothing more when a window
    // is missing.
    DualListDlg = vcl::CreateForm<TDualListDlg>(owner);
    AutoClassW = vcl::CreateForm<TAutoClassW>(owner);
    PreferenceForm = vcl::CreateForm<TPreferenceForm>(owner);
    ReportForm = vcl::CreateForm<TReportForm>(owner);
    MemoForm = vcl::CreateForm<TMemoForm>(owner);
}

}  // namespace tarnvell
