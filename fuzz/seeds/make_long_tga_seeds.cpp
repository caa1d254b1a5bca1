// Writes TGA seeds long enough to cross the reader's input blocks (64 KiB for run-length
// data, about 256 KiB for raw pixels), so that the fuzzer starts from packets and pixels
// split across block ends. The same bytes on every run.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

uint32_t g_state = 12345; // the generator's sequence; advanced by Next

uint32_t Next() {
    g_state = g_state * 1664525u + 1013904223u;
    return g_state >> 8;
}

std::vector<uint8_t> Header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth) {
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
            uint8_t(height), uint8_t(height >> 8), depth, uint8_t(depth == 32 ? 8 : 0)};
}

// Mostly raw packets, so the file stays large; runs between them of any length.
std::vector<uint8_t> RunLengthFile(uint16_t width, uint16_t height) {
    std::vector<uint8_t> file = Header(10, width, height, 32);
    for (uint32_t left = uint32_t{width} * height; left > 0;) {
        const uint32_t count = 1 + Next() % (left < 128 ? left : 128);
        if (Next() % 5 == 0) {
            file.push_back(uint8_t(0x80 | (count - 1)));
            for (int b = 0; b < 4; ++b)
                file.push_back(uint8_t(Next()));
        } else {
            file.push_back(uint8_t(count - 1));
            for (uint32_t b = 0; b < count * 4; ++b)
                file.push_back(uint8_t(Next()));
        }
        left -= count;
    }
    return file;
}

std::vector<uint8_t> RawFile(uint16_t width, uint16_t height) {
    std::vector<uint8_t> file = Header(2, width, height, 24);
    for (uint32_t b = 0; b < uint32_t{width} * height * 3; ++b)
        file.push_back(uint8_t(Next()));
    return file;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_long_tga_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!Write(folder + "/long_rle32_320x200.tga", RunLengthFile(320, 200)) ||
        !Write(folder + "/long_raw24_300x300.tga", RawFile(300, 300))) {
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
