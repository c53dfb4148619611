#pragma once
#include "qmlexport.h"

#include <string>

// A key pressed by the person at the host, as the headless host plays it
// from a script. The page up in the active document's property-page area
// sees it first (Enter is its OK, Escape dismisses it); a key the page does
// not use goes to the running command. Logged as "key <name>".
class QMLAPI hostKeys_c {
public:
    // The virtual-key code of "tab", "enter" or "escape" (any case), with
    // kShiftHeld and kCtrlHeld for the prefixes "shift+" and "ctrl+"; 0 for
    // another name.
    static unsigned keyCode(const std::string& name);
    // 1 when the page or the running command took the key; else 0, logged
    // as "key <name> not taken". Shift and Ctrl of the code are held down
    // (suGetKeyState) while the key goes down.
    static int press(unsigned code);
    static constexpr unsigned kShiftHeld = 0x10000;
    static constexpr unsigned kCtrlHeld = 0x20000;
};
