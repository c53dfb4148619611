/*
 * Extends the sketch undo step with the discrete-wire bundles of the route and the component
 * states of an assembly tree. The constructor captures all of it, so a step has to be made before
 * the change it is to take back. undo lets the base class restore the sketch first and then puts
 * back the bundles and the states.
 */
#include "ui/routingSketchUndoObject.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteOfSketch.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(routingSketchUndoObject, skUndoObject)

struct routingSketchUndoObject::bundles_s {
    std::vector<moDiscreteWire_c::bundle_s> splines;
    std::vector<std::vector<int>> lines;
};

namespace {
// A sketch in edit wins over the one given, which serves only when the document has none in
// progress.
sgSketch* editedSketch(uiModelDoc_c* doc, sgSketch* given) {
    return doc && doc->getSketchInProgress() ? doc->getSketchInProgress()->getSketch() : given;
}

void collectStates(moModel_c* model, std::vector<std::pair<moModel_c*, moConfigurationMgr_c::componentStates_t>>* out,
                   int depth) {
    if (!model || model->kind() != moModel_c::kindAssembly || depth > 16) return;
    // A model used by several components is kept once, at its first visit; this also ends a walk
    // that comes back to a recorded model.
    for (const auto& kept : *out)
        if (kept.first == model) return;
    if (moConfigurationMgr_c* mgr = model->configurationMgr()) out->emplace_back(model, mgr->getComponentStates());
    for (moComponent_c* c : model->getComponents()) collectStates(c->getModel(0), out, depth + 1);
}

moDiscreteWire_c* discreteWireOf(const sgSketch* sketch) {
    moFabricatedRoute_c* route = moRouteOfSketch(sketch);
    return route ? route->getDiscreteWire() : nullptr;
}
}  // namespace

routingSketchUndoObject::routingSketchUndoObject(uiModelDoc_c* doc, moModel_c* assembly, const CString& name,
                                                 sgSketch* sketch)
    : skUndoObject(doc, editedSketch(doc, sketch), name, 0, nullptr, 1), m_assembly(assembly) {
    collectStates(assembly, &m_states, 0);
    if (const moDiscreteWire_c* wires = discreteWireOf(getSketch()))
        m_bundles.reset(new bundles_s{wires->bundles(), wires->lineBundles()});
}

routingSketchUndoObject::~routingSketchUndoObject() = default;

uiUndoObject_c* routingSketchUndoObject::makeCounterpart() {
    // The constructor reads the present state, so the counterpart must be made before undo runs
    // for it to lead back here.
    auto* c = new routingSketchUndoObject(getDocument(), m_assembly, getName(), getSketch());
    c->holdCopyOfSketch();
    return c;
}

int routingSketchUndoObject::undo() {
    const int done = skUndoObject::undo();
    // The wires are looked up again after the base undo, and only if it succeeded and bundles were
    // captured.
    if (moDiscreteWire_c* wires = m_bundles && done ? discreteWireOf(getSketch()) : nullptr)
        wires->restoreBundles(m_bundles->splines, m_bundles->lines);
    // The kept model pointers are used directly here, so the models must outlive the step.
    for (auto& [model, states] : m_states)
        if (moConfigurationMgr_c* mgr = model->configurationMgr()) mgr->setComponentStates(states);
    return done;
}
