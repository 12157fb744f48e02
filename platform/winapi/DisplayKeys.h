// The virtual key of an X key symbol, as the system's keyboard layout for
// the US keyboard gives it; 0 for a key that has none here.
#pragma once

namespace win {

int VirtualKeyOfKeysym(unsigned long keysym);

}  // namespace win
