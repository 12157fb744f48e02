// Dense numbers 0, 1, 2, ... for records met in a walk, by address: one
// flat table with open addressing, so numbering the board's components or
// nets allocates a few arrays instead of a node a record.
#pragma once

#include <cstddef>
#include <vector>

namespace tarnvell {

class TPointerIndex {
public:
    explicit TPointerIndex(size_t expected = 0);

    // The record's number; a record not met before gets the next one, and
    // added is set.
    int Find(const void* p, bool& added);
    int Find(const void* p) {
        bool added = false;
        return Find(p, added);
    }
    size_t Count() const { return count_; }

private:
    struct Entry {
        const void* key = nullptr;
        int value = -1;
    };

    size_t Slot(const void* p) const;
    void Rehash(size_t wanted);

    std::vector<Entry> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace tarnvell
