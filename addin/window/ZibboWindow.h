// The placement window: the add-in's document window in a host frame.
//
// For now it keeps the defaults of its base, so every command shows the
// "not implemented" box; the board, its display and the command handlers
// come with the placement window's own work.
#pragma once

#include "addin/framework/CommandOperations.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TZibboWindow : public TCommonWindow {
public:
    explicit TZibboWindow(vcl::TComponent* owner) : TCommonWindow(owner) {}
    std::string ClassName() const override { return "TZibboWindow"; }

    // The placer panel's window, 0 when there is none.
    uint32_t GetPanelHandle() override;
};

}  // namespace tarnvell
