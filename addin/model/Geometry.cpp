#include "addin/model/Geometry.h"

#include "addin/model/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarnvell {

void SetEmptyRect(TRectangle& r) { r = EmptyRect; }

void SetZeroRect(TRectangle& r) { r = ZeroRect; }

void SetRectBounds(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { r = TRectangle{x1, y1, x2, y2}; }

bool IsZeroRect(const TRectangle& r) { return r == ZeroRect; }

TRectangle& ExtendRect(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    r.x1 = std::min(r.x1, x1);
    r.y1 = std::min(r.y1, y1);
    r.x2 = std::max(r.x2, x2);
    r.y2 = std::max(r.y2, y2);
    return r;
}

TRectangle& ExtendRect(TRectangle& r, const TRectangle& by) { return ExtendRect(r, by.x1, by.y1, by.x2, by.y2); }

void OrderCorners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

void OrderRect(TRectangle& r) { OrderCorners(r.x1, r.y1, r.x2, r.y2); }

int32_t NormalizeAngle(int64_t a) {
    int64_t m = a % 360;
    return static_cast<int32_t>(m < 0 ? m + 360 : m);
}

void TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle, bool mirrorX,
                    bool mirrorY, int32_t& x, int32_t& y) {
    int64_t px = dx;
    int64_t py = dy;
    if (bottom) px = -px;
    int64_t tx = px;
    int64_t ty = py;
    switch (angle) {
        case 0: break;
        case 90: tx = -py; ty = px; break;
        case 180: tx = -px; ty = -py; break;
        case 270: tx = py; ty = -px; break;
        default: {
            double r = angle * std::numbers::pi / 180.0;
            double c = std::cos(r);
            double s = std::sin(r);
            tx = Rounded(c * static_cast<double>(px) - s * static_cast<double>(py));
            ty = Rounded(static_cast<double>(px) * s + static_cast<double>(py) * c);
        }
    }
    int64_t rx = ox + tx;
    int64_t ry = oy + ty;
    if (mirrorX) rx = -rx;
    if (mirrorY) ry = -ry;
    x = static_cast<int32_t>(rx);
    y = static_cast<int32_t>(ry);
}

TIntPoint TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle) {
    TIntPoint p;
    TransformPoint(ox, oy, dx, dy, bottom, angle, false, false, p.x, p.y);
    return p;
}

}  // namespace tarnvell
