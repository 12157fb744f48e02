#include "platform/vcl/Buttons.h"

#include "platform/vcl/Forms.h"

namespace vcl {

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    if (kind == bkCustom) return;
    static const char* const captions[] = {"",       "OK",     "Cancel", "&Help",  "&Yes",  "&No",
                                           "&Close", "Abort",  "&Retry", "&Ignore", "&All"};
    static const TModalResult results[] = {mrNone, mrOk, mrCancel, mrNone, mrYes, mrNo,
                                           mrNone, mrAbort, mrRetry, mrIgnore, mrAll};
    Default = kind == bkOK || kind == bkYes;
    Cancel = kind == bkCancel || kind == bkNo;
    SetCaption(captions[kind]);
    ModalResult = results[kind];
}

void TBitBtn::Click() {
    if (kind_ == bkClose) {
        if (TForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

}  // namespace vcl
