// An elbow dropped at the end of the route being edited.
#include "app/CAmApp.h"
#include "app/hostDrop.h"
#include "app/hostRouteHooks.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <memory>

namespace {
// A unit vector of v square to the unit vector a; zero when v runs along a.
mgVector_c squareTo(const mgVector_c& v, const mgVector_c& a) {
    mgVector_c w = v - a * v.dot(a);
    return w.length() < 1e-9 ? mgVector_c() : w.normalised();
}
}  // namespace

int hostDrop_c::dropElbow(uiAssemblyDoc_c* top, const CString& name, const CString& file, const mgPoint_c& at,
                          const mgVector_c& toward, std::string* why) {
    if (nameTaken(top, name, why)) return 0;
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!routeDoc || !sk) {
        *why = "no route is being edited";
        return 0;
    }
    docData_s data;
    std::string readWhy;
    if (!loadDocumentFile(file.str(), &data, &readWhy)) {
        *why = "part not read: " + readWhy;
        return 0;
    }
    std::unique_ptr<moModel_c> part(data.model);
    if (part->kind() != moModel_c::kindPart || part->getConnectionPoints().size() < 2) {
        *why = "only a part with two connection points can be dropped as an elbow";
        return 0;
    }
    int index = -1;
    if (!sk->pointExists(at, &index)) {
        *why = "no route sketch point there";
        return 0;
    }
    // The route at its end: along the line that ends there, into the line.
    const sgPointHandle end(sk, index);
    mgVector_c back;
    for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd() && back.isZero(); sk->nextHandle(l)) {
        if (l.isConstructionGeom()) continue;
        if (l.getStartPointHandle().isSame(end)) back = (l.getEndPoint() - l.getStartPoint()).normalised();
        else if (l.getEndPointHandle().isSame(end)) back = (l.getStartPoint() - l.getEndPoint()).normalised();
    }
    const moConnectionPoint_c* c1 = part->getConnectionPoints()[0];
    const moConnectionPoint_c* c2 = part->getConnectionPoints()[1];
    const mgVector_c a1 = mgVector_c(c1->getDirection()).normalised();
    mgVector_c b1 = squareTo(c2->getDirection(), a1);
    if (b1.isZero()) b1 = squareTo(c2->getPoint() - c1->getPoint(), a1);
    const mgVector_c b2 = back.isZero() ? mgVector_c() : squareTo(toward, back);
    if (back.isZero() || b1.isZero() || b2.isZero()) {
        *why = "the elbow cannot be turned that way at that point";
        return 0;
    }
    // The rotation that carries the part's frame (a1, b1, a1 x b1) onto the
    // route's (back, b2, back x b2); rows act on row vectors.
    const mgVector_c c1v = a1.cross(b1), c2v = back.cross(b2);
    mgVector_c rows[3];
    for (int i = 0; i < 3; ++i) {
        const double ai = i == 0 ? a1.x() : i == 1 ? a1.y() : a1.z();
        const double bi = i == 0 ? b1.x() : i == 1 ? b1.y() : b1.z();
        const double ci = i == 0 ? c1v.x() : i == 1 ? c1v.y() : c1v.z();
        rows[i] = back * ai + b2 * bi + c2v * ci;
    }
    mgXform_c x(rows[0], rows[1], rows[2], mgVector_c());
    x = mgXform_c(rows[0], rows[1], rows[2], at - x.transform(c1->getPoint()));

    auto* comp = new moComponent_c(name, file);
    comp->setModel(part.release());
    comp->setTransform(x);
    edited->addComponent(comp);
    CAmApp* app = am_GetApp();
    const bool listed = app->isOpen(top);
    const int answer = hostRouteHooks_c::addCompCPointsToRoute(routeDoc, comp, 0);
    hostLogLine("elbow dropped answered " + std::to_string(answer));
    // A page the route waited on closed the document, the elbow with it.
    if (listed && !app->isOpen(top)) {
        *why = "the document closed while the route took the elbow";
        return 0;
    }
    if (!answer) {
        edited->removeComponent(comp);
        delete comp;
        *why = "the route refused the elbow";
        return 0;
    }
    return 1;
}
