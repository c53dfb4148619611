#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgLineHandle.h"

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
