/*
 * Splits the picked route segment by a press and release and marks the resulting junction as a
 * splice without a part. Hovering clears the picks that the splice command rejects, the press goes
 * on only with a pick left, and the release looks up the junction through the last selected sketch
 * point. The route is fetched once, in the constructor, and the hover check, the press and the
 * release share it.
 */
#include "editing/spliceWithoutCompDropCmd.h"
#include "editing/rtuiSpliceCmd.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

IMPLEMENT_DYNAMIC(spliceWithoutCompDropCmd_c, uiSplitRouteCmd_c)

namespace {
constexpr int kCursorNoPick = 4200;
constexpr UINT kMsgSpliceWithoutComp = 0x812E;
}  // namespace

spliceWithoutCompDropCmd_c::spliceWithoutCompDropCmd_c(uiModelDoc_c* doc, const CString& junctionName,
                                                       uiDvePage_c* page)
    : uiSplitRouteCmd_c(doc ? doc->getSketchInProgress() : nullptr, doc, 0), m_page(page), m_name(junctionName),
      m_route(rtuiSpliceCmd_c::routeOfEditTarget(doc)) {}

spliceWithoutCompDropCmd_c::~spliceWithoutCompDropCmd_c() {
    rtuiSpliceCmd_c::clearSelectionManipulators(getDocument());
    // This command does not hand itself to the page.
    rtuiSpliceCmd_c::tellPageCommandEnded(getDocument(), nullptr);
}

void spliceWithoutCompDropCmd_c::iAbort() {
    // The filter is taken off only while it is still the splice one; a filter set by another
    // command stays.
    if (uiSketchCommand_c::getSketchFilterFn(getDocument()) == &rtuiSpliceCmd_c::sketchFilter)
        setSketchFilterFn(getDocument(), nullptr, nullptr);
}

void spliceWithoutCompDropCmd_c::iDone() {
    // Calls uiSplitOpenSegmCmd_c directly, past uiSplitRouteCmd_c. The message below follows even
    // when no junction was marked.
    uiSplitOpenSegmCmd_c::iDone();
    if (m_page) PostMessageW(m_page, kMsgSpliceWithoutComp, 0, 0);
}

void spliceWithoutCompDropCmd_c::onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point) {
    uiSplitRouteCmd_c::onDynamicHighlight(view, point);
    // Follows the base call so that it judges the pick that call leaves; with the pick cleared, a
    // press returns 0.
    if (getPickedEntity() && rtuiSpliceCmd_c::rejects(m_route, getPickedEntity())) {
        setPickedEntity(nullptr);
        setCursorId(kCursorNoPick, 1);
    }
}

int spliceWithoutCompDropCmd_c::onStartDrag(uiBaseView_c* view, const mgPoint_c& point) {
    m_picked = getPickedEntity() ? 1 : 0;
    if (!m_picked) return 0;
    uiRouteFab_c* routeDoc = routeDocument();
    if (!getSketch() || !routeDoc) return 0;
    // Stands after the checks, so a refused press takes no step, and before the split starts.
    takeBundleStep(view, point, routeDoc, m_route);
    return uiSplitOpenSegmCmd_c::onStartDrag(view, point);
}

void spliceWithoutCompDropCmd_c::onEndDrag(uiBaseView_c* view, const mgPoint_c& point) {
    uiSplitRouteCmd_c::onEndDrag(view, point);
    uiSelectionMan_c* sel = getDocument() ? getDocument()->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    sgEntHandle* e = last && last->isSketchItem() ? last->getSketchEntity() : nullptr;
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    // The selection is read after the base call has ended the drag. If its last item is a segment,
    // say, nothing is named or marked.
    if (!e || !e->isPoint() || !map) return;
    const sgPointHandle pt(*e);
    moJunction_c* junction = map->getJunction(&pt);
    if (!junction) return;
    // An empty name leaves the junction's name alone; the marks below are set either way.
    if (!m_name.IsEmpty()) junction->setJPName(m_name);
    // A splice made of the wires alone is a splice point like the one the
    // automation makes: saved with what makes it one, listed and shown.
    junction->setIsSpliceWithoutComp(1);
    junction->setSplicePoint(true);
}
