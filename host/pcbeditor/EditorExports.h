// The editor functions that the stand-in exports, declared from the SDK's
// types so that every definition must match them.
#pragma once

#include "host/pcbeditor/EditorStub.h"
#include "sdk/PcbApi.h"

#include <type_traits>

extern "C" {
#define TV_PCBAPI_DECLARE(name) TRVPCB_EXPORT std::remove_pointer_t<sdk::T##name> name;
TV_PCBAPI_CALLED(TV_PCBAPI_DECLARE)
#undef TV_PCBAPI_DECLARE
}
