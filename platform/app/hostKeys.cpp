/*
 * Turns key names into codes and plays a code as a key press into the host's UI. keyCode packs the
 * virtual key into the low 16 bits with the modifier flags above them, and press takes that apart
 * again; both read one name table. press offers the key to one receiver after another and stops at
 * the first that takes it.
 */
#include "app/hostKeys.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "ui/asmuiDragDropCmd.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"
#include "win/suKeyState.h"

#include <algorithm>
#include <cctype>

namespace {
const struct {
    const char* name;
    unsigned vk;
} kKeys[] = {{"tab", VK_TAB}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE}};
}  // namespace

unsigned hostKeys_c::keyCode(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    unsigned held = 0;
    // Prefixes may come in either order or repeat: "Shift+Ctrl+Tab" gives 0x30000 | VK_TAB, that
    // is 0x30009.
    for (;;) {
        if (n.rfind("shift+", 0) == 0) {
            held |= kShiftHeld;
            n.erase(0, 6);
        } else if (n.rfind("ctrl+", 0) == 0) {
            held |= kCtrlHeld;
            n.erase(0, 5);
        } else {
            break;
        }
    }
    for (const auto& k : kKeys)
        if (n == k.name) return k.vk | held;
    return 0;
}

int hostKeys_c::press(unsigned code) {
    const unsigned vk = code & 0xffff;
    // A code outside the table is still played; only its logged name becomes "?".
    const char* base = "?";
    for (const auto& k : kKeys)
        if (k.vk == vk) base = k.name;
    std::string name = std::string(code & kCtrlHeld ? "ctrl+" : "") + (code & kShiftHeld ? "shift+" : "") + base;
    // The modifiers are held while the key goes down.
    suKeyHeld_c shift(code & kShiftHeld ? VK_SHIFT : 0);
    suKeyHeld_c ctrl(code & kCtrlHeld ? VK_CONTROL : 0);
    hostLogLine("key " + name);
    // While a component is dragged into a view, the drag takes Escape.
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    // The drag's answer is returned as it is, so even a 0 here skips the page and the "not taken"
    // line.
    if (vk == VK_ESCAPE && running && running->IsKindOf(RUNTIME_CLASS(asmuiDragDropCmd_c)) &&
        static_cast<asmuiDragDropCmd_c*>(running)->isDragging())
        return uiCommandManager_c::get().onKeyDown(vk, 1, 0);
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    if (uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr) {
        MSG msg{page, WM_KEYDOWN, static_cast<WPARAM>(vk), 0};
        if (page->PreTranslateMessage(&msg)) return 1;
    }
    // The running command is fetched again because the page's handler ran since `running` was
    // read.
    if (uiCommandManager_c::get().getRunningCommand() && uiCommandManager_c::get().onKeyDown(vk, 1, 0)) return 1;
    hostLogLine("key " + name + " not taken");
    return 0;
}
