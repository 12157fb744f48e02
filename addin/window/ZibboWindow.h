// The placement window: the add-in's document window in a host frame.
//
// For now it reads the board at its document initialisation, writes it back
// on "Update_PCB" and passes "Escape" to a running import; every other
// command keeps the default of its base, which shows the "not implemented"
// box. The display, the panel and the other command handlers come with the
// placement window's own work.
#pragma once

#include "addin/board/Gauge.h"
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
    // The board import.
    void InitDocument() override;

    void Escape(const char* params) override;
    void Update_PCB(const char* params) override;

    uint8_t ImportFailed = 0;
    // 1 once the board is read, while the host's PCB document is there.
    uint8_t PcbLink = 0;
    TGauge Gauge;
};

}  // namespace tarnvell
