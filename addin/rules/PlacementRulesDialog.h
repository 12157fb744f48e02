// The placement rules dialog "Placement-Preferences": the general
// preferences, the component classes, footprint rules, decoupling groups
// and net classes (ClassPages.cpp), the rule-check options and the defaults
// of the congestion analysis, and the start of the automatic
// classification. It also loads and saves the rule and technology files.
//
// Contract:
// - One for each placement window, made hidden; shown modally. Changes take
//   effect in the model at once; closing applies the rules when classes
//   changed, saves the rule file when a stored value changed, and restarts
//   the live congestion grid when that was turned on.
// - Marks read by the window after the dialog closed: RulesModified (the
//   window clears it), RecheckRules and RedrawNeeded (cleared at each
//   activation), ClassesChanged (once set, it stays set).
// - A general length is checked when its field is left or Enter is pressed
//   in it, and only when it was typed since it was last set; a refused text
//   is answered with a box naming the field and the text, and the field
//   shows the stored value again. A grid that would be stored below one
//   internal unit is stored as one.
// - The congestion defaults are checked while they are typed: a number
//   above 0 is stored, anything else shows "Must be a number greater than 0"
//   in lTError; the field then shows the stored value, caret at its end.
// - Enter anywhere closes the dialog, after the check of the general length
//   that has the focus.
#pragma once

#include "addin/framework/ServerForms.h"
#include "addin/model/Records.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TabNotBk.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TPreferenceForm : public TMyForm {
public:
    explicit TPreferenceForm(vcl::TComponent* owner);
    ~TPreferenceForm() override;
    std::string ClassName() const override { return "TPreferenceForm"; }

    vcl::TTabbedNotebook* tabPlaceRule;
    vcl::TButton* bClose;
    vcl::TOpenDialog* OpenTecFile;
    vcl::TSaveDialog* SaveTecFile;
    vcl::TColorDialog* ColorDialog;

    // "General Preferences"
    vcl::TEdit* Lge_clear;
    vcl::TEdit* Sm_Clear;
    vcl::TComboBox* Plc_Prefs;
    vcl::TComboBox* Lyr_prefs;
    vcl::TEdit* Nudge;
    vcl::TEdit* Grid;
    vcl::TLabel* TEC_file;
    // "Component Classes"
    vcl::THeader* ClassHeader;
    vcl::TDrawGrid* CompClassGrid;
    vcl::TButton* bAddCompClass;
    vcl::TButton* bRemoveCompClass;
    vcl::TButton* EditCompClass;
    // "Footprint Clearances"
    vcl::THeader* Header;
    vcl::TStringGrid* FootprintGrid;
    vcl::TButton* bAddFootprint;
    vcl::TButton* EditFootprint;
    vcl::TButton* bRemoveFootprint;
    vcl::TButton* bSaveTec;
    vcl::TButton* bLoadTec;
    vcl::TPaintBox* FP_Viewer;
    // "Decoupling Caps"
    vcl::THeader* DecoupHeader;
    vcl::TDrawGrid* Decoup_Grid;
    vcl::TButton* AddDecoup;
    vcl::TButton* RemoveDecoup;
    vcl::TButton* EditDecoup;
    // "Net Classes"
    vcl::THeader* NetHeader;
    vcl::TDrawGrid* NetClassGrid;
    vcl::TButton* AddNetClass;
    vcl::TButton* RemoveNetClass;
    vcl::TButton* EditNetClass;
    // "Options"
    vcl::TCheckBox* cbIncDis;
    vcl::TCheckBox* cbCheckClearance;
    vcl::TCheckBox* cbCheckSideRot;
    vcl::TCheckBox* cbCheckGrid;
    vcl::TCheckBox* rtCong_disp;
    vcl::TComboBox* cobRouter;
    vcl::TEdit* vNLayer;
    vcl::TSpinButton* SpinLayer;
    vcl::TEdit* edClear;
    vcl::TEdit* edWidth;
    vcl::TEdit* edVia;
    vcl::TLabel* lTError;
    vcl::TCheckBox* cNetBusses;
    vcl::TCheckBox* cMemory;
    vcl::TCheckBox* cPullup;
    vcl::TCheckBox* cTerminator;
    vcl::TCheckBox* cDecoupling;
    vcl::TLabel* lPowerNet;
    vcl::TComboBox* cbPowerNet;
    vcl::TButton* bRunAutoClass;

    uint8_t RulesModified = 0;
    uint8_t RecheckRules = 0;
    uint8_t RedrawNeeded = 0;
    uint8_t ClassesChanged = 0;
    int32_t SavedNetClassRow = 0;
    int32_t SavedCompClassRow = 0;
    int32_t DialogDecimals = 3;
    uint8_t ActivationLiveCongestion = 0;
    vcl::TRect FootprintViewerRect;

    void FormCreate(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void FormPaint(vcl::TObject* sender);
    void bCloseClick(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void GridKeyDown(vcl::TObject* sender, win::WORD& key, vcl::TShiftState shift);
    void ReadPreferences();
    void ReadDrcOptions();
    void ApplyRules();
    void FillPowerClassList();
    void bRunAutoClassClick(vcl::TObject* sender);
    // The rule file (document start) and its save.
    void Load();
    void Save();
    void LoadTecClick(vcl::TObject* sender);
    void SaveTecClick(vcl::TObject* sender);

    // General page and options page.
    void GeneralEditExit(vcl::TObject* sender);
    void Plc_PrefsChange(vcl::TObject* sender);
    void Lyr_prefsChange(vcl::TObject* sender);
    void cbIncDisClick(vcl::TObject* sender);
    void DrcOptionClick(vcl::TObject* sender);
    void CongestionDefaultChange(vcl::TObject* sender);
    void SpinLayerUpClick(vcl::TObject* sender);
    void SpinLayerDownClick(vcl::TObject* sender);

    // Class pages (ClassPages.cpp).
    void ClassHeaderSized(vcl::TObject* sender, int section, int width);
    void HeaderSized(vcl::TObject* sender, int section, int width);
    void DecoupHeaderSized(vcl::TObject* sender, int section, int width);
    void NetHeaderSized(vcl::TObject* sender, int section, int width);
    void CompClassGridDrawCell(vcl::TObject* sender, int col, int row, vcl::TRect rect, vcl::TGridDrawState state);
    void Decoup_GridDrawCell(vcl::TObject* sender, int col, int row, vcl::TRect rect, vcl::TGridDrawState state);
    void NetClassGridDrawCell(vcl::TObject* sender, int col, int row, vcl::TRect rect, vcl::TGridDrawState state);
    void FillFootprintGrid();
    void bAddCompClassClick(vcl::TObject* sender);
    void EditCompClassClick(vcl::TObject* sender);
    void bRemoveCompClassClick(vcl::TObject* sender);
    void AddDecoupClick(vcl::TObject* sender);
    void EditDecoupClick(vcl::TObject* sender);
    void RemoveDecoupClick(vcl::TObject* sender);
    void AddNetClassClick(vcl::TObject* sender);
    void EditNetClassClick(vcl::TObject* sender);
    void RemoveNetClassClick(vcl::TObject* sender);
    void bAddFootprintClick(vcl::TObject* sender);
    void EditFootprintClick(vcl::TObject* sender);
    void bRemoveFootprintClick(vcl::TObject* sender);
    void FootprintGridClick(vcl::TObject* sender);
    void FP_ViewerPaint(vcl::TObject* sender);

    // Enter closes the dialog after checking the general length that has
    // the focus; a focused button keeps its own Enter.
    bool DialogKey(int vk, vcl::TShiftState shift) override;

    // A length as the dialog shows it.
    std::string LengthText(double length) const;

private:
    void BuildGeneralPage(vcl::TWinControl* page);
    void BuildClassPages();
    void BuildOptionsPage(vcl::TWinControl* page);
    void ShowGeneralValues();
    // Checks a general field typed since it was set; false when refused.
    bool CheckGeneralEdit(vcl::TEdit* edit);
    bool IsGeneralEdit(const vcl::TObject* control) const;
    void SetRowCount(vcl::TDrawGrid* grid, const vcl::TList* list, int32_t topRow);
    void ShowCongestionDefaults();
    void StepLayerCount(int32_t step);
    // The class editor, set up by the caller; true when it ended with OK.
    bool RunClassEditor();
    void ClassesEdited(bool recheck);
    // The entry of the grid's selected row edited, or taken out of its list;
    // false when the row has no entry (or the editor was cancelled).
    bool EditClassRow(vcl::TDrawGrid* grid, const vcl::TList* list, int32_t mode);
    bool RemoveClassRow(vcl::TDrawGrid* grid, vcl::TList* list);
    // The editor on a new record: on OK it joins the list and the grid grows,
    // otherwise it is released.
    template <class T>
    bool AppendOnOk(T* record, vcl::TList* list, vcl::TDrawGrid* grid);
    void ShowTecFileName();
    void DrawClassCell(vcl::TDrawGrid* grid, int col, vcl::TRect rect, vcl::TGridDrawState state,
                       const std::string& text, const int32_t* fill);
    bool settingCongestion_ = false;
};

extern TPreferenceForm* PreferenceForm;

// Makes the rules dialog, the class editor, the automatic-classification
// dialog and the report forms, owned by the window, and sets their globals.
void CreateRulesDialogs(vcl::TComponent* owner);

}  // namespace tarnvell
