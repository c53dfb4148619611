/*
 * Keeps an arrow's colour, position and direction and reports them to the host log through one
 * shared formatter. A move stores the new values before it logs, so the line tells where the arrow
 * is now.
 */
#include "ui/gfxTGOFixedLengthArrow.h"
#include "log/hostLog.h"

#include <cstdio>

gfxTGOFixedLengthArrow_c::gfxTGOFixedLengthArrow_c(moModel_c*, unsigned long colour, const mgPoint_c& position,
                                                   const mgUnitVector_c& direction, double, double, double, double,
                                                   double, double, int)
    : m_colour(colour), m_position(position), m_direction(direction) {}

void gfxTGOFixedLengthArrow_c::log(const char* what) const {
    char b[200];
    // snprintf cuts the text to 199 characters and a terminator, so a long word shortens the line.
    std::snprintf(b, sizeof b, "arrow %s at %.4g %.4g %.4g direction %.4g %.4g %.4g", what, m_position.x(),
                  m_position.y(), m_position.z(), m_direction.x(), m_direction.y(), m_direction.z());
    hostLogLine(b);
}

void gfxTGOFixedLengthArrow_c::show() {
    log("shown");
}

void gfxTGOFixedLengthArrow_c::setPositionAndDirection(const mgPoint_c& position, const mgUnitVector_c& direction) {
    m_position = position;
    m_direction = direction;
    log("moved");
}
