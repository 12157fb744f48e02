// Load and unload hooks of the add-in library: the host loads it and from
// then on reaches it only through the router callback.
#include "addin/framework/ServerModule.h"

namespace {

struct LibraryLifetime {
    LibraryLifetime() { tarnvell::InitServerModule(); }
    ~LibraryLifetime() { tarnvell::DoneServerModule(); }
};

// Constructed when the library is loaded, after the rest of the library is
// initialised; destroyed when it is unloaded.
[[maybe_unused]] const LibraryLifetime lifetime;

}  // namespace
