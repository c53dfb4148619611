// A removed pipe's line keeps the removed length, held by a driving
// dimension; and parts that the bill of materials leaves out.
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "model/moDisplayDim.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kMsgNotALine = 17234;
constexpr int kMsgPipeNotValid = 14028;
constexpr int kMsgNoDimension = 13993;
constexpr int kMsgNotSolved = 13994;
constexpr double kZeroLength = 1e-7;

// The distance dimension between the two points, or -1.
int distanceDimBetween(sgSketch* sk, const sgPointHandle& a, const sgPointHandle& b) {
    std::vector<int> dims;
    sk->getDisplayDims(a, &dims);
    for (int d : dims) {
        const sgDimension_s* dim = sk->getDisplayDim(d);
        if (!dim || dim->deleted || dim->kind != sgDimension_s::distance || dim->entCount != 2) continue;
        if ((dim->ents[0] == a && dim->ents[1] == b) || (dim->ents[0] == b && dim->ents[1] == a)) return d;
    }
    return -1;
}

// A new distance dimension between the two points, made as the user's
// dimensions are (named as its parameter, owned by the route's profile
// feature); the route sketch is put in edit for it when nothing is. -1
// when none could be made.
int makeDistanceDim(uiAssemblyDoc_c* top, moFabricatedRoute_c* route, sgSketch* sk, const sgPointHandle& a,
                    const sgPointHandle& b, const mgPoint_c& textPoint) {
    uoSketch* inEdit = modelDocSketch_c::moSketchInProgr(top);
    if (inEdit && inEdit->getSketch() != sk) return -1;
    const bool own = !inEdit;
    if (own) top->setSketchInProgress(new uoSketch(top, uiRouteFab_c::findRouteComponent(route, nullptr), sk));
    uoEntHandle first(a), second(b);
    uiSketchDimensionCreator_c maker(top, textPoint, &first, &second, nullptr);
    moDisplayDim_c* dim = maker.createDimension(1);
    const int index = dim && dim->getSketch() == sk ? dim->getIndex() : -1;
    if (own) top->setSketchInProgress(nullptr);
    return index;
}

// The work of freezing; *frozen becomes 1 only when the line was changed
// and its step pushed.
int freeze(uiRouteFab_c* doc, const sgEntHandle* ent, int flag, int* frozen) {
    *frozen = 0;
    if (!ent || !ent->isValid() || ent->getType() != sgEntHandle::typeLine) return kMsgNotALine;
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    // The route's own plant takes the step, whichever plant is in front.
    uiAssemblyDoc_c* top = ownTopDocument(doc);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!map || !top || !sk) return 0;
    map->update();
    sgLineHandle line(*ent);
    if (!doc->isPipeOnLineValid(&line)) return kMsgPipeNotValid;

    sgPointHandle S = line.getStartPointHandle(), E = line.getEndPointHandle();
    double length = moFabRoutePipeRef_c::getRemovedLength(route, &line, flag);
    // A line between two fittings that sit on their points keeps at least
    // the route's default length.
    const auto placedAt = [&](const sgPointHandle& p) {
        const moFabRouteInLineFittingRef_c* f = map->getInlineFitting(p.getIndex());
        return f && f->isPlaced();
    };
    // A length taken from the pipe (recorded when it went, or its cut) is
    // the run between what the fittings and bends at the line's ends take
    // off it. The line keeps their share too: its end stays at the bend's
    // tangent point or the fitting's port, so nothing moves off it.
    const moFabRoutePipeRef_c* pipe = route->getPipe(&line);
    const bool ofThePipe = route->getRemovedPipeLength(line.getIndex()) != 0.0 || (flag == 0 && pipe);
    if (ofThePipe && length > kZeroLength) {
        const moFabRoutePipeRef_c probe(route, nullptr, &line);
        const moFabRoutePipeRef_c& run = pipe ? *pipe : probe;
        length += std::max(0.0, moFabRoutePipeRef_c::getRequiredLength(&line, nullptr, nullptr) - run.getRunLength());
    }
    const bool betweenFittings = placedAt(S) && placedAt(E);
    // A line that has no pipe, none on it and none recorded as removed, has
    // nothing to remove: the segment's extra length or the route's default
    // would only pull the line the user drew to a length no pipe had. Only
    // a line between two fittings, which leave it no pipe of its own, keeps
    // the route's default.
    if (flag == 0 && !pipe && route->getRemovedPipeLength(line.getIndex()) == 0.0 && !betweenFittings)
        return kMsgPipeNotValid;
    if (length == 0.0 && betweenFittings) length = route->getDefaultLengthValue();
    if (flag == 0) {
        // The segment's extra length goes on (a line without a property of
        // its own has the route's); a line left without length gets the
        // route's default.
        const moBaseRouteProperty_c* p = map->getProperty(&line);
        if (!p) p = map->getDefaultProperty();
        if (p && p->extraLength() > kZeroLength) length += p->extraLength();
        else if (!(length > kZeroLength)) length += route->getDefaultLengthValue();
    }
    // A line with no pipe and no length to keep would collapse onto its
    // start, and the next rebuild would lose the parts at its ends.
    if (!(length > kZeroLength)) return kMsgPipeNotValid;

    auto* undo = new skUndoObject(top, sk, L"Remove Pipe", 0, nullptr, 1);
    const mgPoint_c start = S.getPoint();
    const mgVector_c unit = (E.getPoint() - start).normalised();
    E.set(start + unit * length);
    int dim = distanceDimBetween(sk, S, E);
    if (dim < 0) {
        sk->update();
        dim = makeDistanceDim(top, route, sk, S, E, start + unit * (length / 2.0));
    }
    if (dim < 0) {
        undo->undo();
        delete undo;
        return kMsgNoDimension;
    }
    sk->setDimValue(dim, length);
    sk->setDimDriving(dim, 1);
    int status = 0;
    sk->update(nullptr, &status);
    if (status > 2) {
        undo->undo();
        delete undo;
        return kMsgNotSolved;
    }
    // The length is a parameter of the route's profile feature, as a
    // user's dimension is: a dimension the line already had is named too.
    if (const sgDimension_s* d = sk->getDisplayDim(dim); d && d->name.empty())
        sk->setDimName(dim, CString(L"D" + std::to_wstring(dim + 1)));
    top->getUndoStack()->push(undo);
    // The profile feature takes in the held length.
    if (route->getProfileFeature()) route->regenerate();
    *frozen = 1;
    return 0;
}
}  // namespace

int uiRouteFab_c::freezeRemovedPipeLength(const sgEntHandle* line, int flag) {
    int frozen = 0;
    return freeze(this, line, flag, &frozen);
}

void uiRouteFab_c::updateRemovedPipeLength(sgLineHandle* line, int flag) {
    freezeRemovedPipeLength(line, flag);
}

int uiRouteFab_c::doRemovePipe(const sgEntHandle* ent, int flag) {
    int frozen = 0;
    const int code = freeze(this, ent, flag, &frozen);
    if (code != 0) {
        ui_MessageBoxId(code, MB_ICONEXCLAMATION);
    } else if (frozen) {
        // Only a line really held at its length gives up its split point.
        sgLineHandle line(*ent);
        removeSplitPoint(&line);
    }
    if (uiAssemblyDoc_c* top = ownTopDocument(this)) QmlGrModelRefresh(top);
    // The route's profile feature is rebuilt after the merge: its sketch
    // solved and the feature regenerated.
    if (moFabricatedRoute_c* route = getMoFabricatedRoute(); route && route->getProfileFeature()) {
        if (sgSketch* sk = route->getRouteSketch()) sk->update();
        route->regenerate();
    }
    return code;
}

void uiRouteFab_c::ignoreStdCableFittingsInBOM(moFabricatedRoute_c* route) {
    // Only a route made from a standard cable leaves its fittings out.
    if (!route || route->getStandardCableData().IsEmpty()) return;
    std::vector<moFabRouteFittingRef_c*> fittings;
    route->getAllFittings(&fittings);
    for (moFabRouteFittingRef_c* f : fittings)
        if (f->getComponent()) autoIgnoreCompInBOM(f->getComponent(), 1);
}
