/*
 * Numbers addresses through a hash table whose size is a power of two: Find steps on from the
 * place Slot gives to the key or an empty place, and Rehash moves entries with their numbers kept.
 */
#include "addin/engine/PointerIndex.h"

#include <cstdint>
#include <utility>

namespace tarnvell {

TPointerIndex::TPointerIndex(size_t expected) { Rehash(expected * 2 + 16); }

int TPointerIndex::Find(const void* p, bool& added) {
    // At most half the places are filled, 8 of 16, so the search below reaches an empty one.
    // Growing comes before Slot, whose result depends on mask_.
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
    size_t i = Slot(p);
    while (slots_[i].key && slots_[i].key != p) i = (i + 1) & mask_;
    added = !slots_[i].key;
    if (added) slots_[i] = Entry{p, static_cast<int>(count_++)};
    return slots_[i].value;
}

size_t TPointerIndex::Slot(const void* p) const {
    uint64_t h = reinterpret_cast<uintptr_t>(p);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & mask_;
}

void TPointerIndex::Rehash(size_t wanted) {
    size_t size = 16;
    while (size < wanted) size *= 2;
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(size, Entry{});
    mask_ = size - 1;
    for (const Entry& e : old) {
        if (!e.key) continue;
        size_t i = Slot(e.key);
        while (slots_[i].key) i = (i + 1) & mask_;
        slots_[i] = e;
    }
}

}  // namespace tarnvell
