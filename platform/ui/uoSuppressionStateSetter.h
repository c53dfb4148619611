#pragma once
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moModel_c;

// The host's change of components' suppression state; the routing commands
// use its automatic resolution of components that must be resolved.
class QMLAPI uoSuppressionStateSetter_c {
public:
    // Resolves the components (their referenced models stop answering the
    // unresolved-component query, a lightweight one is loaded in full, logged
    // as "component resolved <name>"). The update mode, state and the further
    // ints and list are the host's. 1 when done; a test may make it fail
    // (then nothing changes). Logged as "components resolved N" or
    // "components not resolved N".
    static int doAutoResolve(moModel_c* model, std::vector<moComponent_c*>& components, int updateMode, int state, int,
                             int, int, int, void* list);
    // The one component resolved in the assembly when it is lightweight,
    // as the route's rebuild asks for it; 0 when there was nothing to do.
    static int autoResolveLightWeight(moModel_c* assembly, moComponent_c* component);
    static int s_fail;
};
