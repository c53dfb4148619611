/*
 * Links the running steps into a chain from innermost to outermost through the run objects
 * themselves, so they must end in reverse order of starting, as locals do.
 */
#include "ui/uiStepRun.h"

namespace {
uiStepRun_c* g_innermost = nullptr;
}  // namespace

uiStepRun_c::uiStepRun_c(const void* list) : m_list(list), m_outer(g_innermost) {
    g_innermost = this;
}

uiStepRun_c::~uiStepRun_c() {
    g_innermost = m_outer;
}

bool uiStepRun_c::innermostListGone() {
    return g_innermost && g_innermost->m_gone;
}

void uiStepRun_c::listFreed(const void* list) {
    // Goes on after a match, since one list can have several nested runs.
    for (uiStepRun_c* r = g_innermost; r; r = r->m_outer)
        if (r->m_list == list) r->m_gone = true;
}
