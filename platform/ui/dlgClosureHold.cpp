/*
 * Decides who frees a closure from one map of enrolled closures: an entry with a count is shared,
 * an entry with null stays with its builder, and a closure without an entry is deleted by drop.
 */
#include "ui/dlgClosureHold.h"
#include "ui/dlgClosure.h"

#include <unordered_map>

namespace {
// Enrolled closures and their counts (null: the builder's).
std::unordered_map<const dlgClosure_c*, int*>& counts() {
    static std::unordered_map<const dlgClosure_c*, int*> m;
    return m;
}

// Null means either not enrolled or a builder's closure, so drop has to ask isBuilders first.
int* countOf(const dlgClosure_c* c) {
    auto it = counts().find(c);
    return it == counts().end() ? nullptr : it->second;
}
}  // namespace

void dlgClosureHold_c::enrol(dlgClosure_c* closure, int* refCount) {
    if (closure) counts()[closure] = refCount;
}

void dlgClosureHold_c::withdraw(const dlgClosure_c* closure) {
    counts().erase(closure);
}

int dlgClosureHold_c::isCounted(const dlgClosure_c* closure) {
    return countOf(closure) ? 1 : 0;
}

int dlgClosureHold_c::isBuilders(const dlgClosure_c* closure) {
    auto it = counts().find(closure);
    return it != counts().end() && !it->second ? 1 : 0;
}

void dlgClosureHold_c::take(dlgClosure_c* closure) {
    if (int* n = countOf(closure)) ++*n;
}

void dlgClosureHold_c::drop(dlgClosure_c* closure) {
    if (!closure || isBuilders(closure)) return;
    if (int* n = countOf(closure)) {
        // A count of 2 falls to 1 and the closure stays; a count of 1 falls to 0 and it is
        // deleted.
        if (--*n > 0) return;
    }
    delete closure;
}
