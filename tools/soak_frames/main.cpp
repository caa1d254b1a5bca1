// soak_frames: the cloud demo's start-up and frame loop on SDL's offscreen driver for many
// frames, with keys and drags arriving as real SDL events, sampling resident memory and
// GL names at the start, at intervals and at the end. Fails when either grows after the
// warm-up or when the input stops reaching the frame.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offscreen_scene.h"
#include "soak_input.h"
#include "soak_options.h"
#include "soak_probes.h"

using namespace soak;

namespace {

using Clock = std::chrono::steady_clock;

// Sample times count from just before OpenScene, so they include the window's start-up.
Clock::time_point g_opened; // when the window was asked for; set by main

// frame is the number of frames drawn so far: 0 for the sample taken before the first frame.
Sample Take(int64_t frame) {
    const double seconds = std::chrono::duration<double>(Clock::now() - g_opened).count();
    return Sample{frame, ResidentKb(), CountGlNames(), seconds};
}

// Flushed at once, so the samples printed so far survive when the library ends the process itself.
void Print(const Sample& s, const char* note) {
    std::printf("frame %9" PRId64 "  rss %8" PRId64 " kB  textures %3" PRId64
                " (next name %u)  lists %3" PRId64 " (next name %u)  %8.1f s%s\n",
                s.frame, s.rssKb, s.names.textures, s.names.nextTexture, s.names.lists,
                s.names.nextList, s.seconds, note);
    std::fflush(stdout);
}

// Growth judged against the baseline taken at the end of the warm-up.
struct Verdict {
    // Starting at 0 means a shrinking memory never counts as growth; worstRssFrame stays -1 while
    // no growth is seen.
    int64_t worstRssGrowthKb = 0;
    int64_t worstRssFrame = -1;
    int64_t namesChangedAt = -1; // first sample whose names differ from the baseline
    // The number of cycles whose check returned a message; firstInputFault keeps only the first,
    // prefixed by its frame.
    int64_t inputFaults = 0;
    std::string firstInputFault;
};

// Keeps the largest growth over all judged samples. Example: a 50000 kB baseline followed by
// samples of 50100 and 50050 kB leaves 100 kB at the first one's frame. Only the first change of
// names is recorded.
void Judge(const Sample& baseline, const Sample& s, Verdict& v) {
    const int64_t growth = s.rssKb - baseline.rssKb;
    if (growth > v.worstRssGrowthKb) {
        v.worstRssGrowthKb = growth;
        v.worstRssFrame = s.frame;
    }
    if (v.namesChangedAt < 0 && !NoNamesGained(baseline.names, s.names)) v.namesChangedAt = s.frame;
}

} // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    // ParseOptions gives an exit code for --help, --version or a bad command line; none means run.
    if (auto exit = ParseOptions(argc, argv, options)) return *exit;

    // Prepare must come before OpenScene: it selects SDL's offscreen driver and installs the exit
    // handler.
    offscreen::Prepare("soak_frames", "the library ended the program; the run is incomplete",
                       argv[0]);
    g_opened = Clock::now();
    // CloseScene also clears the library-running flag, so returning 1 here exits normally instead
    // of through the handler's "library ended the program" message.
    if (auto e = offscreen::OpenScene(options.width, options.height); !e.empty()) {
        std::fprintf(stderr, "soak_frames: %s\n", e.c_str());
        offscreen::CloseScene();
        return 1;
    }

    std::printf("soak_frames: %" PRId64 " frames at %dx%d, warm-up %" PRId64
                " frames, a sample every %" PRId64 "\n",
                options.frames, options.width, options.height, options.warmup, options.reportEvery);
    const Sample first = Take(0);
    Print(first, "  start");
    // The baseline stays the start sample until the warm-up frame; with --warmup 0 it never
    // changes, and every frame from 1 on is judged against it.
    Sample baseline = first;
    Sample last = first;
    Verdict verdict;
    int64_t drawn = 0;
    bool stoppedEarly = false;

    for (int64_t frame = 1; frame <= options.frames; ++frame) {
        // The input is pushed before the frame runs, numbered from 0.
        PushInputBefore(frame - 1);
        // A false result means the window is gone; drawn keeps the last frame that finished, and
        // the report after the loop says so.
        if (!offscreen::RunFrame()) break;
        drawn = frame;
        // Each completed cycle is checked by its zero-based index: with 100-frame cycles, frame
        // 200 checks cycle 1.
        if (frame % CycleFrames == 0) {
            if (auto e = CheckAfterCycle(frame / CycleFrames - 1); !e.empty()) {
                // The post-increment records the message only while the count was still 0.
                if (verdict.inputFaults++ == 0)
                    verdict.firstInputFault = "frame " + std::to_string(frame) + ": " + e;
            }
            // A fast leak would take the machine down long before the next sample.
            if (const int64_t rss = ResidentKb(); rss - first.rssKb > options.rssAbortKb) {
                // The abort threshold is measured from the start sample, not the baseline. The
                // sample taken here is still judged, so the report shows the growth it reached.
                last = Take(frame);
                Judge(baseline, last, verdict);
                Print(last, "  stopped: memory runs away");
                stoppedEarly = true;
                break;
            }
        }
        const bool atBaseline = frame == options.warmup;
        // The last frame is always sampled, so last holds the end state for the report.
        const bool atReport = frame % options.reportEvery == 0 || frame == options.frames;
        if (!atBaseline && !atReport) continue;
        last = Take(frame);
        if (atBaseline) baseline = last;
        // The warm-up frame itself becomes the baseline and is not judged; only later samples are.
        if (frame > options.warmup) Judge(baseline, last, verdict);
        Print(last, atBaseline ? "  baseline (end of warm-up)" : "");
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - g_opened).count();
    // The window is closed before the verdict, so main's return ends the process normally.
    offscreen::CloseScene();

    bool ok = true;
    if (stoppedEarly) {
        std::printf("FAIL: stopped after frame %" PRId64
                    ": resident memory grew by more than %" PRId64 " kB\n",
                    drawn, options.rssAbortKb);
        ok = false;
    } else if (drawn < options.frames) {
        std::printf("FAIL: the window went after frame %" PRId64 "\n", drawn);
        ok = false;
    }
    // baseline.frame equals warmup only if the loop reached that frame; a closed window or an
    // early stop before it leaves the start sample in place.
    const bool warmedUp = baseline.frame == options.warmup;
    std::printf("resident memory: %" PRId64 " kB at the start, %s, %" PRId64
                " kB at the end; largest growth after the warm-up %" PRId64 " kB (allowed %" PRId64
                ")\n",
                first.rssKb,
                warmedUp ? (std::to_string(baseline.rssKb) + " kB after the warm-up").c_str()
                         : "the warm-up did not end",
                last.rssKb, verdict.worstRssGrowthKb, options.rssToleranceKb);
    // A negative size from ResidentKb means no reading, which makes every growth figure
    // meaningless.
    if (first.rssKb < 0) {
        std::printf("FAIL: /proc/self/status gave no resident size\n");
        ok = false;
    } else if (verdict.worstRssGrowthKb > options.rssToleranceKb) {
        std::printf("FAIL: resident memory grew by %" PRId64
                    " kB after the warm-up (at frame %" PRId64 ")\n",
                    verdict.worstRssGrowthKb, verdict.worstRssFrame);
        ok = false;
    }
    if (verdict.namesChangedAt >= 0) {
        std::printf("FAIL: GL names in use changed after the warm-up (first seen at frame %" PRId64
                    ")\n",
                    verdict.namesChangedAt);
        ok = false;
    }
    // A message box fails the run even when every other check passed.
    if (const std::string box = offscreen::FirstMessageBox(); !box.empty()) {
        std::printf("FAIL: the library reported a failure: %s\n", box.c_str());
        ok = false;
    }
    // Only complete cycles count: with 100-frame cycles, 1050 frames give 10.
    const int64_t cycles = drawn / CycleFrames;
    std::printf("input: %" PRId64 " cycles of keys and drags, %" PRId64 " arrived wrong\n", cycles,
                verdict.inputFaults);
    if (verdict.inputFaults > 0) {
        std::printf("FAIL: the input did not reach the frame as sent; first at %s\n",
                    verdict.firstInputFault.c_str());
        ok = false;
    }
    // The zero check avoids dividing by zero time.
    std::printf("%s: %" PRId64 " frames in %.1f s (%.0f frames/s)\n", ok ? "PASS" : "FAIL", drawn,
                seconds, seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0);
    return ok ? 0 : 1;
}
