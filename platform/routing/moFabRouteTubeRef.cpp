#include "routing/moFabRouteTubeRef.h"
#include "sketch/sgSegmentHandle.h"
#include <string>

IMPLEMENT_DYNAMIC(moFabRouteTubeRef_c, moFabRouteCompFactory_c)

int moFabRouteTubeRef_c::regenerate() {
    double length = 0.0;
    bool any = false;
    mgPoint_c start;
    for (const sgEntHandle& e : m_segments) {
        sgSegmentHandle s(e);
        if (!s.isValid()) continue;
        if (!any) start = s.getStartPoint();
        any = true;
        length += s.getLength();
    }
    if (!any) return 0;
    ++m_regens;
    m_length = length;
    m_xform = mgXform_c::translation(mgVector_c(start.x(), start.y(), start.z()));
    if (m_segmentId != 0xFFFFFFFFu)
        m_name = m_covering ? CString(m_coveringName.str() + L"-" + std::to_wstring(m_segmentId))
                            : CString(L"Tube" + std::to_wstring(m_segmentId));
    return 1;
}
