// Requests that the add-in sends to the host and to the router.
#pragma once

#include <cstdint>
#include <string>

namespace tarnvell {

int32_t GetModuleCount();
std::string GetModuleNameByIndex(int32_t index);
int32_t GetModuleHandleByIndex(int32_t index);

}  // namespace tarnvell
