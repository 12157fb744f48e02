// Boards of any size for the benchmarks: a deterministic mix of integrated
// circuits, resistors, capacitors and connectors on a grid, nets that join
// neighbouring parts with a realistic fan-out, power nets with decoupling
// capacitors, and a keep-out outline that holds them all. The text is in
// the board grammar's written form, so the editor saves it back unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct BoardShape {
    int components = 0;
    int nets = 0;  // signal and power nets
    int pins = 0;  // pads on a net
};

// The same count and seed give the same board, byte for byte.
std::string GenerateBoard(int components, uint64_t seed = 1, BoardShape* shape = nullptr);

}  // namespace bench
