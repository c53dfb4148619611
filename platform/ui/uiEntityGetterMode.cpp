#include "ui/uiEntityGetterMode.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moEdge.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "model/moModelBody.h"
#include "model/moProfileFeature.h"
#include "model/moRefAxis.h"
#include "model/moRefPlane.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelExtSketchSegment.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketch.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

IMPLEMENT_DYNAMIC(uiEntityGetterMode_c, uiMode_c)

namespace {
constexpr int kCurveSamples = 64;

struct screenPoint_s {
    double x, y;
};

screenPoint_s onScreen(const uiBaseView_c* view, const mgPoint_c& p) {
    screenPoint_s s{};
    view->modelToScreen(p, &s.x, &s.y);
    return s;
}

double distance(const screenPoint_s& a, const screenPoint_s& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToSegment(const screenPoint_s& p, const screenPoint_s& a, const screenPoint_s& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// Screen distance from the click to a segment of a sketch drawn through
// the placement.
double segmentDistance(const uiBaseView_c* view, const screenPoint_s& click, const sgSegmentHandle& s,
                       const mgXform_c& place) {
    auto at = [&](const mgPoint_c& p) { return onScreen(view, place.transform(p)); };
    if (s.getType() == sgEntHandle::typeLine)
        return distanceToSegment(click, at(s.getStartPoint()), at(s.getEndPoint()));
    double d = 1e300;
    screenPoint_s prev = at(s.evaluate(0.0));
    for (int i = 1; i <= kCurveSamples; ++i) {
        screenPoint_s next = at(s.evaluate(static_cast<double>(i) / kCurveSamples));
        d = std::min(d, distanceToSegment(click, prev, next));
        prev = next;
    }
    return d;
}

// A reference plane is shown as a disc of this radius round its origin;
// the three standard planes every model starts with are hidden.
constexpr double kShownPlaneRadius = 0.1;
constexpr int kStandardPlanes = 3;

bool wants(const std::vector<int>& types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Components of a model and of its sub-assemblies, depth first.
void eachComponent(const moModel_c* model, const std::function<void(moComponent_c*)>& visit, int depth = 0) {
    if (!model || depth > 32) return;
    for (moComponent_c* c : model->getComponents()) {
        visit(c);
        eachComponent(c->getModel(0), visit, depth + 1);
    }
}

// A sketch the document shows: the object a pick of the whole sketch
// names (a part's sketch feature, else the sketch itself: a 3D sketch or a
// route's sketch is its own feature), where it is drawn, and the component
// it lies in (null for the top model's own).
struct shownSketch_s {
    sgSketch* sketch;
    CObject* feature;
    mgXform_c place;
    moComponent_c* comp;
};

// The sketches of the model and of the parts and sub-assemblies of its
// components, each once.
void eachSketch(moModel_c* top, const std::function<void(const shownSketch_s&)>& visit) {
    std::unordered_set<const sgSketch*> seen;
    auto ofModel = [&](const moModel_c* m, moComponent_c* c) {
        if (!m) return;
        const mgXform_c place = c ? c->getTotalTransform() : mgXform_c::identity();
        auto once = [&](sgSketch* s, CObject* feature, const mgXform_c& at) {
            if (s && seen.insert(s).second) visit({s, feature, at, c});
        };
        for (moProfileFeature_c* f : m->getProfileFeatures())
            if (f) once(f->getSketch(), f, f->getXform() * place);
        // A route's sketch and its further 3D sketches are their own features.
        if (moFabricatedRoute_c* route = routeOfModel(m))
            for (sgSketch* s : route->get3DProfileFeatures()) once(s, s, place);
    };
    ofModel(top, nullptr);
    eachComponent(top, [&](moComponent_c* c) { ofModel(c->getModel(0), c); });
}

// Construction geometry a pick refuses: a construction line, or a point that
// only construction lines use.
bool isConstructionPick(const sgEntHandle& e, const sgLineHandle* lent) {
    auto isLent = [&](const sgEntHandle& l) { return lent && *lent == l; };
    if (e.getType() == sgEntHandle::typeLine) return e.isConstructionGeom() && !isLent(e);
    if (e.getType() != sgEntHandle::typePoint) return false;
    suDynamicArray<sgEntHandle> users;
    if (!sgPointHandle(e).getEntitiesUsingPoint(-1, 8, nullptr, &users)) return false;
    for (int i = 0; i < users.count(); ++i) {
        const sgEntHandle& u = users[i];
        if (u.getType() != sgEntHandle::typeLine || !u.isConstructionGeom() || isLent(u)) return false;
    }
    return true;
}
}  // namespace

uoSelectedObj_c* uiEntityGetterMode_c::getEntityAt(uiBaseView_c* view, int x, int y, const std::vector<int>& types) {
    uiModelDoc_c* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return nullptr;
    const screenPoint_s click{static_cast<double>(x), static_cast<double>(y)};
    double best = kPickTolerance;
    std::function<uoSelectedObj_c*()> make;
    auto offer = [&](double d, std::function<uoSelectedObj_c*()> m) {
        if (d > best || (make && d == best)) return;
        best = d;
        make = std::move(m);
    };

    if (wants(types, uoSelType_connectionPoint))
        eachComponent(doc->getModel(), [&](moComponent_c* c) {
            moModel_c* m = c->getModel(0);
            if (!m) return;
            const mgXform_c place = c->getTotalTransform();
            for (moConnectionPoint_c* cp : m->getConnectionPoints())
                offer(distance(click, onScreen(view, place.transform(cp->getPoint()))), [=] {
                    auto* item = new uoSelectedObj_c(uoSelType_connectionPoint, cp, view);
                    item->setComponents(c);
                    return item;
                });
        });

    // A reference axis of a component's part, where the component shows it.
    if (wants(types, uoSelType_datumAxis))
        eachComponent(doc->getModel(), [&](moComponent_c* c) {
            moModel_c* m = c->getModel(0);
            if (!m) return;
            const mgXform_c place = c->getTotalTransform();
            for (moRefAxis_c* axis : m->getRefAxes()) {
                const double d = distanceToSegment(click, onScreen(view, place.transform(axis->getStart())),
                                                   onScreen(view, place.transform(axis->getEnd())));
                const CString name = axis->getName();
                offer(d, [=]() -> uoSelectedObj_c* {
                    moCompRefAxis_c* shown = c->getCompRefAxis(name);
                    if (!shown) return nullptr;
                    auto* item = new uoSelectedObj_c(uoSelType_datumAxis, shown, view);
                    item->setComponents(c);
                    return item;
                });
            }
        });

    uoSketch* editing = doc->getSketchInProgress();
    sgSketch* sk = editing ? editing->getSketch() : nullptr;
    if (sk) {
        // The sketch is drawn in the space of the component it is edited in.
        const mgXform_c place =
            editing->getEditComponent() ? editing->getEditComponent()->getTotalTransform() : mgXform_c::identity();
        auto at = [&](const mgPoint_c& p) { return onScreen(view, place.transform(p)); };
        if (wants(types, uoSelType_sketchPoint))
            for (sgPointHandle p = sk->pointBegin(); p != sk->pointEnd(); sk->nextHandle(p))
                offer(distance(click, at(p.getPoint())), [=] { return new uoSelSketchPoint_c(p, view); });
        if (wants(types, uoSelType_sketchSegment)) {
            auto segment = [&](const sgSegmentHandle& s) {
                const sgEntHandle h = s;
                offer(segmentDistance(view, click, s, place), [=] { return new uoSelSketchSegment_c(h, view); });
            };
            for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd(); sk->nextHandle(l)) segment(l);
            for (sgArcHandle a = sk->arcBegin(); a != sk->arcEnd(); sk->nextHandle(a)) segment(a);
            for (sgSplineHandle s = sk->splineBegin(); s != sk->splineEnd(); sk->nextHandle(s)) segment(s);
        }
    }

    // A straight edge of a component's body.
    if (wants(types, uoSelType_edge))
        eachComponent(doc->getModel(), [&](moComponent_c* c) {
            moModel_c* m = c->getModel(0);
            if (!m) return;
            const mgXform_c place = c->getTotalTransform();
            const moModelBody_c* body = moModelBody_c::existingOf(m);
            if (!body) return;
            for (const std::shared_ptr<moEdge_c>& edge : body->getEdges())
                offer(distanceToSegment(click, onScreen(view, place.transform(edge->getStart())),
                                        onScreen(view, place.transform(edge->getEnd()))),
                      [=] {
                          auto* item = new uoSelectedObj_c(uoSelType_edge, edge.get(), view);
                          item->setComponents(c);
                          return item;
                      });
        });

    // Segments of the sketches other than the one being edited, each picked
    // from outside its sketch, and whole sketches (the one being edited
    // too) by any of their segments. At equal distance the segment goes
    // before its sketch.
    const bool externalSegments = wants(types, uoSelType_extSketchSegment),
               wholeSketches = wants(types, uoSelType_sketch);
    if (externalSegments || wholeSketches) {
        bool editedShown = false;
        auto visit = [&](const shownSketch_s& shown) {
            const bool isEdited = shown.sketch == sk;
            editedShown = editedShown || isEdited;
            sgSketch* const s = shown.sketch;
            auto segment = [&](const sgSegmentHandle& seg) {
                const double d = segmentDistance(view, click, seg, shown.place);
                const sgEntHandle h = seg;
                moComponent_c* const c = shown.comp;
                // Construction geometry is shown only in its sketch's edit.
                if (externalSegments && !isEdited && !h.isConstructionGeom())
                    offer(d, [=]() -> uoSelectedObj_c* {
                        uoSelectedObj_c* item = uoSelExtSketchSegment_c::create(h, view);
                        if (item) item->setComponents(c);
                        return item;
                    });
                if (wholeSketches && (isEdited || !h.isConstructionGeom()))
                    offer(d, [=, feature = shown.feature] {
                        auto* item = new uoSelectedObj_c(uoSelType_sketch, feature, view);
                        item->setComponents(c);
                        return item;
                    });
            };
            for (sgLineHandle l = s->lineBegin(); l != s->lineEnd(); s->nextHandle(l)) segment(l);
            for (sgArcHandle a = s->arcBegin(); a != s->arcEnd(); s->nextHandle(a)) segment(a);
            for (sgSplineHandle sp = s->splineBegin(); sp != s->splineEnd(); s->nextHandle(sp)) segment(sp);
        };
        eachSketch(doc->getModel(), visit);
        // A sketch edited on its own, outside the document's tree.
        if (sk && !editedShown)
            visit(
                {sk, sk,
                 editing->getEditComponent() ? editing->getEditComponent()->getTotalTransform() : mgXform_c::identity(),
                 editing->getEditComponent()});
    }
    if (make) return make();

    // Faces and planes cover the screen where they lie: they are picked
    // only where no point or curve is near the click, the one nearest the
    // eye along the ray under the click.
    if (!wants(types, uoSelType_face) && !wants(types, uoSelType_datumPlane)) return nullptr;
    mgPoint_c rayPoint;
    mgVector_c rayDir;
    double depth = 0.0;
    if (!view->mapScreenPtToModelData(CPoint(x, y), rayPoint, rayDir, depth) || rayDir.isZero()) return nullptr;
    // From well in front of the model, so that what lies before the view's
    // plane is met too.
    const mgPoint_c eye = rayPoint - rayDir.normalised() * 1e3;
    double nearest = 1e300;
    auto hitAt = [&](const mgPoint_c& hit, std::function<uoSelectedObj_c*()> m) {
        const double along = (hit - eye).length();
        if (along >= nearest) return;
        nearest = along;
        make = std::move(m);
    };
    auto visit = [&](moModel_c* m, moComponent_c* c) {
        if (!m) return;
        const mgXform_c place = c ? c->getTotalTransform() : mgXform_c::identity();
        const mgXform_c back = place.inverse();
        const mgPoint_c from = back.transform(eye);
        const mgVector_c along = back.transform(rayDir);
        mgPoint_c hit;
        const moModelBody_c* body = moModelBody_c::existingOf(m);
        if (wants(types, uoSelType_face) && body)
            for (const std::shared_ptr<moFace_c>& face : body->getFaces())
                if (face->getPointOnFace(from, along, &hit))
                    hitAt(place.transform(hit), [=] {
                        auto* item = new uoSelFace_c(face, view);
                        item->setComponents(c);
                        return item;
                    });
        if (wants(types, uoSelType_datumPlane))
            for (int i = kStandardPlanes; moRefPlane_c* plane = m->getRefPlaneByIndex(i); ++i) {
                moFace_c shown;
                const mgPlane_c pl = plane->getPlane();
                shown.setDisc(pl.origin(), pl.normal(), kShownPlaneRadius);
                if (shown.getPointOnFace(from, along, &hit))
                    hitAt(place.transform(hit), [=] {
                        auto* item = new uoSelectedObj_c(uoSelType_datumPlane, plane, view);
                        item->setComponents(c);
                        return item;
                    });
            }
    };
    visit(doc->getModel(), nullptr);
    eachComponent(doc->getModel(), [&](moComponent_c* c) { visit(c->getModel(0), c); });
    return make ? make() : nullptr;
}

int uiEntityGetterMode_c::finishPick(uiBaseView_c* view, uoSelectedObj_c* item) {
    std::unique_ptr<uoSelectedObj_c> held(item);
    uiModelDoc_c* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !item) return 0;
    if (const sgEntHandle* e = item->getSketchEntity();
        e && e->getSketch() && isConstructionPick(*e, e->getSketch()->getLentLine())) {
        hostLogLine("pick refused " + std::to_string(item->getSelType()));
        return 0;
    }
    return doc->getSelectionMan()->submit(held.release(), 1, 1);
}

int uiEntityGetterMode_c::onLButtonDown(uiBaseView_c* view, int x, int y) {
    const std::vector<int> types =
        m_types.empty() ? std::vector<int>{uoSelType_sketchSegment, uoSelType_sketchPoint} : m_types;
    uoSelectedObj_c* item = getEntityAt(view, x, y, types);
    return item ? finishPick(view, item) : 0;
}
