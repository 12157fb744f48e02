#include "addin/board/PcbInterface.h"

#include <cstring>

namespace tarnvell {

win::HMODULE PcbApiLibrary = 0;
void* PcbApiSlots[sdk::PcbApiFunctionCount] = {};

void BindPcbApi() {
    PcbApiLibrary = win::GetModuleHandle("TrvPcb.dll");
    for (int i = 0; i < sdk::PcbApiFunctionCount; ++i)
        PcbApiSlots[i] = PcbApiLibrary ? win::GetProcAddress(PcbApiLibrary, sdk::PcbApiFunctionNames[i]) : nullptr;
}

namespace {

// The editor may keep the address of a text it was given, so the texts it
// gets live in buffers of the add-in's own rather than the caller's.
sdk::TPcbString255 CaptionBuffer;
sdk::TPcbString255 MemberBuffer;

const sdk::TPcbString255* CopyInto(sdk::TPcbString255& buffer, const sdk::TPcbString255* text) {
    buffer.Length = 0;
    if (text) std::memcpy(&buffer, text, 1 + static_cast<size_t>(text->Length));
    return &buffer;
}

// Bound when the add-in is loaded.
[[maybe_unused]] const bool BoundAtLoad = (BindPcbApi(), true);

}  // namespace

int32_t PcbApi_AddMemberToClass(uint32_t objectClass, const sdk::TPcbString255* name) {
    auto fn = reinterpret_cast<sdk::TPcbApi_AddMemberToClass>(PcbApiSlots[sdk::PcbApiFn_PcbApi_AddMemberToClass]);
    return fn ? fn(objectClass, CopyInto(MemberBuffer, name)) : 1;
}

void PcbApi_Percent_Init(const sdk::TPcbString255* caption, int32_t total) {
    auto fn = reinterpret_cast<sdk::TPcbApi_Percent_Init>(PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Init]);
    if (fn) fn(CopyInto(CaptionBuffer, caption), total);
}

}  // namespace tarnvell
