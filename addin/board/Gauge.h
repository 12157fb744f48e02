// The host's progress indicator, driven by percentages. The indicator
// always counts to 100; each update sends the difference since the last
// report, so the increments add up to the last percentage set.
#pragma once

#include "addin/framework/ProgressGauge.h"

#include <cstdint>
#include <string_view>

namespace tarnvell {

class THostGauge final : public TGauge {
public:
    // The caption is cut to 255 characters.
    void Start(std::string_view caption) override;
    void Update() override;
    void Finish() override;
};

}  // namespace tarnvell
