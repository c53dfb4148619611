// Bend-radius checks: the selected segments and contours handed to the
// repair command, and given splines corrected at once.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "editing/rtuiRepairRouteCmd.h"
#include "pagedata/routePageIds.h"
#include "routedoc/selectedSketchEntities.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabRepairIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/modelDocInterface.h"
#include "ui/uiDvePage.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <memory>

using namespace repairIds;

namespace {
// Pages that stay open when the repair starts: the wire data page, the
// cable page and the repair's own message page.
bool keepsPageOpen(int templateId) {
    return templateId == kPageWireData || templateId == kPageSplitRoute || templateId == kPageRepairMessage;
}

// A segment of fixed length: the switch on, a length above 0 and in force.
bool hasFixedLength(const moBaseRouteProperty_c* p) {
    return p && p->isFixedLengthOn() && p->fixedLength() > 0 && !p->isFixedLengthSuspended();
}

void updateSketch(sgSketch* sk) {
    if (sk) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}
}  // namespace

// Collects the selected sketch entities with one allowed radius each and runs the repair command
// on them. Every path must reach the end of the method, where the wait cursor raised here is
// lowered again.
void uiRouteFab_c::checkContoursForBendRadius() {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (app) app->waitCursor(1);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* selection = top ? top->getSelectionMan() : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;

    suDynamicArray<sgEntHandle> entities;
    bool fixedLength = false;
    for (const sgEntHandle& e : selectedSketchEntities(selection, true)) {
        entities.add(e);
        if (map && hasFixedLength(map->getPropertyEx(&e))) fixedLength = true;
    }
    // Asks the selection itself, not the collected list: segments or contours that yield no
    // entities bring neither the message nor the command.
    const bool nothingSelected = !selection || (selection->countOfType(uoSelType_sketchSegment) == 0 &&
                                                selection->countOfType(uoSelType_sketchContour) == 0);
    if (nothingSelected) {
        ui_MessageBoxId(kNothingSelected, MB_ICONEXCLAMATION);
    } else if (entities.count() > 0) {
        // Runs parallel to entities, one radius for each in the same order; without a route each
        // is 0.
        std::vector<double> radii;
        for (const sgEntHandle& e : entities) radii.push_back(route ? route->allowedBendRadius(&e, 0) : 0.0);
        uiDvePage_c* page = modelDocInterface_c::getDVEDialog(top);
        // An open page outside the kept ones is closed as if Esc was hit, before the repair
        // command is created.
        if (page && !keepsPageOpen(page->getTemplateId())) page->onESCHit();
        auto* cmd = new rtuiRepairRouteCmd_c(top, &entities, radii.data(), route, 1);
        // The question comes after the start: OK releases the fixed lengths, any other answer
        // aborts the command if it still runs.
        if (cmd->run() && fixedLength) {
            if (ui_MessageBoxId(kFixedLengthsReleased, MB_OKCANCEL) == IDOK) {
                for (const sgEntHandle& e : entities) {
                    moBaseRouteProperty_c* p = map ? map->getPropertyEx(&e) : nullptr;
                    // Wider than hasFixedLength: a suspended length is released too. The switch is
                    // passed on as it was, so a length of 0.25 is set to 0 with the switch still
                    // on.
                    if (p && p->isFixedLengthOn() && p->fixedLength() > 0) p->setFixedLength(0.0, p->isFixedLengthOn());
                }
            } else if (cmd->isRunning()) {
                cmd->abort();
            }
        }
    }
    if (app) app->waitCursor(-1);
}

// Finds the splines bent too tightly and corrects them together in one go. The result is 0 on
// every path, so it tells the caller nothing about success.
int uiRouteFab_c::correctMinBendRadiusFaultsForGivenEntities(suObList* entities, std::vector<double>* radii) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 0;
    sgSketch* sketch = route->getRouteSketch();
    // Brings the sketch up to date before its curves are measured; the second update follows the
    // correction.
    updateSketch(sketch);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const bool given = radii && !radii->empty();
    const int check = uiEnvironment_c::get()->getRouteMBRadCheckStatus();

    std::vector<sgEntHandle> faults;
    std::vector<double> faultRadii;
    size_t next = 0;
    bool tooFew = false;
    for (POSITION pos = entities && map ? entities->GetHeadPosition() : nullptr; pos;) {
        CObject* o = entities->GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
        const auto* e = static_cast<const sgEntHandle*>(o);
        // Skipped entities use up no given radius. For a line, spline A, a construction spline and
        // spline B with the radii 0.05 and 0.08, A is tested against 0.05 and B against 0.08.
        if (e->getType() != sgEntHandle::typeSpline || e->isConstructionGeom() || !e->isValid()) continue;
        double allowed = 0.0;
        if (given) {
            // One given radius per tested spline; a list that runs short
            // corrects nothing.
            if (next >= radii->size()) {
                tooFew = true;
                break;
            }
            allowed = (*radii)[next++];
        } else {
            double routeMin =
                check ? route->getMinBendRadiusFromContents(e) : route->getMinBendRadiusFromRouteValues(e);
            // The larger limit wins: a property of 0.02 gives 0.01, so a route minimum of 0.03
            // makes 0.03 the allowed radius.
            allowed = std::max(map->getDoubleProperty(e, 1) / 2.0, routeMin);
        }
        std::unique_ptr<gcCurve_w> curve(sgSplineHandle(*e).getSplineCurve());
        double r = 0.0;
        // A radius equal to the allowed one counts as a fault. A spline without a curve or a found
        // minimum radius is passed over.
        if (curve && curve->findMinRadius(&r) && r <= allowed) {
            faults.push_back(*e);
            // Kept in step with faults. Without given radii the corrector gets the route's allowed
            // radius, which need not be the limit just tested.
            faultRadii.push_back(given ? allowed : route->allowedBendRadius(e, 0));
        }
    }
    // A short list also discards the faults found before it ran out; surplus radii are ignored.
    if (!faults.empty() && !tooFew) {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        const int before = app ? app->m_bendRadiusCorrection : 0;
        if (app) app->m_bendRadiusCorrection = 1;
        rtmoBendRadiusCorrector_c corrector(route, faults, faultRadii);
        corrector.doCorrectToFirstSolution();
        // The flag is raised on the application for the correction alone and goes back to 1 or 0,
        // so an earlier value of 2 would return as 1.
        if (app) app->m_bendRadiusCorrection = before ? 1 : 0;
        updateSketch(sketch);
    }
    return 0;
}
