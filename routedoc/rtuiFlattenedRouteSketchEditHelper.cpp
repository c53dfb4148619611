/*
 * Brackets an edit of a flattened route's sketch with a display switch and the editing flags.
 * Unlike the fabricated route's helper, it neither suspends updates nor records changes.
 */
#include "routedoc/rtuiFlattenedRouteSketchEditHelper.h"
#include "routedoc/rtuiFlatRouteDisplaySwitcher.h"
#include "routedoc/uiRouteFab.h"
#include "ui/uiModelDoc.h"

rtuiFlattenedRouteSketchEditHelper_c::rtuiFlattenedRouteSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc,
                                                                           CObject* feature, moComponent_c* comp)
    : rtuiSketchEditHelper_c(top, doc, feature, comp) {}

rtuiFlattenedRouteSketchEditHelper_c::~rtuiFlattenedRouteSketchEditHelper_c() {
    delete m_switcher;
}

int rtuiFlattenedRouteSketchEditHelper_c::beginEdit() {
    moFlattenedRoute_c* flat = m_doc ? m_doc->getFlattenedRoute() : nullptr;
    if (m_editing || m_cancelled || !flat || !m_comp) return 0;
    // The switcher of an earlier edit lives until here, so it can still be asked for after that
    // edit ended.
    delete m_switcher;
    m_switcher =
        new rtuiFlatRouteDisplaySwitcher_c(m_top ? m_top->activeBrepView() : nullptr, m_feature, flat, m_comp, nullptr);
    m_switcher->switchToTempGraphics();
    m_editing = 1;
    return 1;
}

// The save argument is ignored, as nothing is written here.
int rtuiFlattenedRouteSketchEditHelper_c::endEdit(int switchBack, int) {
    if (!m_editing || m_cancelled) return 0;
    if (switchBack && m_switcher) m_switcher->switchToComponentGraphics();
    m_editing = 0;
    return 1;
}

int rtuiFlattenedRouteSketchEditHelper_c::cancelEdit() {
    int ended = endEdit(0, 0);
    m_editing = 0;
    // Set after endEdit, which would otherwise refuse and leave the running edit's end unreported.
    m_cancelled = 1;
    return ended;
}

rtuiDisplaySwitcher_c* rtuiFlattenedRouteSketchEditHelper_c::getDisplaySwitcher() {
    return m_switcher;
}
