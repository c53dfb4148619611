// The add passes of the connection points command: where each recorded
// connection point meets the route sketch, which in-line fitting record ties
// the component there and whether it drives, then the stub.
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moFeature.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/StdCableData.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelDocRouteCompTypeGetter.h"

#include <algorithm>
#include <memory>

namespace {
// A route point lies behind a connection point when the point lies ahead of
// it along the connection point's direction, exactly on that line.
bool liesBehind(const mgPoint_c& routePoint, const mgPoint_c& cpPosition, const mgVector_c& direction) {
    mgVector_c v = cpPosition - routePoint;
    return direction.dot(v) > 0 && direction.angleTo(v) <= 1e-11;
}

std::vector<moConnectionPoint_c*> validConnPoints(const moModel_c* model) {
    std::vector<moConnectionPoint_c*> out;
    for (moConnectionPoint_c* cp : model->getConnectionPoints())
        if (!cp->isSuppressed()) out.push_back(cp);
    return out;
}

void addUnique(std::vector<moFabRouteInLineFittingRef_c*>& list, moFabRouteInLineFittingRef_c* f) {
    if (f && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
}
}  // namespace

// ---- where a component sits relative to the route sketch ---------------------------

moComponent_c* rtuRouteCpointsCmd_c::occurrenceOf(const moChainComponent_c* chain) const {
    return chain && chain->getReference() ? chain->getReference() : m_reference;
}

// The route sketch is drawn in the space of the model being edited (the
// route assembly); without an edit target, in the route assembly's.
mgXform_c rtuRouteCpointsCmd_c::occurrenceTransform(const moChainComponent_c* chain) const {
    moComponent_c* occ = occurrenceOf(chain);
    if (!occ) return mgXform_c();
    moComponent_c* frame = nullptr;
    if (hasValidEditTarget()) frame = editTargetModel()->getOwnerComponent();
    else frame = uiRouteFab_c::findRouteComponent(m_route, nullptr);
    mgXform_c x = occ->getTotalTransform();
    return frame ? x * frame->getTotalTransform().inverse() : x;
}

int rtuRouteCpointsCmd_c::isPositionedInContext(const moChainComponent_c* chain) const {
    if (chain && chain->isPositionedInContext()) return 1;
    moComponent_c* occ = occurrenceOf(chain);
    moModel_c* target = hasValidEditTarget() ? editTargetModel() : nullptr;
    if (!occ || !target) return 0;
    // Inside the edited model when one of its owners is that model.
    const moModel_c* m = occ->parent();
    for (int guard = 0; m && guard < 64; ++guard) {
        if (m == target) return 0;
        moComponent_c* owner = m->getOwnerComponent();
        m = owner ? owner->parent() : nullptr;
    }
    return 1;
}

mgPoint_c rtuRouteCpointsCmd_c::placeInSketch(const mgPoint_c& position, const moChainComponent_c* chain) const {
    // The stand-in's 3D route sketches lie in their model's own space: the
    // sketch plane adds nothing.
    return occurrenceTransform(chain).transform(position);
}

int rtuRouteCpointsCmd_c::getExistingPointIndex(const mgPoint_c& position) const {
    sgSketch* sk = routeSketch();
    if (!sk) return 0;
    int index = -2;
    return sk->pointExists(position, &index, 1e-8, 0, -1) ? index : -2;
}

int rtuRouteCpointsCmd_c::newPermanentPoint(const mgPoint_c& position) {
    sgSketch* sk = routeSketch();
    sgPointHandle p;
    int index = sk ? sk->addNewPoint(position, 1, 0, &p) : -1;
    if (index >= 0) p.makeSelfPermanent();
    return index;
}

int rtuRouteCpointsCmd_c::needsNewFittingAtPoint(const mgPoint_c& position, int* driving) const {
    sgSketch* sk = routeSketch();
    if (!m_route || !sk) return 0;
    int index = -1;
    if (!sk->pointExists(position, &index, 1e-8, 0, -1)) {
        if (driving) *driving = m_createDriving;
        return 1;
    }
    moFabRouteInLineFittingRef_c* f = fittingAt(sgPointHandle(sk, index));
    if (!f) return 1;
    if (driving) *driving = f->isDriving();
    return 0;
}

void rtuRouteCpointsCmd_c::passPointLineToFitting(moFabRouteInLineFittingRef_c* fitting, const sgPointHandle& point,
                                                  int driving) {
    if (!fitting || driving) return;
    suDynamicArray<sgEntHandle> ents;
    point.getEntitiesUsingPoint(-1, 1, uiRouteFab_c::s_isGeometry, &ents);
    if (ents.count() != 1 || ents[0].getType() != sgEntHandle::typeLine) return;
    sgLineHandle line(ents[0]);
    if (m_route->getLineUseCount(&line) > 0) fitting->passSketchLine(line);
}

// ---- the stub's hand-over -----------------------------------------------------------

// A driving stub follows its fitting and takes no sketch constraints; any
// other gets its own and, when none applies, the fitting's.
void rtuRouteCpointsCmd_c::hookStub(moFabRouteInLineFittingRef_c* hook, const sgLineHandle& line,
                                    const sgPointHandle& start, moConnectionPoint_c* point, int driving, int attach) {
    if (driving) {
        if (hook) hook->setDrivingStub(line, m_finishing);
        return;
    }
    int added = constrainStubLine(line, start);
    if (!hook) return;
    if (!added) hook->constrainStubLine(line, point, 0);
    if (attach) hook->attachStubLine(line, point);
}

int rtuRouteCpointsCmd_c::propertyPass(const std::vector<moFabRouteInLineFittingRef_c*>& touched, int withList) {
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    if (withList) map->addInlineFittingsToList();
    uiAssemblyDoc_c* top = topDocument();
    for (moFabRouteInLineFittingRef_c* f : touched) {
        if (!f->needsPropertyPass()) continue;
        uiFabRoutePropertyHelper_c helper(m_route, top);
        // The page's loop closed the document: the fittings, the map and
        // the route went with it.
        if (!helper.setPropsForConnPoints(f, 0)) return 0;
    }
    if (withList) map->clearInlineFittingList();
    return 1;
}

// A new fitting record joins the route: its component's broken references
// into another assembly's context are made again, filed under the route
// assembly.
void rtuRouteCpointsCmd_c::joinRoute(moFabRouteInLineFittingRef_c* fitting) {
    m_route->addFitting(fitting);
    moComponent_c* routeComp = uiRouteFab_c::findRouteComponent(m_route, nullptr);
    moFeature_c::fixBrokenExternalContext(routeComp ? routeComp->getModel(0) : nullptr, {m_reference}, 1);
}

// ---- the route-point path -------------------------------------------------------------

int rtuRouteCpointsCmd_c::addAlongRoutePoints(int singleCp, std::vector<moFabRouteInLineFittingRef_c*>& touched) {
    sgSketch* sk = routeSketch();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    const std::vector<moRoutePoint_c*>& routePoints = m_reference->getModel(0)->getRoutePoints();
    moComponent_c* editSelf = editTargetModel() ? editTargetModel()->getSelfComponent() : nullptr;
    moFabRouteInLineFittingRef_c* hook = nullptr;
    int made = 0;
    uiAssemblyDoc_c* top = topDocument();
    std::unique_ptr<moChainComponent_c> editTarget(
        top && top->getEditTargetComponent() ? moChainComponent_c::chainOf(top->getEditTargetComponent()) : nullptr);

    for (auto& [cp, recorded] : m_toAdd) {
        if (cp->isSuppressed()) continue;
        // Every point starts from the same choices: what one point decided
        // says nothing about the next.
        int driving = 0;
        int byConnectionPoint = singleCp;
        // A point recorded without chain stands for the command's component.
        std::unique_ptr<moChainComponent_c> chain(recorded ? recorded->copy()
                                                           : moChainComponent_c::chainOf(m_reference));
        // A component inside the edited model is seen from that model.
        if (chain->isNested() && editTarget)
            if (std::unique_ptr<moChainComponent_c> below(
                    moChainComponent_c::removeTop(chain.get(), editTarget.get(), 0));
                below)
                chain = std::move(below);
        if (map->isConnectionPointAlreadyUtilised(cp, chain.get())) continue;
        const mgPoint_c P = cp->getPoint();
        const mgVector_c D = cp->getDirection();

        // The component's fittings: one whose route point lies behind this
        // connection point on a route sketch point is where the stub starts.
        moFabRouteInLineFittingRef_c* selected = nullptr;
        moRoutePoint_c* R = nullptr;
        bool endedOnDriven = false;
        std::vector<moFabRouteInLineFittingRef_c*> fittings;
        suObArray& con = m_route->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i)
            if (auto* o = con.GetAt(i); o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                                        static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == m_reference)
                fittings.push_back(static_cast<moFabRouteInLineFittingRef_c*>(o));
        for (moFabRouteInLineFittingRef_c* f : fittings) {
            std::unique_ptr<sgPointHandle> point(f->getSketchPoint());
            if (!point) {
                // A fitting that lost its sketch point is dropped.
                m_route->removeFitting(f);
                moFabRouteCompFactory_c::Release(f);
                continue;
            }
            moRoutePoint_c* r = f->getSketchConstrainingRoutePoint();
            if (r) {
                int index = -1;
                if (!liesBehind(r->getPoint(), P, D) ||
                    !sk->pointExists(placeInSketch(r->getPoint(), chain.get()), &index, 1e-8, 0, -1))
                    continue;
                selected = f;
                R = r;
            }
            if (!f->isDriving()) {
                endedOnDriven = true;
                break;
            }
        }

        moFabRouteInLineFittingRef_c* F = selected;
        moRoutePoint_c* stubRoutePoint = nullptr;
        mgPoint_c startPosition = P;
        if (F) {
            stubRoutePoint = R;
            byConnectionPoint = 0;
        } else if (endedOnDriven) {
            byConnectionPoint = 1;
            m_createDriving = 1;
        } else {
            auto it = std::find_if(routePoints.begin(), routePoints.end(),
                                   [&](const moRoutePoint_c* r) { return liesBehind(r->getPoint(), P, D); });
            if (it != routePoints.end()) {
                stubRoutePoint = *it;
                startPosition = (*it)->getPoint();
            } else {
                byConnectionPoint = 1;
                m_createDriving = 1;
            }
        }

        int startIndex = -1;
        if (F) {
            driving = F->isDriving();
            if (byConnectionPoint) {
                F->setSketchConstrainingPoint(cp);
                F->setSketchConstrainingRoutePoint(nullptr);
            } else {
                F->setSketchConstrainingRoutePoint(R);
            }
            std::unique_ptr<sgPointHandle> point(F->getSketchPoint());
            startIndex = point->getIndex();
        } else {
            startIndex = getExistingPointIndex(placeInSketch(startPosition, chain.get()));
            if (startIndex < 0) {
                startIndex = newPermanentPoint(placeInSketch(startPosition, chain.get()));
                driving = m_createDriving;
            }
            if (startIndex < 0) continue;
            sgPointHandle start(sk, startIndex);
            F = new moFabRouteInLineFittingRef_c(m_route, m_reference, cp);
            F->setUsesSpecificConnectionPoint(0);
            F->setHandle(start, editSelf);
            if (isPositionedInContext(chain.get())) {
                driving = 1;
                F->setInContext(1);
            }
            if (byConnectionPoint) {
                F->setSketchConstrainingPoint(cp);
                F->setSketchConstrainingRoutePoint(nullptr);
            } else {
                F->setSketchConstrainingRoutePoint(stubRoutePoint);
            }
            if (driving) {
                F->makeDriving();
                F->setPointAndConnectionPoint(start, cp);
            }
            joinRoute(F);
        }

        addUnique(touched, F);
        if (F->needsPropertyPass()) hook = F;
        sgPointHandle start(sk, startIndex);
        int line = addLineEndPointAndLine(startIndex, cp, chain.get(), stubRoutePoint);
        if (line < 0) continue;
        hookStub(hook, sgLineHandle(sk, line), start, cp, driving, 1);
        ++made;
    }
    return made;
}

// ---- the connection-point path -----------------------------------------------------

int rtuRouteCpointsCmd_c::addAtConnectionPoints(int cpCount, int attach, int passLine,
                                                std::vector<moFabRouteInLineFittingRef_c*>& touched) {
    if (cpCount > 1) m_createDriving = 1;
    if (!hasValidEditTarget() || m_toAdd.empty()) return 0;
    sgSketch* sk = routeSketch();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();
    moComponent_c* editSelf = editTargetModel()->getSelfComponent();
    int made = 0;

    for (auto& [cp, chain] : m_toAdd) {
        if (cp->isSuppressed() || !chain || !chain->isNested()) continue;
        if (isPositionedInContext(chain)) m_createDriving = 1;
        const mgPoint_c position = placeInSketch(cp->getPoint(), chain);
        // Every point starts undecided; a point already in the sketch
        // without a fitting makes a driven stub.
        int driving = 0;
        const int makeFitting = needsNewFittingAtPoint(position, &driving);
        int startIndex = getExistingPointIndex(position);
        if (startIndex < 0) startIndex = newPermanentPoint(position);
        if (startIndex < 0) continue;
        sgPointHandle start(sk, startIndex);

        moFabRouteInLineFittingRef_c* made_ = nullptr;
        if (makeFitting) {
            made_ = new moFabRouteInLineFittingRef_c(m_route, m_reference, cp);
            made_->setHandle(start, editSelf);
            made_->setInContext(isPositionedInContext(chain));
            made_->setSketchConstrainingRoutePoint(nullptr);
            made_->setSketchConstrainingPoint(cp);
            if (driving) {
                made_->makeDriving();
                made_->setPointAndConnectionPoint(start, cp);
            }
            joinRoute(made_);
            if (!passLine) addUnique(touched, made_);
        }
        if (map->isConnectionPointAlreadyUtilised(cp, chain)) continue;

        int line = addLineEndPointAndLine(startIndex, cp, chain, nullptr);
        if (line < 0) continue;
        sgLineHandle stub(sk, line);
        hookStub(made_, stub, start, cp, driving, attach);
        // A stub from the point of a fitting the component already has is
        // that fitting's: else the route does not know the connection point
        // is joined, and the next add draws it a second stub on the first.
        if (!made_ && !driving)
            if (moFabRouteInLineFittingRef_c* at = fittingAt(start); at && at->getComponent() == m_reference)
                at->attachStubLine(stub, cp);
        if (passLine)
            if (moFabRouteInLineFittingRef_c* at = fittingAt(start)) {
                passPointLineToFitting(at, start, driving);
                addUnique(touched, at);
                if (at->wantsDrivenStubs() && !driving) at->setDrivenStub(stub);
            }
        ++made;
    }
    return made;
}

// ---- the passes -------------------------------------------------------------------------

int rtuRouteCpointsCmd_c::addCpointsToRouteAlongDirection() {
    if (m_toAdd.empty()) return 1;
    if (!m_route || !routeSketch()) return 0;
    moModel_c* model = m_reference ? m_reference->getModel(0) : nullptr;
    if (!model || !m_route->getPropertySketchMap()) return 0;

    const std::vector<moConnectionPoint_c*> cps = validConnPoints(model);
    // An elbow with both ends of one size is laid from its ends, even when
    // it has route points.
    const bool equalElbow = uiModelDocRouteCompTypeGetter_c::isAnElbowModel(model) && cps.size() == 2 && cps[0] &&
                            cps[1] && cps[0]->getDiameter() == cps[1]->getDiameter();
    // Stubs of a standard cable being added drive, and so do those of a
    // component its mates hold.
    if (uiAssemblyDoc_c* top = topDocument(); top && top->getAddingStandardCable()) m_createDriving = 1;
    if (m_reference->getMates(nullptr, 0) > 0) m_createDriving = 1;

    std::vector<moFabRouteInLineFittingRef_c*> touched;
    int made = 0;
    if (hasValidEditTarget() && !model->getRoutePoints().empty() && !equalElbow)
        made = addAlongRoutePoints(cps.size() == 1 ? 1 : 0, touched);
    else made = addAtConnectionPoints(static_cast<int>(cps.size()), 1, 1, touched);
    if (!propertyPass(touched, 1)) return 0;
    return made > 0 ? 1 : 0;
}

int rtuRouteCpointsCmd_c::addCpointsToRoute() {
    if (m_toAdd.empty()) return 1;
    if (!m_route || !routeSketch()) return 0;
    moModel_c* model = m_reference ? m_reference->getModel(0) : nullptr;
    if (!model || !m_route->getPropertySketchMap()) return 0;
    sgSketch* sk = routeSketch();
    moPropertySketchMap_c* map = m_route->getPropertySketchMap();

    const std::vector<moConnectionPoint_c*> cps = validConnPoints(model);
    const std::vector<moRoutePoint_c*>& rps = model->getRoutePoints();
    std::vector<moFabRouteInLineFittingRef_c*> touched;
    int made = 0;

    // Stubs of a component its mates hold drive.
    if (m_reference->getMates(nullptr, 0) > 0) m_createDriving = 1;

    if (hasValidEditTarget() && rps.size() == 1) {
        // One fitting and one start point for the whole component.
        moConnectionPoint_c* single = cps.size() == 1 ? cps.front() : nullptr;
        moRoutePoint_c* rp = rps.front();
        moFabRouteInLineFittingRef_c* F = nullptr;
        // The fitting of this very component: another instance of the same
        // part has its own.
        if (CObject* o = m_route->getFittingOfReference(m_reference);
            o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
            F = static_cast<moFabRouteInLineFittingRef_c*>(o);
        std::unique_ptr<moChainComponent_c> chain(m_toAdd.front().second ? m_toAdd.front().second->copy()
                                                                         : moChainComponent_c::chainOf(m_reference));
        const mgPoint_c startPosition = single ? single->getPoint() : rp->getPoint();
        int driving = 0;
        int startIndex = -1;
        if (F) {
            driving = F->isDriving();
            std::unique_ptr<sgPointHandle> point(F->getSketchPoint());
            if (point) startIndex = point->getIndex();
        }
        if (startIndex < 0) {
            startIndex = getExistingPointIndex(placeInSketch(startPosition, chain.get()));
            if (startIndex < 0) {
                startIndex = newPermanentPoint(placeInSketch(startPosition, chain.get()));
                if (!F) driving = m_createDriving;
            }
        }
        if (startIndex < 0) return 0;
        sgPointHandle start(sk, startIndex);
        if (!F) {
            F = new moFabRouteInLineFittingRef_c(m_route, m_reference, nullptr);
            F->setHandle(start, editTargetModel()->getSelfComponent());
            if (isPositionedInContext(chain.get())) {
                driving = 1;
                F->setInContext(1);
            }
            if (driving) {
                F->makeDriving();
                F->setPointAndConnectionPoint(start, single);
            }
            joinRoute(F);
        }
        if (single) F->setSketchConstrainingPoint(single);
        else F->setSketchConstrainingRoutePoint(rp);
        touched.push_back(F);

        for (auto& [cp, recorded] : m_toAdd) {
            if (cp->isSuppressed() || map->isConnectionPointAlreadyUtilised(cp, recorded)) continue;
            int line = addLineEndPointAndLine(startIndex, cp, chain.get(), rp);
            if (line < 0) continue;
            hookStub(F, sgLineHandle(sk, line), start, cp, driving, 0);
            ++made;
        }
    } else {
        made = addAtConnectionPoints(static_cast<int>(model->getConnectionPoints().size()), 0, 0, touched);
    }
    if (!propertyPass(touched, 0)) return 0;
    return made > 0 ? 1 : 0;
}
