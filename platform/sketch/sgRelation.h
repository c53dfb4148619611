#pragma once
#include "sketch/sgConstraintType.h"
#include "sketch/sgEntHandle.h"

// A sketch relation as stored: its kind (sgConstraintType_e) and up to
// three entities, in the order given.
struct sgRelation_s {
    int kind = 0;
    sgEntHandle ents[3];
    int entCount = 0;
    int deleted = 0;
    // The host's state of a logical relation; routing passes over those in
    // state 1.
    int state = 0;
    // Set on a route line's relation to a component axis so that solving
    // does not flip the route over when the component moves.
    int stopRoutingFlipping = 0;

    bool uses(const sgEntHandle& h) const {
        for (int i = 0; i < entCount; ++i)
            if (ents[i].getType() == h.getType() && ents[i].getIndex() == h.getIndex()) return true;
        return false;
    }
};
