#pragma once
#include "commandmap/filterRouteAssem.h"

// Fixed-length routes: keeps every candidate.
class filterRouteAssemForFixedLength_c : public filterRouteAssem_c {
public:
    void filterCandidates(suObList*) override {}
    int usesDefaultPageMode() override { return 0; }
};
