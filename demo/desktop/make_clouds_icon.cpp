// Draws the cloud demo's desktop icon: white clouds in a blue sky over the demo's orange
// ground, in a rounded square, at any size, as a PNG with alpha. Pure arithmetic, so every
// build gives the same pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "output_file.h"

namespace {

constexpr int MIN_SIZE = 8;
constexpr int MAX_SIZE = 1024;
constexpr int SUBSAMPLES = 4; // per axis, for smooth edges at small sizes

struct Colour {
    double r, g, b, a;
};

constexpr Colour SKY_TOP = {0.28, 0.55, 0.93, 1.0};
constexpr Colour SKY_HORIZON = {0.62, 0.80, 1.00, 1.0};
constexpr Colour GROUND = {0.95, 0.55, 0.15, 1.0}; // the demo's orange ground
constexpr Colour CLOUD = {1.0, 1.0, 1.0, 1.0};
constexpr Colour CLOUD_SHADE = {0.80, 0.85, 0.93, 1.0};

constexpr double CORNER_RADIUS = 0.18; // of the icon's side
constexpr double GROUND_TOP = 0.80;    // the ground's upper edge, from the top

// One puff of a cloud: a disc in unit coordinates (0..1 across and down).
struct Puff {
    double x, y, radius;
};

// Two clouds, a big one in front and a small one behind it to the upper left.
constexpr Puff PUFFS[] = {
    {0.30, 0.34, 0.10}, {0.40, 0.29, 0.12}, {0.50, 0.34, 0.09},                     // back
    {0.30, 0.60, 0.13}, {0.45, 0.50, 0.18}, {0.62, 0.52, 0.15}, {0.76, 0.61, 0.11}, // front
    {0.52, 0.64, 0.12},
};
constexpr int BACK_PUFFS = 3;

bool InsideRoundedSquare(double x, double y) {
    const double r = CORNER_RADIUS;
    const double cx = std::clamp(x, r, 1.0 - r), cy = std::clamp(y, r, 1.0 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

Colour Mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The colour of one point of the icon, (x, y) in 0..1 from the top-left corner.
Colour Sample(double x, double y) {
    if (!InsideRoundedSquare(x, y)) return {0, 0, 0, 0};
    Colour c = y < GROUND_TOP ? Mix(SKY_TOP, SKY_HORIZON, y / GROUND_TOP) : GROUND;
    for (int i = 0; i < static_cast<int>(std::size(PUFFS)); ++i) {
        const Puff& p = PUFFS[i];
        const double d = std::hypot(x - p.x, y - p.y);
        if (d > p.radius) continue;
        // Lit from above: the lower part of each puff is a little shaded; the cloud behind
        // is shaded a little more so the two stay apart.
        const double shade =
            std::clamp((y - p.y) / p.radius, 0.0, 1.0) * 0.6 + (i < BACK_PUFFS ? 0.25 : 0.0);
        c = Mix(CLOUD, CLOUD_SHADE, std::min(shade, 1.0));
    }
    return c;
}

std::vector<uint8_t> DrawIcon(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const double step = 1.0 / (size * SUBSAMPLES);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Average premultiplied samples, so that edges against transparency stay clean.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy) {
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const Colour c = Sample((px * SUBSAMPLES + sx + 0.5) * step,
                                            (py * SUBSAMPLES + sy + 0.5) * step);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            const auto byte = [](double v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / (SUBSAMPLES * SUBSAMPLES));
        }
    }
    return rgba;
}

constexpr const char* Usage = R"(Usage: make_clouds_icon SIZE OUTPUT.png
Draws the cloud demo's desktop icon, SIZE x SIZE pixels (8 to 1024), as a PNG with alpha.

  -h, --help     this text
      --version  the version of the program and its library

Exit code 0 when the picture was written, 1 when it could not be (nothing is left behind),
2 on a bad command line.
)";

} // namespace

int main(int argc, char** argv) {
    int side = 0;
    std::string output;
    const command_line::Tool tool{
        "make_clouds_icon", Usage, 2, nullptr, [&](const char* operand) -> std::string {
            if (side == 0) {
                char* end = nullptr;
                const long size = std::strtol(operand, &end, 10);
                if (*operand == '\0' || *end != '\0' || size < MIN_SIZE || size > MAX_SIZE)
                    return std::string("size '") + operand + "' is not a whole number from " +
                           std::to_string(MIN_SIZE) + " to " + std::to_string(MAX_SIZE);
                side = static_cast<int>(size);
            } else {
                output = operand;
            }
            return "";
        }};
    if (auto exit = command_line::Parse(argc, argv, tool, {})) return *exit;
    if (output.empty()) return command_line::Refuse(tool.name, "expected SIZE and OUTPUT.png");
    const std::vector<uint8_t> rgba = DrawIcon(side);
    if (auto e = tool_support::WritePngFile(output, side, side, 4, rgba.data()); !e.empty()) {
        std::fprintf(stderr, "make_clouds_icon: %s\n", e.c_str());
        return 1;
    }
    return 0;
}
