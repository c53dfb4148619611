#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

// One line of a P&ID: a run from a component's port to another's. A port
// name may be empty (the component as a whole).
struct pnidLineRecord_s {
    CString fromComponent, fromPort, toComponent, toPort;
};

// The lines of one P&ID line number, as the host imported them: the runs
// between equipment and the runs through in-line components. Tube line
// data has the same shape.
class QMLAPI pipeLineData_c {
public:
    CString name;
    std::vector<pnidLineRecord_s> lines;
    std::vector<pnidLineRecord_s> inlineLines;
};
