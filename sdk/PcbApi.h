// The host PCB editor's programming interface: object kinds, layers, the
// length-prefixed texts that cross it, the names of its functions and the
// types of those the add-in calls. Shared by the add-in and the stand-in
// editor, so every argument list exists once.
//
// Every query takes (action, object handle, then the addresses of the
// caller's fields in a fixed order). Action 1 reads: the editor fills every
// field. Actions 0 and 2 write: the editor takes the fields' values.
// Handles are 32-bit; a byte argument travels in a 32-bit value whose low
// byte counts; addresses are native pointers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sdk {

// ---------------------------------------------------------------- kinds and layers
enum : int32_t {
    // These numbers cross the interface as they are, as the kind argument of CreateIterator and in
    // the result of GetObjectIdFromObjectHandle, so each is written out instead of left to count
    // up. Inserting or renumbering an entry would make the add-in and the editor disagree without
    // any compile error.
    PcbKind_Arc = 1,
    // Argument order differs between the general query and the specific ones. QueryPad, QueryVia,
    // QueryTrack, QueryArc, QueryFill and QueryText pass net, flag byte, component, while
    // QueryPrimitive passes net, component, flag byte. An argument list copied from one to the
    // other has to be reordered.
    PcbKind_Pad = 2,
    PcbKind_Via = 3,
    PcbKind_Track = 4,
    // QueryComponent hands out its designator and comment as 32-bit handles, not as characters.
    // Getting the words takes a second step: pass the handle to QueryText and read its
    // 254-character field.
    PcbKind_Text = 5,
    PcbKind_Fill = 6,
    // QueryFromTo has no flags, layer or component argument. It gives two end points, each
    // followed by a byte, and the net comes last, so code that handles the other primitives in one
    // common way needs a separate branch for this kind.
    PcbKind_FromTo = 7,
    // Also serves as a class's member kind. CreateClassObject takes it as a 32-bit value, whereas
    // QueryClass carries the same 8 in a single byte.
    PcbKind_Net = 8,
    // The other member kind a class can have. A component's handle is also what CreateIterator
    // expects as container under PcbIterate_Component.
    PcbKind_Component = 9,
    PcbKind_Polygon = 10,
    // QueryDimension and QueryCoordinate put the flag byte before the position and the layer after
    // it, unlike the queries that pass the layer straight after flags and value.
    PcbKind_Dimension = 11,
    PcbKind_Coordinate = 12,
    PcbKind_Class = 13,
    // The highest kind, well inside the seven bits of PcbKindMask. A result of 0x8E, for example,
    // masks to 0x0E, which is 14, while comparing the unmasked 142 with this constant would fail.
    // Rule kinds are a separate numbering: 14 given to FindDominantRuleForObject means paste-mask
    // expansion, and 13 means solder-mask expansion, not PcbKind_Class.
    PcbKind_Rule = 14,
};
// GetObjectIdFromObjectHandle gives the kind in these bits; the others are
// the editor's own.
constexpr int32_t PcbKindMask = 0x7F;

// Layers travel in two widths. The object queries use one byte per layer, while CreateIterator and
// the per-layer board queries take a 32-bit value. Every value here fits in a byte, so converting
// either way loses nothing.
enum : int32_t {
    // Shares its value with a zeroed layer field, so a layer byte that was never filled in and is
    // then passed to CreateIterator widens the search to the whole board instead of finding
    // nothing.
    PcbLayer_All = 0,  // iterator filter: every layer
    PcbLayer_Top = 1,
    // Not the number after PcbLayer_Top. The opposite copper side therefore can't be found by
    // adding one; it has to be chosen explicitly between 1 and 16. The same two values tell a
    // component's side in QueryComponent.
    PcbLayer_Bottom = 16,
    // From here to 22 each top layer is followed directly by its bottom counterpart: 17 and 18, 19
    // and 20, 21 and 22. In this range a top layer is odd and its bottom layer is one higher, a
    // pattern that the copper layers 1 and 16 don't follow.
    PcbLayer_TopOverlay = 17,
    PcbLayer_BottomOverlay = 18,
    PcbLayer_TopPaste = 19,
    PcbLayer_BottomPaste = 20,
    PcbLayer_TopSolder = 21,
    PcbLayer_BottomSolder = 22,
    // The numbering has gaps: 2 to 15, 23 to 27 and 29 to 33 have no name here. Code that switches
    // on a layer needs a default branch that passes such a number through.
    PcbLayer_KeepOut = 28,
    PcbLayer_MultiLayer = 34,
};

// Iterator methods.
enum : int32_t {
    // The method is the third argument of CreateIterator, after container and kind and before
    // layer. All but the container are int32_t, so the compiler accepts them in the wrong order.
    // The handle that CreateIterator returns goes to GetFirstObject, then repeatedly to
    // GetNextObject, and finally to DestroyIterator.
    PcbIterate_Board = 0,      // the board's nets, components or classes
    // Complements PcbIterate_Component: one pass with this method plus one pass for each component
    // reaches owned and unowned primitives without meeting one twice.
    PcbIterate_Free = 1,       // primitives that belong to no component
    // Board and component handles are both plain uint32_t, so passing the board as container here
    // compiles just as well. The caller has to keep the method and the container in step.
    PcbIterate_Component = 2,  // primitives of the component given as container
};

// Zero is a write, so an action left at its default changes the object instead of reading it.
// Since a writing call takes the values of all the fields, changing one of them means reading
// first with 1, altering that variable, and then writing with the same set of variables; any field
// left unset would be written too.
enum : int32_t { PcbQuery_Write = 0, PcbQuery_Read = 1, PcbQuery_Update = 2 };

// Host pad shape codes that the editor names; other codes pass as numbers.
enum : uint8_t { PcbShape_None = 0, PcbShape_Round = 1, PcbShape_Rectangle = 2, PcbShape_Octagonal = 3 };

// ---------------------------------------------------------------- texts
#pragma pack(push, 1)
// A length byte and at most Capacity characters, not terminated.
template <size_t Capacity>
struct TPcbString {
    // The upper bound comes from the one-byte Length, which can't count past 255. The lower bound
    // rules out an array of zero elements, which standard C++ doesn't allow.
    static_assert(Capacity >= 1 && Capacity <= 255);
    // Counts only the characters, not itself. It has to stay the first member, because the editor
    // expects the length in front of the text. The default of 0 makes a new field an empty text.
    uint8_t Length = 0;
    // A full field has no room for a terminating zero: "ABCD" in a TPcbString4 uses all four
    // characters. Never hand Chars to a function that expects a C string; go through GetPcbString,
    // which relies on Length.
    char Chars[Capacity] = {};
};
#pragma pack(pop)

using TPcbString4 = TPcbString<4>;      // pad names
using TPcbString20 = TPcbString<20>;    // net and class names
using TPcbString250 = TPcbString<250>;  // pattern names
using TPcbString254 = TPcbString<254>;  // text objects
using TPcbString255 = TPcbString<255>;  // file names, class members, captions

// The number in a type's name is its capacity, and the size is one more for the length byte. The
// editor reads and writes these fields through bare addresses, so padding or a changed member
// would shift the text or touch memory beyond the field; these checks turn that into a compile
// error.
static_assert(sizeof(TPcbString4) == 5);
static_assert(sizeof(TPcbString20) == 21);
static_assert(sizeof(TPcbString250) == 251);
// Here name and size are easy to confuse: TPcbString254 takes 255 bytes, and TPcbString255 takes
// 256. Only the first fits QueryText, whose parameter type names it.
static_assert(sizeof(TPcbString254) == 255);
static_assert(sizeof(TPcbString255) == 256);
// The size checks would still hold if Length were moved behind Chars, so the order needs this
// check of its own. Testing one capacity is enough, since all of them come from the same template.
static_assert(offsetof(TPcbString255, Chars) == 1);

// The text, cut to the field's capacity.
template <size_t N>
void SetPcbString(TPcbString<N>& s, std::string_view text) {
    // Longer text is cut without any signal to the caller. With N = 4, "PAD12" gives n = 4 and is
    // stored as "PAD1". Two net names that differ only after their twentieth character therefore
    // become equal in a TPcbString20, so a caller that needs the whole text must compare lengths
    // beforehand.
    size_t n = std::min(text.size(), N);
    // Only n characters are replaced, and the rest of the array keeps its old content. Storing
    // "GND" over "NET12" leaves "GND12" in Chars with Length 3, so fields must be compared by
    // their text and not byte by byte. The source must not overlap the field itself, as memcpy
    // requires.
    std::memcpy(s.Chars, text.data(), n);
    // The cast loses nothing: n is at most N, and the assertion in TPcbString keeps N at or below
    // 255.
    s.Length = static_cast<uint8_t>(n);
}

// The field's text; a length byte beyond the capacity counts as the capacity.
template <size_t N>
std::string GetPcbString(const TPcbString<N>& s) {
    // The explicit size_t is needed because Length and N have different types, from which std::min
    // can't deduce one. A Length of 9 in a TPcbString4 yields four characters instead of reading
    // past the field. The result is a copy, so the same field can be reused for the next query
    // while the returned string stays valid.
    return std::string(s.Chars, std::min<size_t>(s.Length, N));
}

// Byte count of the block behind the last argument of QueryPolygon. That parameter is a plain
// uint8_t pointer, so the compiler can't check the buffer: the caller must provide this many bytes
// for reading as well as for writing.
constexpr size_t PcbPolygonDataSize = 18537;

// ---------------------------------------------------------------- names
// The editor's 126 functions, by family, in the order they are bound.
#define TV_PCBAPI_FUNCTIONS(X)                                                                                       \
    /* editor and board */                                                                                           \
    X(PcbApi_GetCurrentComponent) X(PcbApi_GetCurrentBoardHandle) X(PcbApi_SendCommand)                               \
    X(PcbApi_GetCurrentEditorWindow) X(PcbApi_ClearUndoRedo) X(PcbApi_SetCurrentBoardHandle)                           \
    X(PcbApi_GetBoardHandleFromFileName) X(PcbApi_GetObjectAtCursor) X(PcbApi_ChooseRectangleByCorners)                \
    X(PcbApi_ChooseLocation) X(PcbApi_GetPalette)                                                                    \
    /* progress indicator */                                                                                         \
    X(PcbApi_Percent_Init) X(PcbApi_Percent_Update) X(PcbApi_Percent_UpdateByNumber) X(PcbApi_Percent_Finish)         \
    /* objects */                                                                                                    \
    X(PcbApi_CreateObject) X(PcbApi_DestroyObject) X(PcbApi_CreateRuleObject) X(PcbApi_CreateClassObject)             \
    X(PcbApi_FindDominantRuleForObject) X(PcbApi_FindDominantRuleForObjectPair) X(PcbApi_AnalyzeNet)                  \
    X(PcbApi_ShowObject) X(PcbApi_HideObject) X(PcbApi_AddObjectToContainer) X(PcbApi_DeleteObjectFromContainer)      \
    X(PcbApi_GetObjectIdFromObjectHandle) X(PcbApi_GetObjectBitField2) X(PcbApi_EventRouter_SendMessage)              \
    /* object queries */                                                                                             \
    X(PcbApi_QueryPad) X(PcbApi_QueryPad_PwrGnd) X(PcbApi_QueryTrack) X(PcbApi_QueryVia) X(PcbApi_QueryNet)           \
    X(PcbApi_QueryClass) X(PcbApi_QueryNetRules) X(PcbApi_QueryFromTo) X(PcbApi_QueryManualFromTo)                    \
    X(PcbApi_QueryCoordinate) X(PcbApi_QueryDimension) X(PcbApi_QueryPrimitive) X(PcbApi_QueryFill)                   \
    X(PcbApi_QueryArc) X(PcbApi_QueryText) X(PcbApi_QueryPolygon) X(PcbApi_QueryComponent)                            \
    X(PcbApi_QueryComponent_GetObjectAt) X(PcbApi_QueryObjectBoundingRectangle)                                       \
    X(PcbApi_QueryObjectImport_FromUser) X(PcbApi_QueryObjectSetState_Default)                                        \
    X(PcbApi_QueryObjectGraphicallyInvalidate) X(PcbApi_QueryEmbedded) X(PcbApi_QueryViolation)                       \
    /* class members */                                                                                              \
    X(PcbApi_GetMemberFromClassAt) X(PcbApi_AddMemberToClass) X(PcbApi_RemoveAllMembersFromClass)                    \
    /* board settings */                                                                                             \
    X(PcbApi_QueryBoard) X(PcbApi_QueryBoardGrids) X(PcbApi_QueryBoardEngineeringChangeOrderOptions)                  \
    X(PcbApi_QueryBoardOutputOptions) X(PcbApi_QueryBoardOutputOptionsPlotLayers)                                     \
    X(PcbApi_QueryBoardOutputOptionsFlipLayers) X(PcbApi_QueryBoardGerberOptions) X(PcbApi_QueryBoardPrinterOptions)  \
    X(PcbApi_QueryBoardPrinterOptionsPlotterPen) X(PcbApi_QueryBoardPrinterOptionsCompositeLayer)                     \
    X(PcbApi_QueryBoardTervanicPlacerOptions) X(PcbApi_QueryBoardTervanicPlacerOptionsExt)                            \
    X(PcbApi_QueryBoardDesignRuleCheckerOptions) X(PcbApi_QueryBoardLayerInfo) X(PcbApi_QueryBoardWindowRectangle)    \
    X(PcbApi_QueryBoardInternalPlaneNets)                                                                            \
    /* system options */                                                                                             \
    X(PcbApi_QuerySystemOptions) X(PcbApi_QuerySystemOptionsPlaceArray) X(PcbApi_QuerySystemOptionsPorts)             \
    X(PcbApi_QuerySystemOptionsMiscellaneous) X(PcbApi_QuerySystemGetGlobalPrimitive)                                 \
    X(PcbApi_QuerySystemOptionsLayerDrawingOrder)                                                                    \
    /* rules */                                                                                                      \
    X(PcbApi_QueryRule) X(PcbApi_QueryRuleParallelSegmentConstraint) X(PcbApi_QueryRuleClearanceConstraint)           \
    X(PcbApi_QueryRuleMaxMinLengthConstraint) X(PcbApi_QueryRuleMaxMinWidthConstraint)                                \
    X(PcbApi_QueryRuleRoutingCornerStyleRule) X(PcbApi_QueryRuleRoutingViaStyleRule)                                  \
    X(PcbApi_QueryRuleRoutingLayersRule) X(PcbApi_QueryRuleRoutingTopologyRule)                                       \
    X(PcbApi_QueryRuleRoutingPriorityRule) X(PcbApi_QueryRulePowerPlaneConnectStyleRule)                              \
    X(PcbApi_QueryRulePasteMaskExpansionRule) X(PcbApi_QueryRuleSolderMaskExpansionRule)                              \
    X(PcbApi_QueryRulePowerPlaneExpansionRule) X(PcbApi_QueryRuleDaisyChainStubLengthConstraint)                      \
    X(PcbApi_QueryRuleMatchedNetLengthsConstraint) X(PcbApi_QueryRuleShortCircuitConstraint)                          \
    X(PcbApi_QueryRuleBrokenNetRule) X(PcbApi_QueryRuleViasUnderSMDConstraint) X(PcbApi_QueryRuleMaximumViaCountRule) \
    X(PcbApi_QueryRuleMinimumAnnularRingRule) X(PcbApi_QueryRuleAcuteAngleRule) X(PCBAPI_GetUnaryRuleForPrimitive)    \
    X(PCBAPI_GetBinaryRuleForPrimitive) X(PCBAPI_CheckPrimitivesOverlapWithClearance)                                 \
    /* iterators */                                                                                                  \
    X(PcbApi_CreateIterator) X(PcbApi_DestroyIterator) X(PcbApi_GetNextObject) X(PcbApi_GetFirstObject)               \
    X(PcbApi_CreateSpatialIterator) X(PcbApi_DestroySpatialIterator) X(PcbApi_GetNextSpatialObject)                   \
    X(PcbApi_GetFirstSpatialObject)                                                                                  \
    /* design-rule tests */                                                                                          \
    X(PcbApi_TestTrack) X(PcbApi_TestFill) X(PcbApi_TestPad) X(PcbApi_TestArc) X(PcbApi_TestText) X(PcbApi_TestVia)  \
    X(PcbApi_ConvertTextToStrokeArray)                                                                               \
    /* robots */                                                                                                     \
    X(PcbApi_AddRobotToRobotsList) X(PcbApi_RemoveRobotFromRobotsList) X(PcbApi_GetRobotAt)                           \
    X(PcbApi_GetRobotsCount) X(PcbApi_CreateRobot) X(PcbApi_DeleteRobot) X(PcbApi_GetRobotObjectHandleByName)         \
    X(PcbApi_GetRobotNameAndCallback)

// The 54 functions that the add-in calls; each has a type below.
#define TV_PCBAPI_CALLED(X)                                                                                          \
    X(PcbApi_GetCurrentBoardHandle) X(PcbApi_CreateIterator) X(PcbApi_GetFirstObject) X(PcbApi_GetNextObject)         \
    X(PcbApi_DestroyIterator) X(PcbApi_GetObjectIdFromObjectHandle) X(PcbApi_CreateClassObject)                       \
    X(PcbApi_FindDominantRuleForObject) X(PcbApi_AddObjectToContainer) X(PcbApi_QueryObjectBoundingRectangle)         \
    X(PcbApi_QueryObjectImport_FromUser) X(PcbApi_QueryObjectGraphicallyInvalidate) X(PcbApi_QueryPad_PwrGnd)         \
    X(PcbApi_QueryPrimitive) X(PcbApi_QueryPad) X(PcbApi_QueryTrack) X(PcbApi_QueryVia) X(PcbApi_QueryArc)            \
    X(PcbApi_QueryFill) X(PcbApi_QueryText) X(PcbApi_QueryFromTo) X(PcbApi_QueryCoordinate) X(PcbApi_QueryDimension)  \
    X(PcbApi_QueryPolygon) X(PcbApi_QueryComponent) X(PcbApi_QueryNet) X(PcbApi_QueryClass) X(PcbApi_QueryRule)       \
    X(PcbApi_QueryRulePowerPlaneConnectStyleRule) X(PcbApi_QueryRulePasteMaskExpansionRule)                           \
    X(PcbApi_QueryRuleSolderMaskExpansionRule) X(PcbApi_QueryRulePowerPlaneExpansionRule) X(PcbApi_QueryBoard)        \
    X(PcbApi_QueryBoardLayerInfo) X(PcbApi_QueryBoardGrids) X(PcbApi_QueryBoardOutputOptions)                         \
    X(PcbApi_QueryBoardOutputOptionsPlotLayers) X(PcbApi_QueryBoardOutputOptionsFlipLayers)                           \
    X(PcbApi_QueryBoardGerberOptions) X(PcbApi_QueryBoardPrinterOptions) X(PcbApi_QueryBoardPrinterOptionsPlotterPen) \
    X(PcbApi_QueryBoardPrinterOptionsCompositeLayer) X(PcbApi_QueryBoardTervanicPlacerOptions)                        \
    X(PcbApi_QueryBoardInternalPlaneNets) X(PcbApi_QueryBoardEngineeringChangeOrderOptions)                           \
    X(PcbApi_GetMemberFromClassAt) X(PcbApi_AddMemberToClass) X(PcbApi_RemoveAllMembersFromClass)                     \
    X(PcbApi_Percent_Init) X(PcbApi_Percent_Update) X(PcbApi_Percent_UpdateByNumber) X(PcbApi_Percent_Finish)         \
    X(PcbApi_EventRouter_SendMessage) X(PcbApi_GetObjectBitField2)

// Index of each function in the binding order.
enum TPcbApiFunction : int {
// Turns PcbApi_QueryPad into PcbApiFn_PcbApi_QueryPad. The prefix keeps the index apart from the
// function's own name, and the comma inside the macro separates the entries, including the last
// one from PcbApiFunctionCount.
#define TV_PCBAPI_INDEX(name) PcbApiFn_##name,
    // Values follow the position in the list: PcbApi_GetCurrentComponent is 0,
    // PcbApi_GetCurrentBoardHandle is 1, PcbApi_SendCommand is 2. PcbApiFunctionCount comes after
    // the last entry and so equals the number of functions. Inserting a name in the middle
    // renumbers all those behind it, so indexes must not be stored or written as plain numbers.
    TV_PCBAPI_FUNCTIONS(TV_PCBAPI_INDEX)
#undef TV_PCBAPI_INDEX
        PcbApiFunctionCount
};
// Catches a name that was added or dropped by accident, but not two that changed places. A name
// listed twice fails earlier, as a repeated enumerator.
static_assert(PcbApiFunctionCount == 126);

// Built from the same list as the enum, so PcbApiFunctionNames[PcbApiFn_PcbApi_QueryPad] is
// "PcbApi_QueryPad" however the list is rearranged. Each string is the exact spelling from the
// list, which matters for the three names that begin with PCBAPI_ in capitals. Being inline, the
// array is one object shared by all the sources that include the header.
inline constexpr const char* PcbApiFunctionNames[PcbApiFunctionCount] = {
#define TV_PCBAPI_NAME(name) #name,
    TV_PCBAPI_FUNCTIONS(TV_PCBAPI_NAME)
#undef TV_PCBAPI_NAME
};

// Ignores the name and adds one for it, so a list of three names would expand to 0 +1 +1 +1 and
// give 3.
#define TV_PCBAPI_COUNT(name) +1
// Checks the number alone. Whether a called function also stands in the full list and has its
// TPcbApi_ type must be kept right by hand: calling one more function means an entry here, a
// matching type below and a new total.
static_assert(0 TV_PCBAPI_CALLED(TV_PCBAPI_COUNT) == 54);
#undef TV_PCBAPI_COUNT

// ---------------------------------------------------------------- function types
// Runs of 32-bit value fields of the board option groups, whose meaning is
// the editor's own.
#define TV_PCB_I32X2 int32_t*, int32_t*
// Each run is a list of parameter types without a comma at the end, so whoever uses it writes the
// comma between runs. QueryBoardTervanicPlacerOptions takes this one after action and board, which
// makes eight arguments.
#define TV_PCB_I32X6 TV_PCB_I32X2, TV_PCB_I32X2, TV_PCB_I32X2
// Used for both the grids and the output options. All twelve parameters have the same type, so the
// compiler notices a missing address but not two that were swapped; the order has to be kept by
// the caller.
#define TV_PCB_I32X12 TV_PCB_I32X6, TV_PCB_I32X6
// Twelve plus six, for the Gerber options.
#define TV_PCB_I32X18 TV_PCB_I32X12, TV_PCB_I32X6
// Eighteen plus six plus two, for the printer options, which thus take 28 arguments in all. The
// compiler checks calls against these types but can't check the types against the editor, so
// changing a shared run alters every function type built from it and can break calls that still
// compile.
#define TV_PCB_I32X26 TV_PCB_I32X18, TV_PCB_I32X6, TV_PCB_I32X2

// Editor, iterators and objects.
using TPcbApi_GetCurrentBoardHandle = uint32_t (*)();
using TPcbApi_CreateIterator = uint32_t (*)(uint32_t container, int32_t kind, int32_t method, int32_t layer);
using TPcbApi_GetFirstObject = uint32_t (*)(uint32_t iterator);
using TPcbApi_GetNextObject = uint32_t (*)(uint32_t iterator);
using TPcbApi_DestroyIterator = int32_t (*)(uint32_t iterator);
using TPcbApi_GetObjectIdFromObjectHandle = int32_t (*)(uint32_t object);
using TPcbApi_CreateClassObject = uint32_t (*)(int32_t memberKind);
// ruleKind: 6 power-plane connect style, 12 power-plane expansion,
// 13 solder-mask expansion, 14 paste-mask expansion. 0: no rule applies.
using TPcbApi_FindDominantRuleForObject = uint32_t (*)(uint32_t object, int32_t ruleKind);
using TPcbApi_AddObjectToContainer = int32_t (*)(uint32_t container, uint32_t object);
using TPcbApi_QueryObjectBoundingRectangle = int32_t (*)(uint32_t object, int32_t* x1, int32_t* y1, int32_t* x2,
                                                         int32_t* y2);
using TPcbApi_QueryObjectImport_FromUser = int32_t (*)(uint32_t object);
using TPcbApi_QueryObjectGraphicallyInvalidate = int32_t (*)(uint32_t object);
// Power-plane connection code of a pad in the low 7 bits.
using TPcbApi_QueryPad_PwrGnd = int32_t (*)(uint32_t pad);
using TPcbApi_GetObjectBitField2 = void (*)(int32_t action, uint32_t object, uint8_t* bits);
using TPcbApi_EventRouter_SendMessage = void (*)(uint32_t object, int32_t zero, int32_t messageId, uint32_t parameter);

// Object queries, after (action, handle).
using TPcbApi_QueryPrimitive = int32_t (*)(int32_t action, uint32_t object, uint16_t* flags, uint16_t* value,
                                           uint8_t* layer, uint32_t* net, uint32_t* component, uint8_t* flagByte);
using TPcbApi_QueryPad = int32_t (*)(int32_t action, uint32_t pad, uint16_t* flags, uint16_t* value, uint8_t* layer,
                                     uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x, int32_t* y,
                                     int32_t* topX, int32_t* topY, int32_t* innerX, int32_t* innerY, int32_t* bottomX,
                                     int32_t* bottomY, int32_t* hole, uint8_t* topShape, uint8_t* innerShape,
                                     uint8_t* bottomShape, TPcbString4* name, uint8_t*, uint8_t*, double* rotation);
using TPcbApi_QueryTrack = int32_t (*)(int32_t action, uint32_t track, uint16_t* flags, uint16_t* value,
                                       uint8_t* layer, uint32_t* net, uint8_t* flagByte, uint32_t* component,
                                       int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* width, int32_t*,
                                       int32_t*, int32_t*);
using TPcbApi_QueryArc = int32_t (*)(int32_t action, uint32_t arc, uint16_t* flags, uint16_t* value, uint8_t* layer,
                                     uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* centreX,
                                     int32_t* centreY, int32_t* radius, double* startAngle, double* endAngle,
                                     int32_t* width, int32_t*);
using TPcbApi_QueryFill = int32_t (*)(int32_t action, uint32_t fill, uint16_t* flags, uint16_t* value, uint8_t* layer,
                                      uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x1, int32_t* y1,
                                      int32_t* x2, int32_t* y2, int32_t*, double* rotation);
// The first value after the text is its width.
using TPcbApi_QueryText = int32_t (*)(int32_t action, uint32_t textObject, uint16_t* flags, uint16_t* value, uint8_t* layer,
                                      uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x, int32_t* y,
                                      int32_t* height, int32_t*, double* rotation, uint8_t* mirrored,
                                      TPcbString254* text, int32_t* width, int32_t*, int32_t*);
// layer: 1 top, 16 bottom. movable: 1 the component may be moved.
using TPcbApi_QueryComponent = int32_t (*)(int32_t action, uint32_t component, uint16_t* flags, uint16_t* value,
                                           uint8_t* layer, uint8_t* movable, uint32_t* designatorText,
                                           uint32_t* commentText, TPcbString250* pattern, uint8_t*, uint8_t*,
                                           int32_t* x, int32_t* y, int32_t*, double* rotation, uint8_t*);
using TPcbApi_QueryNet = int32_t (*)(int32_t action, uint32_t net, uint16_t* value, TPcbString20* name, uint8_t*,
                                     int32_t* color);
// memberKind: 8 nets, 9 components.
using TPcbApi_QueryClass = int32_t (*)(int32_t action, uint32_t objectClass, uint16_t* value, uint8_t* memberKind,
                                       uint8_t* superClass, TPcbString20* name);
using TPcbApi_QueryVia = int32_t (*)(int32_t action, uint32_t via, uint16_t* flags, uint16_t* value, uint8_t* layer,
                                     uint32_t* net, uint8_t* flagByte, uint32_t* component, int32_t* x, int32_t* y,
                                     int32_t* size, int32_t* hole, uint8_t* firstLayer, uint8_t* lastLayer);
using TPcbApi_QueryFromTo = int32_t (*)(int32_t action, uint32_t fromTo, uint16_t* value, int32_t* x1, int32_t* y1,
                                        uint8_t*, int32_t* x2, int32_t* y2, uint8_t*, uint32_t* net);
using TPcbApi_QueryCoordinate = int32_t (*)(int32_t action, uint32_t coordinate, uint16_t* flags, uint16_t* value,
                                            uint8_t* flagByte, int32_t* x, int32_t* y, uint8_t* layer,
                                            TV_PCB_I32X2, TV_PCB_I32X2, int32_t*, uint8_t*);
using TPcbApi_QueryDimension = int32_t (*)(int32_t action, uint32_t dimension, uint16_t* flags, uint16_t* value,
                                           uint8_t* flagByte, int32_t* x, int32_t* y, TV_PCB_I32X2, uint8_t* layer,
                                           TV_PCB_I32X2, TV_PCB_I32X2, int32_t*, uint8_t*);
using TPcbApi_QueryPolygon = int32_t (*)(int32_t action, uint32_t polygon, uint16_t* flags, uint16_t* value,
                                         uint8_t* layer, uint32_t* net, uint8_t* flagByte, uint8_t*, uint8_t*,
                                         uint8_t*, TV_PCB_I32X2, uint8_t*, uint8_t*, int32_t*, uint8_t*, int32_t*,
                                         uint8_t* data /* PcbPolygonDataSize bytes */);
using TPcbApi_QueryRule = int32_t (*)(int32_t action, uint32_t rule, uint8_t*, uint8_t*, uint8_t*, uint8_t*,
                                      uint8_t*, uint8_t*, uint8_t*, TPcbString255*, TPcbString255*, TPcbString255*,
                                      TPcbString255*, uint8_t*, uint8_t*, TV_PCB_I32X2, TV_PCB_I32X2, TPcbString255*,
                                      TPcbString255*, TPcbString255*, TPcbString255*, TPcbString255*,
                                      TPcbString255*);
// The rule values that pad sizes on plane and mask layers use.
using TPcbApi_QueryRulePowerPlaneConnectStyleRule = int32_t (*)(int32_t action, uint32_t rule, uint8_t* style,
                                                                int32_t* reliefExpansion, int32_t* airGap,
                                                                int32_t* conductorWidth);
using TPcbApi_QueryRulePasteMaskExpansionRule = int32_t (*)(int32_t action, uint32_t rule, int32_t* expansion);
using TPcbApi_QueryRuleSolderMaskExpansionRule = int32_t (*)(int32_t action, uint32_t rule, int32_t* expansion);
using TPcbApi_QueryRulePowerPlaneExpansionRule = int32_t (*)(int32_t action, uint32_t rule, int32_t* expansion);

// Board settings. unitFlag: non-zero for imperial units.
using TPcbApi_QueryBoard = int32_t (*)(int32_t action, uint32_t board, int32_t*, TPcbString255* fileName, uint8_t*,
                                       int32_t* originX, int32_t* originY, int32_t*, int32_t*, uint8_t* unitFlag,
                                       uint8_t*);
using TPcbApi_QueryBoardLayerInfo = int32_t (*)(int32_t action, uint32_t board, int32_t layer, uint8_t* inUse,
                                                uint8_t* visible, int32_t* color);
using TPcbApi_QueryBoardGrids = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X12);
using TPcbApi_QueryBoardOutputOptions = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X12);
using TPcbApi_QueryBoardOutputOptionsPlotLayers = int32_t (*)(int32_t action, uint32_t board, int32_t layer,
                                                              uint8_t* plot);
using TPcbApi_QueryBoardOutputOptionsFlipLayers = int32_t (*)(int32_t action, uint32_t board, int32_t layer,
                                                              uint8_t* flip);
using TPcbApi_QueryBoardGerberOptions = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X18);
using TPcbApi_QueryBoardPrinterOptions = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X26);
using TPcbApi_QueryBoardPrinterOptionsPlotterPen = int32_t (*)(int32_t action, uint32_t board, int32_t pen,
                                                               int32_t*, int32_t*);
using TPcbApi_QueryBoardPrinterOptionsCompositeLayer = int32_t (*)(int32_t action, uint32_t board, int32_t layer,
                                                                   int32_t*, int32_t*, uint8_t*, int32_t*);
using TPcbApi_QueryBoardTervanicPlacerOptions = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X6);
using TPcbApi_QueryBoardInternalPlaneNets = int32_t (*)(int32_t action, uint32_t board, TPcbString255* plane1,
                                                        TPcbString255* plane2, TPcbString255* plane3,
                                                        TPcbString255* plane4);
using TPcbApi_QueryBoardEngineeringChangeOrderOptions = int32_t (*)(int32_t action, uint32_t board, TV_PCB_I32X2);

// Class members. GetMemberFromClassAt answers 1 when there is no such member.
using TPcbApi_GetMemberFromClassAt = int32_t (*)(uint32_t objectClass, int32_t index, TPcbString255* name);
using TPcbApi_AddMemberToClass = int32_t (*)(uint32_t objectClass, const TPcbString255* name);
using TPcbApi_RemoveAllMembersFromClass = int32_t (*)(uint32_t objectClass);

// The progress indicator.
using TPcbApi_Percent_Init = void (*)(const TPcbString255* caption, int32_t total);
using TPcbApi_Percent_Update = void (*)();
using TPcbApi_Percent_UpdateByNumber = void (*)(int32_t steps);
using TPcbApi_Percent_Finish = void (*)();

}  // namespace sdk
