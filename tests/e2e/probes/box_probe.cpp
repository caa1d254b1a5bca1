// One message box, as a program shows it, and its answer on standard output; the
// end-to-end tests answer it as a person would. With "window", a window of the program is
// open while the box is up, and what reached it meanwhile is printed after the answer.
// Usage: box_probe STYLE CAPTION TEXT [window]   (STYLE: MessageBoxA's style, e.g. 0x24)
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "probe_messages.h"

namespace {

// A Wayland compositor shows a window only once it has a picture: there the window draws one
// with GL, as the library's windows do. (An X server shows it at once.)
bool DrawOnceOnWayland(platform::HWND wnd) {
    using namespace platform;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string_view(driver) != "wayland") return true;
    const HDC dc = GetDC(wnd);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 24;
    if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd)) return false;
    const HGLRC rc = wglCreateContext(dc);
    if (!rc || !wglMakeCurrent(dc, rc)) return false;
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return SwapBuffers(dc);
}

} // namespace

int main(int argc, char** argv) {
    const bool withWindow = argc == 5 && std::strcmp(argv[4], "window") == 0;
    if (argc != 4 && !withWindow) {
        std::fprintf(stderr, "usage: %s STYLE CAPTION TEXT [window]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (withWindow) {
        const platform::HWND wnd = probe::MakePrintingWindow("Probe window", 400, 300);
        if (!wnd || !DrawOnceOnWayland(wnd)) {
            std::fprintf(stderr, "no window\n");
            return 1;
        }
        probe::TakePending();
        std::printf("window\n");
    }
    const auto style = static_cast<platform::UINT>(std::strtoul(argv[1], nullptr, 0));
    const int answer = platform::MessageBoxA(0, argv[3], argv[2], style);
    std::printf("%d\n", answer);
    if (withWindow) probe::TakePending();
    return 0;
}
