// Electrical services of the route document: junctions and splices, the
// electrical sub-types and duct lines.
#include "app/messageBox.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/routeValueLimits.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>

// ---- junctions and splices ----------------------------------------------------------

moJunction_c* uiRouteFab_c::getJunction(const sgPointHandle* pt) {
    // A missing route, map or point all come back as null, so isJunctionPoint and isSplicePoint
    // can test the result alone.
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    return map && pt ? map->getJunction(pt) : nullptr;
}

int uiRouteFab_c::isJunctionPoint(const sgPointHandle* pt) {
    return pt && getJunction(pt) ? 1 : 0;
}

int uiRouteFab_c::isSplicePoint(const sgPointHandle* pt) {
    moJunction_c* j = pt ? getJunction(pt) : nullptr;
    return j && j->isSplicePoint() ? 1 : 0;
}

// Combines two sources: the selection comes from the top document, while the splice lookup runs on
// this document's route. Without either one the answer is 0.
int uiRouteFab_c::isSplicePointSelected() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = topDocument();
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!r || !sel) return 0;
    // Exactly one sketch point picked; picked segments do not count.
    const std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_sketchPoint);
    if (points.size() != 1) return 0;
    CObject* o = points.front()->getObject();
    // The selection hands back a plain CObject, so its class is checked before the static_cast
    // below; null or another class counts as no splice.
    if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return 0;
    return r->getSpliceJunction(static_cast<sgEntHandle*>(o)) ? 1 : 0;
}

// Builds the text as name, space, then x, y and z of the junction's first attached point with nine
// decimals: J1 at (0.1, 0, 0.25) gives "J1 0.100000000 0.000000000 0.250000000". The output is
// emptied first, so a null junction or one without points leaves an empty string, not the caller's
// old text.
void uiRouteFab_c::iGetJunctionDescription(CString* out, moJunction_c* junction) {
    if (!out) return;
    *out = CString();
    if (!junction || junction->attachedPoints().empty()) return;
    const mgPoint_c& p = junction->attachedPoints().front();
    char buf[96];
    std::snprintf(buf, sizeof buf, " %.9f %.9f %.9f", p.x(), p.y(), p.z());
    // The name a splice was given (automation's splice without part) is the
    // one the harness shows; without one, the junction's own.
    const CString& name = junction->getJPName().IsEmpty() ? junction->name() : junction->getJPName();
    *out = CString(name.str() + fromUtf8(buf));
}

// ---- electrical sub-types -----------------------------------------------------------

int uiRouteFab_c::isRibbonCableRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? moIsRibbonSubType(r->getRouteSubType()) : 0;
}

int uiRouteFab_c::isCableTrayRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r && r->getRouteSubType() == moRouteSubTypeCableTray ? 1 : 0;
}

int uiRouteFab_c::isDuctingTrunkingRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r && r->getRouteSubType() == moRouteSubTypeDucting ? 1 : 0;
}

// The route's answer is passed on unchanged. setDuctEntities takes only values above 0 as ducting,
// so don't treat it as a plain yes or no.
int uiRouteFab_c::isDuctingForSketchEntity(const sgEntHandle* ent) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? r->isDuctingForSketchEntity(ent) : 0;
}

int uiRouteFab_c::getRouteTypeForSketchEntity(const sgEntHandle* ent) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    // Without a route the answer is piping, not moRouteAny, so callers can't tell this case from a
    // real piping segment.
    if (!r) return moRoutePiping;
    int type = r->getRouteTypeForSketchEntity(ent);
    // The flattened route is asked only when the route itself has no definite type for the entity;
    // a definite type is never overridden.
    if (m_flatRoute && type == moRouteAny) type = m_flatRoute->getRouteTypeForSketchEntity(ent);
    return type;
}

int uiRouteFab_c::isFixedLengthSeg(const sgEntHandle* ent, int keep) {
    if (!ent) return 0;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map ? map->getPropertyEx(ent) : nullptr;
    // The negated test makes a NaN length count as no length, just like 0 or a negative one. An
    // entity without a property passes both tests and yields 1.
    if (p && !(p->fixedLength() > 0.0)) return 0;
    // With keep at 0 this query also writes: the length it has just found is cleared along with
    // the fixed flag. Pass a nonzero keep to only ask.
    if (p && !keep) p->setFixedLength(0.0, 0);
    return 1;
}

// ---- electrical route values and wires -----------------------------------------------

int uiRouteFab_c::hasElectrcialComponents() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    return map ? map->CheckMapForElectricalConnectionPoint() : 0;
}

void uiRouteFab_c::getElectricalSegmentEntities(const sgEntHandle& ent, suObList* out, const sgEntHandle* second) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    // The list is left untouched on this exit, so the caller should pass it in empty. Handles
    // added to it are the caller's to free, as fitStandardCable does with deleteAll after the same
    // map call.
    if (!r || !r->isElectricalRoute() || !r->getPropertySketchMap()) return;
    r->getPropertySketchMap()->getEntitiesOnRouteSegment(ent, out, second, 2, nullptr, nullptr);
}

int uiRouteFab_c::setRouteValueForSegH(const sgEntHandle* ent, const CString& name, double value, int) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 0;
    // Declared outside the block because ent may point into it until the function ends. If the
    // current routing line is missing or invalid, ent stays null and the call returns 0.
    std::unique_ptr<sgLineHandle> current;
    if (!ent) {
        current.reset(getCurrentRoutingLine());
        if (current && current->isValid()) ent = current.get();
    }
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    if (!map || !ent) return 0;
    moBaseRouteProperty_c* p = map->getProperty(ent);
    if (!p) return 0;
    // A hook's value the route cannot be built with (no number, a size of
    // nothing or of more than a plant holds) is refused before the property
    // changes: the pipes, the bends and the saved route would take it.
    const bool known = name == L"ODiameter" || name == L"BendRad" || name == L"MinBendRad" || name == L"MinLen";
    // Only the diameter must be above zero; a radius or minimum length may be exactly 0. So
    // ODiameter 0 is refused while BendRad 0 is stored, and -0.001 is refused for both. The upper
    // limit itself is still accepted.
    const bool size = name == L"ODiameter";
    if (known && !(std::isfinite(value) && (size ? value > 0.0 : value >= 0.0) && value <= kLargestRouteLength)) {
        wchar_t text[64];
        // %g prints a non-finite value as inf or nan, so the message can show those too.
        std::swprintf(text, 64, L"%g", value);
        ui_MessageBox(ut_FormatStringN(kMsgRouteValueRefused, {name, CString(text)}), MB_ICONEXCLAMATION);
        return 0;
    }
    // A name outside the four skips the range check, changes nothing and still returns 1.
    if (name == L"ODiameter") p->setValue(moBaseRouteProperty_c::valDiameter, value);
    else if (name == L"BendRad") p->setValue(moBaseRouteProperty_c::valBendRadius, value);
    else if (name == L"MinBendRad") p->setMinBendRadius(value);
    else if (name == L"MinLen") p->setValue(moBaseRouteProperty_c::valMinLength, value);
    return 1;
}

void uiRouteFab_c::updateSolidSegmentInfo() {
    // Only the segment info depends on the profile feature; the active view is marked and redrawn
    // either way.
    if (moFabricatedRoute_c* r = getMoFabricatedRoute(); r && r->getProfileFeature()) r->updateSolidSegmentInfo();
    uiAssemblyDoc_c* top = topDocument();
    if (uiBaseView_c* view = top ? top->activeBrepView() : nullptr) {
        view->setViewNeedsRebuild(1);
        view->refreshGraphics();
    }
}

void uiRouteFab_c::updateSpliceSphereInfo() {
    if (moFabricatedRoute_c* r = getMoFabricatedRoute(); r && r->getProfileFeature()) r->updateSpliceSphereInfo();
}

int uiRouteFab_c::updateWireRouting(int, int refreshProps, unsigned flags) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 1;
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    // The map is refreshed before routing so the wires are laid on current properties, and checked
    // again afterwards because routing may have left it stale.
    if (map && map->needsUpdate()) map->update();
    r->routeWires(nullptr, flags, nullptr, nullptr);
    if (!refreshProps) return 1;
    if (map && map->needsUpdate()) map->update();
    if (r->getProfileFeature()) r->updateSolidSegmentInfo();
    // Both helper calls can run a property page. The && stops at the first 0, because the route
    // the helper holds is then gone; nothing may use r after that.
    uiFabRoutePropertyHelper_c helper(r, uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0));
    // 0 when a page's loop closed the top document, and the route with it.
    return helper.updateFittingsWhichNeedUIUpdate(1, 1) && helper.updatePropertiesAtBranchPoints(1) ? 1 : 0;
}

// ---- duct lines ---------------------------------------------------------------------

void uiRouteFab_c::setDuctEntities() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    const sgSketch* sk = r ? r->getRouteSketch() : nullptr;
    if (!r || !r->getPropertySketchMap() || !sk) return;
    for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd(); sk->nextHandle(l)) {
        // Skips lines that are not permanent in the sketch, so the list holds none that may
        // vanish.
        if (l.isNotPermanent() || r->isDuctingForSketchEntity(&l) <= 0) continue;
        bool listed = false;
        for (POSITION pos = m_ductLines.GetHeadPosition(); pos && !listed;) {
            auto* h = static_cast<sgEntHandle*>(m_ductLines.GetNext(pos));
            // Handles are compared by value, not by address, so a line met again on a later call
            // is recognised and not added twice.
            listed = *h == l;
        }
        // The list needs its own heap copy, as l moves on to the next line.
        if (!listed) m_ductLines.AddTail(new sgLineHandle(l));
    }
}

int uiRouteFab_c::getDuctCount(int refresh) {
    // A refresh only adds to the list: with two lines listed and one new duct line the count is 3,
    // and refreshing again leaves it at 3.
    if (refresh) setDuctEntities();
    return m_ductLines.GetCount();
}

// ---- operations that come with electrical routes -------------------------------------

void uiRouteFab_c::updateSketchMap() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    // Updates without asking needsUpdate first, unlike updateWireRouting.
    if (moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr) map->update();
}
// The route's sketch connections of a multi-pin component follow it.
void uiRouteFab_c::updateMultiPinRoutePoints(moComponent_c* comp) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !comp) return;
    suObArray& cons = r->getSkConArray();
    for (int i = 0; i < cons.GetSize(); ++i) {
        CObject* o = cons.GetAt(i);
        // The array is read as plain CObjects, so null entries and other classes are passed over
        // before the cast.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        auto* f = static_cast<moFabRouteCompFactory_c*>(o);
        // Components are matched by pointer, so only connections of this very instance are
        // updated.
        if (f->getComponent() == comp && f->isMultiPinComponent()) f->updateInLineFitting(0);
    }
}
