/*
 * Builds the text of a synthetic circuit board from a component count and a seed. The parts are
 * drawn at random from a fixed footprint table, their power pads are tied to nets, the pads left
 * over are joined into signal nets, and the parts get places before everything is written out. The
 * steps share one list of parts, in which a net number of -1 marks a pad still free, so power has
 * to be assigned before signals. One random generator feeds the steps in turn, which makes the
 * order of the draws part of the result.
 */
#include "bench/BoardGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr int32_t Mil = 10000;  // host units

// splitmix64: the same sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // Each call moves the state on by a fixed step and mixes a copy of it, so a value depends on
    // the seed and the number of earlier calls alone. The arithmetic is unsigned and wraps by
    // rule.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Needs n above zero, as it is the divisor, and gives 0 to n - 1. The remainder is taken
    // unsigned, before the cast, so it cannot come out negative.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Percent() { return Below(100); }

private:
    uint64_t state_;
};

struct Pad {
    int32_t x, y;
    bool hole;
    bool turned;
    int32_t xs, ys;
};

struct Footprint {
    std::string name;
    std::vector<Pad> pads;
    int32_t halfX, halfY;  // body outline
    std::vector<int> power;  // pads on the supply, then the pad on ground, when any
};

// Two rows of pads, pin 1 at the top left, counted anticlockwise.
Footprint DualRow(const std::string& name, int count, int32_t pitch, int32_t row, int32_t xs, int32_t ys,
                  bool hole) {
    // The body of a surface part ends 10 mil inside the inner edges of its pads: 105 - 40 - 10 =
    // 55 mil for SOIC8.
    Footprint f{name, {}, row - xs / 2 - 10 * Mil, 0, {}};
    int half = count / 2;
    // Centres the row on 0: with half 4 and a pitch of 50 mil, y runs 75, 25, -25, -75. The second
    // row climbs from -75 to 75, which carries the numbering round.
    for (int i = 0; i < half; ++i) f.pads.push_back({-row, (half - 1 - 2 * i) * pitch / 2, hole, false, xs, ys});
    for (int i = 0; i < half; ++i) f.pads.push_back({row, (2 * i - (half - 1)) * pitch / 2, hole, false, xs, ys});
    f.halfY = half * pitch / 2 + 10 * Mil;
    // A part with holes has its outline outside the pads instead: 50 + 35 + 10 = 95 mil for
    // HDR2X5.
    if (hole) f.halfX = row + xs / 2 + 10 * Mil;
    f.power = {count - 1, half - 1};  // the last pin supplies, the last of the first row grounds
    return f;
}

// Four rows of pads around a square body.
Footprint Quad(const std::string& name, int count, int32_t pitch, int32_t row) {
    Footprint f{name, {}, row - 40 * Mil, row - 40 * Mil, {}};
    int side = count / 4;
    auto offset = [&](int i) { return (2 * i - (side - 1)) * pitch / 2; };
    // The left side runs down, the bottom to the right, the right side up and the top to the left,
    // hence the negated offsets on the first and last. With 8 pads a side at 30 mil, the offsets
    // go from -105 to 105 mil.
    for (int i = 0; i < side; ++i) f.pads.push_back({-row, -offset(i), false, false, 60 * Mil, 18 * Mil});
    for (int i = 0; i < side; ++i) f.pads.push_back({offset(i), -row, false, true, 60 * Mil, 18 * Mil});
    for (int i = 0; i < side; ++i) f.pads.push_back({row, offset(i), false, false, 60 * Mil, 18 * Mil});
    for (int i = 0; i < side; ++i) f.pads.push_back({-offset(i), row, false, true, 60 * Mil, 18 * Mil});
    // For QFP32 this gives the indexes 4, 12, 20 and 28, and ground gets 3. Ground has to be
    // pushed last, because the power step takes the last entry as the ground pad.
    for (int s = 0; s < 4; ++s) f.power.push_back(s * side + side / 2);  // a supply pin on every side
    f.power.push_back(side / 2 - 1);                                      // and ground beside the first
    return f;
}

// The power list stays empty, so both pads are left for signals unless the part is a decoupling
// capacitor. The outline clears the pads by 10 mil: R0603 reaches 30 + 18 + 10 = 58 mil to each
// side.
Footprint TwoPad(const std::string& name, int32_t spacing, int32_t xs, int32_t ys) {
    return Footprint{name, {{-spacing / 2, 0, false, false, xs, ys}, {spacing / 2, 0, false, false, xs, ys}},
                     spacing / 2 + xs / 2 + 10 * Mil, ys / 2 + 10 * Mil, {}};
}

enum class Kind { Ic, Connector, Resistor, Capacitor, Decoupling };

struct Part {
    Kind kind;
    // Index into the footprint table of GenerateBoard; nets has one entry for each pad of that
    // footprint, in the same order.
    int footprint;
    std::string designator;
    std::vector<int> nets;  // per pad, -1 for none
    int32_t x = 0, y = 0;
    int rotation = 0;
    bool bottom = false;
};

std::string N(int64_t v) { return std::to_string(v); }

}  // namespace

std::string GenerateBoard(int components, uint64_t seed, BoardShape* shape) {
    Random rnd(seed);
    const std::vector<Footprint> footprints = {
        DualRow("SOIC8", 8, 50 * Mil, 105 * Mil, 80 * Mil, 24 * Mil, false),
        DualRow("SOIC14", 14, 50 * Mil, 105 * Mil, 80 * Mil, 24 * Mil, false),
        DualRow("SOIC16", 16, 50 * Mil, 105 * Mil, 80 * Mil, 24 * Mil, false),
        Quad("QFP32", 32, 30 * Mil, 170 * Mil),
        Quad("QFP64", 64, 20 * Mil, 230 * Mil),
        DualRow("HDR2X5", 10, 100 * Mil, 50 * Mil, 70 * Mil, 70 * Mil, true),
        DualRow("HDR2X10", 20, 100 * Mil, 50 * Mil, 70 * Mil, 70 * Mil, true),
        TwoPad("R0603", 60 * Mil, 36 * Mil, 40 * Mil),
        TwoPad("R0805", 80 * Mil, 50 * Mil, 60 * Mil),
        TwoPad("C0603", 60 * Mil, 36 * Mil, 40 * Mil),
        TwoPad("C0805", 80 * Mil, 50 * Mil, 60 * Mil),
    };
    // The values index the table above, so both must keep the same order.
    enum { SOIC8, SOIC14, SOIC16, QFP32, QFP64, HDR2X5, HDR2X10, R0603, R0805, C0603, C0805 };

    // The parts, by kind, with their designators in order.
    std::vector<Part> parts;
    int counters[4] = {};  // U, J, R, C
    const char* prefixes[4] = {"U", "J", "R", "C"};
    for (int i = 0; i < components; ++i) {
        // Out of 100 draws about 14 give an IC, 3 a connector, 40 a resistor and 43 a capacitor,
        // of which 45 percent are for decoupling.
        int r = rnd.Percent();
        Part p;
        int group;
        if (r < 14) {
            p.kind = Kind::Ic, group = 0;
            // SOIC14 stands twice, so it comes up twice as often as each of the others.
            static const int ics[] = {SOIC8, SOIC14, SOIC14, SOIC16, QFP32, QFP64};
            p.footprint = ics[rnd.Below(6)];
        } else if (r < 17) {
            p.kind = Kind::Connector, group = 1;
            p.footprint = rnd.Below(2) ? HDR2X5 : HDR2X10;
        } else if (r < 57) {
            p.kind = Kind::Resistor, group = 2;
            p.footprint = rnd.Below(2) ? R0603 : R0805;
        } else {
            p.kind = rnd.Percent() < 45 ? Kind::Decoupling : Kind::Capacitor, group = 3;
            p.footprint = rnd.Below(2) ? C0603 : C0805;
        }
        p.designator = prefixes[group] + N(++counters[group]);
        p.nets.assign(footprints[p.footprint].pads.size(), -1);
        parts.push_back(std::move(p));
    }

    // Power: VCC and V3V3 supply alternate parts, GND grounds them all.
    std::vector<std::string> netNames = {"GND", "VCC", "V3V3"};
    int supply = 0;
    for (Part& p : parts) {
        const Footprint& f = footprints[p.footprint];
        // The counter moves on for parts without supply pads too, so the net follows from the
        // place in the list: the first part gets 1 (VCC), the second 2 (V3V3).
        int s = 1 + (supply++ % 2);
        if (p.kind == Kind::Decoupling) {
            p.nets = {s, 0};
        } else if (!f.power.empty()) {
            for (size_t k = 0; k + 1 < f.power.size(); ++k) p.nets[f.power[k]] = s;
            p.nets[f.power.back()] = 0;
        }
    }

    // Signals: each free pin starts a net that reaches free pins of the
    // parts around it on the grid, two to six pins a net.
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(components)))));
    std::vector<std::vector<int>> free(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t k = 0; k < parts[i].nets.size(); ++k)
            if (parts[i].nets[k] < 0) free[i].push_back(static_cast<int>(k));
    for (auto& f : free) std::reverse(f.begin(), f.end());  // taken from the back: the first pin first
    const int around[][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {2, 0}, {0, 2}, {-1, 0}, {0, -1}};
    // When a part's turn ends its free list is empty, so nets reach only parts that come later in
    // the list.
    for (size_t i = 0; i < parts.size(); ++i) {
        int ci = static_cast<int>(i) % cols, ri = static_cast<int>(i) / cols;
        while (!free[i].empty()) {
            int r = rnd.Percent();
            // Shares of 55, 22, 12, 6 and 5 percent for two to six pins. A draw of 80 gives 4: the
            // starting pin and up to three more.
            int fanout = r < 55 ? 2 : r < 77 ? 3 : r < 89 ? 4 : r < 95 ? 5 : 6;
            std::vector<int> near;
            for (const auto& d : around) {
                int c = ci + d[0], row = ri + d[1];
                int j = row * cols + c;
                // The column test stops a step past the right edge from landing in the next row;
                // the test of j covers a last row that is only partly filled. Both come before
                // free[j] is read.
                if (c < 0 || c >= cols || row < 0 || j >= components || free[j].empty()) continue;
                near.push_back(j);
            }
            int pin = free[i].back();
            // The pin leaves the list before the neighbours are checked, so the loop ends even
            // when nothing is in reach.
            free[i].pop_back();
            if (near.empty()) continue;  // left unconnected
            int net = static_cast<int>(netNames.size());
            netNames.push_back("N" + N(net - 2));
            parts[i].nets[pin] = net;
            for (int k = 1; k < fanout && !near.empty(); ++k) {
                int pick = rnd.Below(static_cast<int>(near.size()));
                int j = near[pick];
                parts[j].nets[free[j].back()] = net;
                free[j].pop_back();
                // A part with no pin left has to leave near, or a later pick would read the back
                // of an empty list. One neighbour may still give several pins to the same net.
                if (free[j].empty()) near.erase(near.begin() + pick);
            }
        }
    }

    // Placement: a cell of the grid a part, 700 mil square; most parts sit
    // roughly in their cell, the rest wait on a grid as wide left of the board.
    const int32_t cell = 700 * Mil;
    // Rounds up, so a partly filled last row counts: (1000 + 31) / 32 = 32.
    int rows = (components + cols - 1) / cols;
    const int32_t x0 = 1000 * Mil, y0 = 1000 * Mil;
    int32_t width = cols * cell, height = std::max(1, rows) * cell;
    int waiting = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& p = parts[i];
        p.rotation = 90 * rnd.Below(4);
        bool passive = p.kind == Kind::Resistor || p.kind == Kind::Capacitor || p.kind == Kind::Decoupling;
        // The percentage is drawn for passive parts alone, so a part's kind also shifts the draws
        // that follow it.
        p.bottom = passive && rnd.Percent() < 10;
        if (rnd.Percent() < 70) {
            // Up to 100 mil either way from the middle of the cell: the first part lands between
            // 1250 and 1450 mil on both axes.
            p.x = x0 + static_cast<int32_t>(i % cols) * cell + cell / 2 + (rnd.Below(201) - 100) * Mil;
            p.y = y0 + static_cast<int32_t>(i / cols) * cell + cell / 2 + (rnd.Below(201) - 100) * Mil;
        } else {
            // Waiting parts fill their own grid from the board's edge leftward, then upward; the
            // first has its centre 350 mil left of the edge.
            p.x = x0 - cell / 2 - (waiting % cols) * cell;
            p.y = y0 + cell / 2 + (waiting / cols) * cell;
            ++waiting;
        }
    }

    // The text, in the written form.
    std::string out = "board\norigin " + N(x0) + " " + N(y0) + "\nunits imperial\nplanes GND VCC\n\n";
    for (const std::string& n : netNames) out += "net " + n + (n == "GND" ? " color 0x008000" : "") + "\n";
    out += "\n";
    for (const Footprint& f : footprints) {
        out += "footprint " + f.name + "\n";
        for (size_t k = 0; k < f.pads.size(); ++k) {
            const Pad& p = f.pads[k];
            // Pads are numbered from 1 in the text but from 0 in the vectors.
            out += "  pad " + N(k + 1) + " " + N(p.x) + " " + N(p.y);
            if (p.turned) out += " rot 90";
            if (p.hole) out += " hole " + N(40 * Mil);
            // Pad 1 of a part with holes is rectangular and its other pads are round; surface pads
            // are all rectangular.
            out += std::string(" top ") + (p.hole && k > 0 ? "round " : "rect ") + N(p.xs) + " " + N(p.ys) + "\n";
        }
        int32_t hx = f.halfX, hy = f.halfY;
        const int32_t corners[4][4] = {{-hx, -hy, hx, -hy}, {hx, -hy, hx, hy}, {hx, hy, -hx, hy}, {-hx, hy, -hx, -hy}};
        for (const auto& c : corners)
            out += "  track " + N(c[0]) + " " + N(c[1]) + " " + N(c[2]) + " " + N(c[3]) + " width " + N(5 * Mil) + "\n";
        out += "end\n";
    }
    out += "\n";
    // Counts the component pads written with a net; the four MH pads below are on GND but not
    // counted.
    int pins = 0;
    for (const Part& p : parts) {
        out += "comp " + p.designator + " " + footprints[p.footprint].name + " at " + N(p.x) + " " + N(p.y);
        if (p.rotation) out += " rot " + N(p.rotation);
        if (p.bottom) out += " side bottom";
        out += "\n";
        for (size_t k = 0; k < p.nets.size(); ++k)
            if (p.nets[k] >= 0) {
                out += "  net " + N(k + 1) + " " + netNames[p.nets[k]] + "\n";
                ++pins;
            }
        out += "end\n";
    }
    out += "\n";
    const int32_t mh[4][2] = {{x0 + 50 * Mil, y0 + 50 * Mil},
                              {x0 + width - 50 * Mil, y0 + 50 * Mil},
                              {x0 + width - 50 * Mil, y0 + height - 50 * Mil},
                              {x0 + 50 * Mil, y0 + height - 50 * Mil}};
    for (int k = 0; k < 4; ++k)
        out += "pad MH" + N(k + 1) + " " + N(mh[k][0]) + " " + N(mh[k][1]) + " hole " + N(125 * Mil) + " top round " +
               N(220 * Mil) + " " + N(220 * Mil) + " net GND\n";
    const int32_t outline[4][4] = {{x0, y0, x0 + width, y0},
                                   {x0 + width, y0, x0 + width, y0 + height},
                                   {x0 + width, y0 + height, x0, y0 + height},
                                   {x0, y0 + height, x0, y0}};
    for (const auto& o : outline)
        out += "keepout track " + N(o[0]) + " " + N(o[1]) + " " + N(o[2]) + " " + N(o[3]) + " width " + N(10 * Mil) +
               "\n";
    out += "\nclass Power nets members GND VCC V3V3\n";
    std::string connectors;
    for (const Part& p : parts)
        if (p.kind == Kind::Connector) connectors += " " + p.designator;
    // Without connectors the word members is left out along with the names.
    out += "class Connectors comps" + (connectors.empty() ? std::string() : " members" + connectors) + "\n";
    // The net count takes in the three power nets, whether or not a pad uses them.
    if (shape) *shape = BoardShape{components, static_cast<int>(netNames.size()), pins};
    return out;
}

}  // namespace bench
