// Host operations the routing commands call on the route model, its
// discrete wires and its model: ribbon cable update, component reference
// data, write access and taking a wire out of a bundle.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"

#include <algorithm>
#include <cstdio>

void moFabricatedRoute_c::UpdateForRibbonCable() {
    hostLogLine("ribbon cable updated " + toUtf8(m_ribbonCablePart.str()));
}

void moFabricatedRoute_c::createCompRefData() {
    if (m_compRefDataUnavailable) {
        m_compRefData = 0;
        hostLogLine("component reference data unavailable");
        return;
    }
    m_compRefData = 1;
    hostLogLine("component reference data built");
}

int moModel_c::getWriteAccess(int, int, int) {
    const int answer = m_writeAccessRefused ? 0 : 1;
    hostLogLine("write access asked " + std::to_string(answer));
    return answer;
}

int moDiscreteWire_c::removeWireFromDiscreteBundle(const sgEntHandle* entity) {
    const int b = entity ? lineBundleOf(entity) : -1;
    if (b < 0) return 0;
    std::erase(m_lineBundles[static_cast<size_t>(b)], entity->getIndex());
    hostLogLine("wire removed from discrete bundle line " + std::to_string(entity->getIndex()));
    return 1;
}

void moFabricatedRoute_c::colourSketchEntities(const std::vector<std::pair<int, int>>& entities, unsigned long colour,
                                               int) {
    // kNoColour takes the given colour away: the segment shows as plain.
    for (const auto& e : entities)
        if (colour == kNoColour) m_entityColours.erase(e);
        else m_entityColours[e] = colour;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%06lx", colour);
    hostLogLine("segment coloured " + std::to_string(entities.size()) + " entities " + hex);
}

unsigned long moFabricatedRoute_c::getSketchEntityColour(int type, int index) const {
    auto it = m_entityColours.find({type, index});
    return it == m_entityColours.end() ? kNoColour : it->second;
}
