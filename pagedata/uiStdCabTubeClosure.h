#pragma once
#include "ui/dlgClosure.h"

// The closure of the standard cable and tube page (26755): {1, 0} for a
// standard cable, {0, 1} for a standard tube.
class uiStdCabTubeClosure_c : public dlgClosure_c {
public:
    uiStdCabTubeClosure_c(int cable, int tube) : m_cable(cable), m_tube(tube) {}
    int m_cable;
    int m_tube;
};
