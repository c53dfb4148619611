// Stand-in of the ribbon twist page of the outside page library: the three
// picked lines of the route being edited (by their sketch index), the twist
// angle and the person's steps through the solutions drive the exported
// ribbon twist helper. After each step the page hands each of the three
// lines to the helper at the point they meet. Logged: "ribbon twist STEP
// answered N solution S".
#include "electrical/ribbonTwistHelper.h"
#include "log/hostLog.h"
#include "qmlexport.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {
// The point the three lines share, invalid when they share none.
sgPointHandle meetingPoint(const sgLineHandle* lines) {
    for (sgPointHandle p : {lines[0].getStartPointHandle(), lines[0].getEndPointHandle()}) {
        bool all = true;
        for (int i = 1; i < 3; ++i)
            all = all && (lines[i].getStartPointHandle().isSame(p) || lines[i].getEndPointHandle().isSame(p));
        if (all) return p;
    }
    return sgPointHandle();
}
}  // namespace

// steps: words "prev" and "next". 1 when the lines were found, else 0.
QML_EXTERN_C int ribbonTwistPage(int l1, int l2, int l3, double degrees, const char* steps) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    if (!active || !active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) return 0;
    moFabricatedRoute_c* route = static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!sk || !map || !map->getRibbonCableMgr()) return 0;
    const sgLineHandle lines[3] = {sgLineHandle(sk, l1), sgLineHandle(sk, l2), sgLineHandle(sk, l3)};
    const sgPointHandle at = meetingPoint(lines);
    if (!lines[0].isValid() || !lines[1].isValid() || !lines[2].isValid() || !at.isValid()) return 0;
    hostLogLine("page ribbon twist shown");
    ribbonTwistHelper_c helper;
    helper.manager = map->getRibbonCableMgr();
    helper.angle = degrees * M_PI / 180.0;
    helper.setRibbonRouteToModify(lines[0], lines[1], lines[2]);
    std::istringstream in(steps ? steps : "");
    for (std::string step; in >> step;) {
        const int answer = step == "prev" ? helper.onPrevSolution() : helper.onNextSolution();
        hostLogLine("ribbon twist " + step + " answered " + std::to_string(answer) + " solution " +
                    std::to_string(helper.solution));
        for (int n = 1; n <= 3; ++n) helper.updateRibbonMapAtPoint(n, at);
    }
    return 1;
}
