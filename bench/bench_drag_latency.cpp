// How many frames the demo's view lags behind a drag, and its keys behind a held key, once
// the input has stopped: the messages wait in the queue while frames are slow, and the
// library's pump takes one per frame. Through the real queue (SDL events on the offscreen
// driver) against the same messages posted with PostMessageA, which are never merged: the
// reference a queue without Win32's merging would give.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumora/platform/win32.h"
#include "lumora/window.h"
#include "sdl_events.h"

using namespace Lumora;
using namespace platform;

namespace {

constexpr int DemoMouseSpeed = 2; // the demo's SetGLMouseMove speed
constexpr int DragStartX = 100, DragY = 300;

// One frame as far as input goes: one message, then the view as the demo's frame sets it.
void Frame() {
    SetGLMsg();
    SetGLMouseMove(0, DemoMouseSpeed);
}

void Drain() {
    MSG m{};
    for (int n = 0; n < 100000 && PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE); ++n)
        Frame();
}

// Frames after the input stopped until the last one whose message changed what is watched;
// at most `limit` frames are run.
template <typename Watch> int FramesToSettle(Watch watch, int limit) {
    auto last = watch();
    int lastChange = 0;
    for (int frame = 1; frame <= limit; ++frame) {
        Frame();
        const auto now = watch();
        if (now != last) lastChange = frame;
        last = now;
    }
    return lastChange;
}

int DragFrames(int moves, bool posted) {
    Drain();
    if (posted)
        PostMessageA(HWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(DragStartX, DragY));
    else
        test_support::PushMouseButton(HWindow, SDL_BUTTON_LEFT, true, DragStartX, DragY);
    Drain();
    // A drag of one pixel a move, all of it queued while a slow frame was being drawn.
    for (int i = 1; i <= moves; ++i) {
        if (posted)
            PostMessageA(HWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(DragStartX + i, DragY));
        else
            test_support::PushMouseMove(HWindow, DragStartX + i, DragY, SDL_BUTTON_LMASK);
    }
    if (posted)
        PostMessageA(HWindow, WM_LBUTTONUP, 0, MAKELPARAM(DragStartX + moves, DragY));
    else
        test_support::PushMouseButton(HWindow, SDL_BUTTON_LEFT, false, DragStartX + moves, DragY);
    return FramesToSettle([] { return std::to_string(XRot) + "/" + std::to_string(YRot); },
                          moves + 10);
}

int KeyFrames(int repeats, bool posted) {
    Drain();
    constexpr LPARAM Press = 1, Repeat = 1 | (1 << 30), Release = 1 | (3 << 30);
    if (posted)
        PostMessageA(HWindow, WM_KEYDOWN, 'S', Press);
    else
        test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, true);
    for (int i = 0; i < repeats; ++i) {
        if (posted)
            PostMessageA(HWindow, WM_KEYDOWN, 'S', Repeat);
        else
            test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, true, 0, true);
    }
    if (posted)
        PostMessageA(HWindow, WM_KEYUP, 'S', Release);
    else
        test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, false);
    return FramesToSettle([] { return SetGLKey('S'); }, 2 * repeats + 10);
}

// Alternating pairs: the real queue, then the posted reference, then the other way round.
template <typename Measure>
void Pairs(benchmark::State& state, Measure measure, const char* what, int target) {
    const int count = static_cast<int>(state.range(0));
    int queued = 0, posted = 0, pairs = 0;
    for (auto _ : state) {
        if (pairs % 2 == 0) {
            queued = measure(count, false);
            posted = measure(count, true);
        } else {
            posted = measure(count, true);
            queued = measure(count, false);
        }
        ++pairs;
    }
    state.counters["frames"] = queued;
    state.counters["posted_frames"] = posted;
    state.counters["ratio"] = posted > 0 ? static_cast<double>(queued) / posted : 0.0;
    std::printf("%s, %d queued: %d frames after the input stopped (posted reference %d, ratio "
                "%.4f; target <= %d)%s\n",
                what, count, queued, posted, posted > 0 ? double(queued) / posted : 0.0, target,
                queued <= target ? "" : "  ** over target **");
}

void BM_DragLatency(benchmark::State& state) {
    Pairs(state, DragFrames, "drag: frames until XRot/YRot last change", 1);
}
// A held key's release waits behind its merged key-down and that key-down's character.
void BM_HeldKeyLatency(benchmark::State& state) {
    Pairs(state, KeyFrames, "held S: frames until SetKey('S') is up", 3);
}

BENCHMARK(BM_DragLatency)->Arg(10)->Arg(100)->Arg(1000)->Iterations(4);
BENCHMARK(BM_HeldKeyLatency)->Arg(10)->Arg(100)->Arg(1000)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("drag latency", 800, 600, 32, false);
    Frame(); // the first frame sets the mouse speed the drags need
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DeleteOGLWindow();
    return 0;
}
