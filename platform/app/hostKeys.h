#pragma once
#include "qmlexport.h"

#include <string>

// A key pressed by the person at the host, as the headless host plays it
// from a script. The page up in the active document's property-page area
// sees it first (Enter is its OK, Escape dismisses it); a key the page does
// not use goes to the running command. Logged as "key <name>".
class QMLAPI hostKeys_c {
public:
    // The virtual-key code of "tab", "enter" or "escape" (any case); 0 for
    // another name.
    static unsigned keyCode(const std::string& name);
    // 1 when the page or the running command took the key; else 0, logged
    // as "key <name> not taken".
    static int press(unsigned vk);
};
