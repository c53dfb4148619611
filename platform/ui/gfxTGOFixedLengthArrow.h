#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"
#include "qmlexport.h"

class moModel_c;

// A temporary arrow of fixed length drawn in the model at a position along
// a direction. The stand-in draws nothing; it logs "arrow shown at X Y Z
// direction DX DY DZ" and "arrow moved at ... direction ..." (%.4g).
class QMLAPI gfxTGOFixedLengthArrow_c {
public:
    // The numbers after the direction (shaft and head sizes, angle, width,
    // count) are the host's drawing settings and are kept as given.
    gfxTGOFixedLengthArrow_c(moModel_c* model, unsigned long colour, const mgPoint_c& position,
                             const mgUnitVector_c& direction, double, double, double, double, double, double, int);
    virtual ~gfxTGOFixedLengthArrow_c() = default;
    gfxTGOFixedLengthArrow_c(const gfxTGOFixedLengthArrow_c&) = delete;
    gfxTGOFixedLengthArrow_c& operator=(const gfxTGOFixedLengthArrow_c&) = delete;

    void initialise() {}
    void show();
    void setPositionAndDirection(const mgPoint_c& position, const mgUnitVector_c& direction);
    const mgPoint_c& getPosition() const { return m_position; }
    const mgUnitVector_c& getDirection() const { return m_direction; }
    unsigned long getColour() const { return m_colour; }

private:
    void log(const char* what) const;
    unsigned long m_colour;
    mgPoint_c m_position;
    mgUnitVector_c m_direction;
};
