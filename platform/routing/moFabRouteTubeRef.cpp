#include "routing/moFabRouteTubeRef.h"
#include "afx/suObList.h"
#include "geom/mgUnitVector.h"
#include "model/moComponent.h"
#include "sketch/sgLineHandle.h"

IMPLEMENT_DYNAMIC(moFabRouteTubeRef_c, moFabRouteCompFactory_c)

moFabRouteTubeRef_c::moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp)
    : moFabRouteCompFactory_c(route, comp) {}

moFabRouteTubeRef_c::moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const suObList& segments)
    : moFabRouteCompFactory_c(route, comp) {
    setTubeSegments(segments);
}

moFabRouteTubeRef_c::~moFabRouteTubeRef_c() {
    if (m_segments) m_segments->deleteAll();
    delete m_segments;
}

void moFabRouteTubeRef_c::setTubeSegments(const suObList& segments) {
    if (!m_segments) m_segments = new suObList;
    m_segments->deleteAll();
    auto& list = const_cast<suObList&>(segments);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* o = list.GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) m_segments->AddTail(static_cast<sgEntHandle*>(o)->clone());
    }
}

CString moFabRouteTubeRef_c::getPathName() const {
    moComponent_c* c = getComponent();
    return c ? c->file() : CString();
}

double moFabRouteTubeRef_c::getActualEndPoint(const moFabRouteCompFactory_c*, const moFabRouteCompFactory_c*,
                                              const sgLineHandle* line, const mgPoint_c&, mgUnitVector_c* u) {
    if (!line || !line->isValid()) return 0.0;
    mgVector_c d = line->getLineEndPoint() - line->getLineStartPoint();
    if (u) *u = mgUnitVector_c(d);
    return d.length();
}
