/*
 * Keeps the sketch indexes of the lines and arcs a rebuild has dealt with, and lists the route
 * geometry that is left over. The listings walk the sketch and leave out what the sets hold, so a
 * step has to register what it keeps before another asks for the unused rest. The sets store bare
 * indexes, not handles, and hold good only while an index still names the same entity.
 */
#include "routing/moPipeSketchMap.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

IMPLEMENT_DYNAMIC(moPipeSketchMap_c, CObject)

namespace {
int indexOf(const sgEntHandle* e, int type) {
    return e && e->isValid() && e->getType() == type ? e->getIndex() : -1;
}

bool isRouteSegment(const sgEntHandle& h) {
    return h.isValid() && !h.isExternal(1) && !h.isConstructionGeom();
}
}  // namespace

void moPipeSketchMap_c::registerPipe(const sgLineHandle* line) {
    if (int i = indexOf(line, sgEntHandle::typeLine); i >= 0) m_pipes.insert(i);
}
void moPipeSketchMap_c::removePipe(const sgLineHandle* line) {
    // Goes by the index without asking whether the handle is still valid, unlike registerPipe.
    if (line) m_pipes.erase(line->getIndex());
}
int moPipeSketchMap_c::isPipeRegistered(const sgEntHandle* line) const {
    return m_pipes.count(indexOf(line, sgEntHandle::typeLine)) ? 1 : 0;
}
void moPipeSketchMap_c::registerElbow(const sgArcHandle* arc) {
    if (int i = indexOf(arc, sgEntHandle::typeArc); i >= 0) m_elbows.insert(i);
}
int moPipeSketchMap_c::isElbowRegistered(const sgEntHandle* arc) const {
    return m_elbows.count(indexOf(arc, sgEntHandle::typeArc)) ? 1 : 0;
}
void moPipeSketchMap_c::addFormBendSegment(const sgEntHandle* arc) {
    // An arc entered here no longer shows up in getUnusedElbowArcs, just like one with an elbow.
    if (int i = indexOf(arc, sgEntHandle::typeArc); i >= 0) m_formBends.insert(i);
}
int moPipeSketchMap_c::isFormBendSegment(const sgEntHandle* seg) const {
    return m_formBends.count(indexOf(seg, sgEntHandle::typeArc)) ? 1 : 0;
}
void moPipeSketchMap_c::registerUnknownBendTreatment(const sgArcHandle* arc) {
    // This set is a mark only: getUnusedElbowArcs does not look at it and still lists the arc.
    if (int i = indexOf(arc, sgEntHandle::typeArc); i >= 0) m_unknown.insert(i);
}
int moPipeSketchMap_c::isUnknownBendTreatment(const sgEntHandle* arc) const {
    return m_unknown.count(indexOf(arc, sgEntHandle::typeArc)) ? 1 : 0;
}
// Frees one segment, not the whole tube, so a tube of three segments takes three calls. An arc
// also loses its formed bend mark.
void moPipeSketchMap_c::removeTube(const sgEntHandle* seg) {
    if (seg && seg->getType() == sgEntHandle::typeArc) m_formBends.erase(seg->getIndex());
    if (seg) m_tubeSegments.erase({seg->getType(), seg->getIndex()});
}

int moPipeSketchMap_c::isSlopedLine(const moFabricatedRoute_c* route, const sgEntHandle& h) {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    // The type is checked before a line handle is built from `h`, so arcs and splines answer 0.
    if (!slopes || h.getType() != sgEntHandle::typeLine) return 0;
    // The stubs a slope splits off stay level: they keep plain pipes.
    sgLineHandle line(h);
    return slopes->hasSlope(&line);
}

// Adds to `out` without clearing it and answers only the number added: with two handles in it
// beforehand and three lines found, the answer is 3 and the size 5.
int moPipeSketchMap_c::getUnusedPipeLines(moFabricatedRoute_c* route, std::vector<sgLineHandle>* out, int,
                                          double) const {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk || !out) return 0;
    int n = 0;
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h))
        if (isRouteSegment(h) && !m_pipes.count(h.getIndex()) && !isSlopedLine(route, h)) {
            out->push_back(h);
            ++n;
        }
    return n;
}

int moPipeSketchMap_c::getUnusedElbowArcs(moFabricatedRoute_c* route, std::vector<sgArcHandle>* out) const {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk || !out) return 0;
    int n = 0;
    for (sgArcHandle h = sk->arcBegin(); h != sk->arcEnd(); sk->nextHandle(h))
        if (isRouteSegment(h) && !m_elbows.count(h.getIndex()) && !m_formBends.count(h.getIndex())) {
            out->push_back(h);
            ++n;
        }
    return n;
}

// Lists registered and sloped segments too. Lines come first, then arcs, then splines, so sketch
// order holds within each kind.
int moPipeSketchMap_c::getAllSegments(moFabricatedRoute_c* route, int, std::vector<sgSegmentHandle>* out) const {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk || !out) return 0;
    size_t before = out->size();
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h))
        if (isRouteSegment(h)) out->push_back(h);
    for (sgArcHandle h = sk->arcBegin(); h != sk->arcEnd(); sk->nextHandle(h))
        if (isRouteSegment(h)) out->push_back(h);
    for (sgSplineHandle h = sk->splineBegin(); h != sk->splineEnd(); sk->nextHandle(h))
        if (isRouteSegment(h)) out->push_back(h);
    return static_cast<int>(out->size() - before);
}
