/*
 * Keeps, for the whole process, the set of components whose external context is broken.
 * setExternalContextBroken adds or removes a mark, and fixBrokenExternalContext clears the marks
 * of the components it is given, provided a filing concept is passed. Without one it leaves the
 * marks alone.
 */
#include "model/moFeature.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"

#include <set>

IMPLEMENT_DYNAMIC(moFeature_c, CObject)

namespace {
// By component serial: a freed component's number is never taken again.
std::set<std::uint64_t>& brokenContexts() {
    static std::set<std::uint64_t> broken;
    return broken;
}
}  // namespace

int moFeature_c::fixBrokenExternalContext(const CObject* filedUnder, const std::vector<moComponent_c*>& comps, int) {
    if (!filedUnder) return 0;
    int fixed = 0;
    // erase answers whether a mark was there, so a component listed twice is counted and logged
    // once.
    for (const moComponent_c* c : comps)
        if (c && brokenContexts().erase(c->getSerial())) {
            hostLogLine("external context fixed " + toUtf8(c->name().str()));
            ++fixed;
        }
    return fixed;
}

void moFeature_c::setExternalContextBroken(const moComponent_c* comp, bool broken) {
    if (!comp) return;
    if (broken) brokenContexts().insert(comp->getSerial());
    else brokenContexts().erase(comp->getSerial());
}

bool moFeature_c::isExternalContextBroken(const moComponent_c* comp) {
    return comp && brokenContexts().count(comp->getSerial()) > 0;
}
