/*
 * Forwards progress to the editor as steps from LastPercent, which Start must zero before Update
 * runs.
 */
#include "addin/board/Gauge.h"

#include "addin/board/PcbInterface.h"
#include "addin/framework/TextUtils.h"

#include <algorithm>

namespace tarnvell {

void THostGauge::Start(std::string_view caption) {
    sdk::TPcbString255 text;
    sdk::SetPcbString(text, ShortText(caption));
    PcbApi_Percent_Init(&text, 100);
    LastPercent = 0;
}

void THostGauge::Update() {
    // Taken in 64 bits so that extreme values are clamped instead of overflowing.
    int64_t step = static_cast<int64_t>(Percent) - LastPercent;
    PcbApi_Percent_UpdateByNumber(static_cast<int32_t>(std::clamp<int64_t>(step, INT32_MIN, INT32_MAX)));
    LastPercent = Percent;
}

void THostGauge::Finish() { PcbApi_Percent_Finish(); }

}  // namespace tarnvell
