/*
 * Keeps two static tables keyed by selection type: one holds the visible text and factory, the
 * other the highlight callback. Creation, highlighting and text look the type up at each call, so
 * an unregistered type still gets a plain item, but no highlight and an empty text.
 */
#include "ui/uoSelTypeRegistry.h"
#include "log/hostLog.h"
#include "ui/uoSelectedObj.h"

#include <map>
#include <utility>

namespace {
// Built on first use, so a registration made during static initialisation finds it ready.
std::map<int, std::pair<CString, uoSelFactory_t>>& types() {
    static std::map<int, std::pair<CString, uoSelFactory_t>> m;
    return m;
}
std::map<int, uoSelHighlight_t>& highlights() {
    static std::map<int, uoSelHighlight_t> m;
    return m;
}
}  // namespace

void uoSelTypeRegistry_c::registerSelObj(int selType, const CString& visible, uoSelFactory_t make) {
    // Registering a type again replaces its text and factory but leaves its highlight.
    types()[selType] = {visible, make};
    hostLogLine("selection type " + std::to_string(selType) + " " + toUtf8(visible.str()) + " registered");
}

void uoSelTypeRegistry_c::unregisterSelObj(int selType) {
    types().erase(selType);
    highlights().erase(selType);
}

void uoSelTypeRegistry_c::registerHighlight(int selType, uoSelHighlight_t highlight) {
    highlights()[selType] = highlight;
}

void uoSelTypeRegistry_c::highlight(uoSelectedObj_c* picked, uiBaseView_c* view, int state) {
    if (!picked) return;
    auto it = highlights().find(picked->getSelType());
    if (it != highlights().end() && it->second) it->second(picked, view, state);
}

uoSelectedObj_c* uoSelTypeRegistry_c::createSelObj(int selType, uiModelDoc_c* doc, CObject* object) {
    auto it = types().find(selType);
    // A null factory, or one that returns null, falls through to the plain item.
    if (it != types().end() && it->second.second)
        if (uoSelectedObj_c* made = it->second.second(doc, object)) return made;
    return new uoSelectedObj_c(selType, object);
}

CString uoSelTypeRegistry_c::visibleString(int selType) {
    auto it = types().find(selType);
    return it == types().end() ? CString() : it->second.first;
}
