/*
 * Works out where a part's point features and connection directions lie outside the part. Each
 * call asks the feature's model for its owner component and applies that component's transform, so
 * nothing is stored that a move could make stale. Without a model or an owner the values stay in
 * model coordinates.
 */
#include "model/moSketchPntFeat.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"

IMPLEMENT_DYNAMIC(moSketchPntFeat_c, CObject)
IMPLEMENT_DYNAMIC(moConnectionPoint_c, moSketchPntFeat_c)
IMPLEMENT_DYNAMIC(moRoutePoint_c, moSketchPntFeat_c)

moComponent_c* moSketchPntFeat_c::getComponent() const {
    return m_model ? m_model->getOwnerComponent() : nullptr;
}

mgPoint_c moSketchPntFeat_c::getPointInAssembly() const {
    const moComponent_c* c = getComponent();
    return c ? c->getTransform().transform(m_position) : m_position;
}

mgPoint_c moSketchPntFeat_c::getPointInTop() const {
    const moComponent_c* c = getComponent();
    // For a part in a sub-assembly the total transform goes on to the top model, where
    // getTransform stops at the sub-assembly.
    return c ? c->getTotalTransform().transform(m_position) : m_position;
}

mgUnitVector_c moConnectionPoint_c::getDirectionInAssembly() const {
    const moComponent_c* c = getComponent();
    return c ? c->getTransform().transform(m_direction) : m_direction;
}

mgUnitVector_c moConnectionPoint_c::getDirectionInTop() const {
    const moComponent_c* c = getComponent();
    return c ? c->getTotalTransform().transform(m_direction) : m_direction;
}
