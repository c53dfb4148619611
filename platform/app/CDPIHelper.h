#pragma once
#include "qmlexport.h"

// The host's display helper: which icon set add-ins should show (the new
// set of many sizes, or the old set of two).
class QMLAPI CDPIHelper_c {
public:
    static CDPIHelper_c* get();
    int getUseQM2016Icons() const { return m_newIcons; }
    void setUseQM2016Icons(int v) { m_newIcons = v ? 1 : 0; }

private:
    int m_newIcons = 1;
};
