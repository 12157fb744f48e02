// The command operations of a document window: one virtual operation per
// command, whose default shows the "not implemented" box with the
// operation's id and description. The placement window overrides them.
#pragma once

#include "addin/framework/ServerForms.h"

#include <cstddef>

namespace tarnvell {

// Every command operation in the order of the window's table: the
// operation (its command id), the command that reaches it (nullptr for
// none), its place in the registration order (0 for none) and the
// description of its default box. Texts are bytes of the host's code page.
#define TARNVELL_COMMAND_OPERATIONS(X) \
    X(Anal_Congestion, "Congestion_Analysis", 7, "Congestion Analysis") \
    X(Anal_Fanout, nullptr, 0, "Fanout analysis") \
    X(Anal_Gap, nullptr, 0, "Gap between pins analysis") \
    X(Auto_Class, "Auto_Class", 1, "Automatic generation of classes") \
    X(Auto_Hole, "Auto_Hole", 2, "Create a hole") \
    X(Auto_Place, "Auto_Place", 3, "Place components automatically") \
    X(Auto_Shrink, "Auto_Shrink", 4, "Shrink components to minimum gap") \
    X(Auto_Spread, "Auto_Spread", 5, "Spread components") \
    X(Auto_Unplace, "Auto_Unplace", 6, "Unplace components") \
    X(CrossProbeChoose, "CrossProbeChoose", 8, "Choose object and create cross-probe message") \
    X(CrossProbeNotify, "CrossProbeNotify", 9, "Respond to cross-probe message") \
    X(Enter, "Enter", 10, "Mais o\xFA est pass\xE9 la routine de traitement ?") \
    X(Escape, "Escape", 11, "Escape Component") \
    X(Help_about, "Help_about", 12, "Help about") \
    X(Help_run, "Help_run", 13, "Help run ") \
    X(Lock, "Lock", 14, "Lock/Unlock Component") \
    X(Origine, "Origine", 15, "Define a new origin") \
    X(Place_Align, "Place_Align", 16, "Align components") \
    X(Place_Move, "Place_Move", 17, "Move Component without DRC check") \
    X(Place_Position, "Place_Position", 18, "Dialog box for component position") \
    X(Place_Push, "Place_Push", 19, "Move a component and push obstacles") \
    X(Place_Rotate, "Place_Rotate", 20, "Rotate  Component") \
    X(Place_Side, "Place_Side", 21, "Change Side Component") \
    X(Place_Slide, "Place_Slide", 22, "Move component within empty space around") \
    X(Place_Swap, "Place_Swap", 23, "Swap 2 components") \
    X(Place_Unplace, "Place_Unplace", 24, "Unplace component") \
    X(Query, "Query", 25, "Query component") \
    X(Redraw, "Redraw", 26, "Redraw screen") \
    X(Remove_DRC, "Remove_DRC", 27, "Remove_DRC") \
    X(Reorganize_Tree, "Reorganize_Tree", 28, "Recompute connection tree") \
    X(SetupPrinter, "SetupPrinter", 29, "Printer and page setup") \
    X(SetupRules, "SetupRules", 30, "SetUp Placement rules") \
    X(SetupTune, "SetupTune", 31, "Setup and Tune Routability analysis") \
    X(View_Connections, "View_Connections", 34, "Show/Hide ratsnest ") \
    X(Undo, "Undo", 32, "Undo previous command") \
    X(Update_PCB, "Update_PCB", 33, "Update PCB with modifications") \
    X(View_DrZibbo, "View_DrZibbo", 35, "View Docter Zibbo Advices") \
    X(View_Options, "View_Options", 36, "View Display options") \
    X(View_PlacerTools, "View_PlacerTools", 37, "View ToolBox for Component Placer") \
    X(View_Report, "View_Report", 38, "View Report") \
    X(View_Summary, "View_Summary", 39, "View congestion summary") \
    X(View_Tree, "View_Tree", 40, "View Placement Tree") \
    X(Zoom, "Zoom", 41, "View zoom submenu") \
    X(ZoomAll, "ZoomAll", 42, "View all board") \
    X(ZoomIn, "ZoomIn", 43, "Zoom In") \
    X(ZoomOut, "ZoomOut", 44, "Zoom Out") \
    X(ZoomPan, "ZoomPan", 45, "Redefine center")


class TAbstractServerWindow : public TServerWindow {
public:
    explicit TAbstractServerWindow(vcl::TComponent* owner) : TServerWindow(owner) {}
    std::string ClassName() const override { return "TAbstractServerWindow"; }

    // Each takes the command's parameter text, nil when there is none.
#define TARNVELL_DECLARE_OPERATION(op, command, registered, description) virtual void op(const char* params);
    TARNVELL_COMMAND_OPERATIONS(TARNVELL_DECLARE_OPERATION)
#undef TARNVELL_DECLARE_OPERATION
};

// Passes every command operation on to the default of its base, so that a
// window derived from it shows the box for each command it leaves alone.
class TCommonWindow : public TAbstractServerWindow {
public:
    explicit TCommonWindow(vcl::TComponent* owner) : TAbstractServerWindow(owner) {}
    std::string ClassName() const override { return "TCommonWindow"; }

    bool PerformLoad() override { return false; }
    bool PerformAutoZoom() override { return false; }
    void InitDocument() override {}

#define TARNVELL_DECLARE_OPERATION(op, command, registered, description) void op(const char* params) override;
    TARNVELL_COMMAND_OPERATIONS(TARNVELL_DECLARE_OPERATION)
#undef TARNVELL_DECLARE_OPERATION
};

using TCommandOperationProc = void (TAbstractServerWindow::*)(const char* params);

struct TCommandOperation {
    const char* Id;
    const char* Command;  // nullptr: no command reaches it
    int Registered;       // 1 to 45, 0 for none
    const char* Description;
    TCommandOperationProc Operation;
};

constexpr size_t CommandOperationCount = 47;
extern const TCommandOperation CommandOperations[CommandOperationCount];

}  // namespace tarnvell
