#include "addin/engine/BoardOutline.h"

#include "addin/model/ModelState.h"
#include "addin/model/Records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnvell {

namespace {

struct Point {
    int64_t x, y;
};

// A track or an arc as a run of points, and how far its copper reaches
// beyond the chords between them.
struct Piece {
    std::vector<Point> points;
    int64_t reach = 0;
    int64_t slack = 0;  // how far its ends may lie from where they meet
};

// Ends this close meet, beside an arc's slack.
constexpr int64_t MinJoin = 10;
// An arc is drawn in chords of at most this many degrees.
constexpr int ArcStep = 10;

int64_t HalfWidth(int32_t width) { return (int64_t{std::max(width, 0)} + 1) / 2; }

Piece ArcPiece(const TShapeRec* shape) {
    const TVertexRec* centre = shape->Vertices;
    const TVertexRec* angles = centre ? centre->Next : nullptr;
    Piece piece;
    if (!angles) return piece;
    const int32_t radius = std::max(shape->Size, 0);
    const int32_t start = NormalizeAngle(angles->X), end = NormalizeAngle(angles->Y);
    const int32_t sweep = start >= end ? end + 360 - start : end - start;
    const int steps = std::max(1, (sweep + ArcStep - 1) / ArcStep);
    const double step = static_cast<double>(sweep) / steps;
    for (int k = 0; k <= steps; ++k) {
        // The ends as the model turns them; the points between on the circle.
        if (k == 0 || k == steps) {
            const TIntPoint p = TransformPoint(centre->X, centre->Y, radius, 0, false, k == 0 ? start : end);
            piece.points.push_back(Point{p.x, p.y});
            continue;
        }
        const double a = (start + step * k) * std::numbers::pi / 180.0;
        piece.points.push_back(Point{centre->X + std::llround(radius * std::cos(a)),
                                     centre->Y + std::llround(radius * std::sin(a))});
    }
    const double bulge = radius * (1.0 - std::cos(step / 2.0 * std::numbers::pi / 180.0));
    piece.reach = HalfWidth(shape->Width) + static_cast<int64_t>(std::ceil(bulge)) + 1;
    // Its angles are whole degrees: an end may lie half a degree off.
    piece.slack = static_cast<int64_t>(std::ceil(radius * std::numbers::pi / 360.0)) + 2;
    return piece;
}

std::vector<Piece> KeepOutPieces() {
    std::vector<Piece> pieces;
    if (!KeepOutList) return pieces;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList))
        for (TShapeRec* shape : Items<TShapeRec>(o->Shapes)) {
            if (shape->Kind == ShapeArc) {
                Piece piece = ArcPiece(shape);
                if (piece.points.size() >= 2) pieces.push_back(std::move(piece));
            } else if (shape->Kind == ShapeLine && shape->Vertices && shape->Vertices->Next) {
                const TVertexRec* a = shape->Vertices;
                const TVertexRec* b = a->Next;
                pieces.push_back(Piece{{Point{a->X, a->Y}, Point{b->X, b->Y}}, HalfWidth(shape->Width), 0});
            }
        }
    return pieces;
}

// End e (0 first point, 1 last) of piece i, as 2 i + e.
Point EndPoint(const std::vector<Piece>& pieces, size_t end) {
    const Piece& p = pieces[end / 2];
    return end % 2 == 0 ? p.points.front() : p.points.back();
}

// Each end's one partner, or -1 when none or more than one end meets it.
std::vector<int64_t> Partners(const std::vector<Piece>& pieces) {
    const size_t ends = pieces.size() * 2;
    std::vector<size_t> order(ends);
    for (size_t e = 0; e < ends; ++e) order[e] = e;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return EndPoint(pieces, a).x < EndPoint(pieces, b).x; });
    int64_t widest = MinJoin;
    for (const Piece& p : pieces) widest = std::max(widest, MinJoin + p.slack);
    std::vector<int64_t> partner(ends, -1);
    std::vector<int> meets(ends, 0);
    for (size_t i = 0; i < ends; ++i) {
        const Point a = EndPoint(pieces, order[i]);
        for (size_t j = i + 1; j < ends; ++j) {
            const Point b = EndPoint(pieces, order[j]);
            if (b.x - a.x > widest) break;
            const int64_t join = MinJoin + std::max(pieces[order[i] / 2].slack, pieces[order[j] / 2].slack);
            if (std::llabs(b.x - a.x) > join || std::llabs(b.y - a.y) > join) continue;
            ++meets[order[i]];
            ++meets[order[j]];
            partner[order[i]] = static_cast<int64_t>(order[j]);
            partner[order[j]] = static_cast<int64_t>(order[i]);
        }
    }
    for (size_t e = 0; e < ends; ++e)
        if (meets[e] != 1) partner[e] = -1;
    return partner;
}

struct Loop {
    std::vector<Point> points;  // closed: the last joins the first
    std::vector<int64_t> reach;  // of the edge from each point to the next
    int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
    bool arcs = false;
};

// The loop that piece p starts, walked from its first end, or none.
bool WalkLoop(const std::vector<Piece>& pieces, const std::vector<int64_t>& partner, size_t p,
              std::vector<uint8_t>& used, Loop& loop) {
    size_t end = 2 * p;  // the end the walk enters the piece by
    for (;;) {
        const size_t piece = end / 2;
        if (used[piece]) return false;
        used[piece] = 1;
        const Piece& run = pieces[piece];
        loop.arcs |= run.points.size() > 2;
        // Every point but the last; the next piece starts where this ends.
        for (size_t k = 0; k + 1 < run.points.size(); ++k) {
            loop.points.push_back(run.points[end % 2 == 0 ? k : run.points.size() - 1 - k]);
            loop.reach.push_back(run.reach);
        }
        const int64_t next = partner[end ^ 1];
        if (next < 0) return false;
        if (static_cast<size_t>(next) / 2 == p && static_cast<size_t>(next) == 2 * p) return true;
        if (static_cast<size_t>(next) / 2 == p) return false;
        end = static_cast<size_t>(next);
    }
}

// All edges lie on the sides of the loop's box.
bool IsRectangle(const Loop& loop) {
    if (loop.arcs) return false;
    const size_t n = loop.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = loop.points[i], b = loop.points[(i + 1) % n];
        const bool side = (a.x == b.x && (a.x == loop.x1 || a.x == loop.x2)) ||
                          (a.y == b.y && (a.y == loop.y1 || a.y == loop.y2));
        if (!side) return false;
    }
    return true;
}

using Wide = __int128;

// The sign of (b - a) x (c - a).
int Side(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const Wide v = Wide{bx - ax} * Wide{cy - ay} - Wide{by - ay} * Wide{cx - ax};
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// The segment meets the open box.
bool Crosses(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (std::max(ax, bx) <= x1 || std::min(ax, bx) >= x2 || std::max(ay, by) <= y1 || std::min(ay, by) >= y2)
        return false;
    if (ax == bx && ay == by) return true;
    bool above = false, below = false;
    for (const Point c : {Point{x1, y1}, Point{x1, y2}, Point{x2, y1}, Point{x2, y2}}) {
        const int s = Side(ax, ay, bx, by, c.x, c.y);
        above |= s > 0;
        below |= s < 0;
    }
    return above && below;
}

}  // namespace

TBoardOutline TBoardOutline::FromKeepOuts() {
    TBoardOutline outline;
    const std::vector<Piece> pieces = KeepOutPieces();
    const std::vector<int64_t> partner = Partners(pieces);
    std::vector<uint8_t> used(pieces.size(), 0);
    Loop outer;
    bool found = false;
    for (size_t p = 0; p < pieces.size(); ++p) {
        if (used[p]) continue;
        Loop loop;
        if (!WalkLoop(pieces, partner, p, used, loop) || loop.points.size() < 2) continue;
        for (const Point q : loop.points) {
            loop.x1 = std::min(loop.x1, q.x);
            loop.y1 = std::min(loop.y1, q.y);
            loop.x2 = std::max(loop.x2, q.x);
            loop.y2 = std::max(loop.y2, q.y);
        }
        const double area = static_cast<double>(loop.x2 - loop.x1) * static_cast<double>(loop.y2 - loop.y1);
        if (!found || area > static_cast<double>(outer.x2 - outer.x1) * static_cast<double>(outer.y2 - outer.y1)) {
            outer = std::move(loop);
            found = true;
        }
    }
    if (!found || IsRectangle(outer)) return outline;
    const size_t n = outer.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = outer.points[i], b = outer.points[(i + 1) % n];
        outline.edges_.push_back(Edge{a.x, a.y, b.x, b.y, outer.reach[i]});
    }
    return outline;
}

bool TBoardOutline::Holds(const TRectangle& r, int64_t inset) const {
    return Holds(r.x1, r.y1, r.x2, r.y2, inset);
}

bool TBoardOutline::Holds(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t inset) const {
    if (edges_.empty()) return true;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (const Edge& e : edges_) {
        const int64_t reach = std::max<int64_t>(0, e.reach - inset);
        if (Crosses(e.ax, e.ay, e.bx, e.by, x1 - reach, y1 - reach, x2 + reach, y2 + reach)) return false;
    }
    // Nothing crosses it: the box lies wholly inside or wholly outside, as
    // its centre does (counted in halves to stay whole).
    const int64_t px = x1 + x2, py = y1 + y2;
    bool inside = false;
    for (const Edge& e : edges_) {
        const int64_t ay = 2 * e.ay, by = 2 * e.by;
        if ((ay > py) == (by > py)) continue;
        const int s = Side(2 * e.ax, ay, 2 * e.bx, by, px, py);
        // Left of an upward edge, or right of a downward one: the crossing
        // lies to the point's right.
        if ((by > ay && s > 0) || (by < ay && s < 0)) inside = !inside;
    }
    return inside;
}

}  // namespace tarnvell
