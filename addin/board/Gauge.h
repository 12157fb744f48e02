// The host's progress indicator, driven by percentages. The indicator
// always counts to 100; each update sends the difference since the last
// report, so the increments add up to the last percentage set.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnvell {

class TGauge {
public:
    int32_t Percent = 0;      // set by the user of the gauge before each Update
    int32_t LastPercent = 0;  // already reported to the host

    // The caption is cut to 255 characters.
    void Start(std::string_view caption);
    void Update();
    void Finish();
};

}  // namespace tarnvell
