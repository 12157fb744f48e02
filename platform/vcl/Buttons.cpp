/*
 * Draws and clicks a push button that may carry a picture. Choosing a kind writes a caption, a
 * modal result and the default or cancel role into the button's ordinary properties, which
 * painting and clicking then read. A change to the glyph invalidates the button, so the next paint
 * shows it.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/ClassicLook.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

namespace vcl {

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
    glyph_.OnChange = [this](TGraphic*) { Invalidate(); };
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    // A custom button keeps whatever caption, result and roles it had.
    if (kind == bkCustom) return;
    // Both tables are indexed by the enum's value, so their order must follow TBitBtnKind:
    // bkCancel is 2 and picks "Cancel" and mrCancel.
    static const char* const captions[] = {"",       "OK",     "Cancel", "&Help",  "&Yes",  "&No",
                                           "&Close", "Abort",  "&Retry", "&Ignore", "&All"};
    static const TModalResult results[] = {mrNone, mrOk, mrCancel, mrNone, mrYes, mrNo,
                                           mrNone, mrAbort, mrRetry, mrIgnore, mrAll};
    Default = kind == bkOK || kind == bkYes;
    Cancel = kind == bkCancel || kind == bkNo;
    SetCaption(captions[kind]);
    ModalResult = results[kind];
}

void TBitBtn::PaintWindow(uint32_t dc) {
    TPaintCanvas c(dc, Font());
    bool pressed = ControlState.Contains(csLButtonDown) && MouseCapture();
    TRect face = DrawButtonFace(c, ClientRect(), pressed, Default || Focused());
    if (pressed) face = TRect{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    std::string caption = GetText();
    TPoint text = CaptionExtent(c, caption);
    // A count below 1 is taken as 1, which keeps the division below from dividing by zero. A
    // bitmap 32 pixels wide with two pictures gives a glyph width of 16.
    int count = std::max(NumGlyphs, 1);
    int gw = glyph_.Empty() ? 0 : glyph_.Width() / count, gh = glyph_.Height();
    int spacing = gw > 0 && !caption.empty() ? Spacing : 0;
    int w = gw + spacing + text.x;
    // A negative margin centres glyph and text as one block: in a face 71 wide, a glyph of 16,
    // spacing 4 and text of 31 make 51, so x lies 10 from the left.
    int x = Margin >= 0 ? face.left + Margin : face.left + (face.right - face.left - w) / 2;
    if (gw > 0) {
        int picture = !Enabled() && count > 1 ? 1 : 0;
        TRect source{picture * gw, 0, picture * gw + gw, gh};
        int gy = face.top + (face.bottom - face.top - gh) / 2;
        TColor transparent = glyph_.Canvas().Pixels(0, gh - 1);
        c.Brush().SetStyle(bsClear);
        c.BrushCopy(TRect{x, gy, x + gw, gy + gh}, glyph_, source, transparent);
    }
    int ty = face.top + (face.bottom - face.top - text.y) / 2;
    DrawCaption(c, x + gw + spacing, ty, caption, Enabled());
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
