#include "platform/winapi/Handles.h"
#include "platform/winapi/WinApi.h"

#include <map>
#include <set>
#include <vector>

namespace win {

namespace {

struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

struct State {
    std::map<HGLOBAL, Block> blocks;
    std::set<HGLOBAL> failing;
    int failNext = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    (void)flags;  // blocks are always zeroed: nothing reads what it did not write
    HGLOBAL h = detail::NewHandle();
    // Zero-sized blocks still need an address to lock.
    S().blocks[h].bytes.assign(bytes == 0 ? 1 : bytes, 0);
    // Clearing a vector keeps its capacity, so GlobalSize reports 0 while the storage remains.
    if (bytes == 0) S().blocks[h].bytes.clear(), S().blocks[h].bytes.reserve(1);
    return h;
}

// Fails, besides for a bad handle, where a test has asked it to (Stub_FailNextGlobalLocks, Stub_FailGlobalLock).
void* GlobalLock(HGLOBAL h) {
    auto it = S().blocks.find(h);
    if (it == S().blocks.end()) return nullptr;
    // Only known handles use up the countdown, and it runs before the per-handle check. A refused
    // lock leaves the lock count alone, so it needs no unlock.
    if (S().failNext > 0) {
        --S().failNext;
        return nullptr;
    }
    if (S().failing.count(h)) return nullptr;
    ++it->second.locks;
    return it->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
    auto it = S().blocks.find(h);
    if (it == S().blocks.end() || it->second.locks == 0) return FALSE;
    // TRUE means that the block is still locked. The last unlock returns FALSE, just like an
    // unknown or unlocked handle.
    return --it->second.locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL h) {
    auto it = S().blocks.find(h);
    return it == S().blocks.end() ? 0 : it->second.bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL h) {
    // Returns the handle itself on failure and 0 on success. The lock count is not consulted, so
    // pointers from GlobalLock end here even if still locked.
    if (!S().blocks.erase(h)) return h;
    S().failing.erase(h);
    return 0;
}

void Stub_FailNextGlobalLocks(int n) { S().failNext = n > 0 ? n : 0; }

void Stub_FailGlobalLock(HGLOBAL h, bool fail) {
    if (fail)
        S().failing.insert(h);
    else
        S().failing.erase(h);
}

int Stub_GlobalBlockCount() { return static_cast<int>(S().blocks.size()); }

}  // namespace win
