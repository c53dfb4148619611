#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgLineHandle.h"
#include "sketch/suDynamicArray.h"

IMPLEMENT_DYNAMIC(moPipeSlopeMgr_c, CObject)

int moPipeSlopeMgr_c::hasSlope(const sgLineHandle* line) const {
    auto it = line ? m_details.find(line->getIndex()) : m_details.end();
    return it != m_details.end() && it->second.slope != 0.0 ? 1 : 0;
}

int moPipeSlopeMgr_c::isSlopeSplitLine(const sgLineHandle* line) const {
    return line && m_split.count(line->getIndex()) ? 1 : 0;
}

moPipeSlopeDetails_s* moPipeSlopeMgr_c::getPipeSlopeDetails(const sgLineHandle* line, int create) {
    if (!line) return nullptr;
    auto it = m_details.find(line->getIndex());
    if (it != m_details.end()) return &it->second;
    return create ? &m_details[line->getIndex()] : nullptr;
}

int moPipeSlopeMgr_c::isAttachedToSlopedLine(const sgLineHandle* line) const {
    if (!line || !line->isValid() || hasSlope(line)) return 0;
    for (const sgPointHandle& end : {line->getStartPointHandle(), line->getEndPointHandle()}) {
        suDynamicArray<sgEntHandle> at;
        end.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &at);
        for (const sgEntHandle& e : at) {
            if (e.getIndex() == line->getIndex()) continue;
            sgLineHandle other(e.getSketch(), e.getIndex());
            if (hasSlope(&other)) return 1;
        }
    }
    return 0;
}
