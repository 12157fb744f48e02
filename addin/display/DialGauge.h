// TJauge: a quarter-circle gauge of coloured dots round the bottom-right
// corner with an arc up to the value; the placer panel shows the net length
// and the congestion with it.
//
// Contract:
// - NbElements takes 1 to 99 and NbElementsOn any value not above it
//   (negative ones too); ElementsWidth any value up to 8; a value outside
//   that is refused and the old one stays. ColorOn is always taken. Each
//   change repaints the control.
// - The dots run from the left end (the first) up to the right edge: the
//   first quarter lime, up to three quarters yellow, the rest red. The arc
//   in ColorOn, ElementsWidth wide, runs on the ellipse about the bottom-right
//   corner from the value's dot down to the left end; what of it falls
//   outside the control is clipped away.
// - Text, in the button-text colour on Color, stands in the bottom-right
//   corner when it fits 4 pixels inside the control.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>

namespace tarnvell {

class TJauge : public vcl::TGraphicControl {
public:
    explicit TJauge(vcl::TComponent* owner);
    std::string ClassName() const override { return "TJauge"; }

    int NbElements() const { return nbElements_; }
    void SetNbElements(int n);
    int NbElementsOn() const { return nbElementsOn_; }
    void SetNbElementsOn(int n);
    int ElementsWidth() const { return elementsWidth_; }
    void SetElementsWidth(int w);
    vcl::TColor ColorOn() const { return colorOn_; }
    void SetColorOn(vcl::TColor c);

protected:
    void Paint() override;

private:
    int nbElements_ = 16;
    int nbElementsOn_ = 8;
    int elementsWidth_ = 0;
    vcl::TColor colorOn_ = vcl::clBlack;
};

}  // namespace tarnvell
