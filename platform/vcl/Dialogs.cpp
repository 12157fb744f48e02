#include "platform/vcl/Dialogs.h"

#include "platform/winapi/ModalDriver.h"

namespace vcl {

bool TColorDialog::Execute() {
    auto colour = static_cast<uint32_t>(Color);
    if (!win::Stub_RunColorDialogHook(colour)) return false;
    // The dialog offers plain colours only.
    Color = static_cast<TColor>(colour & 0x00FFFFFFu);
    return true;
}

}  // namespace vcl
