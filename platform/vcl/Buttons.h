// The bitmap button: a button with a glyph and a kind that gives its
// caption, modal result and default or cancel role.
#pragma once

#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    std::string ClassName() const override { return "TBitBtn"; }

    TBitBtnKind Kind() const { return kind_; }
    // Sets the kind's caption, modal result and default or cancel role.
    void SetKind(TBitBtnKind kind);
    TBitmap& Glyph() { return glyph_; }
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;
    int NumGlyphs = 1;

    // A Close button closes its form instead of firing OnClick.
    void Click() override;

protected:
    // The button's face with the glyph (its first picture, or the second
    // while disabled, drawn without its bottom-left colour) beside the caption.
    void PaintWindow(uint32_t dc) override;

private:
    TBitBtnKind kind_ = bkCustom;
    TBitmap glyph_;
};

}  // namespace vcl
