/*
 * Gives checked access to router message records held in global memory blocks. TLockedMessage
 * locks a block for its lifetime and remembers its size, which bounds the long text stored at the
 * record's end; the read and write helpers keep both texts within their room. The
 * SendRouterRequest functions pass requests to ServerModule and answer 0 or an empty text when
 * there is none. A separate table turns message ids into names.
 */
#include "addin/framework/LockedMessage.h"

#include "addin/framework/ServerModule.h"
#include "addin/framework/TextUtils.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tarnvell {

namespace {

// Built once, on the first call, and shared afterwards. The last four entries, 65532 to 65535, are
// router addresses rather than message ids, so an address can be named by the same lookup.
const std::map<int32_t, const char*>& IdNames() {
    static const std::map<int32_t, const char*> names = {
        {1000, "RouterMsg_ReturnDocumentName"},
        {1010, "RouterMsg_SetDocumentName"},
        {1020, "RouterMsg_RebuildProjectHierarchy"},
        {1030, "RouterMsg_ActivateWindow"},
        {1035, "RouterMsg_GetActiveWindow"},
        {1040, "RouterMsg_ReturnRequestedSyntaxName"},
        {1060, "RouterMsg_ProcessLaunchedByClickAndHold"},
        {1070, "RouterMsg_ResetProcessLaunchedByClickAndHoldFlag"},
        {1075, "RouterMsg_GetPaletteHandle"},
        {1080, "RouterMsg_GetWindowKind"},
        {1100, "RouterMsg_StatusBarSetState_Default"},
        {1120, "RouterMsg_SetStatusBox"},
        {1130, "RouterMsg_GetStatusBox"},
        {1200, "RouterMsg_ResetPercent"},
        {1210, "RouterMsg_UpdatePercent"},
        {1220, "RouterMsg_UpdatePercentByNumber"},
        {1230, "RouterMsg_InitPercent"},
        {1300, "RouterMsg_ReturnDocumentCount"},
        {1310, "RouterMsg_ReturnDocumentDetails"},
        {1350, "RouterMsg_CreateNewFrameWindowForEditor"},
        {1400, "RouterMsg_MenuItemCheck"},
        {1410, "RouterMsg_MenuItemUnCheck"},
        {1420, "RouterMsg_MenuItemGray"},
        {1430, "RouterMsg_MenuItemUnGray"},
        {1440, "RouterMsg_RunHelpTopic"},
        {1450, "RouterMsg_GetDialogFontHandle"},
        {1460, "RouterMsg_GetActiveWindowEditor"},
        {1470, "RouterMsg_RunHelpWithCurrentTopic"},
        {1480, "RouterMsg_SetHelpTopic"},
        {1490, "RouterMsg_ResetHelpTopic"},
        {1500, "RouterMsg_DialogStart"},
        {1510, "RouterMsg_DialogStop"},
        {1520, "RouterMsg_ProcessForHotkey"},
        {2000, "RouterMsg_OpenOrCreateDocument"},
        {2005, "RouterMsg_CloseDocument"},
        {2010, "RouterMsg_ReturnChildWindowCount"},
        {2020, "RouterMsg_ReturnChildWindowName"},
        {2030, "RouterMsg_AdjustForChangedFrame"},
        {2040, "RouterMsg_ExecuteCommand"},
        {2050, "RouterMsg_ReturnWindowKindForFile"},
        {2060, "RouterMsg_PerformAutoZoom"},
        {2070, "RouterMsg_PerformSave"},
        {2075, "RouterMsg_PerformLoad"},
        {2080, "RouterMsg_ReturnChangedStatus"},
        {2090, "RouterMsg_EnableOrDisableMenuItems"},
        {2100, "RouterMsg_SaveToIniFile"},
        {2110, "RouterMsg_LoadFromIniFile"},
        {2120, "RouterMsg_ReturnCanClose"},
        {2135, "RouterMsg_ClosePanel"},
        {2140, "RouterMsg_RestoreServer"},
        {2150, "RouterMsg_EmergencyShutDown"},
        {3100, "RouteMsg_ApplLogon"},
        {3101, "RouteMsg_ApplLogoff"},
        {3102, "RouteMsg_Announce"},
        {3103, "RouteMsg_ServerStatus"},
        {3120, "RouteMsg_OpenFile"},
        {3121, "RouteMsg_CloseFile"},
        {3122, "RouteMsg_RenameFile"},
        {3140, "RouteMsg_CommandStarted"},
        {3141, "RouteMsg_CommandFinished"},
        {3160, "RouteMsg_Idle"},
        {3161, "RouteMsg_Mail"},
        {3200, "RouteMsg_ChatCall"},
        {3201, "RouteMsg_ChatAnswer"},
        {3202, "RouteMsg_ChatHangUp"},
        {3203, "RouteMsg_ChatData"},
        {3220, "RouteMsg_ForceLoadClient"},
        {4010, "RouterMsg_ReturnModuleCount"},
        {4020, "RouterMsg_ReturnModuleNameByIndex"},
        {4030, "RouterMsg_ReturnModuleHandleByIndex"},
        {4032, "RouterMsg_ReturnWorkGroupUserCount"},
        {4034, "RouterMsg_ReturnWorkGroupUserInformation"},
        {4040, "RouterMsg_InitiateChat"},
        {4050, "RouterMsg_SendMail"},
        {4055, "RouterMsg_DisplayUserInfo"},
        {4060, "RouterMsg_SendFileOpenToWorkGroup"},
        {4070, "RouterMsg_SendFileCloseToWorkGroup"},
        {4080, "RouterMsg_SendFileRenameToWorkGroup"},
        {4090, "RouterMsg_SendCommandStartedToWorkGroup"},
        {4100, "RouterMsg_SendCommandFinishedToWorkGroup"},
        {4110, "RouterMsg_SendForceLoadClient"},
        {4200, "RouterMsg_UpDateForNetworkChange"},
        {65532, "RouterAddress_All"},
        {65533, "RouterAddress_AllNetwork"},
        {65534, "RouterAddress_AllLocal"},
        {65535, "RouterAddress_Router"},
    };
    return names;
}

// Copies at most room-1 bytes and terminates; room 0 writes nothing.
void PutText(char* dst, size_t room, std::string_view text) {
    // Without this return, room - 1 would wrap around and the copy would have no limit.
    if (room == 0) return;
    // One byte is kept for the terminator: "ABCDEFG" in a room of 5 is stored as "ABCD".
    size_t n = std::min(text.size(), room - 1);
    // An empty view may have a null data pointer, which memcpy must not be given even for 0 bytes.
    if (n > 0) std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

}  // namespace

std::string MessageIdToName(int32_t id) {
    // Uses find because the map is const and an unknown id must not add an entry: 2040 gives
    // "RouterMsg_ExecuteCommand", 2041 gives "Unknown Message".
    auto it = IdNames().find(id);
    return it == IdNames().end() ? "Unknown Message" : it->second;
}

// The lock lasts only for this call. A result of 0 may mean a block that could not be locked as
// well as a record without a window.
uint32_t GetMessageWindow(uint32_t message) {
    TLockedMessage m(message);
    return m ? m->Destination.WindowHandle : 0;
}

std::string ReadShortData(const sdk::TRouterMessage& m) {
    // The field need not be terminated: the scan stops at the array's end, and the result is cut
    // to MaxShortText, the same limit that WriteShortData keeps.
    size_t n = strnlen(m.ShortData, sizeof m.ShortData);
    return std::string(m.ShortData, std::min(n, MaxShortText));
}

void WriteShortData(sdk::TRouterMessage& m, std::string_view text) {
    PutText(m.ShortData, MaxShortText + 1, text);
}

std::string ReadLongData(const sdk::TRouterMessage& m, size_t blockSize) {
    // The sizes are unsigned, so a block with no room past the fixed part must leave before the
    // subtraction. WriteLongData tests the same and then drops the text silently.
    if (blockSize <= sdk::RouterMessageFixedSize) return {};
    size_t room = blockSize - sdk::RouterMessageFixedSize;
    // A text that fills the room without a terminator is taken whole, never read past the block.
    return std::string(m.LongData, strnlen(m.LongData, room));
}

void WriteLongData(sdk::TRouterMessage& m, size_t blockSize, std::string_view text) {
    if (blockSize <= sdk::RouterMessageFixedSize) return;
    // The room includes the terminator: a block 10 bytes longer than the fixed part keeps 9
    // characters.
    PutText(m.LongData, blockSize - sdk::RouterMessageFixedSize, text);
}

// A null record_ is the one sign of failure, so callers must test the object before using the
// record. The size comes from the system, not from the sender, and may exceed what was asked for
// at allocation.
TLockedMessage::TLockedMessage(uint32_t message) : message_(message) {
    record_ = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
    size_ = record_ ? win::GlobalSize(message) : 0;
    if (record_ && size_ < sizeof(sdk::TRouterMessage)) {
        // Too small to be a record: treat it as a block that cannot be locked.
        win::GlobalUnlock(message);
        record_ = nullptr;
        size_ = 0;
    }
}

TLockedMessage::~TLockedMessage() { Unlock(); }

// Clearing record_ makes a second call, or the destructor after an early Unlock, do nothing, so
// the one lock taken is released once. The block itself is not freed; whoever owns the message
// still has to destroy it.
void TLockedMessage::Unlock() {
    if (record_) win::GlobalUnlock(message_);
    record_ = nullptr;
}

// A 0 can be a real answer or the lack of a server module; callers that must tell them apart have
// to test ServerModule themselves.
int32_t SendRouterRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number) {
    return ServerModule ? ServerModule->SendRequest(id, module, window, text, number) : 0;
}

std::string SendRouterRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                  int32_t number) {
    return ServerModule ? ServerModule->SendRequestText(id, module, window, text, number) : std::string();
}

}  // namespace tarnvell
