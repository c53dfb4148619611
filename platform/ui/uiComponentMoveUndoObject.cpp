#include "ui/uiComponentMoveUndoObject.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/skUndoObject.h"

IMPLEMENT_DYNAMIC(uiComponentMoveUndoObject_c, uiUndoObject_c)

uiComponentMoveUndoObject_c::uiComponentMoveUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch,
                                                         const std::vector<moModel_c*>& models)
    : uiUndoObject_c(L"Move Component"), m_models(models) {
    if (sketch) {
        m_sketch = new skUndoObject(doc, sketch, L"Move Component", 0, nullptr, 1);
        m_watch = new sgSketchSnapshot_c(sketch);
    }
    for (moModel_c* m : models)
        for (moComponent_c* c : m->getComponents()) m_placements.emplace_back(c, c->getTransform());
}

uiComponentMoveUndoObject_c::~uiComponentMoveUndoObject_c() {
    delete m_watch;
    delete m_sketch;
}

int uiComponentMoveUndoObject_c::changedAnything() const {
    if (m_watch && m_watch->changesSince() > 0) return 1;
    for (moModel_c* m : m_models)
        for (moComponent_c* c : m->getComponents())
            for (const auto& [comp, x] : m_placements)
                if (comp == c && !c->getTransform().equals(x, -1.0)) return 1;
    return 0;
}

uiUndoObject_c* uiComponentMoveUndoObject_c::makeCounterpart() {
    auto* c = new uiComponentMoveUndoObject_c(nullptr, nullptr, m_models);
    c->setName(getName());
    if (m_sketch) c->m_sketch = static_cast<skUndoObject*>(m_sketch->makeCounterpart());
    return c;
}

int uiComponentMoveUndoObject_c::undo() {
    int ok = m_sketch ? m_sketch->undo() : 1;
    // Only components still in their models: the rebuild at the end of a
    // drag may have replaced some.
    for (moModel_c* m : m_models)
        for (moComponent_c* c : m->getComponents())
            for (const auto& [comp, x] : m_placements)
                if (comp == c) c->setTransform(x);
    return ok;
}
