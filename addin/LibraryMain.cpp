// Load and unload hooks of the add-in library: the host loads it and from
// then on reaches it only through the router callback.
#include "addin/CompositionRoot.h"
#include "addin/resources/DefaultBitmaps.h"
#include "platform/vcl/Controls.h"

namespace {

struct LibraryLifetime {
    LibraryLifetime() {
        tarnvell::RegisterDefaultBitmaps(tarnvell::LibraryInstance());
        tarnvell::InitServerModule();
    }
    ~LibraryLifetime() {
        tarnvell::DoneServerModule();
        // The classes' procedure is in this library.
        vcl::UnregisterWindowClasses();
    }
};

// This file is linked after the rest of the library, so the object is
// constructed when the library is loaded, after every other initialiser of
// the library, and destroyed when it is unloaded, before their destructors.
[[maybe_unused]] const LibraryLifetime lifetime;

}  // namespace
