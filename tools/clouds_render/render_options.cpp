// Parsing of the renderer's command line; every value is checked before a window opens.
#include "render_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "command_line.h"

namespace clouds_render {

namespace {

// These bounds are checked while parsing, so no window is opened for a value outside them.
constexpr int MinSide = 16;          // smallest picture side worth drawing the scene into
constexpr int MaxSide = 4096;        // largest window side the offscreen driver is asked for
constexpr int MaxFrames = 10000;     // frames after the input
constexpr int MaxAngle = 100000;     // degrees either way, reached by repeated drags
constexpr double MaxDepth = 10000.0; // scene units either way

// from_chars rejects a leading '+', so the '+' is stripped first. A lone "+" leaves empty text and
// fails. The whole text must be consumed, so "12px" fails, and a value that does not fit in int
// fails with result_out_of_range.
bool ParseInt(std::string_view text, int& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

// The text is copied because strtod needs a NUL-terminated string. The parse fails on trailing
// characters, and the isfinite check rejects "inf" and "nan".
bool ParseNumber(std::string_view text, double& value) {
    const std::string copy(text);
    if (copy.empty()) return false;
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// An angle is reached by dragging whole pixels, one degree each.
std::string ParseAngle(std::string_view name, std::string_view text, int& degrees) {
    double value = 0.0;
    if (!ParseNumber(text, value))
        return std::string(name) + ": not a number: " + std::string(text);
    // The range is checked before wholeness, so "200000.5" is reported as out of range. "90.0"
    // passes both checks and becomes 90, while "12.5" is refused.
    if (std::fabs(value) > MaxAngle)
        return std::string(name) + ": at most " + std::to_string(MaxAngle) + " degrees either way";
    if (value != std::round(value))
        return std::string(name) +
               ": the view turns one degree per pixel dragged; give whole degrees";
    degrees = static_cast<int>(value);
    return "";
}

// The text is split at the first 'x' or 'X': "800x600" gives 800 and 600. "800x" fails because the
// height text is empty, and "8x8" parses but is below MinSide.
std::string ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos || !ParseInt(text.substr(0, x), width) ||
        !ParseInt(text.substr(x + 1), height))
        return "--size: expected WIDTHxHEIGHT, e.g. 800x600, not " + std::string(text);
    if (width < MinSide || height < MinSide || width > MaxSide || height > MaxSide)
        return "--size: each side must be " + std::to_string(MinSide) + " to " +
               std::to_string(MaxSide) + " pixels";
    return "";
}

} // namespace

// This uses the same formula as the --depth check, rounded to the nearest whole pixel. For
// example, depth 1.0 gives -1.0 × 10 / 2 = -5 pixels, and depth -0.2 gives 1.
int DepthDragPixels(const RenderOptions& options) {
    return static_cast<int>(std::lround(-options.depth * 10.0 / DemoMouseSpeed));
}

std::optional<int> ParseOptions(int argc, char** argv, RenderOptions& options) {
    static constexpr command_line::Option Options[] = {
        {"type", 't', "N"},    {"layer", 'l', "N"},         {"xrot", 'x', "DEG"},
        {"yrot", 'y', "DEG"},  {"depth", 'd', "UNITS"},     {"size", 's', "WxH"},
        {"frames", 'f', "N"},  {"every-frame", 0, nullptr}, {"output", 'o', "PATH"},
        {"sheet", 0, nullptr},
    };
    // This records whether --size appeared at all, so the smaller sheet default replaces only the
    // 800x600 default and never a size the user gave.
    bool sizeGiven = false;
    // Called once for each option found, with its text. A non-empty return is the message for a
    // bad value, and an empty return accepts it.
    const auto onOption = [&](const command_line::Option& option, const char* text) -> std::string {
        const std::string_view name = option.longName;
        // Options that take no value can arrive with null text, which is treated here as empty.
        const std::string_view value = text ? text : "";
        if (name == "sheet") {
            options.sheet = true;
        } else if (name == "every-frame") {
            options.everyFrame = true;
        } else if (name == "type") {
            if (!ParseInt(value, options.type) || options.type < 1 || options.type > 7)
                return "--type: a cloud-type key 1 to 7, not " + std::string(value);
        } else if (name == "layer") {
            if (!ParseInt(value, options.layer) || options.layer < 0 || options.layer > 3)
                return "--layer: 0 to 3 (layer 1, 2, 3, all three), not " + std::string(value);
        } else if (name == "xrot") {
            return ParseAngle("--xrot", value, options.xRot);
        } else if (name == "yrot") {
            return ParseAngle("--yrot", value, options.yRot);
        } else if (name == "depth") {
            if (!ParseNumber(value, options.depth))
                return "--depth: not a number: " + std::string(value);
            if (std::fabs(options.depth) > MaxDepth)
                return "--depth: at most " + std::to_string(static_cast<int>(MaxDepth)) +
                       " either way";
            // The depth must be a whole number of drag pixels. 1.0 gives -5 and is accepted, while
            // 0.3 gives -1.5 and is refused. The 1e-6 tolerance allows for decimal input that has
            // no exact binary form.
            const double pixels = -options.depth * 10.0 / DemoMouseSpeed;
            if (std::fabs(pixels - std::round(pixels)) > 1e-6)
                return "--depth: a right drag zooms 0.2 per pixel; give a multiple of 0.2";
        } else if (name == "size") {
            sizeGiven = true;
            return ParseSize(value, options.width, options.height);
        } else if (name == "frames") {
            if (!ParseInt(value, options.frames) || options.frames < 1 ||
                options.frames > MaxFrames)
                return "--frames: 1 to " + std::to_string(MaxFrames) + ", not " +
                       std::string(value);
        } else if (name == "output") {
            if (value.empty()) return "--output: an empty path";
            options.output = std::string(value);
        }
        return "";
    };
    // The usage string is kept in a named local because the tool holds only its c_str pointer
    // while Parse runs.
    const std::string usage = UsageText(argv[0]);
    const command_line::Tool tool{ToolName, usage.c_str(), 0, onOption, nullptr};
    if (auto exit = command_line::Parse(argc, argv, tool, Options)) return exit;

    // These conflicts are checked after all options are parsed, so the order of options on the
    // command line does not matter.
    if (options.sheet && options.everyFrame)
        return command_line::Refuse(ToolName, "--every-frame cannot be used with --sheet");
    // A nonzero type can only come from --type, because 0 is the default and --type refuses values
    // below 1.
    if (options.sheet && options.type != 0)
        return command_line::Refuse(ToolName, "--type cannot be used with --sheet");
    // For example, --sheet alone draws seven 280x210 cells.
    if (options.sheet && !sizeGiven) {
        options.width = 280;
        options.height = 210;
    }
    return std::nullopt;
}

std::string UsageText(const char* program) {
    std::string text = "Usage: ";
    text += program;
    text += R"( [options]
Renders the cloud demo's scene to a PNG picture without a display, with the demo's own
start-up and frame. Type, layer and view are chosen the way a user chooses them: key and
mouse input goes through the library's message pump, one message per frame.

  -t, --type N       press the cloud-type key N, 1 to 7 (the demo's types 0 to 6);
                     without it no key is pressed and the start type shows (key 2)
  -l, --layer N      layer choice 0 to 3: layer 1, 2, 3, or all three; reached by
                     holding S (default 0)
  -x, --xrot DEG     view angle XRot in whole degrees, by a vertical left drag
  -y, --yrot DEG     view angle YRot in whole degrees, by a horizontal left drag
  -d, --depth UNITS  zoom Depth, a multiple of 0.2, by a vertical right drag;
                     positive moves the scene away (default 0)
  -s, --size WxH     picture size in pixels (default 800x600); with --sheet the size of
                     each cell (default 280x210)
  -f, --frames N     frames drawn after the input (default 1); the last one is written
      --every-frame  write each of those frames instead, as NAME-0001.png, NAME-0002.png...
  -o, --output PATH  PNG file to write (default clouds.png)
      --sheet        contact sheet of the seven cloud types, keys 1 2 3 4 on the top
                     row and 5 6 7 below, left to right, with small gaps
  -h, --help         this text
      --version      the version of the program and its library

The texture CloudsParticles4.tga is read from the current folder; when it is not there,
from the program's own folder, and then from ../share/lumora beside that folder (where an
installed clouds_render finds the installed one); without it the clouds are untextured
quads.
Exit code 0 on success; 1 when rendering or writing fails (a picture that could not be
written completely is removed) or when the texture file could not be read (the pictures
are still written, untextured); 2 on a bad command line.
)";
    return text;
}

} // namespace clouds_render
