#include "afx/suObList.h"
#include "app/messageBox.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "electrical/uiRouteFabHarnessIds.h"
#include "routedoc/selectedSketchEntities.h"
#include "routedoc/uiRouteFab.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtFixedLengthRouteSegmentHelper.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Lengths closer than this are the same (a cable exactly as long as its
// segment fits it).
constexpr double kFixedLengthTol = 1e-7;
// How much longer than its segment a cable may be before the user is told.
constexpr double kCableSlack = 1.0;
}  // namespace

// The selected segments and contours of the route hold a fixed length: the
// fixed-length command then shows as checked. A segment counts when it is
// fixed with a length and not guarded; otherwise the fixed flag of the last
// entity examined that has a route property decides.
int uiRouteFab_c::isFixedLengthRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    uiAssemblyDoc_c* top = topDocument();
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!map || !sel) return 0;
    bool found = false;
    int lastFixed = 0;
    for (const sgEntHandle& e : selectedSketchEntities(sel, true)) {
        moBaseRouteProperty_c* p = map->getPropertyEx(&e);
        if (!p) continue;
        lastFixed = p->isFixedLengthOn();
        if (lastFixed && p->fixedLength() > 0 && !p->isFixedLengthSuspended()) found = true;
    }
    return found || lastFixed ? 1 : 0;
}

namespace {
std::vector<uoRouteFixedLengthManipulator_c*> fixedLengthCallouts(uiAssemblyDoc_c* top) {
    std::vector<uoRouteFixedLengthManipulator_c*> out;
    if (uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr)
        for (uoManipulator_c* m : sel->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength)
                out.push_back(static_cast<uoRouteFixedLengthManipulator_c*>(m));
    return out;
}
}  // namespace

int uiRouteFab_c::isFlexibleRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    if (!map) return 0;
    int flexible = 0;
    for (const sgEntHandle& e :
         selectedSketchEntities(topDocument() ? topDocument()->getSelectionMan() : nullptr, false))
        if (moBaseRouteProperty_c* p = map->getPropertyEx(&e)) flexible = p->isFlexible();
    return flexible;
}

int uiRouteFab_c::updateAddedCableProps(const sgEntHandle* ent) {
    if (!ent) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 1;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    uiAssemblyDoc_c* top = topDocument();
    StdCableData_c* cable = top ? top->getAddingStandardCable() : nullptr;
    if (!map || !cable) return 0;
    map->update();
    if (!map->updateAddedCableProps(ent, cable)) return 0;
    return fitStandardCable(ent);
}

int uiRouteFab_c::fitStandardCable(const sgEntHandle* ent) {
    if (!ent) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 1;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return 0;
    map->update();
    uiAssemblyDoc_c* top = topDocument();
    StdCableData_c* cable = top ? top->getAddingStandardCable() : nullptr;
    if (!cable) return 0;
    // The cable's length goes to the entity's own property: none, refused.
    moBaseRouteProperty_c* prop = map->getProperty(ent);
    if (!prop) return 0;
    // The segment is measured on its own entities, those the route sketch
    // chains with the entity. Segment numbers stored in the properties are
    // not the ones the route's segments are counted by now: looked up by
    // number, the length would be another segment's.
    std::vector<sgEntHandle> ents;
    {
        suObList found;
        map->getEntitiesOnRouteSegment(*ent, &found, nullptr, 2, nullptr, nullptr);
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            auto* e = static_cast<sgEntHandle*>(found.GetNext(pos));
            ents.emplace_back(ent->getSketch(), e->getIndex(), e->getType());
        }
        found.deleteAll();
    }
    if (ents.empty()) return 1;
    rtFixedLengthRouteSegmentHelper measure(ents, 1);
    const double actual = measure.getActualLength();
    // A cable shorter than its segment is refused before anything is
    // written: the segment keeps its length, diameter and cable.
    if (actual > cable->m_length + kFixedLengthTol) {
        ui_MessageBoxId(cable->m_kind == 1 ? kMsgCableTooShort : kMsgWireTooShort, MB_ICONEXCLAMATION);
        return 0;
    }
    // A cable longer than its segment is taken, but far longer the segment
    // grows by much: the user is told, the cable stays.
    if (cable->m_length > actual + kCableSlack) ui_MessageBoxId(kMsgCableMuchLonger, MB_ICONEXCLAMATION);
    // The record names the segment by the number its property keeps, as
    // the record's properties are looked up by; a segment without one gets
    // its number in the route, unless another segment's property holds
    // that number: then one past every number in use.
    unsigned segment = prop->routeSegmentId();
    if (segment == moBaseRouteProperty_c::kNoSegment) {
        segment = map->getSegmentID(ent);
        if (segment == moBaseRouteProperty_c::kNoSegment || map->getPropertyFromSegID(segment)) {
            unsigned last = segment == moBaseRouteProperty_c::kNoSegment ? 0 : segment;
            for (const auto& [key, p] : map->propertiesByEntity())
                if (p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment)
                    last = std::max(last, p->routeSegmentId());
            segment = last + 1;
        }
        for (const sgEntHandle& e : ents)
            if (moBaseRouteProperty_c* p = map->getProperty(&e);
                p && p->routeSegmentId() == moBaseRouteProperty_c::kNoSegment)
                p->setRouteSegmentId(segment);
        prop->setRouteSegmentId(segment);
    }
    // The segment takes the cable's length and diameter.
    prop->setFixedLength(cable->m_length, prop->isFixedLengthOn());
    if (prop->routeType() == moRouteElectrical && prop->subType() != moRouteSubTypeConduit) {
        prop->setValue(moBaseRouteProperty_c::valDiameter, cable->m_diameter);
        prop->setDiameterOwn(1);
    }
    // The new cable takes the place of the one the segment had alone: one
    // record and one callout per segment. A length the segment shares with
    // others stays theirs.
    if (const int earlier = prop->fixedLengthRecordId(); earlier != -1)
        if (rtFixedLengthData_c* old = route->findFixedLengthData(earlier);
            old && old->getSegmentIds() == std::vector<unsigned>{segment})
            removeFixedLength(prop, earlier, 1);
    prop->setFixedLength(cable->m_length, 1);
    auto* record = new rtFixedLengthData_c(cable->m_length, route->unusedFixedLengthId(), 0);
    record->addSegmentId(segment);
    prop->setFixedLengthRecordId(record->getId());
    route->addFixedLengthData(record);
    createFixedLengthManipulators(record);
    measure.setMinBendRadius(route->getMinBendRadius(ent));
    measure.iChangeRouteSegmentLengthTo(cable->m_length, nullptr, 0);
    route->setStandardCableData(cable->m_name, cable->m_partNumber, cable->m_length);
    for (uoRouteFixedLengthManipulator_c* m : fixedLengthCallouts(top))
        if (m->getRecordId() == record->getId()) m->updateTargetPointAndLength(0.0);
    return 1;
}

int uiRouteFab_c::removeFixedLength(moBaseRouteProperty_c* prop, int recordId, int flag) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 0;
    if (recordId == -1) {
        if (!prop) return 1;
        recordId = prop->fixedLengthRecordId();
        if (recordId == -1) {
            prop->setFixedLength(0.0, 0);
            return 1;
        }
    }
    rtFixedLengthData_c* record = route->findFixedLengthData(recordId);
    if (!record) return 1;
    if (!record->removeFixedLength(route, flag)) return 1;
    route->removeFixedLengthData(record);
    delete record;
    deleteFixedLengthManipulators(recordId);
    return 1;
}

void uiRouteFab_c::updateFixedLengthManipulators() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = getParentDoc() ? topDocument() : nullptr;
    if (!top) return;
    if (route) {
        // A copy: removing a record changes the route's list.
        const std::vector<rtFixedLengthData_c*> records = route->getFixedLengthData();
        for (rtFixedLengthData_c* record : records) {
            std::vector<moBaseRouteProperty_c*> props;
            record->getAllRtSegProperties(route->getPropertySketchMap(), &props);
            if (record->getLength() == 0.0) {
                removeFixedLength(props.empty() ? nullptr : props.front(), record->getId(), 1);
                continue;
            }
            if (props.empty()) {
                removeFixedLength(nullptr, record->getId(), 1);
                continue;
            }
            for (moBaseRouteProperty_c* p : props)
                if (!p->isFixedLengthOn() && p->fixedLength() == 0.0) {
                    removeFixedLength(p, record->getId(), 1);
                    break;
                }
        }
    }
    for (uoRouteFixedLengthManipulator_c* m : fixedLengthCallouts(top)) m->updateTargetPointAndLength(0.0);
}

void uiRouteFab_c::showHideFixedLengthManipulators(int show) {
    uiAssemblyDoc_c* top = getParentDoc() ? topDocument() : nullptr;
    if (!top || !top->getSelectionMan()) return;
    const std::vector<uoRouteFixedLengthManipulator_c*> callouts = fixedLengthCallouts(top);
    for (uoRouteFixedLengthManipulator_c* m : callouts) m->setVisible(show);
    if (show && callouts.empty()) {
        createFixedLengthManipulators(nullptr);
        if (uiBaseView_c* view = top->activeBrepView()) {
            view->setViewNeedsRebuild(1);
            view->refreshGraphics();
        }
    }
}
