#pragma once
#include "qmlexport.h"

// A path manipulator of a ribbon-cable route on one route sketch point; the
// route document keeps and frees the ones made for it.
class QMLAPI uoRibbonCablePathManipulator_c {
public:
    uoRibbonCablePathManipulator_c() = default;
    virtual ~uoRibbonCablePathManipulator_c();
    uoRibbonCablePathManipulator_c(const uoRibbonCablePathManipulator_c&) = delete;
    uoRibbonCablePathManipulator_c& operator=(const uoRibbonCablePathManipulator_c&) = delete;
};
