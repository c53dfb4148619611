// Fixed-length callouts of the route and the page that sets or clears a
// segment's fixed length.
#include "app/uiEnvironment.h"
#include "editing/uiRtFixedLengthCallouts.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "model/moModel.h"
#include "pagedata/fixedLengthRouteClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelperDispatcher.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <string>
#include <vector>

namespace {
constexpr int kSegmentLabel = 58657;
// Documents of this version and older keep fixed lengths only in the
// route properties.
constexpr int kLastVersionWithoutRecords = 7000;

// The label of a segment id: the format of string 58657 with the id.
CString segmentLabel(int id) {
    std::wstring format = ut_LoadString(kSegmentLabel).str();
    size_t at = format.find(L"%d");
    if (at == std::wstring::npos) return CString((format + std::to_wstring(id)).c_str());
    return CString(format.replace(at, 2, std::to_wstring(id)).c_str());
}

std::vector<uoRouteFixedLengthManipulator_c*> fixedLengthManipulators(uiSelectionMan_c* selection) {
    std::vector<uoRouteFixedLengthManipulator_c*> out;
    if (selection)
        for (uoManipulator_c* m : selection->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength)
                out.push_back(static_cast<uoRouteFixedLengthManipulator_c*>(m));
    return out;
}
// The callouts other route documents of the route made. A document that
// shows all of the route's callouts has taken the route over from them (a
// second Edit Route makes a new document in place of the one that edited
// the route): theirs go, or the route would show each callout twice, and
// the old document's would stay after the rebuild took the new one's away.
void removeOtherDocumentsCallouts(const uiRouteFab_c* self, moFabricatedRoute_c* route) {
    if (!route) return;
    for (const void* key : uiRtFixedLengthCallouts_c::documents()) {
        // Every set is a route document's own (made with the document).
        const auto* other = static_cast<const uiRouteFab_c*>(key);
        if (other == self || other->getMoFabricatedRoute() != route) continue;
        uiRtFixedLengthCallouts_c::forget(key);
    }
}
}  // namespace

int uiRouteFab_c::createFixedLengthManipulators(rtFixedLengthData_c* data) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    uiBaseDoc_c* parent = getParentDoc();
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* parentModel = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                 ? static_cast<uiModelDoc_c*>(parent)->getModel()
                                 : nullptr;
    if (!map || !top || !parentModel) return 0;

    if (parent->getVersionNumber() <= kLastVersionWithoutRecords && route->getFixedLengthData().empty()) {
        int count = 0;
        map->getAllRouteSegmentIds(&count, nullptr, 1);
        std::vector<unsigned> ids(static_cast<size_t>(count));
        if (count > 0) map->getAllRouteSegmentIds(&count, ids.data(), 0);
        int i = 0;
        for (unsigned id : ids) {
            ++i;
            moBaseRouteProperty_c* p = map->getPropertyFromSegID(id);
            if (!p || !p->isFixedLengthOn() || !(p->fixedLength() > 0)) continue;
            p->setFixedLengthRecordId(i);
            auto* record = new rtFixedLengthData_c(p->fixedLength(), i, 0);
            record->addSegmentId(id);
            route->addFixedLengthData(record);
        }
    }
    if (!data) removeOtherDocumentsCallouts(this, route);
    if (route->getFixedLengthData().empty() || !uiEnvironment_c::get()->getBOOL(prefFixedLengthManipulators)) return 0;

    const moLengthUnit_c& unit = parentModel->getDefaultLengthUnit();
    uiSelectionMan_c* selection = top->getSelectionMan();
    // Callouts of the record already shown (by this document or another one
    // of the route) are updated rather than made again.
    std::vector<uoRouteFixedLengthManipulator_c*> collected;
    if (data)
        for (uoRouteFixedLengthManipulator_c* m : fixedLengthManipulators(selection))
            if (m->getRecordId() == data->getId()) collected.push_back(m);
    uiRtFixedLengthCallouts_c* own = uiRtFixedLengthCallouts_c::of(this, true);
    auto findCollected = [&](int segmentId) -> uoRouteFixedLengthManipulator_c* {
        for (uoRouteFixedLengthManipulator_c* m : collected)
            if (m->getRouteSegmentId() == segmentId) return m;
        return nullptr;
    };
    auto show = [&](uoRouteFixedLengthManipulator_c* m) { own->show(m, selection); };

    for (rtFixedLengthData_c* record : route->getFixedLengthData()) {
        if (data && record != data) continue;
        std::vector<moBaseRouteProperty_c*> props;
        if (!record->getAllRtSegProperties(map, &props)) continue;
        const int kind = record->getKind();
        if (kind == 1 || kind == 2)
            for (moBaseRouteProperty_c* p : props) {
                if (p->routeSegmentId() == moBaseRouteProperty_c::kNoSegment) continue;
                const int seg = static_cast<int>(p->routeSegmentId());
                uoRouteFixedLengthManipulator_c* m = findCollected(seg);
                if (!m) {
                    m = new uoRouteFixedLengthManipulator_c(top, p, record->getId(), segmentLabel(seg),
                                                            unit.format(p->fixedLength()), mgPoint_c());
                    show(m);
                }
                m->updateTargetPointAndLength(0.0);
            }
        if (kind == 0 || (kind == 2 && props.size() > 1)) {
            uoRouteFixedLengthManipulator_c* m = findCollected(-1);
            if (!m) {
                m = new uoRouteFixedLengthManipulator_c(top, nullptr, record->getId(), CString(),
                                                        unit.format(record->getLength()), mgPoint_c());
                show(m);
            }
            std::wstring label;
            for (moBaseRouteProperty_c* p : props) {
                if (p->routeSegmentId() == moBaseRouteProperty_c::kNoSegment) continue;
                const int seg = static_cast<int>(p->routeSegmentId());
                label += label.empty() ? segmentLabel(seg).str() : L"," + std::to_wstring(seg);
            }
            m->setLabel(CString(label.c_str()));
            m->updateTargetPointAndLength(record->getLength());
        }
    }
    return 1;
}

int uiRouteFab_c::deleteFixedLengthManipulators(int recordId) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiRtFixedLengthCallouts_c* own = uiRtFixedLengthCallouts_c::of(this, false);
    // A record that goes takes its callouts with it, whichever document of
    // the route made them.
    if (recordId != -1 && top)
        for (uoRouteFixedLengthManipulator_c* m : fixedLengthManipulators(top->getSelectionMan()))
            if (m->getRecordId() == recordId && m->getOwner() && m->getOwner() != own) m->getOwner()->remove(m);
    // Otherwise only the callouts this document made; freed also when the
    // top document has gone before it.
    if (own) {
        own->remove(recordId);
        if (own->callouts().empty()) uiRtFixedLengthCallouts_c::forget(this);
    }
    return getParentDoc() && top ? 1 : 0;
}

void uiRouteFab_c::displayFixedLengthDlg(sgEntHandle* ent, moFabricatedRoute_c* route, void* handedOn, int clear,
                                         int page) {
    if (route) setMoFabricatedRoute(route);
    route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    auto propertyPage = [&] {
        uiFabRoutePropertyHelperDispatcher_c(route, top, ent, static_cast<uoSelectedObj_c*>(handedOn), page);
    };
    if (!ent || !map) {
        propertyPage();
        return;
    }
    moBaseRouteProperty_c* p = map->getPropertyEx(ent);
    if (clear && p && (p->isFixedLengthOn() || p->fixedLength() > 0)) {
        p->setFixedLength(0.0, 0);
        return;
    }
    if ((!clear || !p) && !page) {
        propertyPage();
        return;
    }
    dlgLoader_c(kPageFixedLength, L"qmlroutingdve", top, new fixedLengthRouteClosure_c(clear ? 0 : 1));
}
