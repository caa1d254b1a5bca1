#include "x_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include "lumora/platform/win32_system.h"
#endif

namespace test_support {

namespace {

// bash runs the script: under Wine a Linux program is started by its own path.
std::string CommandLine(const std::string& args) {
    return std::string("/bin/bash ") + LUMORA_TEST_SOURCE_DIR + "/support/x_input.sh " + args;
}

#if defined(_WIN32)
// Starts the command; where its exit code will be written (a path of the build machine's,
// which Wine shows as drive Z:), or "" when it cannot be started.
std::string Start(const std::string& args) {
    static int started = 0;
    const std::string done = "/tmp/lumora-x-input-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++started);
    std::string line = CommandLine("--done " + done + " " + args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        std::fprintf(stderr, "x_input: cannot start %s (error %lu)\n", line.c_str(),
                     GetLastError());
        return "";
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return "Z:" + done;
}
#endif

} // namespace

int XInput(const std::string& args) {
#if defined(_WIN32)
    const std::string done = Start(args);
    if (done.empty()) return -1;
    // Bounded: a script that never ends fails the call instead of the whole run.
    for (int waited = 0; waited < 120 * 50; ++waited) {
        if (FILE* f = std::fopen(done.c_str(), "r")) {
            int code = -1;
            if (std::fscanf(f, "%d", &code) != 1) code = -1;
            std::fclose(f);
            std::remove(done.c_str());
            return code;
        }
        Sleep(20);
    }
    std::fprintf(stderr, "x_input: %s did not end\n", args.c_str());
    return -1;
#else
    const int status = std::system(CommandLine(args).c_str());
    return status == -1 ? -1 : WEXITSTATUS(status);
#endif
}

bool XInputInBackground(const std::string& args) {
#if defined(_WIN32)
    return !Start(args).empty();
#else
    return std::system((CommandLine(args) + " &").c_str()) == 0;
#endif
}

} // namespace test_support
