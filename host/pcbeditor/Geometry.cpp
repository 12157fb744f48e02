/*
 * Turns footprint-local points, angles and layers into board ones and measures extents. A point
 * goes from ToBoard through TurnPoint to UnitVector; the last two first bring the angle into 0 to
 * 360, so their exact tests for multiples of 90 also catch -90 or 450. Sums run in 64 bits and are
 * clamped when a BoardPoint is made. No state is kept between calls.
 */
#include "host/pcbeditor/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

// An empty rectangle starts inverted, so the first point sets all four sides without a special
// case.
void BoardRect::Add(int64_t x, int64_t y) {
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
}

void BoardRect::Add(const BoardRect& r) {
    // The inverted corners of an empty r would stretch this rectangle to the int64 limits.
    if (r.Empty()) return;
    Add(r.x1, r.y1);
    Add(r.x2, r.y2);
}

void BoardRect::Grow(int64_t margin) {
    if (Empty()) return;
    x1 -= margin;
    y1 -= margin;
    x2 += margin;
    y2 += margin;
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

double NormalizeDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line.
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;  // a tiny negative value rounds up to 360
    return a;
}

void UnitVector(double degrees, double& c, double& s) {
    double a = NormalizeDegrees(degrees);
    double sign = 1;
    if (a >= 180) {
        a -= 180;  // exact: a lies in [180, 360)
        sign = -1;
    }
    if (a == 0) {
        c = 1, s = 0;
    } else if (a == 90) {
        c = 0, s = 1;
    } else {
        double r = a * std::numbers::pi / 180.0;
        c = std::cos(r), s = std::sin(r);
    }
    c *= sign;
    s *= sign;
}

BoardPoint TurnPoint(int64_t x, int64_t y, double degrees) {
    double a = NormalizeDegrees(degrees);
    int64_t tx, ty;
    if (a == 0) {
        tx = x, ty = y;
    } else if (a == 90) {
        // Quarter turns swap and negate the integers, so no rounding takes part.
        tx = -y, ty = x;
    } else if (a == 180) {
        tx = -x, ty = -y;
    } else if (a == 270) {
        tx = y, ty = -x;
    } else {
        double c, s;
        UnitVector(a, c, s);
        tx = static_cast<int64_t>(std::nearbyint(c * static_cast<double>(x) - s * static_cast<double>(y)));
        ty = static_cast<int64_t>(std::nearbyint(s * static_cast<double>(x) + c * static_cast<double>(y)));
    }
    return {Clamp32(tx), Clamp32(ty)};
}

Placement PlacementOf(const ComponentData& c) { return Placement{c.x, c.y, c.rotation, c.bottom}; }

BoardPoint ToBoard(const Placement& p, int32_t x, int32_t y) {
    // The y is widened before it is negated, because -INT32_MIN doesn't fit an int32. Example: a
    // bottom part at (100, 200) turned 90 maps local (10, 5) to (10, -5), then (5, 10), then (105,
    // 210).
    BoardPoint t = TurnPoint(x, p.bottom ? -static_cast<int64_t>(y) : y, p.rotation);
    return {Clamp32(static_cast<int64_t>(p.x) + t.x), Clamp32(static_cast<int64_t>(p.y) + t.y)};
}

uint8_t LayerOnSide(uint8_t layer, bool bottom) {
    if (!bottom) return layer;
    switch (layer) {
        case sdk::PcbLayer_Top: return sdk::PcbLayer_Bottom;
        case sdk::PcbLayer_Bottom: return sdk::PcbLayer_Top;
        case sdk::PcbLayer_TopOverlay: return sdk::PcbLayer_BottomOverlay;
        case sdk::PcbLayer_BottomOverlay: return sdk::PcbLayer_TopOverlay;
        case sdk::PcbLayer_TopPaste: return sdk::PcbLayer_BottomPaste;
        case sdk::PcbLayer_BottomPaste: return sdk::PcbLayer_TopPaste;
        case sdk::PcbLayer_TopSolder: return sdk::PcbLayer_BottomSolder;
        case sdk::PcbLayer_BottomSolder: return sdk::PcbLayer_TopSolder;
        default: return layer;
    }
}

double PadRotationOnBoard(const Placement& p, double local) {
    // Mirroring in y turns a local angle a into -a, hence the subtraction on the bottom side.
    return NormalizeDegrees(p.bottom ? p.rotation - local : p.rotation + local);
}

void ArcAnglesOnBoard(const Placement& p, double start, double end, double& boardStart, double& boardEnd) {
    // Mirroring reverses the sweep, so the ends change places.
    if (p.bottom) {
        // With rotation 0, a local arc from 0 to 90 becomes 270 to 0.
        boardStart = NormalizeDegrees(p.rotation - end);
        boardEnd = NormalizeDegrees(p.rotation - start);
    } else {
        boardStart = NormalizeDegrees(p.rotation + start);
        boardEnd = NormalizeDegrees(p.rotation + end);
    }
}

BoardRect ArcExtent(int64_t cx, int64_t cy, int64_t radius, double start, double end) {
    BoardRect r;
    for (double a : {start, end}) {
        BoardPoint q = TurnPoint(radius, 0, a);
        r.Add(cx + q.x, cy + q.y);
    }
    double s = NormalizeDegrees(start), e = NormalizeDegrees(end);
    if (s >= e) e += 360;  // equal angles: the whole circle
    // The arc reaches past its end points only where it crosses an axis. From 350 to 100, e
    // becomes 460 and q takes 360 and 450, which adds the right and top extremes.
    for (double q = std::floor(s / 90) * 90 + 90; q < e; q += 90) {
        switch (static_cast<int>(NormalizeDegrees(q))) {
            case 0: r.Add(cx + radius, cy); break;
            case 90: r.Add(cx, cy + radius); break;
            case 180: r.Add(cx - radius, cy); break;
            default: r.Add(cx, cy - radius); break;
        }
    }
    return r;
}

int64_t LocalExtentSum(const FootprintDef& f) {
    BoardRect r;
    for (const PadDef& p : f.pads) {
        // A pad without a hole counts by its first size alone.
        int layers = p.hole == 0 ? 1 : 3;
        double rot = NormalizeDegrees(p.rotation);
        bool turned = rot != 0 && rot != 180;
        int32_t size = 0;
        for (int i = 0; i < layers; ++i) size = std::max(size, turned ? p.ySize[i] : p.xSize[i]);
        r.Add(static_cast<int64_t>(p.x) - size / 2, 0);
        r.Add(static_cast<int64_t>(p.x) + size / 2, 0);
    }
    for (const LineDef& t : f.tracks) {
        r.Add(t.x1, t.y1);
        r.Add(t.x2, t.y2);
    }
    for (const ArcDef& a : f.arcs) r.Add(ArcExtent(a.cx, a.cy, a.radius, a.start, a.end));
    // The sum is twice the middle; leaving it undivided keeps an odd sum exact.
    return r.Empty() ? 0 : r.x1 + r.x2;
}

BoardPoint FlipShift(int64_t d, double degrees) {
    double c, s;
    UnitVector(degrees, c, s);
    return {Clamp32(static_cast<int64_t>(std::nearbyint(c * static_cast<double>(d)))),
            Clamp32(static_cast<int64_t>(std::nearbyint(s * static_cast<double>(d))))};
}

}  // namespace host
