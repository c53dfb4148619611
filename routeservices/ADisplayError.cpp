/*
 * Shows a route error as a callout in the model and carries out what follows when the error is
 * handled. showCallout builds the callout on first use and later only reveals it; the callout
 * points back to its error, which deletes it. Handling zooms first, then forces the callout if the
 * preference asks for it, then has the route's manager show and refresh it. The reducer error goes
 * on to select its route segment and post a command, while the fixed-length error builds its text
 * from two lengths read at construction. The zoom and the reducer's selection end early without a
 * document or route sketch.
 */
#include "routeservices/ADisplayError.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routeservices/rtErrorManager.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoErrorBoxCalloutManipulator.h"
#include "ui/uoSelRouteSegment.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace Quellmarin::Routing::Errors {

// Gives each kind a run-time class of its own, which operator== compares: two kinds at the same
// point with the same id stay different errors.
IMPLEMENT_DYNAMIC(ADisplayError, ABaseError)
IMPLEMENT_DYNAMIC(DeleteElbowError, ADisplayError)
IMPLEMENT_DYNAMIC(fixedLengthRouteError, ADisplayError)
IMPLEMENT_DYNAMIC(RotateAReducerError, ADisplayError)
IMPLEMENT_DYNAMIC(MinBendRadiusSplineError, ADisplayError)
IMPLEMENT_DYNAMIC(MinBendRadiusArcError, ADisplayError)
IMPLEMENT_DYNAMIC(RemovedXYZConstraintsError, ADisplayError)
IMPLEMENT_DYNAMIC(StubsWrongDirectionError, ADisplayError)
IMPLEMENT_DYNAMIC(PenetrationError, ADisplayError)

ADisplayError::ADisplayError(int mainId, int fixId, moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
    : ABaseError(mainId, ut_LoadString(mainId)), m_fixId(fixId), m_map(map), m_point(at), m_id(id) {}

// The callout was given a pointer to this error, so it must not outlive it.
ADisplayError::~ADisplayError() {
    removeCallout();
}

CString ADisplayError::getMainErrorText() const {
    return text();
}

bool ADisplayError::operator==(const ADisplayError& e) const {
    // Points up to 1e-9 apart count as one: a gap of 5e-10 is the same error, a gap of 2e-9
    // another.
    return GetRuntimeClass() == e.GetRuntimeClass() && m_id == e.m_id && (m_point - e.m_point).length() <= 1e-9;
}

void ADisplayError::showCallout(uiModelDoc_c* doc) {
    setCalloutHidden(0);
    // A callout already built keeps the place and text it was built with; only its visibility
    // changes.
    if (m_callout) {
        m_callout->setHidden(0);
        return;
    }
    if (!doc) return;
    // The error's point is in the route's own model; the callout stands in
    // the document, where the route is the component edited in place.
    mgPoint_c at = m_point;
    if (moComponent_c* target = doc->getEditTargetComponent()) at = target->getTotalTransform().transform(m_point);
    // The text is fetched through the virtual getMainErrorText, so a kind that overrides it shows
    // its own wording.
    m_callout = new uoErrorBoxCalloutManipulator_c(doc, this, 0, mgPoint_c(), at, 5, 1, 1, 10, getMainErrorText(),
                                                   ut_LoadString(24932), ut_LoadString(m_fixId), 0xFFFFFFFF, 0, 0,
                                                   CString(), 1, 0, 56, 1);
    // The error may have been forced before it had a callout, so the flag is copied over now;
    // setForced keeps the two in step from here on.
    m_callout->setForced(m_forced);
    m_callout->setError(this);
    m_callout->setActionFlag(actionFlag());
    m_callout->setDisplayState(4);
}

void ADisplayError::removeCallout() {
    delete m_callout;
    // Cleared so that a later showCallout builds a new callout instead of using the deleted one.
    m_callout = nullptr;
}

rtErrorManager* ADisplayError::manager() const {
    return rtErrorManager::of(m_map ? m_map->route() : nullptr);
}

void ADisplayError::zoomToError() {
    rtErrorManager* mgr = manager();
    uiAssemblyDoc_c* doc = mgr ? mgr->topDocument() : nullptr;
    moFabricatedRoute_c* route = m_map ? m_map->route() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!doc || !sk) return;
    // The point stays in the sketch: the zoom is to a selected entity.
    sgPointHandle at;
    // Fills the handle that createSelectedEntity needs, so it has to come before the selection is
    // made.
    sk->addNewPoint(m_point, 1, 0, &at);
    uiSelectionMan_c* sel = doc->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    uoSelectedObj_c* item = uiFabRoutePropertyHelper_c(route, doc).createSelectedEntity(&at);
    if (item) sel->submit(item, 1, 0);
    // Both corners are the error's point, so the box has no size and only gives the place to zoom
    // to.
    uiDocDrawMan_c::of(doc)->zoomToBox(m_point, m_point);
    // The selection served the zoom only and is dropped again. Whatever the user had selected
    // before is gone too, by the clear above.
    if (item) sel->clear(1, 1, 1, 0, 0, 1);
}

int ADisplayError::doHandleError() {
    zoomToError();
    // Forced before the manager is asked to show the callout, so that a callout built by that call
    // already carries the flag.
    if (uiEnvironment_c::get()->getBOOL(prefRouteErrorCallouts)) setForced(1);
    if (rtErrorManager* mgr = manager()) {
        mgr->showErrorCallout(this);
        mgr->refreshErrorDisplay();
    }
    return 1;
}

int RotateAReducerError::doHandleError() {
    // The zoom comes first because it clears the selection when it ends; a segment selected before
    // it would be lost.
    ADisplayError::doHandleError();
    doHandleErrorNoZoom();
    return 1;
}

void RotateAReducerError::doHandleErrorNoZoom() {
    rtErrorManager* mgr = manager();
    uiAssemblyDoc_c* top = mgr ? mgr->topDocument() : nullptr;
    if (!top) return;
    // The change-route page is up: the user is on it already.
    if (uiDvePage_c* page = top->activeDvePage(); page && page->getTemplateId() == kPageChangeRoute) return;
    moFabricatedRoute_c* route = propertyMap()->route();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    // For this kind the error's id is used as the number of a point in the route sketch, and the
    // entities meeting at that point lead to the segment.
    sgPointHandle at(sk, static_cast<int>(id()));
    if (!sk || !at.isValid()) return;
    suDynamicArray<sgEntHandle> using_;
    at.getEntitiesUsingPoint(-1, 1, nullptr, &using_);
    if (using_.count() == 0) return;
    // The second entity stands for the segment when the first is a
    // mismatch of sizes.
    const sgEntHandle& ent = using_.count() >= 2 && propertyMap()->isEntAMisMatch(&using_[1]) ? using_[1] : using_[0];
    // Goes from the entity to its segment id and back to the type and index of the sketch entities
    // of that segment, so the whole segment is selected and not just the entity at the point.
    const auto entities = propertyMap()->getSketchEntitiesForRouteSegment(propertyMap()->getSegmentID(&ent), 0);
    if (!top->getSketchInProgress() || entities.empty()) return;
    // The segment is selected as one item, as a pick of the segment makes it.
    std::vector<sgEntHandle> segment;
    for (const auto& [type, index] : entities) segment.emplace_back(sk, index, type);
    if (uoSelRouteSegment_c* item = uoSelRouteSegment_c::createSelObj(top, top->getSketchInProgress(), segment,
                                                                      uoSelType_routeSegment, nullptr))
        top->getSelectionMan()->submit(item, 1, 0);
    // Posted after the selection is submitted, so the segment is already selected when the main
    // window gets to the command.
    postCommandToMainWindow(kCmdRealignFitting);
}

void ADisplayError::setForced(int f) {
    m_forced = f;
    if (m_callout) m_callout->setForced(f);
}

fixedLengthRouteError::fixedLengthRouteError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned segmentId)
    : ADisplayError(kMainText, 21865, map, at, segmentId) {
    // Both lengths are read once, here; without a map or a property for the segment they stay 0.
    if (moBaseRouteProperty_c* p = map ? map->getPropertyFromSegID(segmentId) : nullptr) {
        m_fixed = p->fixedLength();
        m_actual = map->getRouteSegmentLength(segmentId, 0.0);
    }
}

CString fixedLengthRouteError::getMainErrorText() const {
    rtErrorManager* mgr = manager();
    uiAssemblyDoc_c* doc = mgr ? mgr->topDocument() : nullptr;
    moModel_c* model = doc ? doc->getModel() : nullptr;
    CString s;
    if (!model) {
        char plain[64];
        // Without a model there is no length unit to format with: 0.25 comes out as "0.25", in the
        // units it is stored in.
        std::snprintf(plain, sizeof plain, "%g", m_fixed);
        s.Format(ut_LoadString(kMainText).GetString(), CString(fromUtf8(plain)).GetString());
        return s;
    }
    const moLengthUnit_c& unit = model->getDefaultLengthUnit();
    s.Format(ut_LoadString(kMainText).GetString(), unit.format(m_fixed, 1, 0, -1, 0).GetString());
    // The loaded text takes one value, the fixed length; the actual length is appended behind it.
    return s + unit.format(m_actual, 1, 0, -1, 0);
}

}  // namespace Quellmarin::Routing::Errors
