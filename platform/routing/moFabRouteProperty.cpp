/*
 * Holds what the elbow step reads for one segment: a bends-and-elbows table that counts as absent
 * until it is first set, and a list of arcs with at most one record per arc.
 */
#include "routing/moFabRouteProperty.h"
#include "model/moModel.h"

IMPLEMENT_DYNAMIC(moFabRouteProperty_c, moBaseRouteProperty_c)

int moFabRouteProperty_c::getBendsAndElbowsSpec(int* mode, std::vector<BendsAndElbowsSpec>* entries) const {
    // Without a table both outputs keep whatever the caller put in them.
    if (!m_hasSpec) return 0;
    if (mode) *mode = m_specMode;
    if (entries) *entries = m_spec;
    return 1;
}

void moFabRouteProperty_c::setBendsAndElbowsSpec(int mode, const std::vector<BendsAndElbowsSpec>& entries) {
    m_hasSpec = 1;
    m_specMode = mode;
    m_spec = entries;
}

int moFabRouteProperty_c::isFormBendSegment(const sgEntHandle* arc) const {
    return arc && isFormBend() ? 1 : 0;
}

void moFabRouteProperty_c::addArcToArcHandleToElbowsMap(const ArcToElbowsSpec& rec) {
    // An arc is known by its sketch and index together, as an index alone could match an arc of
    // another sketch.
    for (ArcToElbowsSpec& r : m_arcsToElbows)
        if (r.arc.getSketch() == rec.arc.getSketch() && r.arc.getIndex() == rec.arc.getIndex()) {
            r = rec;
            return;
        }
    m_arcsToElbows.push_back(rec);
}

void moFabRouteProperty_c::setRoutingComponentModel(const moModel_c* model) {
    m_routingComponent = model ? model->pathName() : CString();
}
