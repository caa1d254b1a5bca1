// PNG pictures of the Linux tools: encoded by stb in memory, written by WriteWholeFile.
#include <vector>

#include "output_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tool_support {

std::string WritePngFile(const std::string& path, int width, int height, int channels,
                         const uint8_t* pixels) {
    // stb encodes into memory; the file itself is written where each error is seen, since
    // stb's own file output ignores them.
    std::vector<uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels))
        return "cannot write " + path + ": the picture could not be encoded";
    return WriteWholeFile(path, png);
}

} // namespace tool_support
