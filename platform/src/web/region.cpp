// Region algebra without pixman: the rectangles' edges cut the plane into a grid, each
// cell is in or out of the result, and the cells are gathered back into bands. Regions
// here are window shapes of a few hundred rectangles at most.
#include <algorithm>
#include <new>
#include <vector>

#include "../backend_pixman_region.h"

namespace platform::backend {

namespace {

// Half-open test: a box owns its left and top edges but not its right and bottom ones. Band asks
// only about a cell's top-left corner, and every box edge is a grid line, so a box that covers
// that corner covers the whole cell. Each call scans every box.
bool Covers(const std::vector<RegionBox>& boxes, int32_t x, int32_t y) {
    for (const RegionBox& b : boxes)
        if (x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2) return true;
    return false;
}

// Whether a grid cell belongs to the result, given whether it lies in a and in b; Diff keeps what
// is in a but not in b.
bool Apply(RegionOp op, bool a, bool b) {
    switch (op) {
    case RegionOp::And:
        return a && b;
    case RegionOp::Or:
        return a || b;
    case RegionOp::Xor:
        return a != b;
    case RegionOp::Diff:
        return a && !b;
    }
    return false;
}

// The banded form of the cells for which `inside` holds.
template <typename Inside>
bool Band(const std::vector<RegionBox>& a, const std::vector<RegionBox>& b, Inside inside,
          std::vector<RegionBox>* out, RegionBox* extents) {
    // Cleared first, so a failed allocation below leaves out empty rather than half filled.
    out->clear();
    try {
        std::vector<int32_t> xs, ys;
        for (const auto* list : {&a, &b})
            for (const RegionBox& r : *list) {
                // Empty or inverted boxes add no grid lines, and Covers never holds inside them
                // either.
                if (r.x1 >= r.x2 || r.y1 >= r.y2) continue;
                xs.insert(xs.end(), {r.x1, r.x2});
                ys.insert(ys.end(), {r.y1, r.y2});
            }
        // Sorted, duplicate-free edges. For boxes {0,0,10,10} and {5,5,15,15}, xs and ys both
        // become 0, 5, 10, 15, a 3 by 3 grid of cells.
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        std::vector<RegionBox> previous; // the band above, to join equal neighbours
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            std::vector<RegionBox> band;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                if (!inside(xs[i], ys[j])) continue;
                // A cell that starts where the band's last box ends widens that box, so each run
                // of inside cells becomes one box.
                if (!band.empty() && band.back().x2 == xs[i])
                    band.back().x2 = xs[i + 1];
                else
                    band.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
            }
            // A band with the same x spans as the band just above, and touching it, is not stored;
            // the boxes above grow downward instead. For {0,0,10,5} and {0,5,10,10}, band 5..10
            // matches band 0..5 and the result is the single box {0,0,10,10}.
            const bool same = !band.empty() && band.size() == previous.size() &&
                              previous.front().y2 == ys[j] &&
                              std::equal(band.begin(), band.end(), previous.begin(),
                                         [](const RegionBox& p, const RegionBox& q) {
                                             return p.x1 == q.x1 && p.x2 == q.x2;
                                         });
            if (same) {
                // The last band.size() boxes of out belong to the band above, since it was the
                // last one stored.
                for (size_t k = out->size() - band.size(); k < out->size(); ++k)
                    (*out)[k].y2 = ys[j + 1];
                for (RegionBox& p : previous)
                    p.y2 = ys[j + 1];
            } else {
                out->insert(out->end(), band.begin(), band.end());
                previous = band;
            }
        }
    } catch (const std::bad_alloc&) {
        // On allocation failure out is empty and extents is left as it was.
        out->clear();
        return false;
    }
    // The zero box when the result is empty, else the smallest box around every stored box.
    RegionBox e{0, 0, 0, 0};
    if (!out->empty()) {
        e = out->front();
        for (const RegionBox& r : *out) {
            e.x1 = std::min(e.x1, r.x1);
            e.y1 = std::min(e.y1, r.y1);
            e.x2 = std::max(e.x2, r.x2);
            e.y2 = std::max(e.y2, r.y2);
        }
    }
    if (extents) *extents = e;
    return true;
}

} // namespace

// The union of count rectangles in banded form; with count zero the result is empty with zero
// extents.
bool RegionFromRects(const RegionBox* rects, size_t count, std::vector<RegionBox>* out,
                     RegionBox* extents) {
    const std::vector<RegionBox> all(rects, rects + count);
    return Band(
        all, {}, [&](int32_t x, int32_t y) { return Covers(all, x, y); }, out, extents);
}

bool RegionCombine(RegionOp op, const std::vector<RegionBox>& a, const std::vector<RegionBox>& b,
                   std::vector<RegionBox>* out, RegionBox* extents) {
    return Band(
        a, b, [&](int32_t x, int32_t y) { return Apply(op, Covers(a, x, y), Covers(b, x, y)); },
        out, extents);
}

} // namespace platform::backend
