// The message box's icons, drawn by us: shapes measured in the icon's own 32-pixel square,
// each pixel covered by 4 x 4 samples so that edges are smooth on any background.
#include <cmath>
#include <functional>

#include "message_box_model.h"

namespace platform::box {

namespace {

constexpr int Samples = 4; // per pixel, each way
constexpr double Pi = 3.14159265358979323846;

using Shape = std::function<bool(double x, double y)>;

bool InCircle(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A stroke of the given half-width from (ax, ay) to (bx, by) with round ends.
bool InStroke(double x, double y, double ax, double ay, double bx, double by, double half) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return InCircle(x, y, ax + t * dx, ay + t * dy, half);
}

// Part of a ring of mean radius r: angles in degrees, counter-clockwise from the right, y up.
bool InArc(double x, double y, double cx, double cy, double r, double half, double from,
           double to) {
    const double d = std::hypot(x - cx, y - cy);
    if (std::fabs(d - r) > half) return false;
    double a = std::atan2(cy - y, x - cx) * 180.0 / Pi;
    while (a < from)
        a += 360.0;
    return a <= to;
}

bool InTriangle(double x, double y) {
    // Point up, corners at (16, 3), (30, 28), (2, 28), their sides rounded by a stroke.
    const double ax = 16, ay = 3, bx = 30, by = 28, cx = 2, cy = 28;
    const auto side = [&](double px, double py, double qx, double qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const bool inside =
        side(ax, ay, bx, by) >= 0 && side(bx, by, cx, cy) >= 0 && side(cx, cy, ax, ay) >= 0;
    const double round = 1.5;
    return inside || InStroke(x, y, ax, ay, bx, by, round) ||
           InStroke(x, y, bx, by, cx, cy, round) || InStroke(x, y, cx, cy, ax, ay, round);
}

double Coverage(const Shape& shape, int px, int py) {
    int inside = 0;
    for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
            if (shape(px + (sx + 0.5) / Samples, py + (sy + 0.5) / Samples)) ++inside;
    return static_cast<double>(inside) / (Samples * Samples);
}

uint32_t Blend(uint32_t under, uint32_t over, double alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * alpha)) << shift;
    }
    return out;
}

struct IconPicture {
    Shape ground;
    uint32_t groundColour;
    Shape mark;
    uint32_t markColour;
};

IconPicture PictureOf(Icon icon) {
    const Shape disc = [](double x, double y) { return InCircle(x, y, 16, 16, 15); };
    switch (icon) {
    case Icon::Error:
        return {disc, 0xD83B01,
                [](double x, double y) {
                    return InStroke(x, y, 10.5, 10.5, 21.5, 21.5, 1.8) ||
                           InStroke(x, y, 21.5, 10.5, 10.5, 21.5, 1.8);
                },
                0xFFFFFF};
    case Icon::Warning:
        return {InTriangle, 0xFFC83D,
                [](double x, double y) {
                    return InStroke(x, y, 16, 11, 16, 19.5, 1.8) || InCircle(x, y, 16, 24, 2);
                },
                0x000000};
    case Icon::Information:
        return {disc, 0x0063B1,
                [](double x, double y) {
                    return InCircle(x, y, 16, 9, 2.2) || InStroke(x, y, 16, 14, 16, 24, 2);
                },
                0xFFFFFF};
    case Icon::Question:
    default:
        return {disc, 0x0063B1,
                [](double x, double y) {
                    // The hook from its left end over the top, then down to the stem.
                    return InArc(x, y, 16, 12.5, 5, 1.8, -55, 180) ||
                           InStroke(x, y, 18.9, 16.6, 16, 18.8, 1.8) ||
                           InStroke(x, y, 16, 18.8, 16, 20, 1.8) || InCircle(x, y, 16, 24.5, 2);
                },
                0xFFFFFF};
    }
}

} // namespace

void PaintIcon(gdi::Surface& s, Icon icon, int x, int y) {
    if (icon == Icon::None) return;
    const IconPicture p = PictureOf(icon);
    for (int py = 0; py < IconSize; ++py) {
        for (int px = 0; px < IconSize; ++px) {
            const int sx = x + px, sy = y + py;
            if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
            uint32_t& pixel = s.pixels[static_cast<size_t>(sy) * s.width + sx];
            pixel = Blend(pixel, p.groundColour, Coverage(p.ground, px, py));
            pixel = Blend(pixel, p.markColour, Coverage(p.mark, px, py));
        }
    }
}

} // namespace platform::box
