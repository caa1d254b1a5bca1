// Start-up to the first frame on screen: the demo against a minimal SDL2 program that opens
// an 800 x 600 GL window, clears it and swaps once, each started as a whole process, in
// alternating pairs, on a private Xvfb without a window manager. A second case holds the demo
// against an SDL2 program that draws the demo's own first frame with the demo's code in a
// window of its own, after checking that the two show the same picture: what the library's
// window, input and box layers cost beyond the drawing both do.
//
// The launcher only watches the X server, as a person at the screen would: it answers the
// demo's question box with No (a window, not full screen) the moment the box is mapped, and
// stops the clock when the program's window first shows its GL frame, the sky colour at two
// corners, looked at each time the DAMAGE extension says the window was drawn into. Neither
// program is changed or told anything; a demo whose box cannot be shown takes it as Yes and
// covers the 800 x 600 screen instead. It also counts the top-level windows each program
// creates and maps before its first frame.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "demo.h"
#include "paired_timing.h"
#include "startup_window.h"

extern char** environ;

namespace {

constexpr int kDefaultPairs = 101; // wall-clock times of whole processes scatter widely
constexpr int kBestOf = 3;         // runs per side of a pair: wall-clock time on a shared machine
constexpr double kStartupTarget = 1.3;     // demo's start-up over the minimal program's, at most
constexpr double kFrameTimeout = 60;       // seconds a program may take to show its first frame
constexpr double kExitTimeout = 10;        // seconds it may take to end once told to
constexpr double kAnswerRepeat = 0.5;      // seconds between answers while a box stays up
constexpr int kColourTolerance = 2;        // per channel, for the sky colour on screen
constexpr int kProbeInset = 8;             // pixels from the window's top corners that are sky
constexpr int kPictureTolerance = 8;       // per channel, between two programs' same frame
constexpr double kPictureMismatch = 0.005; // share of pixels that may differ by more

static_assert(startup_bench::kWidth == CloudsDemo::WindowWidth &&
              startup_bench::kHeight == CloudsDemo::WindowHeight);
static_assert(float(CloudsDemo::SkyR) == startup_bench::kSkyRed &&
              float(CloudsDemo::SkyG) == startup_bench::kSkyGreen &&
              float(CloudsDemo::SkyB) == startup_bench::kSkyBlue);

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

// ---- processes -------------------------------------------------------------------------------

// Asks a process to end, then makes sure it has; returns its wait status.
int Stop(pid_t pid, int signal = SIGTERM) {
    kill(pid, signal);
    const double deadline = bench::WallSeconds() + kExitTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (bench::WallSeconds() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(2000);
    }
    return status;
}

// CPU time so far of every thread of a running process.
double ProcessCpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (in >> ns) total += double(ns) * 1e-9;
        }
        closedir(dir);
    }
    return total;
}

// A private X server that picks its own display number, so that runs never share one.
struct Xvfb {
    pid_t Pid = -1;
    std::string Display;
    std::string Log = "/tmp/bench_startup_xvfb_" + std::to_string(getpid()) + ".log";

    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) Fail("pipe: " + std::string(std::strerror(errno)));
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(startup_bench::kWidth) + "x" +
                                   std::to_string(startup_bench::kHeight) + "x24";
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, Log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int rc =
            posix_spawnp(&Pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) Fail("cannot start Xvfb: " + std::string(std::strerror(rc)));
        // Xvfb writes the display number, then a newline, once it accepts connections; it
        // ends if the pipe is closed before the newline is written.
        std::string number;
        for (char c = 0; c != '\n';) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 30000) <= 0 || read(fds[0], &c, 1) != 1)
                Fail("Xvfb did not say which display it took: " + State());
            number += c;
        }
        close(fds[0]);
        Display = ":" + std::to_string(std::atoi(number.c_str()));
    }
    ~Xvfb() {
        if (Pid > 0) Stop(Pid);
        std::remove(Log.c_str());
    }
    // What went wrong, for a message: whether the server still runs, and what it said.
    std::string State() {
        int status = 0;
        std::string state = waitpid(Pid, &status, WNOHANG) == 0
                                ? "Xvfb is running"
                                : "Xvfb ended with status " + std::to_string(status);
        std::ifstream in(Log);
        const std::string said{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        return state + (said.empty() ? "" : "; it said:\n" + said);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
};

// ---- the X server as the launcher sees it ------------------------------------------------------

struct Program {
    const char* Name;
    std::string Path;
    std::string MainTitle; // its window's title; any other window it maps is a question
};

// A window's picture, one 0xRRGGBB value per pixel, row by row.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
};

struct Sample {
    double Seconds = 0;    // process start to the first frame on screen
    double CpuSeconds = 0; // CPU time of all its threads by then
    int Created = 0;       // top-level windows created by then
    int MainMapped = 0;    // windows with the main title mapped by then
    int Questions = 0;     // other windows mapped (boxes), each answered with No
};

int IgnoreXError(::Display*, XErrorEvent*) {
    return 0; // windows come and go while the launcher looks at them
}

class ScreenWatch {
  public:
    explicit ScreenWatch(Xvfb& server) {
        const std::string& display = server.Display;
        // Xvfb names its display a moment before every way in accepts connections.
        const double deadline = bench::WallSeconds() + kExitTimeout;
        while ((dpy_ = XOpenDisplay(display.c_str())) == nullptr && bench::WallSeconds() < deadline)
            usleep(10000);
        if (dpy_ == nullptr) Fail("cannot open display " + display + ": " + server.State());
        XSetErrorHandler(IgnoreXError);
        int errorBase = 0, major = 0, minor = 0, opcode = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &errorBase))
            Fail("the X server has no DAMAGE extension");
        if (!XTestQueryExtension(dpy_, &opcode, &errorBase, &major, &minor))
            Fail("the X server has no XTEST extension");
        root_ = DefaultRootWindow(dpy_);
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
        keyN_ = XKeysymToKeycode(dpy_, XK_n);
        keyEscape_ = XKeysymToKeycode(dpy_, XK_Escape);
    }
    ~ScreenWatch() { XCloseDisplay(dpy_); }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Runs a program until its first frame shows; `picture`, when given, receives that frame.
    Sample Run(const Program& program, const std::string& display, Picture* picture = nullptr) {
        Drain();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 &&
                std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 &&
                std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0)
                env.emplace_back(*e);
        env.push_back("DISPLAY=" + display);
        // As in the other GL benchmarks: llvmpipe on the program's own thread, so that its
        // helper threads do not race other work on a shared machine.
        env.push_back("LP_NUM_THREADS=0");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.Path.c_str()), nullptr};

        Sample sample;
        std::vector<Window> mains, questions;
        std::vector<Damage> damages;
        pid_t pid = -1;
        const double start = bench::WallSeconds();
        const int rc = posix_spawn(&pid, program.Path.c_str(), nullptr, nullptr, argv, envp.data());
        if (rc != 0) Fail("cannot start " + program.Path + ": " + std::strerror(rc));

        bool shown = false;
        double nextAnswer = 0;
        while (!shown) {
            const double now = bench::WallSeconds();
            if (now - start > kFrameTimeout) {
                Stop(pid, SIGKILL);
                Fail(std::string(program.Name) + " showed no frame within " +
                     std::to_string(int(kFrameTimeout)) + " s");
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                Fail(std::string(program.Name) + " ended before its first frame (status " +
                     std::to_string(status) + ")");
            if (!questions.empty() && now >= nextAnswer) {
                for (Window w : questions)
                    AnswerNo(w);
                nextAnswer = now + kAnswerRepeat;
            }
            if (!XPending(dpy_)) {
                pollfd x{ConnectionNumber(dpy_), POLLIN, 0};
                poll(&x, 1, questions.empty() ? 20 : int(kAnswerRepeat * 1000));
                if (!XPending(dpy_)) continue;
            }
            XEvent ev;
            XNextEvent(dpy_, &ev);
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root_) {
                ++sample.Created;
            } else if (ev.type == MapNotify && ev.xmap.event == root_) {
                const Window w = ev.xmap.window;
                if (Title(w) == program.MainTitle) {
                    ++sample.MainMapped;
                    mains.push_back(w);
                    damages.push_back(XDamageCreate(dpy_, w, XDamageReportNonEmpty));
                    shown = ShowsFirstFrame(w); // it may have drawn before we looked
                } else {
                    ++sample.Questions;
                    questions.push_back(w);
                    nextAnswer = 0;
                }
            } else if (ev.type == UnmapNotify || ev.type == DestroyNotify) {
                const Window w =
                    ev.type == UnmapNotify ? ev.xunmap.window : ev.xdestroywindow.window;
                questions.erase(std::remove(questions.begin(), questions.end(), w),
                                questions.end());
            } else if (ev.type == damageEvent_ + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
                XDamageSubtract(dpy_, d.damage, None, None);
                if (std::find(mains.begin(), mains.end(), d.drawable) != mains.end())
                    shown = ShowsFirstFrame(d.drawable);
            }
        }
        sample.Seconds = bench::WallSeconds() - start;
        sample.CpuSeconds = ProcessCpuSeconds(pid);
        if (picture != nullptr && !mains.empty()) *picture = Grab(mains.back());
        for (Damage d : damages)
            XDamageDestroy(dpy_, d);
        const int status = Stop(pid);
        if (!WIFEXITED(status) && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
            Fail(std::string(program.Name) + " did not end cleanly (status " +
                 std::to_string(status) + ")");
        return sample;
    }

  private:
    Picture Grab(Window w) {
        Picture picture;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(dpy_, w, &attributes)) return picture;
        XImage* image =
            XGetImage(dpy_, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (image == nullptr) return picture;
        picture.Width = attributes.width;
        picture.Height = attributes.height;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.Pixels.push_back(uint32_t((Channel(pixel, image->red_mask) << 16) |
                                                  (Channel(pixel, image->green_mask) << 8) |
                                                  Channel(pixel, image->blue_mask)));
            }
        XDestroyImage(image);
        return picture;
    }

    static int Channel(unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        return int(((pixel & mask) >> shift) * 255 / (mask >> shift));
    }

    void Drain() {
        XSync(dpy_, False);
        while (XPending(dpy_)) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
        }
    }

    std::string Title(Window w) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(dpy_, w, netWmName_, 0, 1024, False, utf8_, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        if (title.empty()) {
            char* name = nullptr;
            if (XFetchName(dpy_, w, &name) && name) {
                title = name;
                XFree(name);
            }
        }
        return title;
    }

    // No, a window rather than the full screen: Escape says it to SDL's own box, N to a
    // box that answers Y and N at once (where Escape does nothing). Focus goes nowhere once
    // the box is gone, so a key that arrives late reaches no other window.
    void AnswerNo(Window w) {
        XSetInputFocus(dpy_, w, RevertToNone, CurrentTime);
        for (const KeyCode key : {keyEscape_, keyN_}) {
            XTestFakeKeyEvent(dpy_, key, True, CurrentTime);
            XTestFakeKeyEvent(dpy_, key, False, CurrentTime);
        }
        XFlush(dpy_);
    }

    bool IsSky(Window w, int x, int y) {
        XImage* image = XGetImage(dpy_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        const int r = Channel(pixel, image->red_mask), g = Channel(pixel, image->green_mask),
                  b = Channel(pixel, image->blue_mask);
        XDestroyImage(image);
        auto near = [](int v, float want) {
            return std::abs(v - int(std::lround(want * 255))) <= kColourTolerance;
        };
        return near(r, startup_bench::kSkyRed) && near(g, startup_bench::kSkyGreen) &&
               near(b, startup_bench::kSkyBlue);
    }

    bool ShowsFirstFrame(Window w) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(dpy_, w, &attributes) || attributes.map_state != IsViewable)
            return false;
        return IsSky(w, kProbeInset, kProbeInset) &&
               IsSky(w, attributes.width - 1 - kProbeInset, kProbeInset);
    }

    ::Display* dpy_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Atom netWmName_ = None, utf8_ = None;
    KeyCode keyN_ = 0, keyEscape_ = 0;
};

struct Setup {
    Xvfb* Server;
    ScreenWatch* Watch;
    Program Demo;
};

// The share of pixels that differ by more than the tolerance on some channel; 1 when the
// pictures differ in size.
double Mismatch(const Picture& a, const Picture& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.Pixels.empty()) return 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int d = int((a.Pixels[i] >> shift) & 0xFF) - int((b.Pixels[i] >> shift) & 0xFF);
            if (std::abs(d) > kPictureTolerance) {
                ++differ;
                break;
            }
        }
    return double(differ) / double(a.Pixels.size());
}

// The same-scene reference is only worth timing if it shows the demo's very frame.
void CheckSamePicture(const Setup& setup, const Program& reference) {
    Picture demo, same;
    setup.Watch->Run(setup.Demo, setup.Server->Display, &demo);
    setup.Watch->Run(reference, setup.Server->Display, &same);
    const double mismatch = Mismatch(demo, same);
    if (mismatch > kPictureMismatch)
        Fail(reference.Path + " does not show the demo's first frame: " +
             std::to_string(mismatch * 100) + " % of the pixels differ (demo " +
             std::to_string(demo.Width) + "x" + std::to_string(demo.Height) + ", reference " +
             std::to_string(same.Width) + "x" + std::to_string(same.Height) + ")");
    std::printf("the same-scene reference shows the demo's first frame (%.3f %% of the pixels "
                "differ by more than %d)\n",
                mismatch * 100, kPictureTolerance);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One case: the demo against a reference program. `label` names the reference's side
// of the summary fields.
void RegisterCase(const Setup& setup, const Program& program, const char* name, const char* measure,
                  const char* label, bench::Target goal) {
    const Setup* s = &setup;
    bench::PairedCase& c = bench::AddCase("startup", name, measure, false, goal);
    c.SetBestOf(kBestOf);
    // Every run of either side, for the summary fields; one pair of lists per case.
    struct Runs {
        std::vector<Sample> demo, reference;
    };
    static std::list<Runs> allRuns; // as long as the registered cases
    Runs* runs = &allRuns.emplace_back();
    bench::Register(c, kDefaultPairs, [s, &c, runs, &program, label](benchmark::State& state) {
        std::vector<Sample>& demo = runs->demo;
        std::vector<Sample>& reference = runs->reference;
        c.Run(
            state,
            [s, &demo] {
                demo.push_back(s->Watch->Run(s->Demo, s->Server->Display));
                return demo.back().Seconds;
            },
            [s, &reference, &program] {
                reference.push_back(s->Watch->Run(program, s->Server->Display));
                return reference.back().Seconds;
            });
        // The CPU time of both programs up to their first frame, as a second view of the
        // same runs: it leaves out waiting for the X server and for the processor.
        std::vector<double> cpuRatios;
        for (size_t i = 0; i < demo.size() && i < reference.size(); ++i)
            if (reference[i].CpuSeconds > 0)
                cpuRatios.push_back(demo[i].CpuSeconds / reference[i].CpuSeconds);
        auto most = [](const std::vector<Sample>& v, int Sample::*field) {
            int m = 0;
            for (const Sample& x : v)
                m = std::max(m, x.*field);
            return m;
        };
        char extra[320];
        std::snprintf(extra, sizeof extra,
                      "cpu_ratio=%.3f demo_windows_created=%d demo_windows_mapped=%d "
                      "demo_questions_answered=%d %s_windows_created=%d "
                      "%s_windows_mapped=%d",
                      Median(cpuRatios), most(demo, &Sample::Created),
                      most(demo, &Sample::MainMapped), most(demo, &Sample::Questions), label,
                      most(reference, &Sample::Created), label,
                      most(reference, &Sample::MainMapped));
        c.Extra = extra;
    });
}

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(argc, argv);
    // The demo reads its texture from the folder it starts in: the programs' own.
    char exe[4096] = {};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) Fail("cannot find my own folder");
    const std::filesystem::path bin = std::filesystem::path(exe).parent_path();
    std::filesystem::current_path(bin);
    Program demoProgram{"the demo", (bin / "clouds").string(), CloudsDemo::WindowTitle};
    Program minimalProgram{"the minimal program", (bin / "minimal_gl_window").string(),
                           startup_bench::kMinimalTitle};
    Program sameSceneProgram{"the same-scene program", (bin / "same_scene_gl_window").string(),
                             startup_bench::kSameSceneTitle};
    for (const Program* p : {&demoProgram, &minimalProgram, &sameSceneProgram})
        if (access(p->Path.c_str(), X_OK) != 0) Fail(p->Path + " is missing; build it first");

    Xvfb server;
    ScreenWatch watch(server);
    Setup setup{&server, &watch, demoProgram};
    std::printf("start-up on Xvfb %s, %dx%d, no window manager\n", server.Display.c_str(),
                startup_bench::kWidth, startup_bench::kHeight);

    CheckSamePicture(setup, sameSceneProgram);
    RegisterCase(setup, minimalProgram, "first-frame", "demo/minimal", "minimal",
                 {bench::Target::AtMost, kStartupTarget});
    RegisterCase(setup, sameSceneProgram, "first-frame-same-scene", "demo/same-scene", "same_scene",
                 {bench::Target::ReportOnly, 0});
    bench::RunAndReport();
    return 0;
}
