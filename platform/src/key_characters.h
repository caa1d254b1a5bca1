// The character a key gives, as TranslateMessage makes it: letters by Shift and Caps Lock,
// control characters with Ctrl, the rest as a US keyboard types them. Shared by every
// backend, which each know only which modifiers are held.
#pragma once

namespace platform {

// The character of virtual key vk with these modifiers, 0 when it gives none.
int CharacterForKey(int vk, bool shift, bool caps, bool ctrl);

} // namespace platform
