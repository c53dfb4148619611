// The connection and route points of a part that a route can use.
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteCompFactory.h"

// Returns the count whether or not `out` is given, so null serves to count only. Points are
// appended and the vector is not cleared first; a null model counts as 0.
int moFabRouteCompFactory_c::getValidConnPoints(const moModel_c* model, std::vector<moConnectionPoint_c*>* out) {
    int n = 0;
    if (model)
        for (moConnectionPoint_c* cp : model->getConnectionPoints())
            if (cp && !cp->isSuppressed()) {
                ++n;
                if (out) out->push_back(cp);
            }
    return n;
}

// Works like getValidConnPoints, except that only null entries are left out: suppression is not
// tested here.
int moFabRouteCompFactory_c::getValidRoutePoints(const moModel_c* model, std::vector<moRoutePoint_c*>* out) {
    int n = 0;
    if (model)
        for (moRoutePoint_c* rp : model->getRoutePoints())
            if (rp) {
                ++n;
                if (out) out->push_back(rp);
            }
    return n;
}
