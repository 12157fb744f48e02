// TBarGraf: a row (or column) of coloured segments like a level meter, with
// a text centred over it; the board report shows its densities with it.
//
// Contract:
// - NbElements takes 1 to 99; NbElementsOn, Elements1, Elements2 and
//   Elements3 take any value not above NbElements, negative ones too;
//   a value outside that is refused and the old one stays.
// - Lit segments (the first NbElementsOn) are lime up to Elements1, green
//   up to Elements2, olive up to Elements3 and red beyond; unlit ones are
//   black. Transparent leaves out the black background and the unlit
//   segments.
// - A change repaints the control, except a change of Elements3 and a
//   Vertical or Transparent set to what it was.
// - The text is drawn, white on black, only when it fits inside the control.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>

namespace tarnvell {

class TBarGraf : public vcl::TGraphicControl {
public:
    explicit TBarGraf(vcl::TComponent* owner);
    std::string ClassName() const override { return "TBarGraf"; }

    int NbElements() const { return nbElements_; }
    void SetNbElements(int n);
    int NbElementsOn() const { return nbElementsOn_; }
    void SetNbElementsOn(int n);
    int Elements1() const { return elements1_; }
    void SetElements1(int n);
    int Elements2() const { return elements2_; }
    void SetElements2(int n);
    int Elements3() const { return elements3_; }
    void SetElements3(int n);
    const std::string& Texte() const { return texte_; }
    // At most 255 characters are kept.
    void SetTexte(std::string_view text);
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);

protected:
    void Paint() override;

private:
    int nbElements_ = 8;
    int nbElementsOn_ = 8;
    int elements1_ = 4;
    int elements2_ = 6;
    int elements3_ = 7;
    std::string texte_;
    bool vertical_ = false;
    bool transparent_ = false;
};

}  // namespace tarnvell
