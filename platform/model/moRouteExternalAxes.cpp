/*
 * Carries the ties between a route sketch's external lines and component axes across a save,
 * turning pointers into names and names back into pointers. Names read with a route assembly wait
 * in a record kept for that model until moTieRouteExternalAxes finds both component and axis. It
 * then makes an axis in assembly coordinates and gives the sketch a reference to it, while the
 * record owns the axis. A save joins the tied lines of the sketch with the names still waiting.
 */
#include "model/moRouteExternalAxes.h"
#include "geom/mgXform.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "model/perOwner.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <memory>
#include <utility>

namespace {
struct externalAxes_s {
    std::vector<moRouteExternalAxis_s> waiting;
    // The axes the route sketch's lines point at, made when tied.
    std::vector<std::unique_ptr<moCompRefAxis_c>> tied;
};
using kept_t = perOwner_c<moModel_c, externalAxes_s>;
}  // namespace

std::vector<moRouteExternalAxisRef_s> moRouteExternalAxisRefs(sgSketch* sk) {
    std::vector<moRouteExternalAxisRef_s> out;
    if (!sk) return out;
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || !h.isExternal()) continue;
        // Both classes are checked before the casts below, since a wrapper may hold other kinds of
        // object.
        for (const sgRefWrapper_s& w : h.getRefWrappers())
            if (w.component && w.object && w.component->IsKindOf(RUNTIME_CLASS(moComponent_c)) &&
                w.object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)))
                out.push_back(
                    {h.getIndex(), static_cast<moComponent_c*>(w.component), static_cast<moCompRefAxis_c*>(w.object)});
    }
    return out;
}

std::vector<moRouteExternalAxis_s> moRouteExternalAxesOf(const moModel_c* routeAssembly) {
    std::vector<moRouteExternalAxis_s> out;
    moFabricatedRoute_c* route = routeOfModel(routeAssembly);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return out;
    // A line is saved with the first axis it was tied to.
    for (const moRouteExternalAxisRef_s& r : moRouteExternalAxisRefs(sk))
        if (out.empty() || out.back().line != r.line) out.push_back({r.line, r.component->name(), r.axis->getName()});
    if (const externalAxes_s* kept = kept_t::find(routeAssembly))
        for (const moRouteExternalAxis_s& a : kept->waiting)
            if (sgLineHandle(sk, a.line).isValid()) out.push_back(a);
    return out;
}

void moKeepRouteExternalAxes(const moModel_c* routeAssembly, std::vector<moRouteExternalAxis_s> axes) {
    // An empty list makes no record and leaves names that already wait as they are.
    if (axes.empty()) return;
    if (externalAxes_s* kept = kept_t::of(routeAssembly, [] { return new externalAxes_s; }))
        kept->waiting = std::move(axes);
}

std::vector<CString> moTieRouteExternalAxes(moModel_c* routeAssembly, const moModel_c* parent) {
    std::vector<CString> lost;
    externalAxes_s* kept = kept_t::find(routeAssembly);
    moFabricatedRoute_c* route = routeOfModel(routeAssembly);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!kept || !sk) return lost;
    std::vector<moRouteExternalAxis_s> still;
    for (const moRouteExternalAxis_s& a : kept->waiting) {
        // A component of the route itself (a clip), else of the assembly above.
        moComponent_c* comp = routeAssembly->findComponentByName(a.component);
        if (!comp && parent) comp = parent->findComponentByName(a.component);
        moModel_c* part = comp ? comp->getModel(0) : nullptr;
        moRefAxis_c* axis = nullptr;
        if (part)
            for (moRefAxis_c* r : part->getRefAxes())
                if (r && r->getName().CompareNoCase(a.axis.GetString()) == 0) axis = r;
        const sgLineHandle line(sk, a.line);
        if (!axis || !line.isValid()) {
            CString name = a.component;
            name += L" ";
            name += a.axis;
            // Without a parent the assemblies above are still to be asked, so the name is not
            // reported yet.
            if (parent) lost.push_back(name);
            still.push_back(a);
            continue;
        }
        // The axis ends are in part coordinates, and the component's total transform carries them
        // up.
        const mgXform_c x = comp->getTotalTransform();
        auto made = std::make_unique<moCompRefAxis_c>(axis->getName(), axis->getStart() * x, axis->getEnd() * x, comp);
        made->setRefGeom(axis);
        sk->addRefWrapper(line, comp, made.get());
        // Moving the owner leaves the axis at the same address, so the pointer the sketch was just
        // given stays good.
        kept->tied.push_back(std::move(made));
    }
    // Only names not found remain, so the call for the next assembly up does not tie a line twice.
    kept->waiting = std::move(still);
    return lost;
}

void moForgetRouteExternalAxes(const moModel_c* routeAssembly) {
    kept_t::forget(routeAssembly);
}
