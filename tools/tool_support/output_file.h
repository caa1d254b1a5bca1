// Writing a tool's output file so that a failure is never reported as success: every write
// and the close are checked, and a regular file left half written is removed. PNG pictures
// go the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tool_support {

// Writes bytes as the whole content of path (created, or replaced). Returns "" once every
// byte is written and the file closed; otherwise "cannot write PATH: REASON" with the
// system's reason, and a regular file it made or cut short is removed. Other kinds of
// file (a device, a FIFO the user reads from) are written to but never removed.
std::string WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Encodes an 8-bit PNG of `channels` (3: RGB, 4: RGBA) bytes per pixel, rows top first and
// without padding, and writes it as WriteWholeFile does. (Linux backend only: the programs
// that write pictures are.)
std::string WritePngFile(const std::string& path, int width, int height, int channels,
                         const uint8_t* pixels);

} // namespace tool_support
