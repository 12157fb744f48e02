// The show/hide dialog of the ratsnest: which nets take part in it, by net,
// by net class or by component, and whether it is shown at all. It edits
// the model's flags directly: a net's InRatsnest, a net class's Display, a
// component's RatsnestVisible.
//
// Contract:
// - The rows are rebuilt only when the page changes, so a dialog shown
//   again on the same page keeps its rows and shows the current flags.
// - The bulk operations leave power-named nets and classes alone.
#pragma once

#include "addin/framework/ServerForms.h"
#include "addin/model/Records.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TabNotBk.h"

#include <cstdint>

namespace tarnvell {

// Gives the nets on the component's pins its RatsnestVisible (plane nets
// keep theirs) and shows their classes; power-named nets are left alone.
// Uses the nets' TreeBuilt as the visited mark.
void SetComponentNetsVisible(TCompRec* comp);
// Every member of the class that names a net takes the class's Display.
void SetClassNetsVisible(TNetClassRec* netClass);
bool ClassNetsAllVisible(const TNetClassRec* netClass);
bool ComponentNetsAllVisible(const TCompRec* comp);
// Kind 0 a green tick, 1 a red cross, 2 a yellow bar, in the cell's corner.
void DrawVisibilityMark(vcl::TCanvas& canvas, const vcl::TRect& rect, int kind);

class TShow_Hide : public TMyForm {
public:
    explicit TShow_Hide(vcl::TComponent* owner);
    ~TShow_Hide() override;
    std::string ClassName() const override { return "TShow_Hide"; }

    enum : int { PageNets = 0, PageNetClasses = 1, PageComponents = 2 };

    vcl::TTabbedNotebook* rgType;
    vcl::THeader* Header;
    vcl::TDrawGrid* DrawGrid;
    vcl::TCheckBox* Rats_disp;
    vcl::TButton* bSelAll;
    vcl::TButton* bApply;
    vcl::TButton* bClose;

    int32_t CurrentPage = -1;
    uint8_t BulkValue = 0;
    vcl::TStringList Rows;  // a name and its net, class or component

    void FormCreate(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void HeaderSized(vcl::TObject* sender, int section, int width);
    void DrawGridDrawCell(vcl::TObject* sender, int col, int row, vcl::TRect rect, vcl::TGridDrawState state);
    void DrawGridDblClick(vcl::TObject* sender);
    void ToggleRow();
    void bSelAllClick(vcl::TObject* sender);
    void bApplyClick(vcl::TObject* sender);
    void bCloseClick(vcl::TObject* sender);

private:
    void FillRows();
};

extern TShow_Hide* Show_Hide;

}  // namespace tarnvell
