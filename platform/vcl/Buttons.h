// The bitmap button: a button with a glyph and a kind that gives its
// caption, modal result and default or cancel role; the speed button: a flat
// tool button without a window that may stay down as one of a group.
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

// A button without a window. With a GroupIndex other than 0 it is one of
// the buttons of that index on its parent, of which at most one is down: a
// click puts it down (the others up) and then fires OnClick; setting Down
// in code fires nothing. With GroupIndex 0 it only clicks.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    std::string ClassName() const override { return "TSpeedButton"; }

    int GroupIndex = 0;
    // A down button of a group goes up again when clicked.
    bool AllowAllUp = false;
    bool Down() const { return down_; }
    void SetDown(bool down);
    TBitmap& Glyph() { return glyph_; }

protected:
    void MouseClick() override;
    // A raised face, sunk while down or pressed, with the glyph and the
    // caption centred.
    void Paint() override;

private:
    bool down_ = false;
    TBitmap glyph_;
};

}  // namespace vcl
