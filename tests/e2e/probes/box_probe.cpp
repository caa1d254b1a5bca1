// One message box, as a program shows it, and its answer on standard output; the
// end-to-end tests answer it as a person would. With "window", a window of the program is
// open while the box is up, and what reached it meanwhile is printed after the answer.
// Usage: box_probe STYLE CAPTION TEXT [window]   (STYLE: MessageBoxA's style, e.g. 0x24)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "probe_messages.h"

int main(int argc, char** argv) {
    const bool withWindow = argc == 5 && std::strcmp(argv[4], "window") == 0;
    if (argc != 4 && !withWindow) {
        std::fprintf(stderr, "usage: %s STYLE CAPTION TEXT [window]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (withWindow) {
        if (!probe::MakePrintingWindow("Probe window", 400, 300)) return 1;
        probe::TakePending();
        std::printf("window\n");
    }
    const auto style = static_cast<platform::UINT>(std::strtoul(argv[1], nullptr, 0));
    const int answer = platform::MessageBoxA(0, argv[3], argv[2], style);
    std::printf("%d\n", answer);
    if (withWindow) probe::TakePending();
    return 0;
}
