/*
 * Fills two lists from the model when the dialog is activated, moves items between them, and on OK
 * copies the right-hand list and the fields into the target record. Until OK the edits live in the
 * controls, apart from the clearance, whose accepted value is DefaultClearance in display units
 * while the edit box is a view of it. The name check runs on activation and on each change of the
 * name and leaves its verdict in nameInUse_, which OK reads before it writes a class. The mode
 * decides which controls show, which model list is searched and which record fields a selector
 * stands for.
 */
#include "addin/rules/ClassEditor.h"

#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/CompChanges.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/rules/DialogParts.h"
#include "addin/rules/RuleSettings.h"

namespace tarnvell {

using dialog_parts::DropDownList;

TDualListDlg* DualListDlg = nullptr;

namespace {

// The marks of a name that OK does not take: another entry's, or one that
// the host's board file cannot hold.
const std::string InUseMark = "IN USE : ";
const std::string NotAllowedMark = "NOT ALLOWED : ";

// Equal texts are accepted so that a moved item is not dropped because its twin is already in the
// list. The caller chooses the sorting: the source list is sorted for searching, while the member
// list keeps the order of the record and of later additions, which is the order OK stores.
vcl::TListBox* MemberList(vcl::TListBox* list, bool sorted) {
    list->MultiSelect = true;
    list->Items().Duplicates = vcl::TDuplicates::dupAccept;
    list->SetSorted(sorted);
    return list;
}

// A code from a selector; a record's code that no item shows stays as it was.
void Take(int32_t& code, const vcl::TComboBox* selector) {
    // The stored code is the item's position: "Bottom Layer" is item 2 of cbLayer and is stored as
    // 2. Reordering or inserting items in a selector therefore changes the meaning of records that
    // exist already.
    if (selector->ItemIndex() >= 0) code = selector->ItemIndex();
}

}  // namespace

// Builds the controls for all four modes at once. Some pairs lie on the same spot, such as
// eClassClear and cbYesNo at 124, 8, or cbDir and cbSite at 124, 40; SetUpForMode must hide one of
// each pair before the user sees them.
TDualListDlg::TDualListDlg(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("DualListDlg");
    SetCaption("Add/Edit Component Class");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    SetClientWidth(440);
    SetClientHeight(392);

    UpperPanel = AddControl<vcl::TPanel>(this, this, "UpperPanel", 0, 0, 440, 236);
    SrcLabel = AddControl<vcl::TLabel>(this, UpperPanel, "SrcLabel", 8, 8, 150, 16, "Available components:");
    SrcList = MemberList(AddControl<vcl::TListBox>(this, UpperPanel, "SrcList", 8, 26, 170, 200), true);
    IncludeBtn = AddControl<vcl::TButton>(this, UpperPanel, "IncludeBtn", 188, 40, 40, 24, ">");
    IncAllBtn = AddControl<vcl::TButton>(this, UpperPanel, "IncAllBtn", 188, 70, 40, 24, ">>");
    ExcludeBtn = AddControl<vcl::TButton>(this, UpperPanel, "ExcludeBtn", 188, 110, 40, 24, "<");
    ExAllBtn = AddControl<vcl::TButton>(this, UpperPanel, "ExAllBtn", 188, 140, 40, 24, "<<");
    DstLabel = AddControl<vcl::TEdit>(this, UpperPanel, "DstLabel", 238, 8, 194, 21);
    Label6 = AddControl<vcl::TLabel>(this, UpperPanel, "Label6", 238, 34, 150, 16, "Class description");
    eDescr = AddControl<vcl::TEdit>(this, UpperPanel, "eDescr", 238, 50, 194, 21);
    MembersLabel = AddControl<vcl::TLabel>(this, UpperPanel, "MembersLabel", 238, 76, 100, 16, "Members");
    DstList = MemberList(AddControl<vcl::TListBox>(this, UpperPanel, "DstList", 238, 92, 194, 134), false);

    LowerPanel = AddControl<vcl::TPanel>(this, this, "LowerPanel", 0, 236, 440, 156);
    Label2 = AddControl<vcl::TLabel>(this, LowerPanel, "Label2", 8, 12, 110, 16, "Class Clearance");
    eClassClear = AddControl<vcl::TEdit>(this, LowerPanel, "eClassClear", 124, 8, 90, 21);
    // Item 0 is "Yes" and item 1 is "No", the reverse of the 1 and 0 kept in the record's Display,
    // so both loading and storing convert it.
    cbYesNo = DropDownList(AddControl<vcl::TComboBox>(this, LowerPanel, "cbYesNo", 124, 8, 90, 21), {"Yes", "No"});
    Label3 = AddControl<vcl::TLabel>(this, LowerPanel, "Label3", 230, 12, 80, 16, "Class Colour");
    eClassColor = AddControl<vcl::TPanel>(this, LowerPanel, "eClassColor", 316, 8, 60, 22);
    eClassColor->BevelOuter = vcl::bvLowered;
    eClassColor->SetColor(vcl::clFuchsia);
    Label5 = AddControl<vcl::TLabel>(this, LowerPanel, "Label5", 8, 44, 110, 16, "Pref'd Direction");
    cbDir = DropDownList(AddControl<vcl::TComboBox>(this, LowerPanel, "cbDir", 124, 40, 160, 21),
                         {"(no Preferences)", "Long edge vert. up", "Long edge vert. down", "Long edge hor. right",
                          "Long edge hor. left"});
    cbSite = DropDownList(AddControl<vcl::TComboBox>(this, LowerPanel, "cbSite", 124, 40, 160, 21),
                          {"Top of component", "Bottom of component", "Centre of component", "Below power pin"});
    Label4 = AddControl<vcl::TLabel>(this, LowerPanel, "Label4", 8, 76, 110, 16, "Placement Layer");
    cbLayer = DropDownList(AddControl<vcl::TComboBox>(this, LowerPanel, "cbLayer", 124, 72, 160, 21),
                           {"(any layer)", "Top Layer", "Bottom Layer"});
    // Starts empty because its items are nets of the current model; SetUpForMode fills it for a
    // decoupling group.
    cbNet = DropDownList(AddControl<vcl::TComboBox>(this, LowerPanel, "cbNet", 124, 72, 160, 21), {});
    ckGroup = AddControl<vcl::TCheckBox>(this, LowerPanel, "ckGroup", 300, 42, 100, 17, "Group");
    OKBtn = AddControl<vcl::TButton>(this, LowerPanel, "OKBtn", 268, 118, 75, 25, "OK");
    OKBtn->Default = true;
    OKBtn->ModalResult = vcl::mrOk;
    CancelBtn = AddControl<vcl::TButton>(this, LowerPanel, "CancelBtn", 352, 118, 75, 25, "Cancel");
    CancelBtn->Cancel = true;
    CancelBtn->ModalResult = vcl::mrCancel;
    // The form is passed as owner and frees the dialog with itself, so the destructor does not
    // delete it.
    ColorDialog = new vcl::TColorDialog(this);
    ColorDialog->SetName("ColorDialog");

    IncludeBtn->OnClick = vcl::Method(this, &TDualListDlg::IncludeBtnClick);
    ExcludeBtn->OnClick = vcl::Method(this, &TDualListDlg::ExcludeBtnClick);
    IncAllBtn->OnClick = vcl::Method(this, &TDualListDlg::IncAllBtnClick);
    ExAllBtn->OnClick = vcl::Method(this, &TDualListDlg::ExcAllBtnClick);
    // Checked on leaving the field, so a half-typed number raises no error box. The name below is
    // checked at each change instead.
    eClassClear->OnExit = vcl::Method(this, &TDualListDlg::eClassClearChange);
    DstLabel->OnChange = vcl::Method(this, &TDualListDlg::DstLabelChange);
    eClassColor->OnDblClick = vcl::Method(this, &TDualListDlg::eClassColorDblClick);
    OKBtn->OnClick = vcl::Method(this, &TDualListDlg::OKBtnClick);
    CancelBtn->OnClick = vcl::Method(this, &TDualListDlg::CancelBtnClick);
    OnActivate = vcl::Method(this, &TDualListDlg::FormActivate);
}

// The global is cleared only when it points at this instance, so destroying another instance does
// not lose the current one.
TDualListDlg::~TDualListDlg() {
    if (DualListDlg == this) DualListDlg = nullptr;
}

std::string TDualListDlg::ComponentItem(const TCompRec* comp) {
    return comp->Designator + " (" + comp->FootprintName + ")";
}

// Prefers the component attached to the item, which gives the right designator even if it contains
// a blank. Otherwise the text is cut: "R1 (R0805)" gives "R1", and a text without a blank is taken
// whole, since find then returns npos.
std::string TDualListDlg::DesignatorOfItem(const vcl::TListBox* list, int index) const {
    if (const auto* comp = list->Items().ObjectAt<TCompRec>(index)) return comp->Designator;
    const std::string& text = list->Items().Strings(index);
    return text.substr(0, text.find(' '));
}

void TDualListDlg::ShowClearance() { eClassClear->SetText(FormatReal(DisplayDecimals, DefaultClearance)); }

// Offers the components that are still free. With smallOnly, those whose footprint has SizeClass 1
// are left out; a component without a footprint is still offered.
void TDualListDlg::AddComponentItems(bool smallOnly) {
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (smallOnly && c->Footprint && c->Footprint->SizeClass == 1) continue;
        // A component in a class or a decoupling group is not offered, which keeps this dialog
        // from putting it in a second one. It also keeps the members of the entry being edited out
        // of the left list.
        if (FindCompClassOfComp(c->Designator) || DecouplingGroupIndexOf(c->Designator) >= 0) continue;
        SrcList->Items().AddObject(ComponentItem(c), c);
    }
}

// Expects both lists to be empty, as it only appends to them. It first shows and labels the
// controls for the mode, then loads the lists and the target's values.
void TDualListDlg::SetUpForMode() {
    // A footprint rule is edited when a target footprint is given; the other modes go by
    // EditIndex, where a negative value means a new entry.
    const bool editing = Mode == ModeFootprint ? TargetFootprint != nullptr : EditIndex >= 0;
    const bool footprint = Mode == ModeFootprint, net = Mode == ModeNetClass, comp = Mode == ModeCompClass,
               decoup = Mode == ModeDecoupling;
    static const char* const captions[] = {"Add/Edit Footprint Rule", "Add/Edit Net Class", "Add/Edit Component Class",
                                           "Add/Edit Decoupling Capacitor Class"};
    // Modes count from 1 and the array from 0, so mode 4 reads captions[3]. A mode outside 1 to 4
    // gets the component class caption instead of reading past the array.
    SetCaption(captions[(Mode >= 1 && Mode <= 4 ? Mode : ModeCompClass) - 1]);
    SrcLabel->SetCaption(net ? "Available nets:" : "Available components:");

    DstLabel->SetVisible(!footprint);
    eClassClear->SetVisible(!net);
    cbYesNo->SetVisible(net);
    Label3->SetVisible(!footprint);
    eClassColor->SetVisible(!footprint);
    Label5->SetVisible(!net);
    cbDir->SetVisible(footprint || comp);
    cbSite->SetVisible(decoup);
    Label4->SetVisible(!net);
    cbLayer->SetVisible(footprint || comp);
    cbNet->SetVisible(decoup);
    ckGroup->SetVisible(comp);
    if (footprint) {
        Label2->SetCaption("Clearance");
        Label5->SetCaption("Pref'd Direction");
        Label4->SetCaption("Placement Layer");
        Label6->SetCaption("Description");
    } else if (net) {
        Label2->SetCaption("Display Class");
        Label6->SetCaption("Class description");
    } else if (comp) {
        Label2->SetCaption("Class Clearance");
        Label5->SetCaption("Pref'd Direction");
        Label4->SetCaption("Placement Layer");
        Label6->SetCaption("Class description");
    } else {
        Label2->SetCaption(" Clearance");
        Label5->SetCaption("Place site");
        Label4->SetCaption("Power net");
    }

    if (footprint) {
        // A negative RuleClear marks a footprint without a rule, so a new rule is offered just
        // those. When editing, the right list starts with the target alone and the left list stays
        // empty.
        if (!editing) {
            for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList))
                if (fp->RuleClear < 0) SrcList->Items().Add(fp->Name);
        } else {
            DstList->Items().Add(TargetFootprint->Name);
            DefaultClearance = LengthInDisplayUnit(TargetFootprint->RuleClear);
            cbDir->SetItemIndex(TargetFootprint->RuleDirection);
            cbLayer->SetItemIndex(TargetFootprint->RuleLayer);
            eDescr->SetText(TargetFootprint->RuleDescription);
        }
    } else if (net) {
        for (TNetRec* n : Items<TNetRec>(NetList))
            if (!FindNetClassOfNet(n)) SrcList->Items().AddObject(n->Name, n);
        // A new net class takes nothing from its record here, so the name and colour already in
        // the controls stand.
        if (editing && TargetNetClass) {
            for (int i = 0; i < TargetNetClass->Members.Count(); ++i)
                DstList->Items().Add(TargetNetClass->Members.Strings(i));
            DstLabel->SetText(TargetNetClass->Name);
            cbYesNo->SetItemIndex(TargetNetClass->Display ? 0 : 1);
            eClassColor->SetColor(TargetNetClass->Color);
            eDescr->SetText(TargetNetClass->Description);
        }
    } else {
        AddComponentItems(decoup);
        TCompClassRec* cls = TargetCompClass;
        // A new component class still shows the values of the record given, so the caller can
        // preset them; its members are loaded only when editing. A new decoupling group takes
        // nothing from the record.
        if (cls && (comp || editing)) {
            // Members are stored as designators and looked up again here. One that matches no
            // component gets no item, and OK then does not write it back.
            if (editing)
                for (int i = 0; i < cls->Members.Count(); ++i)
                    if (TCompRec* c = tarnvell::FindComponent(cls->Members.Strings(i)))
                        DstList->Items().AddObject(ComponentItem(c), c);
            DstLabel->SetText(cls->Name);
            eClassColor->SetColor(cls->Color);
            eDescr->SetText(cls->Description);
            DefaultClearance = LengthInDisplayUnit(cls->Clear);
            if (comp) {
                cbDir->SetItemIndex(cls->Direction);
                cbLayer->SetItemIndex(cls->Layer);
                ckGroup->SetChecked(cls->Group != 0);
            } else {
                // In a decoupling group, Direction holds the place site, not an orientation: 0 is
                // "Top of component" and 3 is "Below power pin". OKBtnClick stores it the same
                // way.
                cbSite->SetItemIndex(cls->Direction);
            }
        }
        // The choices are the members of the net classes whose name IsPowerName accepts.
        if (decoup) {
            cbNet->Items().Clear();
            for (TNetClassRec* pc : Items<TNetClassRec>(NetClassList))
                if (IsPowerName(pc->Name))
                    for (int i = 0; i < pc->Members.Count(); ++i) cbNet->Items().Add(pc->Members.Strings(i));
            // Sorting must come before the selection, because it moves the items and an index
            // taken earlier would point at another net.
            cbNet->Items().Sort();
            cbNet->SetItemIndex(cbNet->Items().Count() > 0 ? 0 : -1);
            if (editing && cls) cbNet->SetItemIndex(cbNet->Items().IndexOf(cls->PowerNet));
        }
    }
    // Comes last because the branches above may have replaced DefaultClearance with the record's
    // value. A net class has no clearance field to show.
    if (!net) ShowClearance();
}

void TDualListDlg::FormActivate(vcl::TObject*) {
    // SetUpForMode appends, so without clearing, a second activation would show the items twice.
    SrcList->Clear();
    DstList->Clear();
    SetUpForMode();
    // The name as it stands now, the caller's or the record's, against the
    // list as it stands now; a name already marked stays marked.
    if (Mode != ModeFootprint) {
        const std::string name = DstLabel->Text();
        if (name.rfind(InUseMark, 0) == 0 || name.rfind(NotAllowedMark, 0) == 0)
            nameInUse_ = true;
        else
            DstLabelChange(DstLabel);
    }
    SetButtons();
}

void TDualListDlg::SetButtons() {
    const bool left = SrcList->Items().Count() > 0, right = DstList->Items().Count() > 0;
    IncludeBtn->SetEnabled(left);
    IncAllBtn->SetEnabled(left);
    ExcludeBtn->SetEnabled(right);
    ExAllBtn->SetEnabled(right);
}

int TDualListDlg::GetFirstSelection(const vcl::TListBox* list) {
    for (int i = 0; i < list->Items().Count(); ++i)
        if (list->Selected(i)) return i;
    return -1;
}

void TDualListDlg::MoveSelected(vcl::TListBox* from, vcl::TListBox* to) {
    // Runs from the end because a deletion shifts the items after it. With rows 1 and 3 selected,
    // row 3 goes first and row 1 keeps its index; the unsorted member list receives them in that
    // order.
    for (int i = from->Items().Count() - 1; i >= 0; --i) {
        if (!from->Selected(i)) continue;
        to->Items().AddObject(from->Items().Strings(i), from->Items().Objects(i));
        from->Items().Delete(i);
    }
    from->Invalidate();
    to->Invalidate();
}

// Copies everything before clearing, so no index shifts during the loop and the order is kept. The
// attached objects go along, as DesignatorOfItem relies on them.
void TDualListDlg::MoveAll(vcl::TListBox* from, vcl::TListBox* to) {
    for (int i = 0; i < from->Items().Count(); ++i)
        to->Items().AddObject(from->Items().Strings(i), from->Items().Objects(i));
    from->Clear();
    to->Invalidate();
}

void TDualListDlg::SetItem(vcl::TListBox* list, int index) {
    if (list->Showing() && list->CanFocus()) list->SetFocus();
    const int count = list->Items().Count();
    // The lists allow several selections, so the old ones must be dropped one by one. For the same
    // reason setting ItemIndex below is not enough and the row is also selected explicitly.
    for (int i = 0; i < count; ++i) list->SetSelected(i, false);
    if (count > 0) {
        if (index < 0) index = 0;
        // After the last of five rows has moved, index 4 meets a count of 4 and becomes 3, so the
        // new last row is selected.
        if (index >= count) index = count - 1;
        list->SetItemIndex(index);
        list->SetSelected(index, true);
    }
    SetButtons();
}

void TDualListDlg::IncludeBtnClick(vcl::TObject*) {
    // Taken before the move, since the selected rows are gone afterwards. The row that slides into
    // this position is selected next, so repeated clicks walk down the list; with nothing
    // selected, -1 leads to row 0.
    const int first = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, first);
}

void TDualListDlg::ExcludeBtnClick(vcl::TObject*) {
    const int first = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, first);
}

void TDualListDlg::IncAllBtnClick(vcl::TObject*) {
    MoveAll(SrcList, DstList);
    SetItem(SrcList, 0);
}

void TDualListDlg::ExcAllBtnClick(vcl::TObject*) {
    MoveAll(DstList, SrcList);
    SetItem(DstList, 0);
}

void TDualListDlg::eClassClearChange(vcl::TObject*) {
    // An untouched field is not read back, since its text is rounded to DisplayDecimals: with two
    // decimals, 0.12345 shows as 0.12 and would otherwise replace the exact value.
    if (!eClassClear->Modified) return;
    const std::string typed = eClassClear->Text();
    double v = 0;
    if (TextToReal(typed, v) && v >= 0)
        DefaultClearance = v;
    else
        ShowErrorMessage("Class clearance error : " + typed);
    // Runs after both outcomes: an accepted number is shown in the standard format, a refused one
    // gives way to the last good value. With 8 in force, typing -1 brings the error box and then 8
    // again; 0 is accepted.
    ShowClearance();
}

void TDualListDlg::DstLabelChange(vcl::TObject*) {
    // Setting the marked text below fires this handler again. Without the guard, the text with its
    // mark would be checked as a new name, match no entry and could clear nameInUse_.
    if (markingName_ || Mode == ModeFootprint) return;
    const std::string name = DstLabel->Text();
    int32_t found = -1;
    if (Mode == ModeNetClass) {
        int32_t i = 0;
        for (TNetClassRec* n : Items<TNetClassRec>(NetClassList)) {
            // The entry at EditIndex is skipped so that a class may keep its own name; for a new
            // entry, -1 skips none. CompareText ignores case, so "power" collides with "POWER".
            if (i != EditIndex && vcl::CompareText(n->Name, name) == 0) found = i;
            ++i;
        }
    } else {
        const vcl::TList* list = Mode == ModeDecoupling ? DecouplingList : CompClassList;
        int32_t i = 0;
        for (TCompClassRec* c : Items<TCompClassRec>(list)) {
            if (i != EditIndex && vcl::CompareText(c->Name, name) == 0) found = i;
            ++i;
        }
    }
    // A class that reaches the host needs a name its board file can hold.
    const bool refused = found < 0 && Mode != ModeDecoupling && !HostCanHoldClassName(name);
    // One flag covers both reasons for refusal, and OKBtnClick does not tell them apart; only the
    // mark shown differs. A duplicate takes precedence, as refused needs found to be negative.
    nameInUse_ = found >= 0 || refused;
    if (!nameInUse_) {
        DstLabel->SetColor(vcl::clMenu);
        return;
    }
    DstLabel->SetColor(vcl::clRed);
    // The mark is the dialog's own change: it must not check itself.
    markingName_ = true;
    DstLabel->SetText((refused ? NotAllowedMark : InUseMark) + name);
    markingName_ = false;
    if (DstLabel->Showing() && DstLabel->CanFocus()) DstLabel->SetFocus();
}

void TDualListDlg::eClassColorDblClick(vcl::TObject*) {
    // The panel's own colour is the working value until OK stores it. Starting the colour dialog
    // from it shows the current choice, and cancelling that dialog leaves the panel unchanged.
    ColorDialog->Color = eClassColor->Color();
    if (ColorDialog->Execute()) eClassColor->SetColor(ColorDialog->Color);
}

void TDualListDlg::OKBtnClick(vcl::TObject*) {
    NoteRulesChanged();
    // Enter in the clearance reaches OK without leaving the field.
    if (eClassClear->Visible() && eClassClear->Modified) eClassClearChange(eClassClear);
    // Converted only after the pending check above, which may still change DefaultClearance. The
    // record keeps stored units, the dialog display units.
    const int32_t clear = StoredLength(DefaultClearance);
    if (Mode == ModeFootprint) {
        // Reset so that the caller can see the result: it ends as the last footprint in the list
        // that was found, or null when there was none. All footprints found get the same rule.
        TargetFootprint = nullptr;
        for (int i = 0; i < DstList->Items().Count(); ++i) {
            TFootprintRec* fp = FindFootprint(DstList->Items().Strings(i));
            if (!fp) continue;
            TargetFootprint = fp;
            fp->RuleClear = clear;
            Take(fp->RuleLayer, cbLayer);
            Take(fp->RuleDirection, cbDir);
            fp->RuleDescription = ShortText(eDescr->Text());
        }
        return;
    }
    if (nameInUse_) {
        // The OK button has already set mrOk on the form when its click handler runs, so this
        // assignment replaces it and the caller sees a cancelled dialog.
        ModalResult = vcl::mrCancel;
        return;
    }
    if (Mode == ModeNetClass) {
        TNetClassRec* cls = TargetNetClass;
        if (!cls) return;
        cls->Name = ShortText(DstLabel->Text());
        cls->Description = ShortText(eDescr->Text());
        cls->Color = eClassColor->Color();
        // With no item selected, Display keeps its value, the same rule that Take applies to the
        // other selectors.
        if (cbYesNo->ItemIndex() >= 0) cls->Display = cbYesNo->ItemIndex() == 0 ? 1 : 0;
        // The member list is replaced as a whole, so a net moved to the left leaves the class and
        // the order on screen becomes the stored one.
        cls->Members.Clear();
        for (int i = 0; i < DstList->Items().Count(); ++i) cls->Members.Add(DstList->Items().Strings(i));
        return;
    }
    TCompClassRec* cls = TargetCompClass;
    if (!cls) return;
    cls->Name = ShortText(DstLabel->Text());
    cls->Description = ShortText(eDescr->Text());
    cls->Clear = clear;
    cls->Color = eClassColor->Color();
    if (Mode == ModeCompClass) {
        Take(cls->Layer, cbLayer);
        Take(cls->Direction, cbDir);
        cls->Group = ckGroup->Checked() ? 1 : 0;
    } else {
        // The net is stored by name, not by position, because the items are rebuilt from the net
        // classes at each activation. No selection stores an empty name.
        cls->PowerNet = cbNet->ItemIndex() >= 0 ? cbNet->Items().Strings(cbNet->ItemIndex()) : std::string();
        Take(cls->Direction, cbSite);
    }
    cls->Members.Clear();
    // Stores the bare designator, not the item text with its footprint, because FindComponent gets
    // these strings as designators when the class is edited again.
    for (int i = 0; i < DstList->Items().Count(); ++i) cls->Members.Add(DesignatorOfItem(DstList, i));
}

void TDualListDlg::CancelBtnClick(vcl::TObject*) { ModalResult = vcl::mrCancel; }

}  // namespace tarnvell
