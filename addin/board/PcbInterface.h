// The add-in's binding of the host PCB editor's interface. The editor
// library is one the host has already loaded: it is looked up among the
// process's modules, never loaded, and each of its 126 functions is bound
// by name into a slot of its own. The add-in calls only the 54 guarded
// wrappers below, which call the bound function or, when it is missing,
// give a neutral result: a host without the interface looks like a host
// without a board.
#pragma once

#include "platform/winapi/WinApi.h"
#include "sdk/PcbApi.h"

#include <cstdint>

namespace tarnvell {

extern win::HMODULE PcbApiLibrary;  // 0 when the editor is not in the process
extern void* PcbApiSlots[sdk::PcbApiFunctionCount];

// Fills every slot with the function of that exact name, or nil. Run when
// the add-in is loaded and before each board import, so that an editor
// library loaded or reloaded later is picked up.
void BindPcbApi();

namespace detail {

template <typename Fn>
struct Guarded;

template <typename R, typename... A>
struct Guarded<R (*)(A...)> {
    template <sdk::TPcbApiFunction Slot, R Neutral>
    static R Call(A... args) {
        auto fn = reinterpret_cast<R (*)(A...)>(PcbApiSlots[Slot]);
        return fn ? fn(args...) : Neutral;
    }
};

template <typename... A>
struct Guarded<void (*)(A...)> {
    template <sdk::TPcbApiFunction Slot>
    static void Call(A... args) {
        if (auto fn = reinterpret_cast<void (*)(A...)>(PcbApiSlots[Slot])) fn(args...);
    }
};

}  // namespace detail

// One wrapper a function, named after it, with its arguments.
#define TV_PCBAPI_RESULT(name, neutral) \
    inline constexpr auto& name = detail::Guarded<sdk::T##name>::Call<sdk::PcbApiFn_##name, neutral>;
#define TV_PCBAPI_PROCEDURE(name) inline constexpr auto& name = detail::Guarded<sdk::T##name>::Call<sdk::PcbApiFn_##name>;

// Neutral result 0.
TV_PCBAPI_RESULT(PcbApi_GetCurrentBoardHandle, 0u)
TV_PCBAPI_RESULT(PcbApi_CreateIterator, 0u)
TV_PCBAPI_RESULT(PcbApi_GetFirstObject, 0u)
TV_PCBAPI_RESULT(PcbApi_GetNextObject, 0u)
TV_PCBAPI_RESULT(PcbApi_DestroyIterator, 0)
TV_PCBAPI_RESULT(PcbApi_GetObjectIdFromObjectHandle, 0)
TV_PCBAPI_RESULT(PcbApi_CreateClassObject, 0u)
TV_PCBAPI_RESULT(PcbApi_FindDominantRuleForObject, 0u)
TV_PCBAPI_RESULT(PcbApi_AddObjectToContainer, 0)
TV_PCBAPI_RESULT(PcbApi_QueryObjectBoundingRectangle, 0)
TV_PCBAPI_RESULT(PcbApi_QueryObjectImport_FromUser, 0)
TV_PCBAPI_RESULT(PcbApi_QueryObjectGraphicallyInvalidate, 0)
TV_PCBAPI_RESULT(PcbApi_QueryPad_PwrGnd, 0)
TV_PCBAPI_RESULT(PcbApi_QueryPrimitive, 0)
TV_PCBAPI_RESULT(PcbApi_QueryPad, 0)
TV_PCBAPI_RESULT(PcbApi_QueryTrack, 0)
TV_PCBAPI_RESULT(PcbApi_QueryVia, 0)
TV_PCBAPI_RESULT(PcbApi_QueryArc, 0)
TV_PCBAPI_RESULT(PcbApi_QueryFill, 0)
TV_PCBAPI_RESULT(PcbApi_QueryText, 0)
TV_PCBAPI_RESULT(PcbApi_QueryFromTo, 0)
TV_PCBAPI_RESULT(PcbApi_QueryCoordinate, 0)
TV_PCBAPI_RESULT(PcbApi_QueryDimension, 0)
TV_PCBAPI_RESULT(PcbApi_QueryPolygon, 0)
TV_PCBAPI_RESULT(PcbApi_QueryComponent, 0)
TV_PCBAPI_RESULT(PcbApi_QueryNet, 0)
TV_PCBAPI_RESULT(PcbApi_QueryClass, 0)
TV_PCBAPI_RESULT(PcbApi_QueryRule, 0)
TV_PCBAPI_RESULT(PcbApi_QueryRulePowerPlaneConnectStyleRule, 0)
TV_PCBAPI_RESULT(PcbApi_QueryRulePasteMaskExpansionRule, 0)
TV_PCBAPI_RESULT(PcbApi_QueryRuleSolderMaskExpansionRule, 0)
TV_PCBAPI_RESULT(PcbApi_QueryRulePowerPlaneExpansionRule, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoard, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardLayerInfo, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardGrids, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardOutputOptions, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardOutputOptionsPlotLayers, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardOutputOptionsFlipLayers, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardGerberOptions, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardPrinterOptions, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardPrinterOptionsPlotterPen, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardPrinterOptionsCompositeLayer, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardTervanicPlacerOptions, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardInternalPlaneNets, 0)
TV_PCBAPI_RESULT(PcbApi_QueryBoardEngineeringChangeOrderOptions, 0)

// Neutral result 1: "no such member", so member loops end at once.
TV_PCBAPI_RESULT(PcbApi_GetMemberFromClassAt, 1)
TV_PCBAPI_RESULT(PcbApi_RemoveAllMembersFromClass, 1)
// Passes a copy of the name in a buffer of its own.
int32_t PcbApi_AddMemberToClass(uint32_t objectClass, const sdk::TPcbString255* name);

// Procedures: nothing happens without the function.
TV_PCBAPI_PROCEDURE(PcbApi_Percent_Update)
TV_PCBAPI_PROCEDURE(PcbApi_Percent_UpdateByNumber)
TV_PCBAPI_PROCEDURE(PcbApi_Percent_Finish)
TV_PCBAPI_PROCEDURE(PcbApi_EventRouter_SendMessage)
TV_PCBAPI_PROCEDURE(PcbApi_GetObjectBitField2)
// Passes a copy of the caption in a buffer of its own.
void PcbApi_Percent_Init(const sdk::TPcbString255* caption, int32_t total);

#undef TV_PCBAPI_RESULT
#undef TV_PCBAPI_PROCEDURE

}  // namespace tarnvell
