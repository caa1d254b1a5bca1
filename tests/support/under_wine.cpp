#include "under_wine.h"

#include <gtest/gtest.h>

#include <cstdio>

#if defined(_WIN32)
#include "lumora/platform/win32_system.h"
#endif

namespace test_support {

bool UnderWine() {
#if defined(_WIN32)
    // Wine's own mark, which Windows' ntdll does not have.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

bool SkippedUnderWine(const char* reason) {
    if (!UnderWine()) return false;
    testing::Test::RecordProperty("skipped_under_wine", reason);
    std::printf("[  WINE    ] case skipped: %s\n", reason);
    return true;
}

} // namespace test_support
