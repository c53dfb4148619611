// What the form board reads of a harness route and its flattened copy.
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"

namespace {
// Shared by the four on/off setters here: a member is either in the set or not, so switching the
// same key on twice, or off when it was never on, changes nothing.
template <class S, class K> void setMember(S& set, const K& key, int on) {
    if (on) set.insert(key);
    else set.erase(key);
}
}  // namespace

void moFlattenedRoute_c::setRouteNeedsToBeFlatten(unsigned segmentId, int needs) {
    setMember(m_needsFlatten, segmentId, needs);
}

void moFlattenedRoute_c::setPartially3DOrientationLoopSegment(unsigned segmentId, int inLoop) {
    setMember(m_loopSegments, segmentId, inLoop);
}

// The segment has no direction for the caller: the order given is tried first, then the reverse,
// so flags stored under (4, 9) are also found for (9, 4). The answer is a copy, empty when neither
// order is stored.
std::vector<int> moFlattenedRoute_c::GetFlattenDiscreteWiredataofSelectedSketchSegment(int startPoint,
                                                                                       int endPoint) const {
    auto it = m_wireData.find({startPoint, endPoint});
    if (it == m_wireData.end()) it = m_wireData.find({endPoint, startPoint});
    return it == m_wireData.end() ? std::vector<int>() : it->second;
}

void moFlattenedRoute_c::setFlattenDiscreteWiredata(int startPoint, int endPoint, const std::vector<int>& flags) {
    m_wireData[{startPoint, endPoint}] = flags;
}

int moFabricatedRoute_c::GetIsRouteNeedsToBeFlatten(unsigned segmentId) const {
    return m_needsFlatten.count(segmentId) ? 1 : 0;
}
// Writes the fabricated route's own set. The flattened route keeps another, and setting one leaves
// the other as it was.
void moFabricatedRoute_c::setRouteNeedsToBeFlatten(unsigned segmentId, int needs) {
    setMember(m_needsFlatten, segmentId, needs);
}
// The key is (index, type), the reverse of the (type, index) pairs the flattened route uses for
// its 2D entities.
int moFabricatedRoute_c::IsRouteIdInsideAlignedBackshell(int index, int type) const {
    return m_inBackshell.count({index, type}) ? 1 : 0;
}
void moFabricatedRoute_c::setInsideAlignedBackshell(int index, int type, int inside) {
    setMember(m_inBackshell, std::make_pair(index, type), inside);
}
int moFabricatedRoute_c::GetPartiallyFlattenedRouteSegmentData(unsigned segmentId) const {
    return m_partiallyFlattened.count(segmentId) ? 1 : 0;
}
void moFabricatedRoute_c::setPartiallyFlattenedRouteSegmentData(unsigned segmentId, int has) {
    setMember(m_partiallyFlattened, segmentId, has);
}
