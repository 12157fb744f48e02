// The view options dialog: which layers and overlays the board shows, the
// cursor and grid style and the colours of the congestion map, kept in the
// program INI file (ProgramIni).
//
// Contract:
// - Every change of a box or a radio group applies at once to the display
//   flags (and the visible flags of LayerTable rows 1 and BottomLayer); the
//   congestion colours go to the map's colours as their boxes change.
// - Sections "Layers", "Display" and the four congestion keys of "Color"
//   are written when the dialog closes after a change, never otherwise; the
//   class palettes are read and never written, and a palette box changed
//   in the dialog changes only the box.
// - Without ProgramIni everything reads as its default and nothing is
//   written. A failed write is reported in an error box.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TabNotBk.h"

#include <cstdint>

namespace tarnvell {

// The state of "DRC errors" when the dialog was last activated.
extern uint8_t DrcDisplayAtOpen;

class TViewOptForm : public TMyForm {
public:
    explicit TViewOptForm(vcl::TComponent* owner);
    ~TViewOptForm() override;
    std::string ClassName() const override { return "TViewOptForm"; }

    vcl::TTabbedNotebook* Notebook;
    vcl::TCheckBox* Top_Disp;
    vcl::TCheckBox* Bot_Disp;
    vcl::TCheckBox* SlkTop_disp;
    vcl::TCheckBox* SlkBot_Disp;
    vcl::TCheckBox* Keep_Disp;
    vcl::TCheckBox* Rats_disp;
    vcl::TCheckBox* DRC_disp;
    vcl::TCheckBox* Cong_disp;
    vcl::TCheckBox* Des_disp;
    vcl::TCheckBox* Class_Disp;
    vcl::TRadioGroup* rgCursor;
    vcl::TRadioGroup* rgGrid;
    // Edits used only for their colour.
    vcl::TEdit* col_cong3;
    vcl::TEdit* col_cong2;
    vcl::TEdit* Col_cong1;
    vcl::TEdit* col_Cong0;
    vcl::TEdit* clNetClass[8];
    vcl::TEdit* clRefClass[8];
    vcl::TButton* bClose;
    vcl::TColorDialog* ColorDialog;

    uint8_t DisplayChanged = 0;
    uint8_t DrcDisplayChanged = 0;

    void FormCreate(vcl::TObject* sender);
    void LoadFromIni();
    void ApplyOptions();
    void SaveToIni();
    void Top_DispClick(vcl::TObject* sender);
    void rgCursorClick(vcl::TObject* sender);
    void rgGridClick(vcl::TObject* sender);
    // The double click of a colour box: the colour dialog on its colour.
    void ColorChange(vcl::TObject* sender);
    // The single click of a colour box: the focus goes to "Close".
    void col_cong3Click(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void bCloseClick(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

private:
    // The map's colours from the four congestion boxes.
    void TakeCongestionColors();
    bool closed_ = false;  // the close of this showing has run
};

extern TViewOptForm* ViewOptForm;

}  // namespace tarnvell
