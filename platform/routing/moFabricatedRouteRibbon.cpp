// The route model's ribbon-cable data: the property map's manager holds the
// frames, the route hands drags' frames on to it.
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"

rtmoRibbonCableMgrBase_c* moPropertySketchMap_c::getRibbonCableMgr() {
    if (!m_route || !moIsRibbonSubType(m_route->getRouteSubType())) return nullptr;
    if (!m_ribbonMgr) m_ribbonMgr = std::make_shared<rtmoRibbonCableMgrBase_c>(m_route);
    return m_ribbonMgr.get();
}

void moFabricatedRoute_c::updateRibbonCableData(sgPointHandle* point, const mgUnitVector_c& first,
                                                const mgUnitVector_c& second, const mgUnitVector_c& third) {
    rtmoRibbonCableMgrBase_c* mgr = getPropertySketchMap() ? getPropertySketchMap()->getRibbonCableMgr() : nullptr;
    if (!mgr || !point) return;
    ribbonAxisFrame_s f;
    mgr->getFrame(point->getIndex(), &f);
    f.first = first;
    f.second = second;
    f.third = third;
    mgr->setFrame(point->getIndex(), f, 0);
}
