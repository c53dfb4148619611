/*
 * Keeps held keys in a set, so a key pressed twice is let go by one release.
 */
#include "win/suKeyState.h"

#include <set>

namespace {
std::set<int>& held() {
    static std::set<int> keys;
    return keys;
}
}  // namespace

short suGetKeyState(int vk) {
    return held().count(vk) ? static_cast<short>(0x8000) : 0;
}

void suSetKeyState(int vk, int down) {
    if (down) held().insert(vk);
    else held().erase(vk);
}
