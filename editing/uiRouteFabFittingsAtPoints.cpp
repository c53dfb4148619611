// A connection point of a component already in the assembly made an in-line
// fitting of the route: its sketch point, its fitting record, its stub.
#include "afx/CPoint.h"
#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiDropObject.h"
#include "editing/rtuiRouteFabFittingAdderCmd.h"
#include "geom/mgXform.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moFeature.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/routeEditPlacement.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeFileHelpers.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiRoutingDropAligner.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr double kApart = 1e-7;
constexpr double kNonZero = 1e-8;
constexpr double kParallel = 1e-7;
constexpr double kLeastStub = 0.01;

constexpr int kChooseFitting = 12676;
constexpr int kOpenUnderOtherPath = 12824;
constexpr int kNo = 7;

// The route's in-line fitting record of a component, or null.
moFabRouteInLineFittingRef_c* routeFittingOf(moFabricatedRoute_c* route, const moComponent_c* comp) {
    suObArray& con = route->getSkConArray();
    for (int i = 0; i < con.GetSize(); ++i) {
        CObject* o = con.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
            static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == comp)
            return static_cast<moFabRouteInLineFittingRef_c*>(o);
    }
    return nullptr;
}

// The stub a fitting's connection point gets: at least 1 cm and more than
// bend radius plus diameter, to the next whole millimetre.
double stubLengthOf(moFabricatedRoute_c* route) {
    double S = route->getStubLength(0);
    const double P = route->getBendRadius(0);
    const double Q = route->getPipeDiameter(0);
    if (S < kLeastStub) S = kLeastStub;
    if (S < P + Q) S = (std::floor((P + Q) * 1000.0) + 1.0) * 0.001;
    return S;
}

// A new fitting record joins the route: its component's broken references
// into another assembly's context are made again for the route.
void joinRoute(moFabricatedRoute_c* route, moFabRouteInLineFittingRef_c* ref) {
    route->addFitting(ref);
    moFeature_c::fixBrokenExternalContext(route, {ref->getComponent()}, 1);
}

// The part file last chosen for a fitting; the dialog starts there.
CString& lastFittingFile() {
    static CString last(L"C:\\");
    return last;
}
}  // namespace

int uiRouteFab_c::addInLineFittingAtCPoint(moComponent_c* comp, moConnectionPoint_c* cp, int update, int, int force) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !cp || !comp) return 0;
    sgSketch* sk = route->getRouteSketch();
    if (!sk) return 0;
    // A property page's wait below may close the document, the route with it.
    const docCloseWatch_c watch(topDocument());
    // Offered first to the connection-point adder, through the chain form.
    {
        std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
        if (chain && chain->getReference()) {
            suPtrArray one;
            one.Add(cp);
            if (iAddCompCPointsToRoute(chain.get(), &one, 0, 0, 1) == 1) return 1;
            if (watch.closedSince()) return 0;
        }
    }
    // 1. The connection point in the assembly.
    const mgXform_c placement = placementInEditTarget(comp);
    const mgPoint_c cpPos = placement.transform(cp->getPoint());
    const mgVector_c rawDir = cp->getDirection();
    const mgVector_c dir = placement.transform(mgVector_c(rawDir).normalised());
    // 2. A single route point fitting sits on the route at its route point
    // when that lies on the connection point's axis.
    moModel_c* part = cp->getModel() ? cp->getModel() : comp->getModel(0);
    const bool singleRoutePoint = part && part->getRoutePoints().size() == 1 && part->getConnectionPoints().size() >= 2;
    moRoutePoint_c* routePoint = nullptr;
    mgPoint_c at = cpPos;
    if (singleRoutePoint) {
        moRoutePoint_c* rp = part->getRoutePoints().front();
        const mgPoint_c rpPos = placement.transform(rp->getPoint());
        if (cpPos.distance(rpPos) > kApart && rawDir.lengthSquared() > kNonZero &&
            std::fabs(std::fabs((cpPos - rpPos).normalised().dot(dir)) - 1.0) < kParallel) {
            at = rpPos;
            routePoint = rp;
        }
    }
    // 4. The connection point must be free to join.
    if (!isCpointOkToAdd(cp)) return 0;
    // 5.1 The fitting's sketch point, reused when the sketch holds one there.
    int index = -1;
    const bool existed = sk->pointExists(at, &index) != 0;
    if (!existed) index = sk->addNewPoint(at, 1);
    sgPointHandle point(sk, index);
    point.makeSelfPermanent();
    uiAssemblyDoc_c* top = topDocument();
    if (!top) return 0;

    moFabRouteInLineFittingRef_c* ref = nullptr;
    bool newInLine = false;
    sgLineHandle stub;
    if (!rawDir.isZero()) {
        // The route's assembly must be the one being edited.
        moModel_c* edited = top->getEditTargetModel();
        if (!edited || !isRouteComponentAlive(comp)) return 0;
        // 3. The fitting's record: the route's own for the component when the
        // point was there already, else a new one.
        if (existed) {
            ref = routeFittingOf(route, comp);
            if (ref) ref->setUsesSpecificConnectionPoint(0);
        }
        if (!ref) {
            if (uiRoutingDropAligner_c::checkDocIsOLet(part)) {
                ref = new moFabRouteInLineOLetFittingRef_c(route, comp, point, nullptr, nullptr);
                // The route owns the olet's record, as it does a dropped olet's.
                route->addFitting(ref);
            } else {
                ref = new moFabRouteInLineFittingRef_c(route, comp, cp);
                newInLine = true;
            }
        }
        // 4. The stub length: at least 1 cm and more than bend radius plus
        // diameter.
        const double S = stubLengthOf(route);
        // 5.2-5.3 The stub: the route line at the connection point, else a new one.
        const mgPoint_c stubEnd = cpPos + dir * S;
        if (!sketchLineAtConnectionPoint(comp, cp, sk, &stub) || !stub.isValid() || stub.isConstructionGeom()) {
            sgPointHandle end = sk->addNewPointH(stubEnd, 1);
            end.makeSelfPermanent();
            stub = sgLineHandle(sk, sk->addLine(point, end));
        }
        stub.makeSelfPermanent();
        // 6.1 A new in-line record takes the point and joins the route.
        if (newInLine) {
            ref->setHandle(point, edited->getSelfComponent());
            ref->setCompPointHandle(new sgPointHandle(point));
            joinRoute(route, ref);
        }
        // 6.2-6.3
        fixStubLine(&stub, cp, routePoint, comp, singleRoutePoint ? 1 : 0);
        if (update) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }
    if (!ref) return 1;
    // 6.5 What holds the fitting on the sketch.
    if (newInLine) {
        if (routePoint) ref->setSketchConstrainingRoutePoint(routePoint);
        ref->setSketchConstrainingPoint(cp);
    }
    // 6.6 Driving state.
    if (force || (!route->isElectricalRoute() && part && part->getRoutePoints().empty())) ref->makeDriving();
    // 6.7 Tied to its stub at the connection point.
    if (singleRoutePoint && stub.isValid() && (!ref->isDriving() || !newInLine)) ref->attachStubLine(stub, cp);
    // 6.8 The views show the new stub.
    if (update) uiDocDrawMan_c::of(top)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
    // 6.9 The properties of its connection points.
    {
        uiFabRoutePropertyHelper_c helper(route, top);
        int changed = update;
        // The property page's loop may have closed the document, the route with it.
        if (!helper.setPropsForConnPoints(ref, 0, &changed)) return 0;
    }
    // 6.10
    if (newInLine) addCompToFeatureFolder(comp, 1);
    // 6.11
    if (update)
        if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    return 1;
}

void uiRouteFab_c::addFittingAtSketchPoint(uoSelectedObj_c* sel) {
    // 1-2. A picked point of this route's sketch, in a view.
    if (!sel || !sel->getView()) return;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    sgEntHandle* picked = sel->getSketchEntity();
    if (!sk || !picked || !picked->isPoint() || picked->getSketch() != sk) return;
    const sgPointHandle point(*picked);
    // 3. One fitting at a point.
    CString name;
    if (checkPointForInLineFitting(&point, &name) == 0) {
        ui_MessageBox(ut_FormatString1(kMsgFittingAtPoint, name), MB_ICONSTOP);
        return;
    }
    // 4. The part must offer a connection point for each route segment there.
    suDynamicArray<sgEntHandle> segs;
    int required = route->getSketchPointData(point, &segs);
    if (required < 1) required = 1;
    // 5. The part file: the component file dialog, or the route file
    // dialog record in the cloud-connected mode. A cancelled choice drops
    // nothing and keeps the last file.
    CString path;
    if (!isCloudModeActive(true)) {
        if (!browseForComponentFile(path, lastFittingFile(), nullptr, ut_LoadString(kChooseFitting), 1))
            path = CString();
    } else {
        routeFileDialogInfo_s info;
        info.path = lastFittingFile();
        info.defaultExt = ut_LoadString(kStrPartExtension);
        info.openFlag = 1;
        int cloudPrompt = 0;
        path = info.doModal(&cloudPrompt, false);
    }
    if (path.IsEmpty()) return;
    lastFittingFile() = path;
    // 6. The part template tells whether the file is open, maybe from
    // another folder. Its answer must not take the user away from the
    // route, and until the drop is over a dropped open part is taken as its
    // document holds it.
    CAmApp* app = am_GetApp();
    uiDocTemplate_c* parts = app->partDocTemplate();
    uiModelDoc_c* open = nullptr;
    {
        const int activate = parts->getActivateOnMatch();
        parts->setActivateOnMatch(0);
        open = parts->matchOpenDocument(path);
        parts->setActivateOnMatch(activate);
    }
    const int dropsTook = parts->getDropsTakeOpenDocument();
    parts->setDropsTakeOpenDocument(1);
    struct restore_s {
        uiDocTemplate_c* t;
        int was;
        ~restore_s() { t->setDropsTakeOpenDocument(was); }
    } const restore{parts, dropsTook};
    if (open) lastFittingFile() = open->GetPathName();
    const winFiles_c& files = winFiles_c::get();
    if (CString(files.absolute(lastFittingFile().str())).CompareNoCase(CString(files.absolute(path.str()))) != 0) {
        CString text = ut_FormatString1(kOpenUnderOtherPath, path);
        text.Replace(L"%2", lastFittingFile());
        if (ui_MessageBox(text, MB_ICONQUESTION | MB_YESNO) == kNo) return;
    }
    // 7. Dropped into the view at the picked point.
    uiBaseView_c* view = sel->getView();
    uiDropObject_c* drop = uiDropObject_c::dropFile(view, lastFittingFile());
    if (!drop) return;
    drop->setPoint(point.getPoint(), view);
    const CPoint screen = view->modelToScreenPt(point.getPoint());
    drop->setScreenPoint(static_cast<int>(screen.x), static_cast<int>(screen.y));
    drop->drop(view);
    // 8-10. A part that fits the point is oriented and committed by the
    // fitting adder; one that does not is taken away again.
    CString message;
    if (isCpointsAndRoutePointsValid(drop->getDroppedDoc(), required, &message)) {
        sgPointHandle picked(point);
        auto* cmd = new rtuiRouteFabFittingAdderCmd_c(topDocument(), drop, &picked);
        // A command that let the drop go already ended (committed at once
        // or given up): it never runs and is ours to free.
        if (cmd->getDropObject()) cmd->run();
        else delete cmd;
        return;
    }
    drop->closeDrop(1);
    drop->closeView(view);
    uiDropObject_c::release();
    if (!message.IsEmpty()) ui_MessageBox(message, MB_ICONEXCLAMATION);
    // What the taken-back drop raised is dealt with: the host must not
    // act on it later.
    if (uiAssemblyDoc_c* doc = topDocument()) {
        uiNotifyObject_c* notes = doc->getNotificationObject();
        if (notes->isPending(uiNotifyFileDropped) || notes->isPending(uiNotifyRebuildPending))
            notes->handled(uiNotifyObject_c::bits_t().set(uiNotifyFileDropped).set(uiNotifyRebuildPending));
    }
}

void uiRouteFab_c::iAddInLineFittingAtPoint(moComponent_c* comp, std::vector<moConnectionPoint_c*>* cpoints,
                                            sgLineHandle* line) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!comp || !cpoints || !route) return;
    // Each connection point once, in the order of the points themselves.
    std::vector<moConnectionPoint_c*> points(*cpoints);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    points.erase(std::remove(points.begin(), points.end(), nullptr), points.end());
    sgSketch* sk = route->getRouteSketch();
    if (points.empty() || !sk) return;
    const mgXform_c placement = placementInEditTarget(comp);
    for (moConnectionPoint_c* cp : points) {
        if (!isCpointOkToAdd(cp)) continue;
        // 1-2. Where the fitting sits: its route point on the connection
        // point's axis, else the connection point.
        const mgPoint_c cpPos = placement.transform(cp->getPoint());
        const mgVector_c rawDir = cp->getDirection();
        const mgVector_c dir = placement.transform(mgVector_c(rawDir).normalised());
        moModel_c* part = cp->getModel() ? cp->getModel() : comp->getModel(0);
        const bool singleRoutePoint =
            part && part->getRoutePoints().size() == 1 && part->getConnectionPoints().size() >= 2;
        moRoutePoint_c* routePoint = nullptr;
        mgPoint_c at = cpPos;
        if (singleRoutePoint) {
            moRoutePoint_c* rp = part->getRoutePoints().front();
            const mgPoint_c rpPos = placement.transform(rp->getPoint());
            if (cpPos.distance(rpPos) > kApart && rawDir.lengthSquared() > kNonZero &&
                std::fabs(std::fabs((cpPos - rpPos).normalised().dot(dir)) - 1.0) < kParallel) {
                at = rpPos;
                routePoint = rp;
            }
        }
        uiAssemblyDoc_c* top = topDocument();
        if (!rawDir.isZero() && (!top || !top->getEditTargetModel() || !isRouteComponentAlive(comp))) break;
        // 5.1 The route line is split where the sketch has no point yet.
        int index = -1;
        if (!sk->pointExists(at, &index) && line && line->isValid()) {
            std::unique_ptr<sgEntHandle> piece(line->makeSplit(at, 0, 0));
            sk->pointExists(at, &index);
        }
        if (index < 0 || !top) break;
        const sgPointHandle point(sk, index);
        if (rawDir.isZero()) continue;
        // 3. The fitting's record.
        moFabRouteInLineFittingRef_c* ref = nullptr;
        bool newInLine = false;
        ref = routeFittingOf(route, comp);
        if (ref) {
            ref->setUsesSpecificConnectionPoint(0);
        } else if (uiRoutingDropAligner_c::checkDocIsOLet(part)) {
            ref = new moFabRouteInLineOLetFittingRef_c(route, comp, point, nullptr, nullptr);
            route->addFitting(ref);
        } else {
            ref = new moFabRouteInLineFittingRef_c(route, comp, cp);
            newInLine = true;
        }
        // 5.3 The route line at the connection point; no stub is drawn.
        sgLineHandle stub;
        if (!sketchLineAtConnectionPoint(comp, cp, sk, &stub) || (stub.isValid() && stub.isConstructionGeom()))
            stub = sgLineHandle();
        // 6.1, 6.5
        if (newInLine) {
            ref->setHandle(point, top->getEditTargetModel()->getSelfComponent());
            ref->setCompPointHandle(new sgPointHandle(point));
            joinRoute(route, ref);
            if (routePoint) ref->setSketchConstrainingRoutePoint(routePoint);
            ref->setSketchConstrainingPoint(cp);
        }
        // 6.6-6.7
        if (!route->isElectricalRoute() && part && part->getRoutePoints().empty()) ref->makeDriving();
        if (singleRoutePoint && stub.isValid() && (!ref->isDriving() || !newInLine)) ref->attachStubLine(stub, cp);
    }
    // 6.11 once, after all the points.
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
}

// A connection point handed over by the connection-point adder of a panel:
// the fitting takes the line or spline already at the point, else a stub is
// drawn from it. The duct distance and the spare flag play no part here.
void uiRouteFab_c::addInLineFittingOnDuctLine(moComponent_c* comp, moConnectionPoint_c* cp, double, int update, int) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = topDocument();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !top || !map || !comp || !cp) return;
    sgSketch* sk = route->getRouteSketch();
    if (!sk) return;
    // 1. The connection point through the component's own placement.
    const mgXform_c placement = placementInEditTarget(comp);
    const mgPoint_c at = placement.transform(cp->getPoint());
    const mgVector_c rawDir = cp->getDirection();
    if (!rawDir.isZero()) {
        moModel_c* edited = top->getEditTargetModel();
        if (!edited || !isRouteComponentAlive(comp)) return;
        const mgVector_c dir = placement.transform(mgVector_c(rawDir).normalised());
        // 3. The route's record for the component when the route already
        // holds the connection point on it, else the one for its chain form,
        // else a new one (made once the point is known).
        moFabRouteInLineFittingRef_c* ref = nullptr;
        bool makeRef = false, olet = false;
        if (map->isConnectionPointAlreadyUtilised(cp, comp)) ref = routeFittingOf(route, comp);
        // A record the route already keeps for this very connection point is
        // never doubled, stub line or not.
        if (moFabRouteInLineFittingRef_c* held = routeFittingOf(route, comp);
            !ref && held && held->getConnectionPoint() == cp)
            ref = held;
        if (!ref) {
            std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
            if (chain) {
                if (map->isConnectionPointAlreadyUtilised(cp, chain.get())) ref = routeFittingOf(route, comp);
                if (ref) ref->setUsesSpecificConnectionPoint(0);
                else {
                    makeRef = true;
                    olet = chain->getModel(0) && uiRoutingDropAligner_c::checkDocIsOLet(chain->getModel(0));
                }
            }
        }
        // 4-5. The line or free spline already at the point stands for the
        // stub; without either a stub is drawn from the point.
        int index = -1;
        sgPointHandle point;
        bool standing = false;
        if (sk->pointExists(at, &index)) {
            point = sgPointHandle(sk, index);
            standing = getLineAtSketchPoint(&point).isValid() || getFreeSplineAtPoint(&point).isValid();
        }
        if (!standing) {
            const double S = stubLengthOf(route);
            if (!sk->pointExists(at, &index)) index = sk->addNewPoint(at, 1);
            point = sgPointHandle(sk, index);
            sgPointHandle end = sk->addNewPointH(at + dir * S, 1);
            point.makeSelfPermanent();
            end.makeSelfPermanent();
            sgLineHandle stub(sk, sk->addLine(point, end));
            stub.makeSelfPermanent();
            point = stub.getStartPointHandle();
        }
        // 6.1 The record sits on that point; only a new in-line record joins
        // the route here.
        if (makeRef && olet) {
            // The route owns the olet's record, as it does a dropped olet's.
            ref = new moFabRouteInLineOLetFittingRef_c(route, comp, point, nullptr, nullptr);
            route->addFitting(ref);
        } else if (makeRef) {
            ref = new moFabRouteInLineFittingRef_c(route, comp, cp);
            ref->setHandle(point, edited->getSelfComponent());
            ref->setCompPointHandle(new sgPointHandle(point));
            joinRoute(route, ref);
        } else if (ref) {
            ref->setHandle(point, edited->getSelfComponent());
            ref->setCompPointHandle(new sgPointHandle(point));
            moFeature_c::fixBrokenExternalContext(route, {ref->getComponent()}, 1);
        }
        if (ref) ref->setSketchConstrainingPoint(cp);
        if (update) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }
    if (update) map->update();
}
