// The Tune dialog: the autorouter whose efficiency the congestion analysis
// assumes, the number of signal layers, and the default clearance, track
// width and via size.
//
// Contract:
// - The document window makes one (CreateTuneDialog), owned by it, fills
//   cobRouter with the router names, sets PendingLayerCount and applies the
//   router and layer count after the dialog closes. The three values apply
//   to the model at once.
// - A typed value is read when its edit is left or Enter is pressed in it,
//   and only when it was typed since the edit was filled. A number above 0
//   is stored in internal units; when that differs from the value,
//   RulesChanged is set. Anything else, or a value beyond 1,000,000,000
//   internal units, shows "Must be a number greater than 0" and keeps the
//   value. Either way the edit shows the value again.
// - Enter in an edit or the router box closes the dialog, after the edit's
//   value has been read.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TContrastForm : public TMyForm {
public:
    explicit TContrastForm(vcl::TComponent* owner);
    ~TContrastForm() override;
    std::string ClassName() const override { return "TContrastForm"; }

    vcl::TLabel* lRouter;
    vcl::TComboBox* cobRouter;
    vcl::TLabel* lNLayer;
    vcl::TLabel* vNLayer;
    vcl::TSpinButton* SpinLayer;
    vcl::TLabel* lUnit;
    vcl::TLabel* vUnit;
    vcl::TLabel* lClear;
    vcl::TEdit* edClear;
    vcl::TLabel* lWidth;
    vcl::TEdit* edWidth;
    vcl::TLabel* lVia;
    vcl::TEdit* edVia;
    vcl::TLabel* lTError;
    vcl::TButton* bRunCong;
    vcl::TBitBtn* bkOk;

    void FormActivate(vcl::TObject* sender);
    void SpinLayerDownClick(vcl::TObject* sender);
    void SpinLayerUpClick(vcl::TObject* sender);
    void edClearChange(vcl::TObject* sender);
    void edWidthChange(vcl::TObject* sender);
    void edViaChange(vcl::TObject* sender);
    void edClearKeyDown(vcl::TObject* sender, win::WORD& key, vcl::TShiftState shift);
    void bRunCongClick(vcl::TObject* sender);

private:
    // The typed value in internal units, or false after the error text.
    bool TypedValue(vcl::TEdit* edit, double current, int64_t& value);
    void ShowValue(vcl::TEdit* edit, double value);
    // A clearance or track width; TrackPitch follows.
    void TakeRuleValue(vcl::TEdit* edit, int32_t& field);
};

extern TContrastForm* ContrastForm;

void CreateTuneDialog(vcl::TComponent* owner);

}  // namespace tarnvell
