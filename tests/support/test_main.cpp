// Shared main of the test programs: boxes answered by the recorder, so the suite never
// waits; on Linux, GL on SDL's offscreen driver, so it needs no display (but for the
// tests of a display's own input).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "lumora/platform/win32.h"
#include "message_boxes.h"
#if !defined(_WIN32)
#include "../../platform/src/platform_state.h"
#endif

namespace {

#if !defined(_WIN32)
// Each case starts on the platform layer as at process start, whatever the case before it
// in the same process left, with boxes still answered by the recorder.
class FreshPlatform : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        platform::ResetPlatformState();
        test_support::RecordedMessageBoxes().clear();
        test_support::SetMessageBoxAnswer(platform::IDOK);
        test_support::InstallMessageBoxRecorder();
    }
};
#endif

// Sets a variable unless the environment already has it.
void SetDefaultEnv(const char* name, const std::string& value) {
    if (std::getenv(name)) return;
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 0);
#endif
}

} // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Into a pipe, the C library's output waits in a buffer; a program that dies keeps no
    // trace of how far it got unless every line goes out at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#endif
#if !defined(_WIN32)
    // Tests of a display's own input run on one that their runner made (LUMORA_TEST_DISPLAY).
    if (!std::getenv("LUMORA_TEST_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    // Where fixtures live and where the build put the programs and the texture (the test
    // programs are built into that same folder).
    SetDefaultEnv("LUMORA_TEST_DATA", LUMORA_TEST_DATA_DIR);
    char self[4096] = {};
    const platform::DWORD n = platform::GetModuleFileNameA(0, self, sizeof self);
    if (n > 0 && n < sizeof self) {
        const std::string path(self, n);
        SetDefaultEnv("LUMORA_BIN_DIR", path.substr(0, path.find_last_of("/\\")));
    }
    test_support::InstallMessageBoxRecorder();
    testing::InitGoogleTest(&argc, argv);
#if !defined(_WIN32)
    testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatform);
#endif
    return RUN_ALL_TESTS();
}
