/*
 * Maps a virtual-key code and the Shift, Caps Lock and Ctrl states to the character
 * TranslateMessage would produce. Letters are computed from their codes, and every other key is
 * looked up in a fixed US-layout table.
 */
#include "key_characters.h"

#include "lumora/platform/win_types.h"

namespace platform {

namespace {

// One table row: the key and the characters it types without and with Shift.
struct KeyCharacters {
    int vk;
    char plain, shifted;
};
// Characters of the keys other than letters, as a US keyboard types them.
constexpr KeyCharacters CharacterTable[] = {
    {'0', '0', ')'},          {'1', '1', '!'},           {'2', '2', '@'},
    {'3', '3', '#'},          {'4', '4', '$'},           {'5', '5', '%'},
    {'6', '6', '^'},          {'7', '7', '&'},           {'8', '8', '*'},
    {'9', '9', '('},          {VK_NUMPAD0, '0', '0'},    {VK_NUMPAD1, '1', '1'},
    {VK_NUMPAD2, '2', '2'},   {VK_NUMPAD3, '3', '3'},    {VK_NUMPAD4, '4', '4'},
    {VK_NUMPAD5, '5', '5'},   {VK_NUMPAD6, '6', '6'},    {VK_NUMPAD7, '7', '7'},
    {VK_NUMPAD8, '8', '8'},   {VK_NUMPAD9, '9', '9'},    {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},    {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},
    {VK_BACK, '\b', '\b'},    {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 0x1B, 0x1B},
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

} // namespace

int CharacterForKey(int vk, bool shift, bool caps, bool ctrl) {
    constexpr int FirstControlCharacter = 1; // Ctrl+A
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives control characters 1 to 26 whatever Shift and Caps Lock say, so
        // Ctrl+C gives 3.
        if (ctrl) return FirstControlCharacter + (vk - 'A');
        // Letter key codes are the uppercase ASCII letters; Shift and Caps Lock cancel each other,
        // so both held gives lowercase.
        return (shift != caps) ? vk : vk + ('a' - 'A');
    }
    // Ctrl with any key other than a letter gives no character.
    if (ctrl) return 0;
    for (const KeyCharacters& k : CharacterTable)
        if (k.vk == vk) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    return 0;
}

} // namespace platform
