/*
 * Expands the header's command list into the default operations that show the box, the forwarding
 * overrides and the table of ids and method pointers. A changed row reaches all of them together.
 * The assertion stops the build when the list and the declared count differ.
 */
#include "addin/framework/CommandOperations.h"

#include "addin/framework/MessageBoxes.h"

namespace tarnvell {

#define TARNVELL_DEFINE_DEFAULT(op, command, registered, description) \
    void TAbstractServerWindow::op(const char*) { CommandNotImplemented(#op, description); }
TARNVELL_COMMAND_OPERATIONS(TARNVELL_DEFINE_DEFAULT)
#undef TARNVELL_DEFINE_DEFAULT

#define TARNVELL_DEFINE_COMMON(op, command, registered, description) \
    void TCommonWindow::op(const char* params) { TAbstractServerWindow::op(params); }
TARNVELL_COMMAND_OPERATIONS(TARNVELL_DEFINE_COMMON)
#undef TARNVELL_DEFINE_COMMON

#define TARNVELL_COUNT_OPERATION(op, command, registered, description) +1
static_assert(0 TARNVELL_COMMAND_OPERATIONS(TARNVELL_COUNT_OPERATION) == CommandOperationCount);
#undef TARNVELL_COUNT_OPERATION

// The pointers name virtual methods of the base, so a call through one still runs the override of
// the window's own class.
const TCommandOperation CommandOperations[CommandOperationCount] = {
#define TARNVELL_OPERATION_ROW(op, command, registered, description) \
    {#op, command, registered, description, &TAbstractServerWindow::op},
    TARNVELL_COMMAND_OPERATIONS(TARNVELL_OPERATION_ROW)
#undef TARNVELL_OPERATION_ROW
};

}  // namespace tarnvell
