#include "model/moRoutingSpoolFolder.h"
#include "log/hostLog.h"
#include "model/moComponent.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moRoutingSpoolFolder_c, moFtrFolder_c)

namespace {
template <class T> bool listed(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void moRoutingSpoolFolder_c::addSpoolComponent(moComponent_c* comp) {
    if (!comp || listed(m_spool, comp) || listed(m_adjoining, comp)) return;
    m_spool.push_back(comp);
}

void moRoutingSpoolFolder_c::addAdjoiningComponent(moComponent_c* comp) {
    if (!comp || listed(m_spool, comp) || listed(m_adjoining, comp)) return;
    m_adjoining.push_back(comp);
}

void moRoutingSpoolFolder_c::addSegment(moBaseRouteProperty_c* segment) {
    if (segment && !listed(m_segments, segment)) m_segments.push_back(segment);
}

void moRoutingSpoolFolder_c::update() {
    for (moComponent_c* c : getIncludedComponents())
        if (c) c->setSpoolReference(getName());
    hostLogLine("spool folder " + toUtf8(getName().str()) + " updated");
}
