#pragma once

class suObList;

// A filter of the candidate route sub-assemblies of the select-route flow.
// Filters are stateless; callers build them on their stack for one call.
class filterRouteAssem_c {
public:
    virtual ~filterRouteAssem_c() = default;
    // Removes the candidates the command cannot work on.
    virtual void filterCandidates(suObList* candidates) = 0;
    // Non-zero: the page keeps its default mode.
    virtual int usesDefaultPageMode() = 0;
};
