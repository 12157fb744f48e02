// Common dialogs. They are shown through their driver in the system
// services; with none installed a dialog is cancelled.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>

namespace vcl {

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner) : TComponent(owner) {}
    std::string ClassName() const override { return "TColorDialog"; }

    // The colour the dialog opens on, and the one chosen after OK.
    TColor Color = clBlack;
    // True when the user chose a colour with OK.
    bool Execute();
};

}  // namespace vcl
