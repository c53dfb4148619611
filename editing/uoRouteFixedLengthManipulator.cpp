/*
 * Builds the callouts of fixed lengths, reads segment ids back out of their labels and refreshes
 * target point and shown length. A group's ids are kept nowhere but in its label text, so the
 * label's format is a contract between whoever writes it and the parsing here, which the click
 * proxy uses too. The route is found afresh through routeOfTop, while the callout's lifetime lies
 * with its owner set.
 */
#include "editing/uoRouteFixedLengthManipulator.h"
#include "app/CAmApp.h"
#include "editing/uiRtFixedLengthCallouts.h"
#include "model/moComponent.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiModelDoc.h"

#include <cwchar>
#include <string>

IMPLEMENT_DYNAMIC(uoRouteFixedLengthManipulator_c, uoCalloutManipulator_c)

namespace {
constexpr int kOpaqueWhileMade = 10;
constexpr int kVisualState = 10;

// What follows the label's last ":" and the character after it.
std::wstring idText(const CString& label) {
    const std::wstring l = label.str();
    const size_t colon = l.rfind(L':');
    // In "Length: 4,7" the colon is at 6 and the ids start at 8. A colon as the last character
    // gives empty text here, where substr would otherwise throw.
    if (colon == std::wstring::npos || colon + 2 > l.size()) return std::wstring();
    return l.substr(colon + 2);
}
}  // namespace

uoRouteFixedLengthManipulator_c::uoRouteFixedLengthManipulator_c(uiModelDoc_c* top, moBaseRouteProperty_c* property,
                                                                 int recordId, const CString& label,
                                                                 const CString& lengthText, const mgPoint_c& location)
    : uoCalloutManipulator_c(top, label, lengthText, location), m_segmentId(-1), m_recordId(recordId),
      m_property(property) {
    setOpaqueColour(kOpaqueWhileMade);
    setTitle(CString(L"Route segment length"));
    setOpaqueColour(-1);
    setValueInactive(0, 1);
    setVisualState(kVisualState);
    // Without a property, or with one that has no segment, the id stays -1, which
    // updateTargetPointAndLength takes as the sign of a group callout.
    if (property && property->routeSegmentId() != moBaseRouteProperty_c::kNoSegment)
        m_segmentId = static_cast<int>(property->routeSegmentId());
}

void uoRouteFixedLengthManipulator_c::selectionClosing() {
    // Cleared before the owner is called, since the owner deletes this object during that call.
    m_selection = nullptr;
    // The owner frees the callout: nothing of it is read after this.
    if (m_owner) m_owner->selectionClosing(this);
}

int uoRouteFixedLengthManipulator_c::getALocationToCache(mgPoint_c* out) const {
    if (out) *out = getLocation();
    return 1;
}

moFabricatedRoute_c* uoRouteFixedLengthManipulator_c::routeOfTop(uiAssemblyDoc_c* top) {
    moModel_c* target = top ? top->getEditTargetModel() : nullptr;
    // A route assembly as edit target settles the answer: its route is returned as it is, with no
    // fallback to the active route document.
    if (isRouteAssembly(target)) return static_cast<moRouteAssembly_c*>(target)->getRoute();
    // The route being edited through the top document's active route.
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    return active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
               ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
               : nullptr;
}

std::vector<int> uoRouteFixedLengthManipulator_c::labelSegmentIds(const CString& label) {
    std::vector<int> ids;
    std::wstring rest = idText(label);
    // Cuts the last id off on each pass, so "4,7,12" gives 12, 7, 4. A trailing comma leaves an
    // empty part, which reads as 0.
    while (!rest.empty()) {
        const size_t comma = rest.rfind(L',');
        const std::wstring part = comma == std::wstring::npos ? rest : rest.substr(comma + 1);
        ids.push_back(static_cast<int>(std::wcstol(part.c_str(), nullptr, 10)));
        rest = comma == std::wstring::npos ? std::wstring() : rest.substr(0, comma);
    }
    return ids;
}

int uoRouteFixedLengthManipulator_c::updateTargetPointAndLength(double length) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* target = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfTop(top);
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!map || !sk) return 0;
    std::wstring text = idText(getLabel());
    // A record with a single segment has no comma in its label, so the missing segment id is
    // tested as well.
    const bool group = text.find(L',') != std::wstring::npos || m_segmentId == -1;
    mgPoint_c at;
    // Runs from the last id to the first, and each valid entity overwrites the target. A group
    // without a spline therefore ends on the middle of an entity of its leftmost usable id.
    while (!text.empty()) {
        const size_t comma = text.rfind(L',');
        const int id = static_cast<int>(
            std::wcstol((comma == std::wstring::npos ? text : text.substr(comma + 1)).c_str(), nullptr, 10));
        text = comma == std::wstring::npos ? std::wstring() : text.substr(0, comma);
        if (id == -1) continue;
        // For a single segment the length passed in is ignored and replaced by the one the map
        // holds.
        if (!group) length = map->getRouteSegmentLength(static_cast<unsigned>(id));
        sgSplineHandle spline;
        for (auto& [type, index] : map->getSketchEntitiesForRouteSegment(static_cast<unsigned>(id), 0)) {
            sgSegmentHandle h(sk, index, type);
            if (!h.isValid()) continue;
            // The point a segment reports: its middle.
            at = h.evaluate(0.5);
            if (type == sgEntHandle::typeSpline) {
                spline = sgSplineHandle(h);
                break;
            }
        }
        if (spline.isValid() && group) {
            const double t = 0.5;
            // Gives 0.5 - 0.05 = 0.45, so a group's target lies a little off the middle, where a
            // single segment's callout points. The break then leaves the ids further left unread,
            // or they would overwrite this point.
            at = sgSegmentHandle(spline).evaluate(t - 0.1 * t);
            break;
        }
    }
    // When the edited model is not the top document's own, the point is carried through the
    // component's total transform; in the top's own model it is used unchanged.
    if (target && target->getSelfComponent() && target != top->getModel())
        at = target->getSelfComponent()->getTotalTransform().transform(at);
    setTargetPoint(at);
    // Exactly 0 asks for the record's own length. If no record has this id the length stays 0, and
    // that is what gets shown.
    if (group && length == 0.0)
        for (rtFixedLengthData_c* record : route->getFixedLengthData())
            if (record->getId() == m_recordId) length = record->getLength();
    // The length reads in the unit of the model being edited: a route
    // assembly of its own unit inside a plant shows its lengths as it
    // keeps them.
    const moLengthUnit_c unit = target ? target->getDefaultLengthUnit() : moLengthUnit_c();
    setValue(unit.format(length));
    return 1;
}
