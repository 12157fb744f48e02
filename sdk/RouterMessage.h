// The host's message router: the message record that crosses it, the
// message IDs, the special addresses and the types of its functions.
// Shared by the router, the host and the add-in, so the layout exists once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdk {

#pragma pack(push, 1)

// Sender or receiver of a message (46 bytes).
struct TRouterAddress {
    // The fields add up to 4 + 4 + 17 + 17 + 4 = 46 bytes only because of the one-byte packing
    // around the two structs.
    uint32_t WindowHandle;
    uint32_t ModuleHandle;
    char MachineName[17];
    char WorkGroupName[17];
    // Two 17-byte names put this field at offset 42, which is no multiple of 4. With default
    // packing it would move to 44 and the struct would grow to 48 bytes.
    uint32_t TCPIP;
};

// The record in a global-memory block; LongData runs on to the end of the
// block, so the declared two bytes are only its minimum room.
struct TRouterMessage {
    int32_t Size;
    // Takes its values from the enum of message IDs below, which has the same 32-bit signed type.
    int32_t MessageID;
    TRouterAddress Source;
    TRouterAddress Destination;
    uint8_t Reserved[28];
    int32_t NumberData[21];
    // Holds 256 characters and a terminating zero. Its odd length is what puts LongData at the odd
    // offset 469.
    char ShortData[257];
    char LongData[2];
};

#pragma pack(pop)

static_assert(sizeof(TRouterAddress) == 46);
static_assert(offsetof(TRouterAddress, WindowHandle) == 0);
static_assert(offsetof(TRouterAddress, ModuleHandle) == 4);
static_assert(offsetof(TRouterAddress, MachineName) == 8);
static_assert(offsetof(TRouterAddress, WorkGroupName) == 25);
static_assert(offsetof(TRouterAddress, TCPIP) == 42);

// The sum is 8 for the two integers, 2 * 46 for the addresses, 28 reserved, 21 * 4 = 84 for the
// numbers, 257 for the short text and 2 for the start of the long text: 471.
static_assert(sizeof(TRouterMessage) == 471);
static_assert(offsetof(TRouterMessage, Size) == 0);
static_assert(offsetof(TRouterMessage, MessageID) == 4);
static_assert(offsetof(TRouterMessage, Source) == 8);
static_assert(offsetof(TRouterMessage, Destination) == 54);
static_assert(offsetof(TRouterMessage, Reserved) == 100);
static_assert(offsetof(TRouterMessage, NumberData) == 128);
static_assert(offsetof(TRouterMessage, ShortData) == 212);
static_assert(offsetof(TRouterMessage, LongData) == 469);

// Size a block from this value and not from sizeof, which already holds two bytes of LongData. A
// message with 100 bytes of long data takes 469 + 100 = 569 bytes.
constexpr size_t RouterMessageFixedSize = offsetof(TRouterMessage, LongData);  // 469
constexpr size_t ShortDataSize = sizeof(TRouterMessage::ShortData);            // 257
// Repeats the bound of NumberData by hand, so the two must change together. The layout checks
// notice a changed array but not a changed constant.
constexpr int NumberDataCount = 21;

// Special addresses.
constexpr uint32_t RouterAddress_Router = 65535;
// The four special addresses are the highest 16-bit values, 65532 to 65535, held in 32 bits.
constexpr uint32_t RouterAddress_AllLocal = 65534;
constexpr uint32_t RouterAddress_AllNetwork = 65533;
constexpr uint32_t RouterAddress_All = 65532;

// Message IDs.
enum : int32_t {
    // The enum is unscoped with a fixed type, so an ID can be assigned to MessageID without a
    // cast. The numbers are what crosses the router: the gaps between them are part of the
    // numbering, and a new ID must not shift an old one.
    RouterMsg_ReturnDocumentName = 1000,
    RouterMsg_SetDocumentName = 1010,
    RouterMsg_RebuildProjectHierarchy = 1020,
    RouterMsg_ActivateWindow = 1030,
    RouterMsg_GetActiveWindow = 1035,
    RouterMsg_ReturnRequestedSyntaxName = 1040,
    RouterMsg_ProcessLaunchedByClickAndHold = 1060,
    RouterMsg_ResetProcessLaunchedByClickAndHoldFlag = 1070,
    RouterMsg_GetPaletteHandle = 1075,
    RouterMsg_GetWindowKind = 1080,
    RouterMsg_StatusBarSetState_Default = 1100,
    RouterMsg_SetStatusBox = 1120,
    RouterMsg_GetStatusBox = 1130,
    RouterMsg_ResetPercent = 1200,
    RouterMsg_UpdatePercent = 1210,
    RouterMsg_UpdatePercentByNumber = 1220,
    RouterMsg_InitPercent = 1230,
    RouterMsg_ReturnDocumentCount = 1300,
    RouterMsg_ReturnDocumentDetails = 1310,
    RouterMsg_CreateNewFrameWindowForEditor = 1350,
    RouterMsg_MenuItemCheck = 1400,
    RouterMsg_MenuItemUnCheck = 1410,
    RouterMsg_MenuItemGray = 1420,
    RouterMsg_MenuItemUnGray = 1430,
    RouterMsg_RunHelpTopic = 1440,
    RouterMsg_GetDialogFontHandle = 1450,
    RouterMsg_GetActiveWindowEditor = 1460,
    RouterMsg_RunHelpWithCurrentTopic = 1470,
    RouterMsg_SetHelpTopic = 1480,
    RouterMsg_ResetHelpTopic = 1490,
    RouterMsg_DialogStart = 1500,
    RouterMsg_DialogStop = 1510,
    RouterMsg_ProcessForHotkey = 1520,
    RouterMsg_OpenOrCreateDocument = 2000,
    RouterMsg_CloseDocument = 2005,
    RouterMsg_ReturnChildWindowCount = 2010,
    RouterMsg_ReturnChildWindowName = 2020,
    RouterMsg_AdjustForChangedFrame = 2030,
    RouterMsg_ExecuteCommand = 2040,
    RouterMsg_ReturnWindowKindForFile = 2050,
    RouterMsg_PerformAutoZoom = 2060,
    RouterMsg_PerformSave = 2070,
    RouterMsg_PerformLoad = 2075,
    RouterMsg_ReturnChangedStatus = 2080,
    RouterMsg_EnableOrDisableMenuItems = 2090,
    RouterMsg_SaveToIniFile = 2100,
    RouterMsg_LoadFromIniFile = 2110,
    RouterMsg_ReturnCanClose = 2120,
    RouterMsg_ClosePanel = 2135,
    RouterMsg_RestoreServer = 2140,
    RouterMsg_EmergencyShutDown = 2150,
    // The IDs from 3100 to 3220 begin with RouteMsg_, the others with RouterMsg_, so a search for
    // one prefix misses the rest.
    RouteMsg_ApplLogon = 3100,
    RouteMsg_ApplLogoff = 3101,
    RouteMsg_Announce = 3102,
    RouteMsg_ServerStatus = 3103,
    RouteMsg_OpenFile = 3120,
    RouteMsg_CloseFile = 3121,
    RouteMsg_RenameFile = 3122,
    RouteMsg_CommandStarted = 3140,
    RouteMsg_CommandFinished = 3141,
    RouteMsg_Idle = 3160,
    RouteMsg_Mail = 3161,
    RouteMsg_ChatCall = 3200,
    RouteMsg_ChatAnswer = 3201,
    RouteMsg_ChatHangUp = 3202,
    RouteMsg_ChatData = 3203,
    // Not the same ID as RouterMsg_SendForceLoadClient, which is 4110. The file and command
    // messages come in such pairs too, for example 3120 and 4060 for opening a file.
    RouteMsg_ForceLoadClient = 3220,
    RouterMsg_ReturnModuleCount = 4010,
    RouterMsg_ReturnModuleNameByIndex = 4020,
    RouterMsg_ReturnModuleHandleByIndex = 4030,
    RouterMsg_ReturnWorkGroupUserCount = 4032,
    RouterMsg_ReturnWorkGroupUserInformation = 4034,
    RouterMsg_InitiateChat = 4040,
    RouterMsg_SendMail = 4050,
    RouterMsg_DisplayUserInfo = 4055,
    RouterMsg_SendFileOpenToWorkGroup = 4060,
    RouterMsg_SendFileCloseToWorkGroup = 4070,
    RouterMsg_SendFileRenameToWorkGroup = 4080,
    RouterMsg_SendCommandStartedToWorkGroup = 4090,
    RouterMsg_SendCommandFinishedToWorkGroup = 4100,
    RouterMsg_SendForceLoadClient = 4110,
    RouterMsg_UpDateForNetworkChange = 4200,
    RouterMsg_SetCommandState = 4210,  // has no name in the protocol
};

// The router's functions, bound by name. Handles of messages are
// global-memory handles; module and window handles are 32-bit.
using TRouterCallback = int32_t (*)(uint32_t message);

using TRouter_Initialize = void (*)();
using TRouter_SendMessage = int32_t (*)(uint32_t message);
using TRouter_PostMessage = int32_t (*)(uint32_t message);
using TRouter_CreateMessage = uint32_t (*)(int32_t longDataRoom, uint32_t sourceModule, int32_t reserved);
using TRouter_DestroyMessage = int32_t (*)(uint32_t message);
using TRouter_RegisterModule = uint32_t (*)(const char* name, TRouterCallback callback, uint32_t instance);
using TRouter_DeRegisterModule = void (*)(uint32_t module);
using TRouter_GetNextMessageFromQueue = uint32_t (*)(uint32_t module);
using TRouter_GetModuleHandleFromModuleName = uint32_t (*)(const char* name);
using TRouter_SetClientMainWindowHandle = void (*)(uint32_t window);
using TRouter_GetClientMainWindowHandle = uint32_t (*)();

}  // namespace sdk
