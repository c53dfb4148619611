#pragma once
#include "ui/dlgClosure.h"

// The closure of the route-extend page (7263, 22118 for ducting routes) and
// of the rotate-through page (52284). The page frees it.
class dveRouteExtendClosure_c : public dlgClosure_c {
public:
    dveRouteExtendClosure_c(int mode, int autoRoute, unsigned char keepSegment)
        : m_mode(mode), m_autoRoute(autoRoute), m_keepSegment(keepSegment) {}

    int m_mode;       // 0 route extend and auto route, 1 rotate through
    int m_autoRoute;  // 1: the page starts in auto-route mode
    int m_zero = 0;
    void* m_null1 = nullptr;
    void* m_null2 = nullptr;
    void* m_null3 = nullptr;
    void* m_null4 = nullptr;
    unsigned char m_keepSegment;  // 1: the selected segment stays selected
};
