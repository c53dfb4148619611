/*
 * Draws the from-to connections still to be routed and turns guidelines into routes through the
 * running auto-route command. showGuidelines lets the base class draw first and then adds the
 * pairs the route document generates. convertToRoute takes a sub-type from the guidelines or from
 * what touches their ends, picks the permitted modes by route type, sub-type and page, and asks
 * the command for one route per guideline.
 */
#include "autoroute/rtuiFromToGuidelines.h"
#include "afx/suObList.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moRouteType.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"

namespace {
// Control of the route-extend page: checked, electrical guidelines become
// orthogonal or shortest route only.
constexpr int kOrthogonalOnlyCheckBox = 7345;

// The sub-type of the first usable entity at the point, 0 when none.
int subTypeAt(uiRouteFab_c* doc, const sgPointHandle& p, bool* found) {
    // An empty list answers 0 as well, so callers go by found and not by the number.
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    *found = ents.count() > 0;
    return *found ? doc->getRouteSubTypeForSketchEntity(&ents[0]) : 0;
}
}  // namespace

void rtuiFromToGuidelines_c::showGuidelines() {
    rtuiRouteCompRats_c::showGuidelines();
    generateFromToGuidelines();
}

void rtuiFromToGuidelines_c::generateFromToGuidelines() {
    if (!routeDoc || !data) return;
    // The refresh comes before the links are generated, so the pairs are built on updated wire
    // routing.
    if (data->refreshFromTo) routeDoc->updateWireRouting(1, 0, static_cast<unsigned>(-49));
    // Creation mode draws nothing here, unless the pairs are kept as geometry or a refresh was
    // asked for.
    if (data->creationMode && !data->keepAsGeometry && !data->refreshFromTo) return;
    std::vector<pair_t*> pairs;
    routeDoc->generateRatsNestLinks(&pairs, nullptr);
    drawGuidelines(pairs);
}

// Answers 0 when there is no route document and 1 otherwise, even when no conversion command runs
// and no route is made.
int rtuiFromToGuidelines_c::convertToRoute(suObList& guidelines, int) {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    if (!routeDoc) return 0;
    const int type = routeDoc->getRouteTypeForSketchEntity(nullptr);
    int sub = 0;
    // Stops at the first guideline with a positive sub-type. Within one guideline the end point
    // overrides the start point, and both override the line itself.
    for (POSITION pos = guidelines.GetHeadPosition(); pos && sub <= 0;) {
        CObject* o = guidelines.GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
        sgSegmentHandle g(*static_cast<sgEntHandle*>(o));
        sub = routeDoc->getRouteSubTypeForSketchEntity(&g);
        bool found = false;
        const int atStart = subTypeAt(routeDoc, g.getStartPointHandle(), &found);
        if (found) sub = atStart;
        const int atEnd = subTypeAt(routeDoc, g.getEndPointHandle(), &found);
        if (found) sub = atEnd;
    }
    // The three modes stay on for other route types, and for electrical ones without a page unless
    // the sub-type is conduit.
    bool flexible = true, orthogonal = true, shortest = true;
    if (type == moRouteElectrical) {
        if (sub == moRouteSubTypeConduit) {
            flexible = false;
        } else if (routeExtendPage) {
            const bool checked = routeExtendPage->IsDlgButtonChecked(kOrthogonalOnlyCheckBox) != 0;
            flexible = !checked;
            orthogonal = shortest = checked;
        }
    }
    if (!running || !running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c)) || guidelines.IsEmpty()) return 1;
    for (int i = 0; i < guidelines.GetCount(); ++i) {
        // A route that ends the command ends the conversion too.
        running = uiCommandManager_c::get().getRunningCommand();
        if (!running || !running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c))) break;
        auto* cmd = static_cast<rtuiARConversionCmd_c*>(running);
        std::vector<converionModeType_e> modes;
        if (flexible) modes.push_back(convModeFlexible);
        if (orthogonal) modes.push_back(convModeOrthogonal);
        if (shortest) modes.push_back(convModeShortest);
        cmd->generateRoute(modes);
    }
    return 1;
}
