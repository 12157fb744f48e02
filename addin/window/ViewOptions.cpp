/*
 * Lets the user choose what the board view shows, and in which colours, and keeps those choices in
 * the program INI file. LoadFromIni fills the controls and copies them to the global display
 * flags; after that a click on a control updates the globals at once, so closing has no values
 * left to apply. FormActivate clears the change flags and bCloseClick reads them, which decides
 * whether the settings are written. Box and key tables drive both loading and saving, so the two
 * use the same names.
 */
#include "addin/window/ViewOptions.h"

#include "addin/display/CongestionMap.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/model/ModelState.h"
#include "addin/framework/FormBuilding.h"
#include "platform/vcl/IniFiles.h"

#include <string>

namespace tarnvell {

// The state of the DRC box when the form was activated, against which bCloseClick compares.
uint8_t DrcDisplayAtOpen = 0;
TViewOptForm* ViewOptForm = nullptr;

namespace {

constexpr const char* ColorHint = "Double Click to change color";

constexpr int32_t CompClassDefaults[8] = {0x7FFF7F, 0xFFFF7F, 0xBFBFBF, 0x7FFF00,
                                          0x7FFFFF, 0x00FF7F, 0x00FFFF, 0x7F7FFF};
constexpr int32_t NetClassDefaults[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x007FFF,
                                         0x007F00, 0x7F0000, 0x7F00FF, 0x00FF7F};

// A check box and the INI key it is kept under.
struct TBoxKey {
    // A pointer to member, so that one static table serves the form; it is applied to an instance
    // with this->*.
    vcl::TCheckBox* TViewOptForm::*Box;
    const char* Section;
    const char* Key;
    bool Default;
};

// Cong_disp has no entry, so it is neither loaded nor saved; FormActivate sets it from
// ShowCongestionMap instead.
constexpr TBoxKey BoxKeys[] = {
    {&TViewOptForm::Top_Disp, "Layers", "Top", true},
    {&TViewOptForm::Bot_Disp, "Layers", "Bottom", true},
    {&TViewOptForm::SlkTop_disp, "Layers", "Silkscreen_Top", true},
    {&TViewOptForm::SlkBot_Disp, "Layers", "Silkscreen_Bot", true},
    {&TViewOptForm::Keep_Disp, "Layers", "Keepout", true},
    {&TViewOptForm::Rats_disp, "Layers", "Ratsnest", false},
    {&TViewOptForm::DRC_disp, "Layers", "DRC_error", true},
    {&TViewOptForm::Des_disp, "Display", "Designator", false},
    {&TViewOptForm::Class_Disp, "Display", "Classes", true},
};

struct TColorKey {
    vcl::TEdit* TViewOptForm::*Box;
    const char* Key;
    int32_t Default;
};

constexpr TColorKey CongestionKeys[] = {
    {&TViewOptForm::col_cong3, "Congested", 196},
    {&TViewOptForm::col_cong2, "Nearly_Congested", 4227327},
    {&TViewOptForm::Col_cong1, "Quite_Congested", 8454143},
    {&TViewOptForm::col_Cong0, "Fairly_Free", 12582911},
};

// Without an INI file the default holds, so the form also works before one is opened.
bool BoolValue(const char* section, const char* key, bool def) {
    // Flags read as true when not zero.
    return ProgramIni ? ProgramIni->ReadInteger(section, key, def ? 1 : 0) != 0 : def;
}

int32_t IntValue(const char* section, const std::string& key, int32_t def) {
    return ProgramIni ? ProgramIni->ReadInteger(section, key, def) : def;
}

}  // namespace

TViewOptForm::TViewOptForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetBounds(100, 100, 641, 351);
    SetUpDialog(this, "ViewOptForm", "View-Options", 633, 321);

    Notebook = AddControl<vcl::TTabbedNotebook>(this, this, "Notebook", 4, 4, 536, 313);
    vcl::TWinControl* display = Notebook->AddPage("Display Options");
    vcl::TWinControl* colours = Notebook->AddPage("Colours");

    auto group = [&](const char* name, int left, int top, int height, const char* caption) {
        return AddControl<vcl::TGroupBox>(this, display, name, left, top, 160, height, caption);
    };
    auto box = [&](vcl::TWinControl* parent, const char* name, int top, const char* caption) {
        auto* b = AddControl<vcl::TCheckBox>(this, parent, name, 12, top, 136, 17, caption);
        // The boxes share one handler, which reads them all again instead of asking which was
        // clicked.
        b->OnClick = vcl::Method(this, &TViewOptForm::Top_DispClick);
        return b;
    };
    vcl::TGroupBox* signal = group("gbSignal", 8, 8, 64, " Signal Layers ");
    Top_Disp = box(signal, "Top_Disp", 18, "Top");
    Bot_Disp = box(signal, "Bot_Disp", 40, "Bottom");
    vcl::TGroupBox* silk = group("gbSilk", 176, 8, 64, " Silkscreen ");
    SlkTop_disp = box(silk, "SlkTop_disp", 18, "Top");
    SlkBot_Disp = box(silk, "SlkBot_Disp", 40, "Bottom");
    vcl::TGroupBox* other = group("gbOther", 8, 80, 110, " Other ");
    Keep_Disp = box(other, "Keep_Disp", 18, "Keepout");
    Rats_disp = box(other, "Rats_disp", 40, "Ratsnest");
    DRC_disp = box(other, "DRC_disp", 62, "DRC errors");
    Cong_disp = box(other, "Cong_disp", 84, "Congestion");
    vcl::TGroupBox* info = group("gbInfo", 176, 80, 64, "Component Info");
    Des_disp = box(info, "Des_disp", 18, "Designator");
    Class_Disp = box(info, "Class_Disp", 40, "Show Classes");

    rgCursor = AddControl<vcl::TRadioGroup>(this, display, "rgCursor", 344, 8, 160, 64, " Cursor ");
    AddItems(rgCursor->Items(), {"Small cross ", "Large cross"});
    // Set before the handler is attached, so building the form can't run rgCursorClick; FormCreate
    // calls it later. The grid group below follows the same order.
    rgCursor->SetItemIndex(0);
    rgCursor->OnClick = vcl::Method(this, &TViewOptForm::rgCursorClick);
    rgGrid = AddControl<vcl::TRadioGroup>(this, display, "rgGrid", 344, 80, 160, 84, " Grid ");
    AddItems(rgGrid->Items(), {"No display", "Dots", "Lines"});
    rgGrid->SetItemIndex(0);
    rgGrid->OnClick = vcl::Method(this, &TViewOptForm::rgGridClick);

    auto colourBox = [&](vcl::TWinControl* parent, const std::string& name, int row, const char* caption) {
        // Rows are 26 apart: row 7, the last of a class group, starts at 20 + 7 * 26 = 202 and its
        // 21-high box ends at 223, inside the group's 236.
        const int top = 20 + row * 26;
        AddControl<vcl::TLabel>(this, parent, "", 10, top + 3, 104, 16, caption);
        auto* e = AddControl<vcl::TEdit>(this, parent, name, 116, top, 34, 21);
        e->Hint = ColorHint;
        e->ShowHint = true;
        e->OnDblClick = vcl::Method(this, &TViewOptForm::ColorChange);
        // A single click only sends the focus away; a double click opens the colour dialog.
        e->OnClick = vcl::Method(this, &TViewOptForm::col_cong3Click);
        return e;
    };
    auto* cong = AddControl<vcl::TGroupBox>(this, colours, "gbCong", 8, 8, 160, 130, " Congestion Density Map ");
    col_cong3 = colourBox(cong, "col_cong3", 0, "Congested");
    col_cong2 = colourBox(cong, "col_cong2", 1, "Nearly Congested");
    Col_cong1 = colourBox(cong, "Col_cong1", 2, "Quite Congested");
    col_Cong0 = colourBox(cong, "col_Cong0", 3, "Fairly Free");
    auto* nets = AddControl<vcl::TGroupBox>(this, colours, "gbNetClasses", 176, 8, 160, 236, "Net Classes");
    auto* refs = AddControl<vcl::TGroupBox>(this, colours, "gbRefClasses", 344, 8, 160, 236, "Component Classes");
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // Row 0 is the power class, so the bus labels lag the index by one: row 1 reads "Bus0" and
        // row 7 "Bus6".
        const std::string netLabel = i == 0 ? std::string("Power Nets") : "Bus" + std::to_string(i - 1);
        const std::string refLabel = "Memory" + n;
        clNetClass[i] = colourBox(nets, "clNetClass" + n, i, netLabel.c_str());
        clRefClass[i] = colourBox(refs, "clRefClass" + n, i, refLabel.c_str());
    }

    bClose = AddControl<vcl::TButton>(this, this, "bClose", 548, 16, 75, 25, "&Close");
    bClose->Default = true;
    bClose->Cancel = true;
    bClose->OnClick = vcl::Method(this, &TViewOptForm::bCloseClick);
    // Owned by the form, which frees it along with the other components.
    ColorDialog = new vcl::TColorDialog(this);
    ColorDialog->SetName("ColorDialog");

    for (const TColorKey& k : CongestionKeys) (this->*k.Box)->SetColor(k.Default);
    for (int i = 0; i < 8; ++i) {
        // Shows the palettes as they stand now; LoadFromIni replaces palettes and boxes together.
        clNetClass[i]->SetColor(NetClassPalette[i]);
        clRefClass[i]->SetColor(CompClassPalette[i]);
    }

    OnCreate = vcl::Method(this, &TViewOptForm::FormCreate);
    OnActivate = vcl::Method(this, &TViewOptForm::FormActivate);
    OnClose = vcl::Method(this, &TViewOptForm::FormClose);
}

TViewOptForm::~TViewOptForm() { ForgetForm(ViewOptForm, this); }

// Runs both handlers by hand to bring the cursor and grid globals in line with the chosen items.
void TViewOptForm::FormCreate(vcl::TObject*) {
    rgCursorClick(rgCursor);
    rgGridClick(rgGrid);
}

void TViewOptForm::LoadFromIni() {
    // Setting a box in code can run its click handler while later boxes still hold old values, so
    // the flags are final only after the ApplyOptions at the end.
    for (const TBoxKey& k : BoxKeys) (this->*k.Box)->SetChecked(BoolValue(k.Section, k.Key, k.Default));
    rgCursor->SetItemIndex(IntValue("Display", "Cursor", 0));
    rgGrid->SetItemIndex(IntValue("Display", "Grid", 0));
    for (const TColorKey& k : CongestionKeys) (this->*k.Box)->SetColor(IntValue("Color", k.Key, k.Default));
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // The key names are the ones in existing INI files; a changed spelling would make the
        // stored colour be passed over for the default.
        CompClassPalette[i] = IntValue("Color", "RefClasse" + n, CompClassDefaults[i]);
        NetClassPalette[i] = IntValue("Color", "NetClasse" + n, NetClassDefaults[i]);
        clRefClass[i]->SetColor(CompClassPalette[i]);
        clNetClass[i]->SetColor(NetClassPalette[i]);
    }
    // Reads the colour boxes, so it has to come after the loop that loads them.
    TakeCongestionColors();
    ApplyOptions();
}

// Rebuilds every flag from the boxes, whichever of them changed, so it can be called repeatedly
// without harm.
void TViewOptForm::ApplyOptions() {
    ShowTopLayer = Top_Disp->Checked();
    ShowBottomLayer = Bot_Disp->Checked();
    ShowTopSilk = SlkTop_disp->Checked();
    ShowBottomSilk = SlkBot_Disp->Checked();
    ShowKeepOut = Keep_Disp->Checked();
    ShowRatsnest = Rats_disp->Checked();
    ShowDrcErrors = DRC_disp->Checked();
    ShowCongestionMap = Cong_disp->Checked();
    ShowDesignators = Des_disp->Checked();
    ShowClasses = Class_Disp->Checked();
    LayerTable[TopLayer].Visible = ShowTopLayer;
    // The table is indexed by layer number, and BottomLayer has to lie within 1 to LayerCount
    // before it is used as an index.
    if (BottomLayer >= 1 && BottomLayer <= LayerCount) LayerTable[BottomLayer].Visible = ShowBottomLayer;
}

void TViewOptForm::SaveToIni() {
    if (!ProgramIni) return;
    try {
        // One try covers all the writes: the first that fails shows its message and skips the
        // rest, while the globals keep the new settings for this session.
        for (const TBoxKey& k : BoxKeys) ProgramIni->WriteInteger(k.Section, k.Key, (this->*k.Box)->Checked() ? 1 : 0);
        ProgramIni->WriteInteger("Display", "Cursor", rgCursor->ItemIndex());
        ProgramIni->WriteInteger("Display", "Grid", rgGrid->ItemIndex());
        for (const TColorKey& k : CongestionKeys) ProgramIni->WriteInteger("Color", k.Key, (this->*k.Box)->Color());
    } catch (const vcl::EIniFileException& e) {
        ShowErrorMessage(e.what());
    }
}

void TViewOptForm::Top_DispClick(vcl::TObject*) {
    ApplyOptions();
    DisplayChanged = 1;
}

void TViewOptForm::rgCursorClick(vcl::TObject*) {
    const bool large = rgCursor->ItemIndex() == 1;
    LargeCrossCursor = large ? 1 : 0;
    // With the large cross the system cursor is hidden, so that the two don't show on top of each
    // other.
    BoardCursor = large ? vcl::crNone : vcl::crCross;
    DisplayChanged = 1;
}

void TViewOptForm::rgGridClick(vcl::TObject*) {
    // Item 0 gives no grid, item 1 a grid of dots and item 2 a grid of lines. GridDots is also
    // true for item 0, but has no meaning while ShowGrid is false.
    ShowGrid = rgGrid->ItemIndex() > 0;
    GridDots = rgGrid->ItemIndex() < 2;
    DisplayChanged = 1;
}

void TViewOptForm::ColorChange(vcl::TObject* sender) {
    // The sender tells which colour box was double-clicked; anything but an edit box is ignored.
    auto* box = dynamic_cast<vcl::TEdit*>(sender);
    if (!box) return;
    ColorDialog->Color = box->Color();
    // Cancelling leaves the box, the globals and DisplayChanged as they were.
    if (!ColorDialog->Execute()) return;
    box->SetColor(ColorDialog->Color);
    TakeCongestionColors();
    DisplayChanged = 1;
}

// Moves the focus to the Close button so that no caret stays in a box that serves as a colour
// sample. The CanFocus test is needed because SetFocus raises an exception on a control that can't
// take the focus.
void TViewOptForm::col_cong3Click(vcl::TObject*) {
    if (bClose->CanFocus()) bClose->SetFocus();
}

void TViewOptForm::FormActivate(vcl::TObject*) {
    // Must come before the change flags are cleared: if this alters the box, its click handler
    // sets DisplayChanged, and the form would count as changed before the user did anything.
    Cong_disp->SetChecked(ShowCongestionMap != 0);
    DrcDisplayAtOpen = DRC_disp->Checked() ? 1 : 0;
    DisplayChanged = 0;
    DrcDisplayChanged = 0;
    closed_ = false;
}

void TViewOptForm::bCloseClick(vcl::TObject*) {
    // The close runs once a showing, whether by the button or the title bar.
    if (!closed_) {
        closed_ = true;
        // Compares end states rather than counting clicks. Switching the DRC box off and on again
        // leaves DrcDisplayChanged at 0, though DisplayChanged is 1 and the settings are saved.
        if ((DRC_disp->Checked() ? 1 : 0) != DrcDisplayAtOpen) DrcDisplayChanged = 1;
        if (DisplayChanged) SaveToIni();
    }
    // A result that is already set, such as a cancel from the title bar, is kept.
    if (Modal() && ModalResult == vcl::mrNone) ModalResult = vcl::mrOk;
}

// Closing by the button arrives here as well, after bCloseClick has already run; closed_ keeps the
// second pass from saving again.
void TViewOptForm::FormClose(vcl::TObject* sender, vcl::TCloseAction&) { bCloseClick(sender); }

// Copies all four boxes each time, so ColorChange need not know whether the changed box was one of
// them.
void TViewOptForm::TakeCongestionColors() {
    ColorCongested = col_cong3->Color();
    ColorNearlyCongested = col_cong2->Color();
    ColorQuiteCongested = Col_cong1->Color();
    ColorFairlyFree = col_Cong0->Color();
}

}  // namespace tarnvell
