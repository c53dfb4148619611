#include "routing/moDiscreteWire.h"
#include "log/hostLog.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(moDiscreteWire_c, CObject)

int moDiscreteWire_c::addBundle(const std::vector<int>& lineIndexes) {
    m_bundles.push_back(lineIndexes);
    return static_cast<int>(m_bundles.size());
}

int moDiscreteWire_c::bundleOf(const sgEntHandle* line) const {
    if (!line || !line->isValid() || line->getType() != sgEntHandle::typeLine) return -1;
    for (size_t b = 0; b < m_bundles.size(); ++b)
        if (std::find(m_bundles[b].begin(), m_bundles[b].end(), line->getIndex()) != m_bundles[b].end())
            return static_cast<int>(b);
    return -1;
}

int moDiscreteWire_c::isEntityInDiscreteBundle(const sgEntHandle* line) const {
    return bundleOf(line) >= 0 ? 1 : 0;
}

int moDiscreteWire_c::getAllTheLinesPassingThroughClipInBundle(const sgEntHandle* line,
                                                               suDynamicArray<sgEntHandle>* out) const {
    const int b = bundleOf(line);
    if (b < 0 || !out) return 0;
    out->add(sgLineHandle(line->getSketch(), line->getIndex()));
    int n = 1;
    for (int i : m_bundles[static_cast<size_t>(b)]) {
        if (i == line->getIndex()) continue;
        sgLineHandle l(line->getSketch(), i);
        if (!l.isValid()) continue;
        out->add(l);
        ++n;
    }
    return n;
}

std::vector<int> moDiscreteWire_c::createDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                                             suDynamicArray<sgEntHandle>*,
                                                                             std::multimap<int, mgPoint_c>* points,
                                                                             std::map<int, int>* wireOfLine, bool) {
    std::vector<int> ids;
    for (const sgEntHandle& h : lines) {
        sgLineHandle l(h);
        if (!l.isValid()) continue;
        const int wire = static_cast<int>(ids.size()) + 1;
        ids.push_back(wire);
        if (wireOfLine) (*wireOfLine)[l.getIndex()] = wire;
        if (points) {
            points->emplace(l.getStartPointHandle().getIndex(), l.getLineStartPoint());
            points->emplace(l.getEndPointHandle().getIndex(), l.getLineEndPoint());
        }
    }
    hostLogLine("discrete wire data prepared lines " + std::to_string(ids.size()));
    return ids;
}

std::map<int, mgPoint_c> moDiscreteWire_c::postProcessDiscreteWireDataForRouteThroughClip(
    const suDynamicArray<sgEntHandle>& lines, const std::multimap<int, mgPoint_c>&,
    const std::map<int, int>& wireOfLine, const std::vector<int>& wireIds, bool) {
    std::map<int, mgPoint_c> moved;
    for (const sgEntHandle& h : lines) {
        sgLineHandle l(h);
        auto w = wireOfLine.find(l.getIndex());
        if (!l.isValid() || w == wireOfLine.end()) continue;
        if (std::find(wireIds.begin(), wireIds.end(), w->second) == wireIds.end()) continue;
        moved[l.getStartPointHandle().getIndex()] = l.getLineStartPoint();
        moved[l.getEndPointHandle().getIndex()] = l.getLineEndPoint();
    }
    hostLogLine("discrete wire data finished wires " + std::to_string(wireIds.size()));
    return moved;
}
