// The stand-in editor harness of the board tests, shared with this binary.
#include "tests/board/PcbEditorHarness.cpp"
