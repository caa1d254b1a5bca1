// Command line of soak_frames: strict whole numbers in stated ranges, nothing guessed.
#include "soak_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "command_line.h"

namespace soak {

namespace {

// Frame counts, sample intervals and the warm-up all share this upper limit.
constexpr int64_t MaxFrames = 1000000000;
// Window sides are limited to 16 to 4096 pixels.
constexpr int MinSide = 16, MaxSide = 4096;
constexpr int64_t DefaultWarmupCap = 5000; // enough for every key and layer to have come by

// from_chars takes an optional leading minus but no plus and no spaces. Requiring p == end rejects
// "12x" and " 12", and p != text rejects "". On failure, value is left unchanged.
bool ParseWhole(const char* text, int64_t low, int64_t high, int64_t& value) {
    const char* end = text + std::strlen(text);
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end || p == text || v < low || v > high) return false;
    value = v;
    return true;
}

} // namespace

std::string UsageText(const char* program) {
    return std::string("Usage: ") + program +
           " [--frames N] [--width W] [--height H] [--report-every N] [--warmup N]\n"
           "       [--rss-tolerance-kb K] [--rss-abort-kb A] [--help] [--version]\n"
           "Runs the cloud demo's frame loop offscreen with keys 1-7, S held and mouse drags\n"
           "arriving at a steady rate, and samples resident memory and the GL texture and\n"
           "display-list names in use. Exits 1 if either grows after the warm-up (memory by\n"
           "more than K kB, default 4096; names by any), if the input stops reaching the\n"
           "frame, or if the window goes; 2 on a bad command line. A run whose memory grows\n"
           "by more than A kB (default 1048576) stops there, before it exhausts the machine.\n"
           "Defaults: 100000 frames at 320x240, a sample every tenth of the run, warm-up of a\n"
           "fifth of the run up to 5000 frames.\n";
}

std::optional<int> ParseOptions(int argc, char** argv, SoakOptions& options) {
    static constexpr command_line::Option Options[] = {
        {"frames", 0, "N"},       {"width", 0, "W"},  {"height", 0, "H"},
        {"report-every", 0, "N"}, {"warmup", 0, "N"}, {"rss-tolerance-kb", 0, "K"},
        {"rss-abort-kb", 0, "A"},
    };
    // Every option is a whole number in a range, in the same order as Options.
    struct Numeric {
        // Bounds are inclusive; store writes the checked number into its field.
        int64_t low, high;
        void (*store)(SoakOptions&, int64_t);
    };
    // Entry i of this table belongs to Options[i]; the static_assert checks only that the counts
    // match, not that the order does.
    static constexpr Numeric Ranges[] = {
        {1, MaxFrames, [](SoakOptions& o, int64_t v) { o.frames = v; }},
        {MinSide, MaxSide, [](SoakOptions& o, int64_t v) { o.width = static_cast<int>(v); }},
        {MinSide, MaxSide, [](SoakOptions& o, int64_t v) { o.height = static_cast<int>(v); }},
        {1, MaxFrames, [](SoakOptions& o, int64_t v) { o.reportEvery = v; }},
        {0, MaxFrames, [](SoakOptions& o, int64_t v) { o.warmup = v; }},
        {0, int64_t{1} << 30, [](SoakOptions& o, int64_t v) { o.rssToleranceKb = v; }},
        {1, int64_t{1} << 30, [](SoakOptions& o, int64_t v) { o.rssAbortKb = v; }},
    };
    static_assert(std::size(Ranges) == std::size(Options));
    const auto onOption = [&](const command_line::Option& option, const char* text) -> std::string {
        // Parse passes the element of the span it was given, so the pointer difference is the
        // option's index. --help and --version are answered before onOption, so they never reach
        // it.
        const Numeric& range = Ranges[&option - Options];
        int64_t value = 0;
        if (!ParseWhole(text, range.low, range.high, value))
            return std::string("--") + option.longName + " takes a whole number from " +
                   std::to_string(range.low) + " to " + std::to_string(range.high) + ", not \"" +
                   text + "\"";
        // A value is stored only after its range check, so a refused option leaves the default in
        // place.
        range.store(options, value);
        return "";
    };
    // usage must outlive Parse, because tool keeps only its c_str pointer.
    const std::string usage = UsageText(argv[0]);
    // With 0 operands allowed, any operand is refused before onOperand would be called, so the
    // null callback is never used.
    const command_line::Tool tool{ToolName, usage.c_str(), 0, onOption, nullptr};
    if (auto exit = command_line::Parse(argc, argv, tool, Options)) return exit;

    // Defaults are resolved after parsing, so the order of options on the line does not matter.
    // Example: --frames 5 gives 5 / 10 = 0, raised to 1.
    if (options.reportEvery == 0) options.reportEvery = std::max<int64_t>(1, options.frames / 10);
    // warmup stays -1 only when --warmup was not given, since its range starts at 0. Example:
    // 10000 frames give min(2000, 5000) = 2000.
    if (options.warmup < 0) options.warmup = std::min(options.frames / 5, DefaultWarmupCap);
    // A warm-up equal to the frame count is refused as well: no frame would be judged.
    if (options.warmup >= options.frames)
        return command_line::Refuse(
            ToolName, "--warmup must be less than --frames, or nothing is left to watch");
    return std::nullopt;
}

} // namespace soak
