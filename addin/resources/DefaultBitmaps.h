// The library's own bitmap resources: the three document bitmaps that the
// server module hands to the host with each new document.
#pragma once

#include "platform/winapi/WinApi.h"

namespace tarnvell {

constexpr const char* StandardBitmapName = "DEFAULT_BITMAP_STANDARD";
constexpr const char* TopLevelBitmapName = "DEFAULT_BITMAP_TOP_LEVEL";
constexpr const char* MainInstanceBitmapName = "DEFAULT_BITMAP_MAIN_INSTANCE";

// Registers the bitmaps as resources of that module (the library's own
// instance), where LoadBitmap finds them by name.
void RegisterDefaultBitmaps(win::HINSTANCE instance);

}  // namespace tarnvell
