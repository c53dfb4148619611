#pragma once
#include "commandmap/filterRouteAssem.h"

// Flattening: drops references without a fabricated route and electrical
// routes of sub-type 0 whose harness holds a ducting route.
class filterDuctInHarnessForFlattening_c : public filterRouteAssem_c {
public:
    void filterCandidates(suObList* candidates) override;
    int usesDefaultPageMode() override { return 1; }
};
