// Window classes: registered by name (case-insensitive, as programs expect), looked up by
// window creation and GetClassInfoExA.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <type_traits>

#include <unistd.h>

#include "lumora/platform/win_window.h"
#include "window_tree.h"
#include "window_tree_state.h"

namespace platform {

namespace {

// Builds the lookup key by lowering each byte as unsigned char, so "MyClass" and "MYCLASS" both
// become "myclass". A null name gives the empty key, which Register never stores because it
// refuses empty names.
std::string Key(LPCSTR name) {
    std::string k = name ? name : "";
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k;
}

// Returns the current nextAtom and then advances it, or returns 0 with the last error set. A name
// already taken in any letter case is refused; the existing class is not replaced.
ATOM Register(const WindowClass& wc) {
    if (wc.name.empty() || !wc.proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string k = Key(wc.name.c_str());
    if (g_windowTree.classes.count(k)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    g_windowTree.classes.emplace(k, wc);
    return g_windowTree.nextAtom++;
}

// Either registration record; WNDCLASSA only lacks the small icon.
template <typename Record> ATOM RegisterRecord(const Record& wc) {
    // Class names given as resource ids are not supported and return 0 without setting the last
    // error.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) return 0;
    WindowClass c;
    c.name = wc.lpszClassName;
    c.style = wc.style;
    c.proc = wc.lpfnWndProc;
    c.instance = wc.hInstance;
    c.icon = wc.hIcon;
    c.cursor = wc.hCursor;
    c.background = wc.hbrBackground;
    // if constexpr keeps the hIconSm access out of the WNDCLASSA instantiation, where that member
    // does not exist.
    if constexpr (std::is_same_v<Record, WNDCLASSEXA>) c.smallIcon = wc.hIconSm;
    // A menu name given as a resource id is dropped, which leaves menuName empty.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c.menuName = wc.lpszMenuName;
    return Register(c);
}

} // namespace

const WindowClass* FindWindowClass(const std::string& name) {
    auto it = g_windowTree.classes.find(Key(name.c_str()));
    return it == g_windowTree.classes.end() ? nullptr : &it->second;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
    return wc ? RegisterRecord(*wc) : 0;
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    // Only the record's own size is accepted, so that a wrong record is never half read.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) return 0;
    return RegisterRecord(*wc);
}

// The instance argument is ignored, so classes are found by name alone. The extra byte counts
// always read 0. lpszClassName points into the stored class, so it stays valid only until that
// class is unregistered.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* out) {
    if (!className || IS_INTRESOURCE(className) || !out) return FALSE;
    const WindowClass* c = FindWindowClass(className);
    if (!c) return FALSE;
    out->cbSize = sizeof(WNDCLASSEXA);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = 0;
    out->cbWndExtra = 0;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = nullptr;
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->smallIcon;
    return TRUE;
}

// The instance is ignored. Returns FALSE when no class of that name exists in any letter case.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className)) return FALSE;
    return g_windowTree.classes.erase(Key(className)) ? TRUE : FALSE;
}

HINSTANCE GetModuleHandleA(LPCSTR moduleName) {
    // The program is the only module; other names are not ours to find.
    return moduleName ? 0 : 0x400000u;
}

// Answers only for the program itself, either 0 or the handle GetModuleHandleA(nullptr) returns.
// readlink does not terminate the path, so the copy is cut to size - 1 bytes and terminated here.
// For example, a 20-byte path into a 10-byte buffer copies 9 bytes and returns 10, the full buffer
// size, which marks truncation.
DWORD GetModuleFileNameA(HINSTANCE module, LPSTR buffer, DWORD size) {
    if (module != 0 && module != GetModuleHandleA(nullptr)) return 0;
    if (!buffer || size == 0) return 0;
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0) return 0;
    const size_t length = static_cast<size_t>(n);
    const size_t copied = std::min<size_t>(length, size - 1);
    std::memcpy(buffer, path, copied);
    buffer[copied] = '\0';
    return length < size ? static_cast<DWORD>(length) : size;
}

} // namespace platform
