/*
 * Lifetime and colour bookkeeping for the shared graphics of a sketch. The use count starts at 1
 * and the last release() deletes the object, while a process-wide counter follows construction and
 * destruction. Segment colours are stored only once asked for or overridden.
 */
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "sketch/sgSketch.h"

#include <cstdio>

namespace {
int g_live = 0;
}

moSolidSegmentInfo_c::moSolidSegmentInfo_c(const sgSketch* sketch, double radius, unsigned long colour)
    : m_radius(radius), m_colour(colour),
      m_segments(sketch ? sketch->count(1) + sketch->count(2) + sketch->count(3) : 0) {
    ++g_live;
    char line[128];
    std::snprintf(line, sizeof line, "segment graphics created radius %.6g segments %d colour 0x%lx", radius,
                  m_segments, colour);
    hostLogLine(line);
}

moSolidSegmentInfo_c::~moSolidSegmentInfo_c() {
    --g_live;
    hostLogLine("segment graphics removed");
}

void moSolidSegmentInfo_c::release() {
    // The object may be gone after this call, so a caller must not touch it without holding
    // another use.
    if (--m_uses <= 0) delete this;
}

int moSolidSegmentInfo_c::liveCount() {
    return g_live;
}

unsigned long moSolidSegmentInfo_c::getSegmentColour(int type, int index) {
    // try_emplace leaves an existing entry alone, so an earlier override survives and only a new
    // segment takes m_colour.
    return m_segmentColours.try_emplace({type, index}, m_colour).first->second;
}

unsigned long moSolidSegmentInfo_c::overrideColour(int type, int index, unsigned long colour) {
    // Read before the write, so a first override answers the graphics' own colour.
    unsigned long before = getSegmentColour(type, index);
    m_segmentColours[{type, index}] = colour;
    char text[80];
    std::snprintf(text, sizeof text, "segment colour %d:%d 0x%lx", type, index, colour);
    hostLogLine(text);
    return before;
}
