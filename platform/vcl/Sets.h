// Small sets of enumeration values, the class library's "set of" types.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vcl {

// Keeps a set of enumeration values in one 32-bit word, one bit to a value. Include and Exclude
// change the set in place and return it, so calls chain, while +, - and * build a new union,
// difference or intersection.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) bits_ |= Bit(e);
    }

    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet&) const = default;
    constexpr uint32_t Bits() const { return bits_; }

private:
    // The enumerator's number is the shift count, so it must lie in 0 to 31; value 3 gives 8.
    static constexpr uint32_t Bit(E e) { return uint32_t{1} << static_cast<unsigned>(e); }
    static constexpr TSet FromBits(uint32_t b) {
        TSet s;
        s.bits_ = b;
        return s;
    }
    uint32_t bits_ = 0;
};

}  // namespace vcl
