#pragma once
#include "model/moSketchPntFeat.h"

// A route point of a part: where the route's line runs through the part
// (the centre of a fitting, the axis point of a flange).
class QMLAPI moRoutePoint_c : public moSketchPntFeat_c {
    DECLARE_DYNAMIC(moRoutePoint_c)
public:
    moRoutePoint_c() = default;
    moRoutePoint_c(const CString& name, const mgPoint_c& position) : moSketchPntFeat_c(name, position) {}
};
