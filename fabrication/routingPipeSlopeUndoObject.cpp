#include "fabrication/routingPipeSlopeUndoObject.h"
#include "fabrication/pipeSlopeIds.h"
#include "fabrication/pipeSlopeMates.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

using namespace pipeSlopeIds;

routingPipeSlopeUndoObject::routingPipeSlopeUndoObject(uiModelDoc_c* document, moFabricatedRoute_c* r,
                                                       const CString& name)
    : skUndoObject(document, r ? r->getRouteSketch() : nullptr, name, 0, nullptr, 1), route(r) {
    if (!route) return;
    if (moPipeSlopeMgr_c* s = route->getPipeSlopeMgr()) {
        m_slopes = std::make_unique<moPipeSlopeMgr_c>();
        m_slopes->copyFrom(*s);
    }
    m_weldGaps = route->getWeldGapMgr();
}

routingPipeSlopeUndoObject::~routingPipeSlopeUndoObject() = default;

void routingPipeSlopeUndoObject::restoreSlopeEntries() {
    if (!route) return;
    moPipeSlopeMgr_c* s = route->getPipeSlopeMgr();
    if (s && m_slopes) s->copyFrom(*m_slopes);
}

int routingPipeSlopeUndoObject::doUndo() {
    const CString& name = getName();
    if (name.CompareNoCase(ut_LoadString(kMsgAddSlope)) != 0 && name.CompareNoCase(ut_LoadString(kMsgEditSlope)) != 0 &&
        name.CompareNoCase(ut_LoadString(kMsgRemoveSlope)) != 0)
        return 0;
    // Mates on the sloped lines go back to the selected lines before the
    // sketch does; a removal's undo sends them to the sloped lines again.
    const bool removal = name.CompareNoCase(ut_LoadString(kMsgRemoveSlope)) == 0;
    auto repointMates = [this](bool toSloped) {
        moPipeSlopeMgr_c* s = route ? route->getPipeSlopeMgr() : nullptr;
        for (const sgLineHandle& line : slopedLines)
            if (const moPipeSlope_c* e = s ? s->getPipeSlopeDetails(&line, 0) : nullptr) {
                if (toSloped) repointRouteLineMates(getDocument(), route, e->selectedFixedLine, e->slopedLine, 1);
                else repointRouteLineMates(getDocument(), route, e->slopedLine, e->selectedFixedLine, 0);
            }
    };
    if (!removal) repointMates(false);
    // The joints of the slope being taken back stay junctions.
    if (!removal) insertPermanentJunctions();
    // The snapshot puts back the sketch with the fittings (olets among them)
    // and junctions that name its entities; the stores follow it, and the
    // fittings are placed on the sketch as it is again.
    const int result = skUndoObject::undo();
    if (route) {
        restoreSlopeEntries();
        if (removal) repointMates(true);
        route->getWeldGapMgr() = m_weldGaps;
        updateFittings();
        if (removal) insertPermanentJunctions();
        if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    }
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    if (!(running && running->IsKindOf(RUNTIME_CLASS(rtuiPipeSlopeCmd_c))))
        if (uiModelDoc_c* doc = getDocument(); doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            if (uiSelectionMan_c* sel = doc->getSelectionMan()) sel->clear(0, 0, 0, 0, 0, 0);
    return result;
}
