/*
 * Checks a conversion request, counts it and logs its splines in one line, such as "routing path
 * followed by spline 3 7"; a refused request leaves no trace.
 */
#include "routing/moGuidelineFollowRoutingPath.h"
#include "log/hostLog.h"

int moGuidelineFollowRoutingPath_c::convertGuidelinesToFollowRoutingPath(const std::vector<int>& splines,
                                                                         sgSketch* pathSketch, int) {
    if (!m_route || !pathSketch || splines.empty()) return 0;
    ++m_conversions;
    std::string line = "routing path followed by spline";
    for (int s : splines) line += " " + std::to_string(s);
    hostLogLine(line);
    return 1;
}
