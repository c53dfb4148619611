#include "editing/uoRouteFixedLengthManipulator.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <cwchar>
#include <string>

IMPLEMENT_DYNAMIC(uoRouteFixedLengthManipulator_c, uoCalloutManipulator_c)

uoRouteFixedLengthManipulator_c::uoRouteFixedLengthManipulator_c(uiModelDoc_c* top, moBaseRouteProperty_c* property,
                                                                 int recordId, const CString& label,
                                                                 const CString& lengthText, const mgPoint_c& location)
    : uoCalloutManipulator_c(top, label, lengthText, location),
      m_segmentId(property && property->routeSegmentId() != moBaseRouteProperty_c::kNoSegment
                      ? static_cast<int>(property->routeSegmentId())
                      : -1),
      m_recordId(recordId) {}

std::vector<int> uoRouteFixedLengthManipulator_c::labelSegmentIds() const {
    std::vector<int> ids;
    const std::wstring label = getLabel().str();
    size_t colon = label.rfind(L':');
    if (colon == std::wstring::npos || colon + 2 > label.size()) return ids;
    std::wstring rest = label.substr(colon + 2);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t comma = rest.find(L',', start);
        std::wstring part = rest.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (!part.empty()) ids.push_back(static_cast<int>(std::wcstol(part.c_str(), nullptr, 10)));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return ids;
}

void uoRouteFixedLengthManipulator_c::updateTargetPointAndLength(double length) {
    auto* top = static_cast<uiAssemblyDoc_c*>(getDocument());
    uiAssemblyDoc_c* active = top && top->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? top->getActiveRoute() : nullptr;
    moFabricatedRoute_c* route = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                     ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                     : nullptr;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    const std::vector<int> ids = labelSegmentIds();
    double shown = length;
    if (map && m_segmentId != -1 && ids.size() <= 1)
        shown = map->getRouteSegmentLength(static_cast<unsigned>(m_segmentId));
    const moModel_c* model = top ? top->getModel() : nullptr;
    setValue(model ? model->getDefaultLengthUnit().format(shown) : CString(std::to_wstring(shown).c_str()));
    // The target: the middle of the first segment's first entity.
    if (map && sk && !ids.empty())
        for (auto& [type, index] : map->getSketchEntitiesForRouteSegment(static_cast<unsigned>(ids.front()), 0)) {
            sgSegmentHandle h(sk, index, type);
            if (!h.isValid()) continue;
            setTargetPoint(h.evaluate(0.5));
            break;
        }
}
