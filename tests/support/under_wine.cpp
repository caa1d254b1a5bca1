#include "under_wine.h"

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

} // namespace test_support
