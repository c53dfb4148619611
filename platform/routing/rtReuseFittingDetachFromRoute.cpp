/*
 * Cuts a route line in two at its middle and returns the piece towards a given end point as a new
 * line. Both public entries run the same cut and differ only in the word they log, so the point
 * passed in alone decides which half becomes the new line.
 */
#include "routing/rtReuseFittingDetachFromRoute.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <string>

namespace {
sgEntHandle cutInTwo(const sgEntHandle& line, moFabricatedRoute_c* route, const sgPointHandle& point, const char* how) {
    const sgSegmentHandle seg(line);
    sgSketch* sk = seg.getSketch();
    if (!route || !sk || sk != route->getRouteSketch() || line.getType() != sgEntHandle::typeLine || !seg.isValid())
        return sgEntHandle();
    const sgPointHandle s = seg.getStartPointHandle(), e = seg.getEndPointHandle();
    if (!s.isSame(point) && !e.isSame(point)) return sgEntHandle();
    if (seg.getLength() <= 1e-8) return sgEntHandle();
    // The new line is the piece towards point; the line keeps its other end.
    const mgPoint_c middle = seg.evaluate(0.5);
    // For a line from A to B, point B leaves the line as A to middle and adds middle to B; point A
    // leaves middle to B and adds A to middle.
    const int added = e.isSame(point) ? sk->splitSegment(line, middle) : sk->splitSegmentKeepingEnd(line, middle);
    // A negative index means no line was added, so nothing is logged.
    if (added < 0) return sgEntHandle();
    hostLogLine(std::string("route segment ") + how + " line " + std::to_string(line.getIndex()) + " at point " +
                std::to_string(point.getIndex()) + " new line " + std::to_string(added));
    return sgEntHandle(sk, added, sgEntHandle::typeLine);
}
}  // namespace

sgEntHandle rtReuseFittingDetachFromRoute_c::splitSegment(const sgEntHandle& line, moFabricatedRoute_c* route,
                                                          const sgPointHandle& point, int) {
    return cutInTwo(line, route, point, "split");
}

sgEntHandle rtReuseFittingDetachFromRoute_c::singleSplitSegment(const sgEntHandle& line, moFabricatedRoute_c* route,
                                                                const sgPointHandle& point, int) {
    return cutInTwo(line, route, point, "single split");
}
