#pragma once
#include "routing/moFabRouteTubeRef.h"

// A pipe over a chain that runs over a sloped line.
class QMLAPI moFabRouteSlopedPipeRef_c : public moFabRouteTubeRef_c {
    DECLARE_DYNAMIC(moFabRouteSlopedPipeRef_c)
public:
    moFabRouteSlopedPipeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const std::vector<sgEntHandle>& segments)
        : moFabRouteTubeRef_c(route, comp, segments) {}
};
