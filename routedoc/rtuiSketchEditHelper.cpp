/*
 * Holds the state shared by the sketch-edit helpers; its own edit methods answer 0 or null until
 * overridden.
 */
#include "routedoc/rtuiSketchEditHelper.h"
#include "model/moChainComponent.h"

rtuiSketchEditHelper_c::rtuiSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc, CObject* feature,
                                               moComponent_c* comp)
    : m_doc(doc), m_feature(feature), m_top(top) {
    // Otherwise m_comp stays null, which the derived helpers' beginEdit takes as a refusal.
    if (top && doc && feature) m_comp = moChainComponent_c::chainOf(comp);
}

rtuiSketchEditHelper_c::~rtuiSketchEditHelper_c() {
    delete m_comp;
}

int rtuiSketchEditHelper_c::beginEdit() {
    return 0;
}
int rtuiSketchEditHelper_c::endEdit(int, int) {
    return 0;
}
int rtuiSketchEditHelper_c::cancelEdit() {
    return 0;
}
rtuiDisplaySwitcher_c* rtuiSketchEditHelper_c::getDisplaySwitcher() {
    return nullptr;
}
