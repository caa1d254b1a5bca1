// measure_file_memory: writes a texture or a picture of the size asked for, loads it the way
// programs of the library do, and reports the peak resident memory that the load added
// (VmHWM from /proc/self/status, reset before each step through /proc/self/clear_refs).
#include <unistd.h>

#include <GL/gl.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "lumora/image_button.h"
#include "lumora/textures.h"
#include "lumora/window.h"
#include "lumora/platform/win32.h"
#include "output_file.h"

namespace {

constexpr const char* ToolName = "measure_file_memory";
constexpr const char* Usage = R"(Usage: measure_file_memory texture WIDTH HEIGHT
       measure_file_memory picture WIDTH HEIGHT
Writes a file of that size into the temporary folder, loads it as the library's programs do
and prints the resident memory the load added at its peak and once it is done:
  texture  a run-length encoded 32-bit TGA, loaded into texture slot 0 of an offscreen GL
           context (TextureLoadTGAID: the reader's pixels, then GL's copy of them)
  picture  an uncompressed 32-bit BMP, loaded (LoadBMPFromFile) and cut into a region
           (BitmapToRegion)

  -h, --help     this text
      --version  the version of the program and its library
)";

constexpr uint32_t PictureTransparent = 0x00FF00FF; // magenta, cut away by the region

// Returns the number after the given field name, such as the kB count in a "VmHWM:   1234 kB"
// line; strtoll skips the spaces before it. Returns -1 when the field is missing or the file
// cannot be read.
int64_t StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::strtoll(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

// Starts a new peak from what is resident now.
void ResetPeak() {
    // Writing "5" to clear_refs resets the kernel's peak resident size (VmHWM) to the current
    // resident size, so the next peak reflects only what follows.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Both figures are relative to baseKb, the resident size before the load. For example, with base
// 51200 kB and VmHWM 153600 kB, the peak is printed as +100.0 MiB.
void Report(const char* step, int64_t baseKb) {
    std::printf("  %-34s peak %+8.1f MiB, resident after %+8.1f MiB\n", step,
                (StatusKb("VmHWM:") - baseKb) / 1024.0, (StatusKb("VmRSS:") - baseKb) / 1024.0);
}

// Values are written little-endian, as both TGA and BMP headers store them.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Run packets of 128 pixels in two alternating colours: a small file for a large image.
std::vector<uint8_t> RunLengthTga(uint32_t width, uint32_t height) {
    // This is a TGA header with type 10 (run-length true colour), no ID and no colour map. Width
    // and height follow, then 32 bits per pixel with 8 alpha bits.
    std::vector<uint8_t> file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(file, width);
    Put16(file, height);
    file.insert(file.end(), {32, 8});
    // For example, 1000x1000 is 1,000,000 pixels, which gives 7812 packets of 128 and a final
    // packet of 64. Each packet is 5 bytes.
    uint64_t left = uint64_t{width} * height;
    for (uint64_t n = 0; left > 0; ++n) {
        const uint32_t count = left < 128 ? uint32_t(left) : 128;
        file.push_back(uint8_t(0x80 | (count - 1)));
        // The colour bytes are derived from the packet index and wrap at 256, so neighbouring
        // packets differ.
        file.insert(file.end(), {uint8_t(n * 7), 200, uint8_t(n), 255});
        left -= count;
    }
    return file;
}

// A 32-bit picture whose right half is the transparent colour: one rectangle per row.
std::vector<uint8_t> Bmp32(uint32_t width, uint32_t height) {
    // pixels counts bytes here, 4 per pixel. The 54-byte header is a 14-byte file header followed
    // by a 40-byte info header. Rows of 32-bit pixels need no padding.
    const uint64_t pixels = uint64_t{width} * height * 4;
    std::vector<uint8_t> file = {'B', 'M'};
    file.reserve(54 + pixels);
    Put32(file, uint32_t(54 + pixels));
    Put32(file, 0);
    Put32(file, 54);
    // The info header size, width and height come first. A positive height stores the rows
    // bottom-up.
    for (uint32_t v : {40u, width, height})
        Put32(file, v);
    Put16(file, 1);
    Put16(file, 32);
    // These are the six remaining info fields, all zero: no compression, and default image size,
    // resolutions and colour counts.
    for (int i = 0; i < 6; ++i)
        Put32(file, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            Put32(file, x < width / 2 ? 0x00204080u + (y & 0xFF) : 0x00FF00FFu);
    return file;
}

std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    // The process id is added to the name so that runs at the same time use different files.
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

int MeasureTexture(uint32_t width, uint32_t height) {
    using namespace Lumora;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("measure_file_memory", 64, 64, 32, false);
    // The GL side limit is printed so a refused upload can be compared with it.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);

    const std::string path = TempPath("texture.tga");
    const std::vector<uint8_t> file = RunLengthTga(width, height);
    if (auto e = tool_support::WriteWholeFile(path, file); !e.empty()) {
        std::fprintf(stderr, "%s: %s\n", ToolName, e.c_str());
        return 1;
    }
    std::printf("texture %ux%u, 32 bits: %.1f MiB of pixels, file %.1f MiB; GL takes up to %d "
                "pixels a side\n",
                width, height, double(width) * height * 4 / (1 << 20),
                double(file.size()) / (1 << 20), maxSide);
    // The file bytes are already resident when the base is taken, so only the load's own growth is
    // reported.
    const int64_t base = StatusKb("VmRSS:");
    ResetPeak();
    TextureLoadTGAID(path.c_str(), 0);
    // The upload counts as done only when the slot holds a real texture name and GL reported no
    // error.
    const bool uploaded = glIsTexture(TextureTGA2[0].TexID) && glGetError() == GL_NO_ERROR;
    Report(uploaded ? "TextureLoadTGAID (uploaded)" : "TextureLoadTGAID (GL refused it)", base);
    unlink(path.c_str());
    DeleteOGLWindow();
    // The exit code is 0 when texture slot 0 received a nonzero id.
    return TextureTGA2[0].TexID != 0 ? 0 : 1;
}

int MeasurePicture(uint32_t width, uint32_t height) {
    const std::string path = TempPath("picture.bmp");
    {
        const std::vector<uint8_t> file = Bmp32(width, height);
        if (auto e = tool_support::WriteWholeFile(path, file); !e.empty()) {
            std::fprintf(stderr, "%s: %s\n", ToolName, e.c_str());
            return 1;
        }
        std::printf("picture %ux%u, 32 bits: file %.1f MiB\n", width, height,
                    double(file.size()) / (1 << 20));
    }
    const int64_t base = StatusKb("VmRSS:");
    ResetPeak();
    platform::HPALETTE pal = 0;
    const platform::HBITMAP bitmap = Lumora::LoadBMPFromFile(path.c_str(), pal);
    Report("LoadBMPFromFile", base);
    // The peak is reset between the two steps, but the base is still from before LoadBMPFromFile,
    // so the bitmap that is still held is counted in the second figures too.
    ResetPeak();
    const platform::HRGN region = Lumora::BitmapToRegion(path.c_str(), PictureTransparent, 0);
    Report("BitmapToRegion (picture still held)", base);
    unlink(path.c_str());
    // Success is recorded before the handles are deleted.
    const bool ok = bitmap && region;
    platform::DeleteObject(bitmap);
    platform::DeleteObject(pal);
    platform::DeleteObject(region);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    const command_line::Tool tool{ToolName, Usage, 3, nullptr,
                                  [&](const char* operand) -> std::string {
                                      operands.emplace_back(operand);
                                      return "";
                                  }};
    if (auto exit = command_line::Parse(argc, argv, tool, {})) return *exit;
    uint32_t width = 0, height = 0;
    // Each side must be the whole operand, a number from 1 to 65535. from_chars rejects a sign, so
    // "+8" fails.
    const auto side = [](const std::string& text, uint32_t& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc{} && end == text.data() + text.size() && value >= 1 &&
               value <= 65535;
    };
    if (operands.size() != 3 || !side(operands[1], width) || !side(operands[2], height) ||
        (operands[0] != "texture" && operands[0] != "picture"))
        return command_line::Refuse(ToolName, "expected texture|picture WIDTH HEIGHT (1 to 65535)");
    return operands[0] == "texture" ? MeasureTexture(width, height) : MeasurePicture(width, height);
}
