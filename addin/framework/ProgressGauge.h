// The progress indicator that long operations report to, driven by
// percentages; the engine and the analyses know only this interface, and
// the board's host-bound gauge (board/Gauge.h) is what the window hands them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnvell {

class TGauge {
public:
    int32_t Percent = 0;      // set by the user of the gauge before each Update
    int32_t LastPercent = 0;  // already reported

    virtual ~TGauge() = default;
    // The caption is cut to 255 characters.
    virtual void Start(std::string_view caption) = 0;
    virtual void Update() = 0;
    virtual void Finish() = 0;
};

}  // namespace tarnvell
