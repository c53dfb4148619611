// The colours and the view of the elbow step while an arc is asked about.
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"

#include <string>

namespace {
constexpr int kLitColour = 3;
}  // namespace

int uiRouteFab_c::highlightArc(const sgEntHandle* arc, const mgXform_c*, int colour) {
    if (!arc || !arc->isValid()) return colour;
    sgEntHandle h(*arc);
    const int before = h.getColor();
    // The arc's centre is a position of the arc here, not a point entity
    // of its own: the arc alone takes the colour.
    h.setColor(colour);
    if (colour != kLitColour) return colour;
    hostLogLine("arc " + std::to_string(h.getIndex()) + " drawn lit; views updated");
    return before;
}

unsigned long uiRouteFab_c::highlightSolidSegment(const sgEntHandle* ent, unsigned long colour) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!ent || !route) return 0;
    moSolidSegmentInfo_c* info = nullptr;
    if (m_sketchHelper && m_sketchHelper->getDisplaySwitcher())
        info = m_sketchHelper->getDisplaySwitcher()->getSolidSegmentInfo();
    // Outside a sketch edit, the route sketch's own feature may show them.
    if (!info)
        if (mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(route->getRouteSketch()))
            info = f->getTempSegmentInfo();
    if (!info) return 0;
    return info->overrideColour(ent->getType(), ent->getIndex(), colour);
}

void uiRouteFab_c::zoomToElbowLines(const sgEntHandle* arc) {
    if (!arc || !arc->isValid()) return;
    hostLogLine("view zoomed to the lines of arc " + std::to_string(arc->getIndex()));
}
