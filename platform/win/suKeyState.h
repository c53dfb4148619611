#pragma once
#include "qmlexport.h"

// Which keys and mouse buttons the person holds down, as the host plays
// them (a script's "key shift+tab", a drag with a button held).
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt

// The key's state: the high bit (0x8000, negative as a short) is set while
// it is held down, 0 otherwise.
QMLAPI short suGetKeyState(int vk);
// The host holds the key down (1) or lets it go (0).
QMLAPI void suSetKeyState(int vk, int down);

// Holds a key down for the life of the scope (nothing for key 0).
class suKeyHeld_c {
public:
    explicit suKeyHeld_c(int vk) : m_vk(vk) {
        if (m_vk) suSetKeyState(m_vk, 1);
    }
    ~suKeyHeld_c() {
        if (m_vk) suSetKeyState(m_vk, 0);
    }
    suKeyHeld_c(const suKeyHeld_c&) = delete;
    suKeyHeld_c& operator=(const suKeyHeld_c&) = delete;

private:
    int m_vk;
};
