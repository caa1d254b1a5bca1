// Test seams on Windows: the system shows its own message boxes, and a responder answers
// them by pressing one of their buttons, watched for with a computer-based-training hook.
#include <cstring>
#include <utility>
#include <vector>

#include "lumora/platform/hooks.h"
#include "lumora/platform/win32_system.h"

namespace platform::hooks {

namespace {

MessageBoxResponder g_responder; // answers the boxes of this thread while set
HHOOK g_watch = nullptr;         // the hook that sees each box as it is activated

constexpr char DialogClass[] = "#32770"; // the system's class of dialog boxes

// Button sets of the box types, by the ids their buttons carry.
struct ButtonSet {
    UINT type;
    std::vector<int> ids;
};
const ButtonSet ButtonSets[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
};

// The icon styles, by the shared system icon each one shows.
struct IconKind {
    UINT type;
    LPCSTR icon;
};
const IconKind IconKinds[] = {
    {MB_ICONHAND, IDI_HAND},
    {MB_ICONQUESTION, IDI_QUESTION},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
    {MB_ICONASTERISK, IDI_ASTERISK},
};

std::string TextOf(HWND wnd) {
    char text[1024] = {};
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

std::string ClassOf(HWND wnd) {
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof name);
    return name;
}

// What a box shows: its caption, its text, its buttons and its icon.
struct BoxContents {
    MessageBoxCall call{};
    std::vector<std::pair<int, HWND>> buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto& box = *reinterpret_cast<BoxContents*>(param);
    const std::string kind = ClassOf(child);
    if (lstrcmpiA(kind.c_str(), "Button") == 0) {
        box.buttons.emplace_back(GetDlgCtrlID(child), child);
    } else if (lstrcmpiA(kind.c_str(), "Static") == 0) {
        const HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        if (icon) {
            for (const IconKind& k : IconKinds)
                if (LoadIconA(nullptr, k.icon) == icon) box.call.type |= k.type;
        } else if (box.call.text.empty()) {
            box.call.text = TextOf(child);
        }
    }
    return TRUE;
}

BoxContents Read(HWND dialog) {
    BoxContents box;
    box.call.owner = GetWindow(dialog, GW_OWNER);
    box.call.caption = TextOf(dialog);
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&box));
    for (const ButtonSet& set : ButtonSets) {
        if (set.ids.size() != box.buttons.size()) continue;
        bool same = true;
        for (size_t i = 0; i < set.ids.size(); ++i) {
            bool found = false;
            for (const auto& b : box.buttons)
                found = found || b.first == set.ids[i];
            same = same && found;
        }
        if (same) box.call.type |= set.type;
    }
    return box;
}

// Ends the box with the answer's button before it is shown, as pressing it would; an answer
// the box has no button for ends it as its close box would.
void Answer(HWND dialog) {
    const BoxContents box = Read(dialog);
    const int answer = g_responder(box.call);
    for (const auto& button : box.buttons) {
        if (button.first == answer) {
            EndDialog(dialog, answer);
            return;
        }
    }
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

// The hook runs on this thread also when the system hands the activation to another
// program's window (a box of a test running beside this one, as this one's closes); only
// this thread's own boxes are answered and recorded.
bool OwnBox(HWND wnd) {
    return wnd != nullptr && ClassOf(wnd) == DialogClass &&
           GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId();
}

LRESULT CALLBACK WatchForBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_responder) {
        const HWND wnd = reinterpret_cast<HWND>(wParam);
        if (OwnBox(wnd)) Answer(wnd);
    }
    return CallNextHookEx(g_watch, code, wParam, lParam);
}

} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) {
    g_responder = std::move(responder);
    if (g_responder && !g_watch)
        g_watch = SetWindowsHookExA(WH_CBT, WatchForBoxes, nullptr, GetCurrentThreadId());
    else if (!g_responder && g_watch) {
        UnhookWindowsHookEx(g_watch);
        g_watch = nullptr;
    }
}

std::string Cp1252ToUtf8(const std::string& text) {
    if (text.empty()) return text;
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(1252, 0, text.data(), length, nullptr, 0);
    std::wstring utf16(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(1252, 0, text.data(), length, utf16.data(), wide);
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace platform::hooks
