// Bitmap-to-region on a 2048 x 2048 picture with a noisy mask, against reading the same file
// whole, a plain scan of its pixels already in memory and one pixman build from all its
// rectangles at once, in the same run. BitmapToRegion also decodes the file and converts it
// through BitBlt. Both run in alternating pairs on this thread; the ratio per mask is the
// median of the pairs'.
#include <malloc.h>
#include <pixman.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "paired_timing.h"
#include "lumora/image_button.h"
#include "lumora/platform/win32.h"

namespace {

constexpr int kSide = 2048;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr int kDefaultPairs = 201; // about 20 ms each: the pairs then span a minute
constexpr int kBestOf = 3;         // runs per side of a pair
// Ours over the read, the plain scan and one pixman build, at most.
constexpr double kRegionTarget = 1.5;
constexpr int kHeldHeapBytes = 256 << 20; // more than either side allocates in one run

struct Picture {
    const char* Name;
    std::string Path;
    std::vector<uint32_t> Bits32; // 0x00RRGGBB, bottom row first, as BitmapToRegion scans
};

// "pixels": every pixel transparent or not at random (runs of two on average, the most
// rectangles a region can be asked to hold); "blobs": random discs, long runs.
std::vector<Picture>& Pictures() {
    static std::vector<Picture> pictures = {{"pixels", {}, {}}, {"blobs", {}, {}}};
    return pictures;
}

std::vector<uint32_t> MakeMask(const std::string& kind) {
    std::mt19937 rng(1234);
    std::vector<uint32_t> top(size_t{kSide} * kSide); // top row first
    for (uint32_t& p : top)
        p = 0x000000 | (rng() & 0x7F7F7F); // never near magenta
    if (kind == "pixels") {
        for (uint32_t& p : top)
            if (rng() & 1) p = kMagenta;
    } else {
        std::vector<uint8_t> inside(top.size(), 0);
        for (int i = 0; i < 3000; ++i) {
            const int cx = static_cast<int>(rng() % kSide), cy = static_cast<int>(rng() % kSide);
            const int r = 4 + static_cast<int>(rng() % 40);
            for (int y = std::max(0, cy - r); y < std::min(kSide, cy + r); ++y)
                for (int x = std::max(0, cx - r); x < std::min(kSide, cx + r); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                        inside[size_t(y) * kSide + x] = 1;
        }
        for (size_t i = 0; i < top.size(); ++i)
            if (!inside[i]) top[i] = kMagenta;
    }
    return top;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int k = 0; k < 4; ++k)
        v.push_back(static_cast<uint8_t>(x >> (8 * k)));
}

// A 24-bit bottom-up BMP of the picture, and its 32-bit bottom-up pixels.
void WritePicture(Picture& p, const std::string& dir) {
    const std::vector<uint32_t> top = MakeMask(p.Name);
    const size_t stride = size_t{kSide} * 3;
    std::vector<uint8_t> file{'B', 'M'};
    Put32(file, static_cast<uint32_t>(54 + stride * kSide));
    Put32(file, 0);
    Put32(file, 54);
    for (uint32_t v : {40u, uint32_t(kSide), uint32_t(kSide)})
        Put32(file, v);
    file.insert(file.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i)
        Put32(file, 0);
    p.Bits32.resize(top.size());
    for (int row = 0; row < kSide; ++row) {
        const uint32_t* src = &top[size_t(kSide - 1 - row) * kSide];
        for (int x = 0; x < kSide; ++x) {
            file.push_back(static_cast<uint8_t>(src[x]));
            file.push_back(static_cast<uint8_t>(src[x] >> 8));
            file.push_back(static_cast<uint8_t>(src[x] >> 16));
        }
        std::copy(src, src + kSide, &p.Bits32[size_t(row) * kSide]);
    }
    p.Path = dir + "/" + p.Name + ".bmp";
    std::ofstream(p.Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// The file's bytes in a buffer of their own, as a reader that takes the file whole does.
void ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "bench_bitmap_region: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::fseek(f, 0, SEEK_END);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(bytes.data());
    if (got != bytes.size()) {
        std::fprintf(stderr, "bench_bitmap_region: %s was cut short\n", path.c_str());
        std::exit(1);
    }
}

double TimeBitmapToRegion(const Picture* p) {
    const double t0 = bench::ThreadCpuSeconds();
    const platform::HRGN rgn = Lumora::BitmapToRegion(p->Path.c_str(), 0x00FF00FF, 1);
    if (!rgn) {
        std::fprintf(stderr, "bench_bitmap_region: BitmapToRegion gave 0 for %s\n",
                     p->Path.c_str());
        std::exit(1);
    }
    platform::DeleteObject(rgn);
    return bench::ThreadCpuSeconds() - t0;
}

// The file read whole, then the same transparent test on the same pixels, every run one
// box, one pixman build: what a call that had the pixels at hand would add to reading the
// file, its box list made afresh each time. The read is what both sides share, and what
// other programs' memory traffic slows, so it stays on both sides of each pair.
double TimeScanAndPixman(const Picture* p, size_t* rects) {
    const double t0 = bench::ThreadCpuSeconds();
    ReadWholeFile(p->Path);
    std::vector<pixman_box32_t> boxes;
    for (int y = 0; y < kSide; ++y) {
        const uint32_t* row = &p->Bits32[size_t(kSide - 1 - y) * kSide];
        int x = 0;
        while (x < kSide) {
            const int x0 = x;
            while (x < kSide) {
                const uint32_t v = row[x];
                const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                if (r == 0xFF && g <= 1 && b == 0xFF) break; // 0xFF00FF up to 1
                ++x;
            }
            if (x > x0) boxes.push_back({x0, y, x, y + 1});
            ++x;
        }
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    pixman_region32_fini(&region);
    *rects = boxes.size();
    return bench::ThreadCpuSeconds() - t0;
}

void RegisterCase(const Picture& p) {
    const Picture* picture = &p;
    bench::PairedCase& c = bench::AddCase("bitmap_region", p.Name, "ours/read+scan+pixman", false,
                                          {bench::Target::AtMost, kRegionTarget});
    c.SetBestOf(kBestOf);
    bench::Register(c, kDefaultPairs, [picture, &c](benchmark::State& state) {
        size_t rects = 0;
        c.Run(
            state, [picture] { return TimeBitmapToRegion(picture); },
            [picture, &rects] { return TimeScanAndPixman(picture, &rects); });
        // Both sides must find the same region for the ratio to mean anything.
        if (size_t(Lumora::BitmapToRegionTrace.Rects) != rects) {
            std::fprintf(stderr,
                         "bench_bitmap_region: %s: %d rectangles against the reference's %zu\n",
                         picture->Name, Lumora::BitmapToRegionTrace.Rects, rects);
            std::exit(1);
        }
        c.Extra = "rects=" + std::to_string(rects);
    });
}

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(argc, argv);
    // Both sides' large buffers (the file, the pictures, the box lists) are reused from the
    // heap instead of being fresh pages each time: the kernel's page zeroing, which other
    // programs' memory traffic makes faster or slower, then stays out of the ratio.
    mallopt(M_MMAP_THRESHOLD, kHeldHeapBytes);
    mallopt(M_TRIM_THRESHOLD, kHeldHeapBytes);
    char tmpl[] = "/tmp/bench_bitmap_region_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    for (Picture& p : Pictures()) {
        WritePicture(p, tmpl);
        RegisterCase(p);
    }
    bench::RunAndReport();
    std::filesystem::remove_all(tmpl);
    return 0;
}
