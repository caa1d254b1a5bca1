// A window that takes nothing from its queue until told to, as a slow program would: the
// end-to-end tests make input meanwhile with xdotool and read what the queue made of it.
// Usage: input_probe TITLE; standard input: "take" (take and print what is pending, then a
// line "end"), "quit".
#include <cstdio>
#include <iostream>
#include <string>

#include "probe_messages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const platform::HWND wnd = probe::MakePrintingWindow(argv[1], 400, 300);
    if (!wnd) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    std::printf("ready\n");
    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (command != "take") continue;
        probe::TakePending();
        std::printf("end\n");
    }
    platform::DestroyWindow(wnd);
    return 0;
}
