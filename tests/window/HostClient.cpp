// The host's Client module of the board tests, shared with this binary.
#include "tests/board/HostClient.cpp"
