// TGA decoding: our reader against stb_image on the same 4096 x 4096 files, and type 2
// against a plain copy of its pixel bytes into a fresh buffer. Four kinds of picture (flat
// runs between noisy spans, a plasma, the plasma posterised to 6 levels, noise posterised to
// 2 levels), 24 and 32 bits, each run-length encoded by ImageMagick and by our own encoder.
// Both readers must give identical pixels before anything is timed.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "paired_timing.h"
#include "lumora/textures.h"
#include "lumora/platform/hooks.h"
#include "lumora/platform/win_types.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t{kSide} * kSide;
constexpr int kDefaultPairs = 21;
constexpr int kBestOf = 3; // runs per side of a pair: stb_image's time swings with other load
constexpr double kRleSpeedUpTarget = 2.5; // stb_image's time over ours, at least
constexpr double kRawCopyTarget = 1.25;   // ours over a plain copy, at most
// Bump when the pictures or the encoders change, so that cached files are made again.
constexpr const char* kCacheVersion = "v1";

enum class Kind { Flat, Plasma, Plasma6, Noise2 };
constexpr struct {
    Kind Id;
    const char* Name;
} kKinds[] = {{Kind::Flat, "flat"},
              {Kind::Plasma, "plasma"},
              {Kind::Plasma6, "plasma6"},
              {Kind::Noise2, "noise2"}};

struct BenchFile {
    std::string Case; // e.g. rle24-plasma-magick
    uint8_t Type;     // 2 or 10
    uint8_t Depth;    // 24 or 32
    Kind Picture;
    bool ByMagick;
    std::string Path;
    std::vector<uint8_t> PixelBytes; // type 2: the file's pixel data, the copy's source
};

std::vector<BenchFile>& Files() {
    static std::vector<BenchFile> files;
    return files;
}

struct XorShift {
    uint32_t State;
    uint32_t operator()() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
};

// Pictures are RGBA, top row first; 24-bit files take the first three channels.
using Picture = std::vector<uint8_t>;

// Stretches of flat colour between noisy detail, two thirds flat.
Picture FlatRuns() {
    Picture px(kPixels * 4);
    XorShift next{2463534242u};
    size_t i = 0;
    while (i < kPixels) {
        const size_t span = 1 + next() % 48;
        const bool flat = next() % 3 != 0;
        uint32_t value = next();
        for (size_t k = 0; k < span && i < kPixels; ++k, ++i) {
            if (!flat) value = next();
            std::memcpy(&px[i * 4], &value, 4);
        }
    }
    return px;
}

// One channel of a diamond-square plasma on a wrapping grid, scaled to 0..255: smooth at
// large scale with fine grain, as photographs of skies and clouds are.
void PlasmaChannel(Picture& px, int channel, uint32_t seed) {
    std::vector<float> h(kPixels);
    XorShift next{seed};
    auto noise = [&next] { return float(next() % 2001) / 1000.0f - 1.0f; };
    auto at = [&h](int x, int y) -> float& {
        return h[size_t(y & (kSide - 1)) * kSide + size_t(x & (kSide - 1))];
    };
    float amplitude = 1.0f;
    for (int step = kSide; step > 1; step /= 2, amplitude *= 0.55f) {
        const int half = step / 2;
        for (int y = 0; y < kSide; y += step)
            for (int x = 0; x < kSide; x += step)
                at(x + half, y + half) =
                    (at(x, y) + at(x + step, y) + at(x, y + step) + at(x + step, y + step)) / 4 +
                    noise() * amplitude;
        for (int y = 0; y < kSide; y += half)
            for (int x = (y / half) % 2 == 0 ? half : 0; x < kSide; x += step)
                at(x, y) =
                    (at(x - half, y) + at(x + half, y) + at(x, y - half) + at(x, y + half)) / 4 +
                    noise() * amplitude;
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    const float scale = 255.0f / (*hi - *lo);
    for (size_t i = 0; i < kPixels; ++i)
        px[i * 4 + channel] = uint8_t(std::lround((h[i] - *lo) * scale));
}

Picture Plasma() {
    Picture px(kPixels * 4);
    for (int c = 0; c < 4; ++c)
        PlasmaChannel(px, c, 0x9E3779B9u * uint32_t(c + 1));
    return px;
}

// Each channel to the nearest of `levels` evenly spaced values.
void Posterise(Picture& px, int levels) {
    for (uint8_t& v : px)
        v = uint8_t(std::lround(std::lround(v * (levels - 1) / 255.0) * 255.0 / (levels - 1)));
}

Picture Noise2() {
    Picture px(kPixels * 4);
    XorShift next{88172645u};
    for (size_t i = 0; i < kPixels * 4; i += 32) {
        const uint32_t bits = next();
        for (size_t k = 0; k < 32 && i + k < px.size(); ++k)
            px[i + k] = (bits >> k) & 1 ? 255 : 0;
    }
    return px;
}

Picture MakePicture(Kind kind) {
    switch (kind) {
    case Kind::Flat:
        return FlatRuns();
    case Kind::Plasma:
        return Plasma();
    case Kind::Plasma6: {
        Picture px = Plasma();
        Posterise(px, 6);
        return px;
    }
    case Kind::Noise2:
        break;
    }
    return Noise2();
}

// The picture's pixels as a file stores them: blue, green, red (, alpha).
std::vector<uint8_t> FilePixels(const Picture& px, int n) {
    std::vector<uint8_t> out(kPixels * n);
    for (size_t i = 0; i < kPixels; ++i) {
        out[i * n] = px[i * 4 + 2];
        out[i * n + 1] = px[i * 4 + 1];
        out[i * n + 2] = px[i * 4];
        if (n == 4) out[i * n + 3] = px[i * 4 + 3];
    }
    return out;
}

// A row as run packets for two or more equal pixels and raw packets between them.
void EncodeRle(const uint8_t* row, int width, int n, std::vector<uint8_t>& out) {
    auto same = [&](int a, int b) { return std::equal(row + a * n, row + a * n + n, row + b * n); };
    int i = 0;
    while (i < width) {
        int run = 1;
        while (i + run < width && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | (run - 1)));
            out.insert(out.end(), row + i * n, row + i * n + n);
            i += run;
            continue;
        }
        int raw = 1;
        while (i + raw < width && raw < 128 && !(i + raw + 1 < width && same(i + raw, i + raw + 1)))
            ++raw;
        out.push_back(uint8_t(raw - 1));
        out.insert(out.end(), row + i * n, row + (i + raw) * n);
        i += raw;
    }
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_tga: %s\n", why.c_str());
    std::exit(1);
}

// Our own files: top-left origin, so that stb_image keeps file row order as our reader
// does and neither side pays for a flip.
void WriteOurFile(const BenchFile& f, const Picture& px, const fs::path& to) {
    const int n = f.Depth / 8;
    std::vector<uint8_t> file = {0,
                                 0,
                                 f.Type,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 kSide & 0xFF,
                                 kSide >> 8,
                                 kSide & 0xFF,
                                 kSide >> 8,
                                 f.Depth,
                                 uint8_t(0x20 | (n == 4 ? 8 : 0))};
    const std::vector<uint8_t> pixels = FilePixels(px, n);
    if (f.Type == 2) {
        file.insert(file.end(), pixels.begin(), pixels.end());
    } else {
        for (int y = 0; y < kSide; ++y)
            EncodeRle(&pixels[size_t(y) * kSide * n], kSide, n, file);
    }
    WriteBytes(to, file);
}

// ImageMagick's run-length encoding of the same picture, also with a top-left origin.
void WriteMagickFile(const BenchFile& f, const Picture& px, const fs::path& to) {
    const int n = f.Depth / 8;
    std::vector<uint8_t> rgb(kPixels * n);
    for (size_t i = 0; i < kPixels; ++i)
        std::memcpy(&rgb[i * n], &px[i * 4], n);
    const fs::path raw = fs::path(to).replace_extension(".raw");
    WriteBytes(raw, rgb);
    const std::string command =
        "convert -size " + std::to_string(kSide) + "x" + std::to_string(kSide) + " -depth 8 " +
        (n == 4 ? "rgba:" : "rgb:") + raw.string() + " -orient TopLeft -type " +
        (n == 4 ? "TrueColorAlpha" : "TrueColor") + " -compress RLE tga:" + to.string();
    const int rc = std::system(command.c_str());
    fs::remove(raw);
    if (rc != 0) Fail("ImageMagick failed: " + command);
    std::ifstream in(to, std::ios::binary);
    uint8_t head[18] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (std::memcmp(head, Lumora::CTGAcompare, 12) != 0 || head[16] != f.Depth ||
        !(head[17] & 0x20))
        Fail("ImageMagick did not write a top-left type 10 file of depth " +
             std::to_string(f.Depth) + ": " + to.string());
}

// The cache keeps the files between runs (ImageMagick takes seconds per picture); a file is
// written under a temporary name and renamed, so a stopped run leaves nothing half-written.
fs::path CacheFolder() {
    if (const char* env = std::getenv("LUMORA_BENCH_CACHE"); env && *env) return env;
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const fs::path beside = n > 0 ? fs::path(exe).parent_path() : fs::current_path();
    return beside / ".." / "bench-cache" / "tga";
}

void PrepareFiles() {
    const fs::path dir = CacheFolder() / kCacheVersion;
    fs::create_directories(dir);
    std::vector<BenchFile>& files = Files();
    for (uint8_t depth : {24, 32})
        files.push_back({"raw" + std::to_string(depth), 2, depth, Kind::Plasma, false, {}, {}});
    for (const auto& kind : kKinds)
        for (uint8_t depth : {24, 32})
            for (bool magick : {true, false})
                files.push_back({"rle" + std::to_string(depth) + "-" + kind.Name + "-" +
                                     (magick ? "magick" : "ours"),
                                 10,
                                 depth,
                                 kind.Id,
                                 magick,
                                 {},
                                 {}});

    for (const auto& kind : kKinds) {
        Picture px; // made only when a file of this kind is missing
        for (BenchFile& f : files) {
            if (f.Picture != kind.Id) continue;
            f.Path = (dir / (f.Case + ".tga")).string();
            if (fs::exists(f.Path)) continue;
            if (px.empty()) {
                std::printf("making the %s picture (cached in %s)\n", kind.Name, dir.c_str());
                std::fflush(stdout);
                px = MakePicture(kind.Id);
            }
            const fs::path part = f.Path + ".part";
            if (f.ByMagick)
                WriteMagickFile(f, px, part);
            else
                WriteOurFile(f, px, part);
            fs::rename(part, f.Path);
        }
    }
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packets of a type 10 file: how many, and what share of the pixels come from runs.
std::string PacketShape(const BenchFile& f) {
    const std::vector<uint8_t> bytes = ReadWhole(f.Path);
    const size_t n = f.Depth / 8;
    size_t at = 18, pixels = 0, packets = 0, runPixels = 0;
    while (pixels < kPixels && at < bytes.size()) {
        const uint8_t h = bytes[at++];
        const size_t count = (h & 0x7F) + 1u;
        at += h & 0x80 ? n : count * n;
        if (h & 0x80) runPixels += count;
        pixels += count;
        ++packets;
    }
    char text[96];
    std::snprintf(text, sizeof text, "file_mb=%.1f pixels_per_packet=%.1f run_share=%.2f",
                  double(bytes.size()) / 1e6, double(pixels) / double(packets),
                  double(runPixels) / double(pixels));
    return text;
}

// Both readers must give the same pixels, or the timing compares different work.
void CheckSamePixels(BenchFile& f) {
    Lumora::TGATexture tex{};
    if (!Lumora::LoadTGA(tex, f.Path.c_str())) Fail("LoadTGA refused " + f.Path);
    int w = 0, h = 0, comp = 0;
    stbi_uc* stb = stbi_load(f.Path.c_str(), &w, &h, &comp, 0);
    if (stb == nullptr) Fail("stb_image refused " + f.Path + ": " + stbi_failure_reason());
    const size_t bytes = kPixels * (f.Depth / 8);
    const bool same = w == kSide && h == kSide && comp == f.Depth / 8 && int(tex.Width) == kSide &&
                      int(tex.Height) == kSide && tex.BPP == f.Depth &&
                      std::memcmp(tex.ImageData, stb, bytes) == 0;
    size_t firstDifference = 0;
    if (!same && w == kSide && h == kSide && comp == f.Depth / 8)
        while (firstDifference < bytes && tex.ImageData[firstDifference] == stb[firstDifference])
            ++firstDifference;
    std::free(tex.ImageData);
    stbi_image_free(stb);
    if (!same)
        Fail("LoadTGA and stb_image give different pixels for " + f.Path + " (first at byte " +
             std::to_string(firstDifference) + ")");
    if (f.Type == 2) {
        const std::vector<uint8_t> whole = ReadWhole(f.Path);
        f.PixelBytes.assign(whole.begin() + 18, whole.begin() + 18 + std::ptrdiff_t(bytes));
    }
}

double TimeLoadTGA(const BenchFile* f) {
    const double t0 = bench::ThreadCpuSeconds();
    Lumora::TGATexture tex{};
    if (!Lumora::LoadTGA(tex, f->Path.c_str())) Fail("LoadTGA refused " + f->Path);
    benchmark::DoNotOptimize(tex.ImageData);
    std::free(tex.ImageData);
    return bench::ThreadCpuSeconds() - t0;
}

double TimeStbImage(const BenchFile* f) {
    const double t0 = bench::ThreadCpuSeconds();
    int w = 0, h = 0, comp = 0;
    stbi_uc* data = stbi_load(f->Path.c_str(), &w, &h, &comp, 0);
    if (data == nullptr) Fail("stb_image refused " + f->Path);
    benchmark::DoNotOptimize(data);
    stbi_image_free(data);
    return bench::ThreadCpuSeconds() - t0;
}

// The least any reader of a type 2 file must do: its pixel bytes into a new buffer.
double TimeCopy(const BenchFile* f) {
    const double t0 = bench::ThreadCpuSeconds();
    auto* copy = static_cast<uint8_t*>(std::malloc(f->PixelBytes.size()));
    if (copy == nullptr) Fail("out of memory");
    std::memcpy(copy, f->PixelBytes.data(), f->PixelBytes.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
    std::free(copy);
    return bench::ThreadCpuSeconds() - t0;
}

void RegisterCases(const BenchFile& f) {
    const BenchFile* file = &f;
    bench::PairedCase& stb =
        bench::AddCase("tga", f.Case, "stb/ours", true,
                       f.Type == 10 ? bench::Target{bench::Target::AtLeast, kRleSpeedUpTarget}
                                    : bench::Target{bench::Target::ReportOnly, 0});
    stb.SetBestOf(kBestOf);
    if (f.Type == 10) stb.Extra = PacketShape(f);
    bench::Register(stb, kDefaultPairs, [file, &stb](benchmark::State& state) {
        stb.Run(
            state, [file] { return TimeLoadTGA(file); }, [file] { return TimeStbImage(file); });
    });
    if (f.Type != 2) return;
    bench::PairedCase& copy = bench::AddCase("tga", f.Case + "-copy", "ours/memcpy", false,
                                             {bench::Target::AtMost, kRawCopyTarget});
    copy.SetBestOf(kBestOf);
    bench::Register(copy, kDefaultPairs, [file, &copy](benchmark::State& state) {
        copy.Run(
            state, [file] { return TimeLoadTGA(file); }, [file] { return TimeCopy(file); });
    });
}

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(argc, argv);
    platform::hooks::SetMessageBoxResponder([](const platform::hooks::MessageBoxCall& call) {
        std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
        return platform::IDOK;
    });
    PrepareFiles();
    for (BenchFile& f : Files())
        CheckSamePixels(f);
    std::printf("LoadTGA and stb_image agree on every pixel of %zu files\n", Files().size());
    for (const BenchFile& f : Files())
        RegisterCases(f);
    bench::RunAndReport();
    return 0;
}
