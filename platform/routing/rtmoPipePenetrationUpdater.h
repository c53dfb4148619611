#pragma once
#include "qmlexport.h"

class moFabRouteCompFactory_c;

// The host's maker of penetration cuts for one penetrating reference.
class QMLAPI rtmoPipePenetrationUpdater_c {
public:
    // The reference (not owned) and the second object are the host's; the
    // double too. quiet is the caller's message flag, kept for it.
    rtmoPipePenetrationUpdater_c(moFabRouteCompFactory_c* ref, void* second, double, int quiet)
        : m_ref(ref), m_second(second), m_quiet(quiet) {}

    moFabRouteCompFactory_c* getReference() const { return m_ref; }
    int isQuiet() const { return m_quiet; }
    // Makes the cut: a penetrating pipe, tube or sloped pipe ends where its
    // centre line meets the outside of the pipe or tube it penetrates (the
    // one whose centre line passes through the penetration point), and is
    // brought to its new length (a tube's path stops short of the point).
    // 0 done (also with no reference), 2 when the centre line does not meet
    // that outside within the pipe or nothing is there to penetrate, and
    // the cut failure when one is set (nothing cut then).
    // Logged as "penetration cut <component> <take in mm>".
    int updateCuts();
    // The status with which the host's cut maker fails every cut instead
    // of making it (0: cuts are made; a test sets another).
    static int getCutFailure() { return s_cutFailure; }
    static void setCutFailure(int status) { s_cutFailure = status; }

private:
    moFabRouteCompFactory_c* m_ref;
    [[maybe_unused]] void* m_second;
    int m_quiet;
    static int s_cutFailure;
};
