/*
 * Turns a picked sketch entity, a picked connection point or nothing at all into one route
 * property and puts the page for it on screen. The constructor looks at the route's runtime class
 * and goes straight into one of two paths. The simple-route path fills a counted closure, loads
 * its page and may run the page's message loop here. The fabricated-route path brings the property
 * sketch map up to date, finds the property, the labels and the entities to highlight, and leaves
 * the page to a uiFabRoutePropertyHelper_c on the stack. A message loop can close the document, so
 * what follows one must not read the route without checking.
 */
#include "routeservices/uiFabRoutePropertyHelperDispatcher.h"
#include "app/AppPauseRecorder.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moSimpleRoute.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"

#include <new>
#include <string>
#include <vector>

namespace {
constexpr int kMsgNoProperty = 12835;
constexpr int kMsgMisMatch = 12834;
constexpr int kMsgNoPointRef = 12832;
constexpr int kTextDefaultProperties = 12768;

// Deletes the handles as well as emptying the list. displayFabRouteProperty owns what the map puts
// into its list, so each of its exits after the list may have been filled goes through here.
void freeAll(std::vector<sgEntHandle*>& v) {
    for (sgEntHandle* e : v) delete e;
    v.clear();
}

// Selects the entities, the first replacing the selection; not while a
// macro plays back or a regression test runs.
void selectEntities(uiModelDoc_c* doc, const std::vector<sgEntHandle>& ents) {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!sel || ents.empty() || (app && (app->isPlayBackOn(false) || app->isRegressionTestOn()))) return;
    // Shown, not chosen by the user: no step of the user's macro.
    AppPauseRecorder_c noRecording;
    // The old selection is cleared once, before the loop. The first entity is then submitted with
    // 0 and the later ones with 1, so three entities go in as 0, 1, 1 and end up selected
    // together.
    sel->clear(1, 1, 1, 0, 0, 1);
    int first = 1;
    for (const sgEntHandle& e : ents) {
        sel->submit(new uoSelSketchSegment_c(e, doc->activeBrepView()), first ? 0 : 1, 0);
        first = 0;
    }
}

// Linear search of the route's array for the fitting that refers to this very component, compared
// by pointer. Null entries and objects of other classes are passed over; null comes back when no
// fitting matches.
moFabRouteInLineFittingRef_c* fittingOf(moFabricatedRoute_c* route, moComponent_c* comp) {
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i)
        if (CObject* o = a.GetAt(i); o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                                     static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == comp)
            return static_cast<moFabRouteInLineFittingRef_c*>(o);
    return nullptr;
}
}  // namespace

// A route that is null or of neither class leaves both route members null and shows nothing. The
// simple-route path takes no notice of sel and flag.
uiFabRoutePropertyHelperDispatcher_c::uiFabRoutePropertyHelperDispatcher_c(CObject* route, uiModelDoc_c* doc,
                                                                           const sgEntHandle* ent, uoSelectedObj_c* sel,
                                                                           int flag)
    : m_doc(doc) {
    if (route && route->IsKindOf(RUNTIME_CLASS(moSimpleRoute_c))) {
        m_route = static_cast<moSimpleRoute_c*>(route);
        displaySimpleRouteProperty(m_route, ent);
        return;
    }
    if (!route || !route->IsKindOf(RUNTIME_CLASS(moFabricatedRoute_c))) return;
    m_fab = static_cast<moFabricatedRoute_c*>(route);
    displayFabRouteProperty(ent, sel, flag);
}

void uiFabRoutePropertyHelperDispatcher_c::displaySimpleRouteProperty(moSimpleRoute_c* route, const sgEntHandle* ent) {
    if (!route || !m_doc) return;
    moBaseRouteProperty_c* property = nullptr;
    Quellmarin::Routing::RTSegment_c* segment = nullptr;
    if (ent) {
        property = route->getGraph()->getRPropertyForSketchEnt(ent);
        // The segment stays null when the route's default property is asked for; then nothing is
        // selected below and the closure carries no edited segment.
        segment = route->getGraph()->getRsegmentForSketchEnt(ent);
    } else {
        property = route->getDefaultProperty();
    }
    if (!property) return;
    if (segment) selectEntities(m_doc, segment->getSketchEntities());
    // The nothrow form answers null when memory runs out, which is why the result is tested before
    // use.
    auto* closure = new (std::nothrow) createSimpleRouteClosure_c();
    if (!closure) return;
    // This function's own reference, held until the release at the end, so the closure can still
    // be written to after the page's loop has returned.
    closure->addRef();
    closure->m_documentName = m_doc->GetPathName();
    // The type test has to come before the cast: m_doc may be a document of another kind, and then
    // the closure's route app is left as constructed.
    if (modelDocState_c::isAssemblyDoc(m_doc))
        closure->m_routeApp = static_cast<uiAssemblyDoc_c*>(m_doc)->getActiveRouteApp();
    closure->m_simpleRoute = route;
    closure->m_editedProperty = property;
    closure->m_editedSegment = segment;
    dlgLoader_c page(kPageSimpleRoute, L"qmlroutingdve", m_doc, closure);
    if (ut_LoadString(kStrWaitForPage).IsEmpty()) {
        int closed = 0;
        runPageMessageLoop(m_doc, kPageSimpleRoute, &closed);
        // Closing the page through its window counts as a cancel for whoever reads the closure.
        if (closed) closure->m_cancelled = 1;
    }
    closure->release();
}

void uiFabRoutePropertyHelperDispatcher_c::displayFabRouteProperty(const sgEntHandle* ent, uoSelectedObj_c* sel,
                                                                   int flag) {
    moPropertySketchMap_c* map = m_fab ? m_fab->getPropertySketchMap() : nullptr;
    // The helper takes an assembly document, so another kind of document ends here, before the
    // cast below.
    if (!map || !m_doc || !modelDocState_c::isAssemblyDoc(m_doc)) return;
    // Lives until this function returns, so it counts as a live helper during both the fitting
    // update and the dialog. A second helper made meanwhile would find the count above one.
    uiFabRoutePropertyHelper_c helper(m_fab, static_cast<uiAssemblyDoc_c*>(m_doc));
    map->clearJunctionsIfNoFittingsInRoute();
    map->update();
    const bool entValid = ent && ent->isValid();
    const bool misMatch = entValid && map->isEntAMisMatch(ent);
    if (misMatch) {
        // A page's loop may have closed the document, the route and map with it.
        if (!helper.updateFittingsWhichNeedUIUpdate(0, 0)) return;
        // Follows the fitting update and is reached only when that answered nonzero, since the
        // sketch is read through the route.
        if (sgSketch* sk = m_fab->getRouteSketch()) sk->followUpAfterMisMatch();
    }

    moBaseRouteProperty_c* property = nullptr;
    moConnectionPoint_c* cp = nullptr;
    CString first, second;
    std::vector<sgEntHandle*> ents;
    // A selected connection point takes precedence over the entity in choosing the property, and
    // the entity over the defaults. The handle lists are filled in these branches, after their
    // early returns.
    if (sel) {
        // Only a connection point of an edited component has a property here.
        if (!sel->isConnectionPoint() || !sel->getObject()) return;
        moComponent_c* comp = sel->getEditComponent();
        cp = static_cast<moConnectionPoint_c*>(sel->getObject());
        moFabRouteInLineFittingRef_c* fitting = comp ? fittingOf(m_fab, comp) : nullptr;
        if (!cp || !fitting) return;
        property = fitting->getConnectionPointProperty(cp);
        // The point's label is its name and its component's, joined by an at sign: point P1 of
        // elbow-1 reads P1@elbow-1.
        first = cp->getName() + L"@" + comp->name();
        second = comp->name();
        map->getEntityForCPoint(cp, comp, &ents);
    } else if (entValid) {
        property = map->getProperty(ent);
        first = ent->getStringID();
        map->getEntitiesToHighlight(ent, &ents);
    } else {
        // Takes the first default that exists, trying slots 0 to 3 in turn. With slots 0 and 1
        // empty and slot 2 set, slot 2 is used.
        for (int slot = 0; slot < 4 && !property; ++slot) property = map->getDefaultProperty(slot);
        first = ut_LoadString(kTextDefaultProperties);
    }
    // A point of the route names the fitting that sits on it.
    moFabRouteInLineFittingRef_c* ref = entValid ? map->getPointRef(ent) : nullptr;
    // Without a property there are two outcomes: no fitting on the point either gives this
    // message, while a fitting without a property goes on to the messages below.
    if (!ref && !property) {
        ui_MessageBoxId(kMsgNoPointRef, MB_ICONEXCLAMATION);
        freeAll(ents);
        return;
    }
    if (ref) {
        // Replaces a connection point taken from sel when a valid entity was passed along with it.
        cp = ref->getConnectionPoint();
        if (ref->getComponent()) second = ref->getComponent()->name();
    }
    if (!property) {
        ui_MessageBoxId(misMatch ? kMsgMisMatch : kMsgNoProperty, MB_ICONEXCLAMATION);
        freeAll(ents);
        return;
    }
    // The defaults asked for a connection point: one of the point's route
    // kind, the third before the second.
    if (!entValid && cp && property->routeType() != cp->getRouteType())
        for (int slot : {1, 2})
            if (moBaseRouteProperty_c* d = map->getDefaultProperty(slot); d && d->routeType() == cp->getRouteType())
                property = d;
    // The answer can be ignored because nothing of the route or property is read afterwards; the
    // handles freed next are this function's own.
    helper.iDoDialog(property, cp, &ents, first, second, 1, nullptr, flag);
    freeAll(ents);
}
