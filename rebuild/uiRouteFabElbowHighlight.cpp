// The colours and the view of the elbow step while an arc is asked about.
#include "app/AppPauseRecorder.h"
#include "app/CAmApp.h"
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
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
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    // Play-back and regression runs keep the view as recorded.
    if (!arc || !arc->isValid() || (app && (app->isPlayBackOn(false) || app->isRegressionTestOn()))) return;
    // The selection made to show the lines is no step of the user's macro.
    AppPauseRecorder_c noRecording;
    uiAssemblyDoc_c* top = ownTopDocument(this);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!top || !route) return;
    uiSelectionMan_c* sel = top->getSelectionMan();
    sel->clear(1, 1, 0, 0, 0, 1);
    // The route line at each end of the arc: the first line of the route
    // sketch at the point that is not brought in from outside.
    const sgSegmentHandle seg(arc->getSketch(), arc->getIndex(), arc->getType());
    sgEntHandle lines[2];
    const sgPointHandle ends[2] = {seg.getStartPointHandle(), seg.getEndPointHandle()};
    for (int i = 0; i < 2; ++i) {
        suDynamicArray<sgEntHandle> at;
        ends[i].getEntitiesUsingPoint(-1, 1, nullptr, &at);
        for (int k = 0; k < at.count() && !lines[i].isValid(); ++k)
            if (at[k].isValid() && at[k].getType() == sgEntHandle::typeLine && !at[k].isExternal(1)) lines[i] = at[k];
    }
    if (!lines[0].isValid() || !lines[1].isValid()) return;
    uiFabRoutePropertyHelper_c helper(route, top);
    uoSelectedObj_c* first = helper.createSelectedEntity(&lines[0]);
    uoSelectedObj_c* second = helper.createSelectedEntity(&lines[1]);
    if (!first || !second) {
        delete first;
        delete second;
        return;
    }
    sel->submit(first, 1, 0);
    sel->submit(second, 1, 0);
    // The view zooms to the two selected lines.
    mgPoint_c low, high;
    bool any = false;
    for (const sgEntHandle& l : lines) {
        const sgSegmentHandle ls(l.getSketch(), l.getIndex(), l.getType());
        for (const mgPoint_c& p : {ls.getStartPointHandle().getPoint(), ls.getEndPointHandle().getPoint()}) {
            low = any ? mgPoint_c(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z())) : p;
            high = any ? mgPoint_c(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z())) : p;
            any = true;
        }
    }
    uiDocDrawMan_c::of(top)->zoomToBox(low, high);
}
