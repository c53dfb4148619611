#pragma once
#include "qmlexport.h"

// How a component is shown: the display flags of its instance, as the
// component keeps them (moComponent_c::getVizProp).
class QMLAPI moVisualProperties_c {
public:
    explicit moVisualProperties_c(int flags = 0) : m_flags(flags) {}
    int getFlags() const { return m_flags; }
    void setFlags(int f) { m_flags = f; }
    moVisualProperties_c copy() const { return *this; }

private:
    int m_flags = 0;
};
