#pragma once
#include "qmlexport.h"

class moModel_c;
class pipeLineData_c;
class suObList;

// The P&ID pipe lines matched against an assembly: each line becomes a
// connection of the filtered-guidelines list, matched when the assembly
// holds both components (anywhere in its tree) and the named ports on
// them, else unmatched with the reason.
class QMLAPI PipeGuidelineGraph {
public:
    PipeGuidelineGraph(const pipeLineData_c* lines, moModel_c* assembly) : m_lines(lines), m_assembly(assembly) {}
    virtual ~PipeGuidelineGraph() = default;
    // Appends one new filteredGuideline per line record (the caller frees
    // them), every one shown; answers how many.
    int generateFilteredConnections(suObList* out) const;

private:
    const pipeLineData_c* m_lines;  // not owned
    moModel_c* m_assembly;          // not owned
};
