// The class and footprint-rule editor: one dialog for four editors, chosen
// by Mode: footprint rules (1), net classes (2), component classes (3) and
// decoupling groups (4). Available items on the left, members on the right,
// the fields of the rule or class below; OK writes them back into the
// record the caller gave.
//
// Contract:
// - The caller sets the working fields (Mode and EditIndex first, since the
//   name check reads them) and shows the dialog; OK ends it with 1, Cancel
//   with 2. While the name field is marked "IN USE : ", OK writes nothing
//   and ends it with 2, as Cancel does, so that no second entry of one name
//   is ever made.
// - A clearance typed and not yet checked is checked when OK is pressed, as
//   on leaving its field; a refused one keeps the clearance before it.
// - A component item's designator is its component's (items carry it); an
//   item without one reads as the text before its first blank.
#pragma once

#include "addin/framework/ServerForms.h"
#include "addin/model/Records.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TDualListDlg : public TMyForm {
public:
    explicit TDualListDlg(vcl::TComponent* owner);
    ~TDualListDlg() override;
    std::string ClassName() const override { return "TDualListDlg"; }

    enum : int32_t { ModeFootprint = 1, ModeNetClass = 2, ModeCompClass = 3, ModeDecoupling = 4 };

    int32_t Mode = ModeCompClass;
    double DefaultClearance = 0;  // display unit
    int32_t EditIndex = -1;
    TNetClassRec* TargetNetClass = nullptr;
    TCompClassRec* TargetCompClass = nullptr;
    TFootprintRec* TargetFootprint = nullptr;

    vcl::TPanel* UpperPanel;
    vcl::TLabel* SrcLabel;
    vcl::TListBox* SrcList;
    vcl::TButton* IncludeBtn;
    vcl::TButton* IncAllBtn;
    vcl::TButton* ExcludeBtn;
    vcl::TButton* ExAllBtn;
    vcl::TEdit* DstLabel;
    vcl::TLabel* Label6;
    vcl::TEdit* eDescr;
    vcl::TLabel* MembersLabel;
    vcl::TListBox* DstList;
    vcl::TPanel* LowerPanel;
    vcl::TLabel* Label2;
    vcl::TEdit* eClassClear;
    vcl::TComboBox* cbYesNo;
    vcl::TLabel* Label3;
    vcl::TPanel* eClassColor;
    vcl::TLabel* Label5;
    vcl::TComboBox* cbDir;
    vcl::TComboBox* cbSite;
    vcl::TLabel* Label4;
    vcl::TComboBox* cbLayer;
    vcl::TComboBox* cbNet;
    vcl::TCheckBox* ckGroup;
    vcl::TButton* OKBtn;
    vcl::TButton* CancelBtn;
    vcl::TColorDialog* ColorDialog;

    void FormActivate(vcl::TObject* sender);
    void SetButtons();
    void IncludeBtnClick(vcl::TObject* sender);
    void ExcludeBtnClick(vcl::TObject* sender);
    void IncAllBtnClick(vcl::TObject* sender);
    void ExcAllBtnClick(vcl::TObject* sender);
    // Focuses the list and selects the item (-1 is 0, past the end is the
    // last); an empty list selects nothing.
    void SetItem(vcl::TListBox* list, int index);
    void eClassClearChange(vcl::TObject* sender);
    void DstLabelChange(vcl::TObject* sender);
    void eClassColorDblClick(vcl::TObject* sender);
    void OKBtnClick(vcl::TObject* sender);
    void CancelBtnClick(vcl::TObject* sender);

    // The item of a component in the lists: "R1 (R0805)".
    static std::string ComponentItem(const TCompRec* comp);
    std::string DesignatorOfItem(const vcl::TListBox* list, int index) const;
    // The name is marked (in use, or not allowed on the host): OK takes nothing.
    bool NameInUse() const { return nameInUse_; }

private:
    void SetUpForMode();
    void ShowClearance();
    void AddComponentItems(bool smallOnly);
    static int GetFirstSelection(const vcl::TListBox* list);
    static void MoveSelected(vcl::TListBox* from, vcl::TListBox* to);
    static void MoveAll(vcl::TListBox* from, vcl::TListBox* to);
    bool nameInUse_ = false;
    bool markingName_ = false;
};

extern TDualListDlg* DualListDlg;

}  // namespace tarnvell
