#include "addin/framework/HostRequests.h"

#include "addin/framework/RouterMessage.h"

namespace tarnvell {

int32_t GetModuleCount() {
    return SendRouterRequest(sdk::RouterMsg_ReturnModuleCount, sdk::RouterAddress_Router, 0, "", 0);
}

std::string GetModuleNameByIndex(int32_t index) {
    return SendRouterRequestText(sdk::RouterMsg_ReturnModuleNameByIndex, sdk::RouterAddress_Router, 0, "", index);
}

int32_t GetModuleHandleByIndex(int32_t index) {
    return SendRouterRequest(sdk::RouterMsg_ReturnModuleHandleByIndex, sdk::RouterAddress_Router, 0, "", index);
}

}  // namespace tarnvell
